/// Helpers that give buttons and timelines of scene layers one behaviour: a button that plays its pressed
/// sequence and acts only when its released sequence has nearly ended, a press-and-hold button that repeats
/// while held, a sequence run that can block touches while it plays, the removal of a layer after its closing
/// sequence, transparent touch shields, a fading scene change, and two on-screen debug aids. Delayed steps are
/// keyed timers on a node, so a second request while the first is pending is recognised and does nothing, and
/// the step ends with its node. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/widgets/Control.h"

namespace engine {
class ControlButton;
class Label;
class Node;
class Scene;
class Scheduler;
}  // namespace engine

class QCoreLayer;

namespace pvm::lib {

using Callback = std::function<void()>;
using ControlCallback = std::function<void(engine::Ref* sender, engine::Control::EventType event)>;
/// Told true for each repeat while a button is held, false once when it is released.
using PressCallback = std::function<void(bool held)>;

/// Which shield a call means.
enum ShieldPos : int {
    /// Above every child: blocks touches to the node and all its children.
    TopShield = 1,
    /// Below every child: takes the touches that no child took, so nothing under the node hears them.
    BottomShield = 2,
};

// Keys of the helpers' timers; the date keeps them apart from any other key on the same node.
constexpr const char* kClickKey = "2021_08_04_22_59_Pvm_Click";
constexpr const char* kPlayAnimationKey = "2021_08_04_22_59_Pvm_playAnimation";
constexpr const char* kPressThresholdKey = "2021_07_23_Pvm_Press_Threshold";
constexpr const char* kPressKey = "2021_07_23_Pvm_Press";
constexpr const char* kRemoveLayerKey = "removeQCoreLayer";
// Child names of the two shields.
constexpr const char* kTopShieldName = "ControlButton_TopShield_By_Pvm_2021_06_04";
constexpr const char* kBottomShieldName = "ControlButton_BottomShield_By_Pvm_2021_06_04";

/// 511: every control event.
int getAllControlEvent();
/// Registers `handler` for every control event on a control button; any other node is ignored.
void addTargetWithActionForControlEvents(engine::Ref* target, engine::Ref* control, const ControlCallback& handler);
template <class T>
void addTargetWithActionForControlEvents(T* target, engine::Ref* control,
                                         void (T::*handler)(engine::Ref*, engine::Control::EventType)) {
    addTargetWithActionForControlEvents(target, control,
                                        [target, handler](engine::Ref* sender, engine::Control::EventType event) {
                                            (target->*handler)(sender, event);
                                        });
}
/// Centres the node in its parent; unless `keepAnchor`, about its middle. A node without a parent stays.
void centerNode(engine::Node* node, bool keepAnchor);
/// Debug aid: a red label at a per-cent position of the visible size, above everything in `parent`.
engine::Label* labelLayer(engine::Node* parent, const std::string& text, const engine::Vec2& position);
/// One title on every state of a control button, or the text of a label; `resize` grows it by a fifth.
void _unifyTitle(engine::Ref* sender, const std::string& title, bool resize);
/// Cross-fades from the running scene to `scene` over `seconds`.
void _fadeReplaceScene(engine::Scene* scene, float seconds);
void addShield(engine::Node* node, ShieldPos position);
void removeShield(engine::Node* node, ShieldPos position);

/// Plays a sequence of the layer and calls back when it ends; returns its duration (0 when it has none).
/// `blockBelow` leaves a bottom shield on the layer; `lockSelf` keeps a top shield on it while it plays.
float playAnimation(QCoreLayer* layer, const std::string& sequenceName, const Callback& callback, bool blockBelow,
                    bool lockSelf);
/// The animated-button handler: down and up sequences, then `callback` and `sound` shortly before the up
/// sequence ends, with the layer's touches locked meanwhile.
void click(engine::Control::EventType event, const Callback& callback, QCoreLayer* layer,
           const std::string& downSequence, const std::string& upSequence, const std::string& sound);
/// The press-and-hold handler of a control button.
void press(engine::Ref* sender, engine::Control::EventType event, const PressCallback& callback, float interval,
           float threshold);
/// Plays the closing sequence, then removes the layer and calls back. The caller's pointer is cleared at once.
/// Returns the delay.
float removeQCoreLayer(QCoreLayer*& layer, const std::string& sequenceName, const Callback& callback);
/// Debug aid: a debug button at a per-cent position of the visible size, above everything in `parent`.
engine::ControlButton* buttonLayer(engine::Node* parent, const std::string& title, const engine::Vec2& position,
                                   const ControlCallback& callback);

/// Callbacks by button. Each button is held once through the process's hold table, so the pool keeps it for its
/// callback, and each frame drops the buttons that nothing else holds any more.
class ButtonFuncPool : public engine::Ref {
public:
    /// Update priority: the engine's lowest non-system priority plus two, before the ordinary updates.
    static constexpr int kUpdatePriority = -2147483647 + 2;

    ButtonFuncPool();
    ~ButtonFuncPool() override;

    /// Holds the button and makes `callback` its callback; a control button reports every event to it.
    void insert(engine::Ref* button, const ControlCallback& callback);
    void onClick(engine::Ref* sender, engine::Control::EventType event);
    /// Drops every button that only the pool holds, with its callback.
    void clear();
    size_t size() const { return _callbacks.size(); }

private:
    void update(float seconds);
    /// Releases every hold and stops the update; run while the director's services still exist.
    void releaseAll();

    std::unordered_map<engine::Ref*, ControlCallback> _callbacks;
    // Weak: the scheduler goes with its director, which may end before the pool.
    engine::WeakPtr<engine::Scheduler> _scheduler;
};

/// The one pool, from library load to exit.
extern ButtonFuncPool Button2Funcs;

}  // namespace pvm::lib
