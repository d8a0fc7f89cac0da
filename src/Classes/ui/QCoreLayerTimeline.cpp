// The layer at run time: sequences with completion callbacks and touch locks, modal views and the click
// protocol of animated buttons.
#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "ui/QCoreLayer.h"
#include "util/PzNode.h"

namespace {

constexpr const char* kDownSequence = "down";
constexpr const char* kUpSequence = "up";
constexpr const char* kClickTimerKey = "clickBtnSechel";

bool hasSequence(kelream::KELAnimationManager* timeline, const std::string& name) {
    return timeline && timeline->getSequenceId(name.c_str()) >= 0;
}

void lockTouches(QCoreLayer* layer) {
    pz::node::setNodeUserEnable(layer, false);
    layer->_touchEnabled = false;
}

void unlockTouches(QCoreLayer* layer) {
    pz::node::setNodeUserEnable(layer, true);
    layer->_touchEnabled = true;
}

}  // namespace

void QCoreLayer::storeCompletion(const std::string& sequenceName, std::shared_ptr<Completion> completion) {
    const auto found = _completionCallbacks.find(sequenceName);
    if (found != _completionCallbacks.end()) {
        // The replaced callback is dropped, but a lock it was to lift must still be lifted by someone.
        for (const engine::WeakPtr<QCoreLayer>& layer : found->second->unlock) {
            const bool listed = std::any_of(completion->unlock.begin(), completion->unlock.end(),
                                            [&](const auto& other) { return other.get() == layer.get(); });
            if (layer.get() && !listed) completion->unlock.push_back(layer);
        }
        _completionCallbacks.erase(found);
    }
    _completionCallbacks[sequenceName] = std::move(completion);
}

void QCoreLayer::playAnimation(const std::string& sequenceName, const Callback& callback, bool lockTouch) {
    if (!_animationManager) {
        engine::log("animation %s cannot play: the layer has no timeline", sequenceName.c_str());
        return;
    }
    const bool willPlay = hasSequence(_animationManager, sequenceName);
    if (!willPlay)
        engine::log("animation %s cannot play: the layer's timeline has no such sequence", sequenceName.c_str());
    auto completion = std::make_shared<Completion>();
    completion->callback = callback;
    // An unknown name keeps its callback pending, but takes no lock that nothing would lift.
    if (lockTouch && willPlay) {
        completion->unlock.emplace_back(this);
        lockTouches(this);
    }
    storeCompletion(sequenceName, std::move(completion));
    if (willPlay) _animationManager->runAnimationsForSequenceNamed(sequenceName.c_str());
}

void QCoreLayer::playAnimationOther(QCoreLayer* otherLayer, const std::string& sequenceName, const Callback& callback,
                                    bool lockTouch) {
    if (!otherLayer) {
        if (callback) callback();
        return;
    }
    // Without a timeline the other layer plays nothing and never calls back, as with `playAnimation`.
    if (!otherLayer->_animationManager) {
        engine::log("animation %s cannot play: the layer has no timeline", sequenceName.c_str());
        return;
    }
    const bool willPlay = hasSequence(otherLayer->_animationManager, sequenceName);
    if (!willPlay)
        engine::log("animation %s cannot play: the layer's timeline has no such sequence", sequenceName.c_str());
    auto completion = std::make_shared<Completion>();
    completion->callback = callback;
    if (lockTouch && willPlay) {
        completion->unlock.emplace_back(this);
        lockTouches(this);
    }
    // The entry lives in the other layer's table: its completion unlocks this layer, then calls back.
    otherLayer->storeCompletion(sequenceName, std::move(completion));
    if (willPlay) otherLayer->_animationManager->runAnimationsForSequenceNamed(sequenceName.c_str());
}

void QCoreLayer::completedAnimationSequenceNamed(const char* sequenceName) {
    if (!sequenceName) return;
    const auto found = _completionCallbacks.find(sequenceName);
    if (found == _completionCallbacks.end()) return;
    // Out of the table first: the callback may register the same name again, which then stays, or dismiss and
    // so free this very layer, which the hold keeps alive until the entry is done.
    const std::shared_ptr<Completion> completion = std::move(found->second);
    _completionCallbacks.erase(found);
    engine::RefPtr<QCoreLayer> hold(this);
    for (const engine::WeakPtr<QCoreLayer>& weak : completion->unlock)
        if (engine::RefPtr<QCoreLayer> layer = weak.lock()) unlockTouches(layer);
    if (completion->callback) completion->callback();
}

float QCoreLayer::getAnimationTime(const std::string& sequenceName) {
    if (!_animationManager) return 0;
    if (_animationManager->getSequenceId(sequenceName.c_str()) < 0) {
        engine::log("======getAnimaTime %s is -1=======", sequenceName.c_str());
        return 0;
    }
    return _animationManager->getSequenceDuration(sequenceName.c_str());
}

void QCoreLayer::presentModalViewDirectO(engine::Node* view, bool centred, const engine::Vec2& position,
                                         const Callback& onShown, const TouchCallback& onTouchEnded) {
    if (!view) return;
    // Claims every touch wherever it begins, so nothing beneath the view hears it; the view's own controls lie
    // in front of this listener and take theirs first.
    pz::node::addSwallowTouchToNode(view, nullptr, onTouchEnded, false, nullptr);
    addChild(view);
    view->setIgnoreAnchorPointForPosition(false);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (centred) {
        const engine::Size window = engine::Director::getInstance()->getWinSize();
        view->setPosition(engine::Vec2(window.width / 2, window.height / 2));
    } else {
        view->setPosition(position);
    }
    if (onShown) onShown();
}

void QCoreLayer::dismissModalViewDirectO(engine::Node* view, const Callback& done) {
    if (view) view->removeFromParentAndCleanup(true);
    if (done) done();
}

void QCoreLayer::playButtonSequence(const char* sequenceName) {
    if (hasSequence(_animationManager, sequenceName)) _animationManager->runAnimationsForSequenceNamed(sequenceName);
    if (QCoreLayer* partner = _partnerLayer.get(); partner && hasSequence(partner->_animationManager, sequenceName))
        partner->_animationManager->runAnimationsForSequenceNamed(sequenceName);
}

void QCoreLayer::releaseButton() {
    playButtonSequence(kUpSequence);
    _pressed = false;
    _buttonState = kButtonReleased;
}

void QCoreLayer::OnClickSTBButton(engine::Ref*, engine::Control::EventType event) {
    using Event = engine::Control::EventType;
    switch (event) {
        case Event::TOUCH_DOWN:
            if (_buttonState == kButtonDown) {
                releaseButton();
                return;
            }
            playButtonSequence(kDownSequence);
            _buttonState = kButtonDown;
            _pressed = true;
            return;
        case Event::TOUCH_UP_INSIDE:
            if (_buttonState == kButtonUpInside) {
                releaseButton();
                return;
            }
            if (!_pressed) return;
            _pressed = false;
            playButtonSequence(kUpSequence);
            _buttonState = kButtonUpInside;
            if (_clickAllowed) {
                _clickAllowed = false;
                scheduleOnce([this](float seconds) { clickBtnSechel(seconds); }, kClickReportDelay, kClickTimerKey);
            }
            return;
        case Event::DRAG_INSIDE:
        case Event::DRAG_ENTER:
        case Event::DRAG_EXIT: return;
        default:
            if (_buttonState != kButtonReleased) releaseButton();
            return;
    }
}

void QCoreLayer::clickBtnSechel(float) {
    if (!_ownerCallback) return;
    // The owner may remove this button while it handles the click.
    engine::RefPtr<QCoreLayer> hold(this);
    const OwnerCallback callback = _ownerCallback;
    callback(this, getTag());
}

void QCoreLayer::OnClickCoreButton(QCoreLayer*, int value) {
    if (!_ownerCallback) return;
    engine::RefPtr<QCoreLayer> hold(this);
    const OwnerCallback callback = _ownerCallback;
    callback(this, value);
}

void QCoreLayer::OnClickButton(engine::Ref* sender, engine::Control::EventType event) {
    if (_clickLayerCallback) _clickLayerCallback(this, sender, event);
    if (_clickSenderCallback) _clickSenderCallback(sender, event);
    if (_clickTagCallback) {
        auto* node = dynamic_cast<engine::Node*>(sender);
        _clickTagCallback(node ? node->getTag() : engine::Node::INVALID_TAG);
    }
}
