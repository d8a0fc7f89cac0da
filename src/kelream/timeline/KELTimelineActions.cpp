// The timeline's own instant and rotation actions.
#include "kelream/timeline/KELTimelineActions.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Integer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {
// Carries out what a timeline keyframe asks of a node: show a sprite frame, start a sub-file's
// sequence, play a sound, turn, call a function or switch a skeleton's animation. The instant
// actions do all their work in one `update` and ignore its progress argument. Rotations read their
// start angle when they start and then interpolate on each step. Actions that need a certain kind
// of node test it at run time and do nothing on another. Clones are built through the same
// `create` functions from the stored settings.
constexpr float kSoundVolume = 1.0f;
const char* const kNoAnimation = "Null";
}  // namespace

bool setDisplayFrame(engine::Node* node, engine::SpriteFrame* frame) {
    // Tested before the node, so a missing frame leaves the present picture standing. A null node
    // fails both casts below and also ends in false.
    if (!frame) return false;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
        sprite->setSpriteFrame(frame);
        return true;
    }
    if (auto* timer = dynamic_cast<engine::ProgressTimer*>(node)) {
        timer->setSpriteFrame(frame);
        return true;
    }
    return false;
}

bool showsDisplayFrame(const engine::Node* node) {
    return dynamic_cast<const engine::Sprite*>(node) || dynamic_cast<const engine::ProgressTimer*>(node);
}

// The counted reference keeps the frame alive until the action itself goes, however late the
// keyframe is reached.
KELSetSpriteFrame::KELSetSpriteFrame(engine::SpriteFrame* frame) : _frame(frame) {}

KELSetSpriteFrame* KELSetSpriteFrame::create(engine::SpriteFrame* frame) {
    return engine::autoreleased(new KELSetSpriteFrame(frame));
}

void KELSetSpriteFrame::update(float) {
    setDisplayFrame(getTarget(), _frame.get());
}

KELSetSpriteFrame* KELSetSpriteFrame::clone() const {
    return create(_frame.get());
}

KELAnimation* KELAnimation::create(int sequenceId) {
    return engine::autoreleased(new KELAnimation(sequenceId));
}

void KELAnimation::update(float) {
    engine::RefPtr<KELAnimationManager> timeline = KELAnimationManager::fromNode(getTarget());
    if (!timeline) return;
    // The resolved id is written back, so later runs and clones of this action carry the real
    // sequence id instead of -1 or -2.
    if (_sequenceId == kAutoPlay || _sequenceId == kAutoPlayAlias) _sequenceId = timeline->getAutoPlaySequenceId();
    // Tested after the resolving step, because the auto-play id may itself be "no sequence";
    // nothing is run then, only the status is refreshed.
    if (_sequenceId == KELSequence::kNoSequence) {
        timeline->refreshStatusOnFirstFream(KELSequence::kNoSequence, 0);
        return;
    }
    timeline->runAnimationsForSequenceIdTweenDuration(_sequenceId, 0, {});
}

KELAnimation* KELAnimation::clone() const {
    return create(_sequenceId);
}

KELSoundEffect* KELSoundEffect::actionWithSoundFile(const std::string& file, float param1, float param2, float param3) {
    return engine::autoreleased(new KELSoundEffect(file, param1, param2, param3));
}

void KELSoundEffect::update(float) {
    // The switch is read on each run, so turning sounds off also silences actions that were built
    // earlier.
    if (!engine::StrataConfig::getSTBAudioEnable()) return;
    if (!_olderLayout) {
        if (!_file.empty()) engine::AudioEngine::play2d(_file, false, kSoundVolume);
        return;
    }
    // The older layouts always play (a failed play gives a negative id) and announce the id, failed or not.
    const int id = engine::AudioEngine::play2d(engine::StrataConfig::getStbEfxPrefix() + _file, false, kSoundVolume);
    if (engine::StrataConfig::pushNotificationWhenSTBSoundPlayed())
        engine::NotificationCenter::instance().postNotification(kPlayedNotification, engine::Integer::create(id));
}

KELSoundEffect* KELSoundEffect::clone() const {
    KELSoundEffect* copy = actionWithSoundFile(_file, _param1, _param2, _param3);
    // The factory has no argument for this flag; without the line a clone, and so a reverse, would
    // lose the prefix and the notification.
    copy->_olderLayout = _olderLayout;
    return copy;
}

void KELRotateBase::startWithTarget(engine::Node* target) {
    engine::ActionInterval::startWithTarget(target);
    switch (_axis) {
        case RotationAxis::Both: _startAngle = target->getRotation(); break;
        case RotationAxis::SkewX: _startAngle = target->getRotationSkewX(); break;
        case RotationAxis::SkewY: _startAngle = target->getRotationSkewY(); break;
    }
    // The plain difference, not wrapped to 180 degrees: from 350 to 10 it is -340, so at t = 0.5
    // `update` sets 350 - 170 = 180.
    _difference = _endAngle - _startAngle;
}

void KELRotateBase::update(float t) {
    engine::Node* target = getTarget();
    if (!target) return;
    const float angle = _startAngle + _difference * t;
    switch (_axis) {
        case RotationAxis::Both: target->setRotation(angle); break;
        case RotationAxis::SkewX: target->setRotationSkewX(angle); break;
        case RotationAxis::SkewY: target->setRotationSkewY(angle); break;
    }
}

KELCallFuncN* KELCallFuncN::create(Function function) {
    return engine::autoreleased(new KELCallFuncN(std::move(function)));
}

void KELCallFuncN::update(float) {
    // Calling an empty `std::function` would throw, so an action without a function does nothing.
    if (_function) _function(getTarget());
}

KELCallFuncN* KELCallFuncN::clone() const {
    return create(_function);
}

}  // namespace kelream

SkelActionInstant* SkelActionInstant::create(const kelream::SkeletonFrame& frame) {
    return engine::autoreleased(new SkelActionInstant(frame));
}

void SkelActionInstant::update(float) {
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(getTarget());
    if (!skeleton) return;
    // Keeps the skeleton alive to the end of this method, even if a call below drops the last
    // other reference to it.
    engine::RefPtr<engine::SkeletonAnimation> held(skeleton);
    if (_frame.animation.empty() || _frame.animation == kelream::kNoAnimation) {
        skeleton->setEmptyAnimations();
        skeleton->update(0);
        return;
    }
    // Old tracks go before the pose is reset, so the new animation on track 0 starts without
    // remains of the last one.
    skeleton->clearTracks();
    skeleton->setToSetupPose();
    skeleton->setAnimation(0, _frame.animation, _frame.loop);
    skeleton->scheduleUpdate();
}

SkelActionInstant* SkelActionInstant::clone() const {
    return create(_frame);
}
