// The button and timeline helpers: shields, layout and title helpers, the scene fade, and the timed button,
// sequence and removal steps.
#include "ui/PvmLib.h"

#include <climits>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayerColor.h"
#include "ui/QCoreLayer.h"
#include "util/PzCoreAudio.h"
#include "util/PzLog.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace pvm::lib {
namespace {

using State = engine::Control::State;
using Event = engine::Control::EventType;

constexpr const char* kShieldFrame = "empty_for_crash.png";
// A layer's shield reaches well past its edges, so that a moved or scaled layer still covers the screen.
constexpr float kLayerShieldFactor = 3;
constexpr float kTitleGrowth = 1.2f;
// The click acts this long before the up sequence ends, but never sooner than this after the touch.
constexpr double kClickLead = 0.1;
constexpr double kClickMinimumDelay = 0.1;
// The two halves of the scene fade meet at this opacity: the old scene goes down to it and the new
// one starts from it, so the swap happens on a dimmed picture, not on a fully transparent one.
constexpr uint8_t kFadedOpacity = 100;
constexpr uint8_t kFullOpacity = 255;
constexpr float kDebugFontSize = 30;
// Equal to the top shield's order, so z-order alone does not separate an overlay from a top shield
// in the same parent.
constexpr int kAboveAll = INT_MAX;

// The four states in the order the helpers set them.
constexpr State kAllStates[] = {State::DISABLED, State::HIGHLIGHTED, State::NORMAL, State::SELECTED};

// The child name is the only record that a node has a shield: adding, removing and testing all go
// by it.
struct Shield {
    const char* name;
    int zOrder;
};

// The result points to a static, so it stays valid. It is null for a value outside the two, which
// the plain int enum allows, and both callers test for that.
const Shield* shieldFor(ShieldPos position) {
    static const Shield top{kTopShieldName, INT_MAX};
    static const Shield bottom{kBottomShieldName, INT_MIN};
    if (position == TopShield) return &top;
    if (position == BottomShield) return &bottom;
    return nullptr;
}

/// Runs the layer's sequence when its timeline has it; its duration, or 0 (also without a timeline).
float runIfKnown(QCoreLayer* layer, const std::string& sequenceName) {
    kelream::KELAnimationManager* timeline = layer ? layer->_animationManager : nullptr;
    // An unknown sequence leaves whatever is running alone. Callers use the 0 as a timer delay, so
    // their closing step is still scheduled.
    if (!timeline || timeline->getSequenceId(sequenceName.c_str()) < 0) return 0;
    timeline->runAnimationsForSequenceNamed(sequenceName.c_str());
    return timeline->getSequenceDuration(sequenceName.c_str());
}

/// A transparent layer of the visible size above everything in `parent`, centred in it, holding `content`.
void addOverlay(engine::Node* parent, engine::Node* content) {
    const engine::Vec2 size = pz::node::posInVisibleSize(100, 100);
    engine::LayerColor* overlay = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.x, size.y);
    overlay->addChild(content);
    parent->addChild(overlay, kAboveAll);
    // Must follow `addChild`: the position comes from the parent's content size, and a node
    // without a parent would not be moved.
    centerNode(overlay, false);
}

}  // namespace

int getAllControlEvent() {
    static const int all = static_cast<int>(Event::TOUCH_DOWN) | Event::DRAG_INSIDE | Event::DRAG_OUTSIDE |
                           Event::DRAG_ENTER | Event::DRAG_EXIT | Event::TOUCH_UP_INSIDE | Event::TOUCH_UP_OUTSIDE |
                           Event::TOUCH_CANCEL | Event::VALUE_CHANGED;
    return all;
}

void addTargetWithActionForControlEvents(engine::Ref* target, engine::Ref* control, const ControlCallback& handler) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(control))
        button->addTargetWithActionForControlEvents(target, handler, getAllControlEvent());
}

void centerNode(engine::Node* node, bool keepAnchor) {
    if (!node) return;
    if (!keepAnchor) node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The position set below must refer to the anchor point. This and the anchor change also apply
    // to a node that has no parent yet.
    node->setIgnoreAnchorPointForPosition(false);
    engine::Node* parent = node->getParent();
    if (!parent) return;
    const engine::Size& size = parent->getContentSize();
    node->setPosition(engine::Vec2(size.width / 2, size.height / 2));
}

engine::Label* labelLayer(engine::Node* parent, const std::string& text, const engine::Vec2& position) {
    if (!parent) return nullptr;
    engine::Label* label = engine::Label::createWithSystemFont(text, engine::Label::kDefaultFont, kDebugFontSize);
    label->setColor(engine::Color3B(255, 0, 0));
    // The coordinates are read inside the overlay, which has the same visible size that the per
    // cents refer to.
    label->setPosition(pz::node::posInVisibleSize(position.x, position.y));
    addOverlay(parent, label);
    // The label is a child of the overlay, not of `parent`, so removing the label alone leaves the
    // transparent overlay in place.
    return label;
}

void _unifyTitle(engine::Ref* sender, const std::string& title, bool resize) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(sender)) {
        for (State state : kAllStates)
            button->setTitleForState(title, state);
        // The new size is worked out from the title, not from the button's present size, so the
        // title must be set first. A title of 100 by 30 gives a button of 120 by 36.
        if (engine::Label* label = button->getTitleLabel(); resize && label) {
            const engine::Size size = label->getContentSize();
            button->setPreferredSize(engine::Size(size.width * kTitleGrowth, size.height * kTitleGrowth));
        }
    } else if (auto* label = dynamic_cast<engine::Label*>(sender)) {
        label->setString(title);
        if (resize) {
            const engine::Size size = label->getContentSize();
            label->setContentSize(engine::Size(size.width * kTitleGrowth, size.height * kTitleGrowth));
        }
    }
}

// With a running scene the two fades follow each other, each `seconds` long: for 0.5, the old
// scene dims for half a second, then the scenes are swapped and the new one brightens for another
// half.
void _fadeReplaceScene(engine::Scene* scene, float seconds) {
    if (!scene) return;
    engine::Director* director = engine::Director::getInstance();
    scene->setOpacity(kFadedOpacity);
    engine::Scene* running = director->getRunningScene();
    if (!running) {
        scene->runAction(engine::FadeTo::create(seconds, kFullOpacity));
        director->replaceScene(scene);
        return;
    }
    // The action owns the reference on the new scene, so it goes with the action, also when the old scene
    // leaves before the fade ends. The director takes its own reference in `replaceScene`, before this one goes.
    // The new scene's fade starts only then: an action on a scene that is never shown would keep it for good.
    engine::RefPtr<engine::Scene> incoming(scene);
    running->runAction(engine::Sequence::create({
        engine::FadeTo::create(seconds, kFadedOpacity),
        engine::CallFunc::create([incoming, seconds] {
            engine::Director::getInstance()->replaceScene(incoming);
            incoming->runAction(engine::FadeTo::create(seconds, kFullOpacity));
        }),
    }));
}

void addShield(engine::Node* node, ShieldPos position) {
    const Shield* shield = shieldFor(position);
    // A second call changes nothing, so a shield keeps the size its node had when it was first
    // added.
    if (!node || !shield || node->getChildByName(shield->name)) return;
    engine::ControlButton* button = engine::ControlButton::create();
    button->setTitleForState("", State::NORMAL);
    engine::SpriteFrame* frame = pz::sprite::getSpriteFrameU(kShieldFrame);
    for (State state : kAllStates)
        button->setBackgroundSpriteFrameForState(frame, state);
    button->setIgnoreAnchorPointForPosition(false);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setZoomOnTouchDown(false);
    const engine::Size& size = node->getContentSize();
    // The size is in the node's own coordinates. A layer of 640 by 960 gets a shield of 1920 by
    // 2880, which reaches 640 past its left and right edges; any other node is covered exactly.
    const float factor = dynamic_cast<engine::Layer*>(node) ? kLayerShieldFactor : 1;
    button->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    button->setPreferredSize(engine::Size(size.width * factor, size.height * factor));
    node->addChild(button, shield->zOrder, shield->name);
    // The new order must hold for the very next touch.
    node->sortAllChildren();
}

void removeShield(engine::Node* node, ShieldPos position) {
    // Shields are not counted: one removal undoes however many additions came before it.
    if (const Shield* shield = shieldFor(position); node && shield) node->removeChildByName(shield->name, true);
}

float playAnimation(QCoreLayer* layer, const std::string& sequenceName, const Callback& callback, bool blockBelow,
                    bool lockSelf) {
    if (!layer) return 0;
    const float duration = runIfKnown(layer, sequenceName);
    if (blockBelow) addShield(layer, BottomShield);
    // While an earlier run is pending, the sequence starts again but this call's callback is
    // dropped and the first timer keeps its time. A one-second sequence played again after half a
    // second still calls the first callback one second after the first start.
    if (layer->isScheduled(kPlayAnimationKey)) return duration;
    // Only a shield added here is taken away at the end; one that was already there belongs to
    // someone else and stays.
    const bool addsTopShield = lockSelf && !layer->getChildByName(kTopShieldName);
    if (addsTopShield) addShield(layer, TopShield);
    layer->scheduleOnce(
        [layer, addsTopShield, callback](float) {
            // Unlocked before the callback, so that the callback finds the layer without this lock
            // and may set its own.
            if (addsTopShield) removeShield(layer, TopShield);
            if (callback) callback();
        },
        duration, kPlayAnimationKey);
    return duration;
}

void click(engine::Control::EventType event, const Callback& callback, QCoreLayer* layer,
           const std::string& downSequence, const std::string& upSequence, const std::string& sound) {
    // Sliding off the button plays the up sequence without acting, and sliding back on plays the
    // down sequence again. Only a release inside reaches the code below the switch.
    switch (event) {
        case Event::TOUCH_DOWN:
        case Event::DRAG_ENTER:
            if (!downSequence.empty() && layer) layer->playAnimation(downSequence, {}, false);
            return;
        case Event::DRAG_EXIT:
            if (!upSequence.empty() && layer) layer->playAnimation(upSequence, {}, false);
            return;
        case Event::TOUCH_UP_INSIDE: break;
        default: return;
    }
    // Without a layer there is nothing to play or to lock: act at once, as for an empty up sequence.
    if (upSequence.empty() || !layer) {
        // This path plays no sound and locks nothing.
        if (callback) callback();
        return;
    }
    double delay = static_cast<double>(runIfKnown(layer, upSequence)) - kClickLead;
    // A sequence of 0.5 s gives a delay of 0.4 s; one of 0.15 s would give 0.05 and is raised to
    // 0.1, as is the -0.1 of an unknown sequence. The negated comparison also catches a NaN.
    if (!(delay > kClickMinimumDelay)) delay = kClickMinimumDelay;
    pz::node::setNodeUserEnable(layer, false);
    layer->_touchEnabled = false;
    // A further release while the click is pending adds no second callback; the pending timer
    // lifts the lock.
    if (layer->isScheduled(kClickKey)) return;
    layer->scheduleOnce(
        [layer, callback, sound](float) {
            PzCoreAudio::instance().playEFSound(sound, -1);
            // Both switches are set to true whatever they were before the click, and before the
            // callback, so a callback that disables the layer has the last word.
            pz::node::setNodeUserEnable(layer, true);
            layer->_touchEnabled = true;
            if (callback) callback();
        },
        static_cast<float>(delay), kClickKey);
}

void press(engine::Ref* sender, engine::Control::EventType event, const PressCallback& callback, float interval,
           float threshold) {
    auto* button = dynamic_cast<engine::ControlButton*>(sender);
    if (!button) return;
    switch (event) {
        case Event::TOUCH_DOWN:
            // Passing the threshold makes no call itself; it only starts the repeating timer.
            button->scheduleOnce(
                [button, callback, interval](float) {
                    button->schedule(
                        [callback](float) {
                            if (callback) callback(true);
                        },
                        interval, kPressKey);
                },
                threshold, kPressThresholdKey);
            return;
        case Event::TOUCH_UP_INSIDE:
        case Event::TOUCH_UP_OUTSIDE:
        case Event::TOUCH_CANCEL:
            // After a short tap the repeat has not begun, and this stops it from beginning. The
            // callback then hears false without any true before it.
            button->unschedule(kPressThresholdKey);
            if (button->isScheduled(kPressKey)) button->unschedule(kPressKey);
            if (callback) callback(false);
            return;
        // Drag events end up here, so a finger that slides off the button keeps the repeat going
        // until it lifts.
        default: return;
    }
}

float removeQCoreLayer(QCoreLayer*& layer, const std::string& sequenceName, const Callback& callback) {
    QCoreLayer* closing = layer;
    if (!closing) return 0;
    // Cleared before anything runs, so a second call through the same variable does nothing, and
    // the callback may store a new layer in it.
    layer = nullptr;
    if (sequenceName.empty()) {
        closing->removeFromParent();
        if (callback) callback();
        return 0;
    }
    // Unlike an empty name, an unknown sequence still removes the layer through the timer, with a
    // delay of 0.
    const float duration = runIfKnown(closing, sequenceName);
    closing->scheduleOnce(
        [closing, callback](float) {
            closing->removeFromParent();
            if (callback) callback();
        },
        duration, kRemoveLayerKey);
    return duration;
}

engine::ControlButton* buttonLayer(engine::Node* parent, const std::string& title, const engine::Vec2& position,
                                   const ControlCallback& callback) {
    if (!parent) return nullptr;
    engine::ControlButton* button = PzLog::createDebugButton(title, kDebugFontSize);
    button->setPosition(pz::node::posInVisibleSize(position.x, position.y));
    addOverlay(parent, button);
    // The overlay holds the button, so the pool keeps the callback as long as the overlay does.
    // The callback hears every control event, not just a click, and has to pick the ones it wants.
    Button2Funcs.insert(button, callback);
    return button;
}

}  // namespace pvm::lib
