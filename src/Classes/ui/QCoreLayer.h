/// The base of every screen, dialog, animated button and table cell built from a scene file. While its file is
/// read the layer takes part in the reading: it binds the file's named nodes as members, resolves the names of
/// button handlers and receives the file's timeline. At run time it plays its sequences with completion
/// callbacks and touch locks, shows modal views and runs the click protocol of the game's animated buttons:
/// a button is itself a small layer whose control reports to `OnClickSTBButton`, and 0.05 s after a touch ends
/// inside it the button tells the layer that holds it, which receives `OnClickCoreButton(button, tag)`.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Control.h"
#include "kelream/KELReaderInterfaces.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "util/Json.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

class QCoreLayer : public engine::Layer,
                   public kelream::KELSelectorResolver,
                   public kelream::KELMemberVariableAssigner,
                   public kelream::NodeLoaderListener,
                   public kelream::KELAnimationManagerDelegate {
public:
    using Callback = std::function<void()>;
    using ClickLayerCallback = std::function<void(QCoreLayer* layer, engine::Ref* sender, engine::Control::EventType)>;
    using ClickSenderCallback = std::function<void(engine::Ref* sender, engine::Control::EventType)>;
    using ClickTagCallback = std::function<void(int tag)>;
    using OwnerCallback = std::function<void(QCoreLayer* layer, int value)>;
    using TouchCallback = std::function<void(engine::Touch*, engine::Event*)>;

    /// What `_buttonState` holds: the control event the button protocol last acted on.
    enum ButtonState : int { kButtonIdle = 0, kButtonDown = 1, kButtonUpInside = 32, kButtonReleased = 128 };

    /// Delay between a touch ending inside an animated button and the report to its owner.
    static constexpr float kClickReportDelay = 0.05f;

    static QCoreLayer* create();
    QCoreLayer();
    ~QCoreLayer() override;

    // Reading the scene file.
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;
    kelream::MenuItemHandler onResolveKELSTMenuItemSelector(engine::Ref* target, const char* selectorName) override;
    kelream::CallFuncHandler onResolveKELSTCallFuncSelector(engine::Ref* target, const char* selectorName) override;
    /// Binds a node of this layer's own file under its member name; a member layer's clicks then come here.
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;
    /// Run once by `createQcoreLayerFromSTb` after the parameters are stored; the base calls `_initUI`.
    virtual void onLayerDidLoad();
    virtual void _initUI();

    // Timelines.
    /// The completion of a sequence of this layer's timeline: runs the callback pending for that name.
    void completedAnimationSequenceNamed(const char* sequenceName) override;
    /// Plays a sequence of this layer's timeline; `callback` runs when it ends. With `lockTouch` the layer's
    /// touches stay locked until then.
    void playAnimation(const std::string& sequenceName, const Callback& callback, bool lockTouch);
    /// Plays a sequence of another layer; with `lockTouch` THIS layer is locked until that sequence ends.
    void playAnimationOther(QCoreLayer* otherLayer, const std::string& sequenceName, const Callback& callback,
                            bool lockTouch);
    /// The sequence's length in seconds; 0 for an unknown name or without a timeline.
    float getAnimationTime(const std::string& sequenceName);

    // Modal views.
    /// Adds `view` as a child that takes every touch not taken by its own controls; `onTouchEnded` hears each.
    void presentModalViewDirectO(engine::Node* view, bool centred, const engine::Vec2& position,
                                 const Callback& onShown, const TouchCallback& onTouchEnded);
    void dismissModalViewDirectO(engine::Node* view, const Callback& done);

    // Buttons.
    /// The animated-button protocol: "down" and "up" sequences, then a report to the owner.
    virtual void OnClickSTBButton(engine::Ref* sender, engine::Control::EventType event);
    /// A plain handler: passes the event to the three click callbacks that are set.
    virtual void OnClickButton(engine::Ref* sender, engine::Control::EventType event);
    /// Reports the click to the owner; the target of the one-shot click timer.
    virtual void clickBtnSechel(float seconds);
    /// A member button was clicked; the base passes it one level further out.
    virtual void OnClickCoreButton(QCoreLayer* layer, int value);

    // Name-bound setters: an unknown member, or one of the wrong kind, changes nothing.
    virtual void setPzSpriteFrame(const std::string& memberName, const std::string& frameName);
    virtual void setPzNodeVisible(const std::string& memberName, bool visible);
    virtual void setPzLableStr(const std::string& memberName, const std::string& text);

    /// The member of that name, or null.
    engine::Node* getMember(const std::string& memberName) const;
    template <class T>
    T* getMember(const std::string& memberName) const {
        return dynamic_cast<T*>(getMember(memberName));
    }

    void setUserObject(engine::Ref* object) override;
    void onEnter() override;
    void onExit() override;

    /// Self test, called by no screen: loads "test.kelream" and plays its "ani" sequence locked.
    static void pzTest();

    // The fields are shared with the layer's users: screens read `_members` and `_params`, the button and
    // timeline helpers read `_animationManager` and write `_touchEnabled`, owners set `_ownerCallback` and re-arm
    // `_clickAllowed` of the buttons whose clicks they handled.

    /// The nodes of the file bound to this layer. Not held: they live in the layer's tree. A member that leaves
    /// the tree stays listed.
    std::map<std::string, engine::Node*> _members;
    /// One pending completion per sequence name.
    struct Completion;
    std::map<std::string, std::shared_ptr<Completion>> _completionCallbacks;
    /// False while touches are locked.
    bool _touchEnabled = true;
    /// The timeline of the file this layer is the root of; held by the user object.
    kelream::KELAnimationManager* _animationManager = nullptr;
    pz::Json _params;
    ClickLayerCallback _clickLayerCallback;
    ClickSenderCallback _clickSenderCallback;
    ClickTagCallback _clickTagCallback;
    OwnerCallback _ownerCallback;
    /// One-shot latch of the button protocol: cleared when a click is scheduled, set again by the owner.
    bool _clickAllowed = true;
    int _buttonState = kButtonIdle;
    bool _pressed = false;
    /// A second layer whose timeline plays the same "down" and "up" sequences. Not held.
    engine::WeakPtr<QCoreLayer> _partnerLayer;

private:
    /// Stores a completion under the name; a replaced one hands on its duty to unlock.
    void storeCompletion(const std::string& sequenceName, std::shared_ptr<Completion> completion);
    /// Plays the sequence on this layer's timeline and the partner's, where each has it.
    void playButtonSequence(const char* sequenceName);
    void releaseButton();
};

/// A pending completion: the layers whose touch locks it lifts, then the caller's callback.
struct QCoreLayer::Completion {
    std::vector<engine::WeakPtr<QCoreLayer>> unlock;
    Callback callback;
};

/// Reads a scene file whose root is a `QCoreLayer`, gives it `params` and runs `onLayerDidLoad`. Null when the file
/// cannot be read or its root is of another type. The result waits for the frame's end unless someone holds it.
QCoreLayer* createQcoreLayerFromSTb(const std::string& fileName, const pz::Json& params);
/// A new scene holding that layer as its only child (empty when the layer cannot be made).
engine::Scene* createQcoreLayerSceneFromSTb(const std::string& fileName, const pz::Json& params);

/// A new layer of class `T`, initialised, released at the frame's end unless someone holds it; none when allocation
/// or initialisation fails. Layers and their loaders are made this way.
template <class T>
T* newSceneLayer() {
    T* layer = new (std::nothrow) T();
    if (!layer) return nullptr;
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}
