/// Frame animation data.
#include "engine/actions/Animation.h"

#include "engine/render/SpriteFrame.h"

namespace engine {

// Holds the data that a frame animation is played from and makes copies of it. The create methods
// return autoreleased objects, so a caller that keeps one needs its own reference. Durations are
// not stored but summed from the frames on each request, so an added frame or a new delay shows in
// the next result.
AnimationFrame::AnimationFrame(SpriteFrame* frame, float delayUnits) : _frame(frame), _delayUnits(delayUnits) {}
AnimationFrame::~AnimationFrame() = default;

AnimationFrame* AnimationFrame::create(SpriteFrame* frame, float delayUnits) {
    auto* animationFrame = new AnimationFrame(frame, delayUnits);
    animationFrame->autorelease();
    return animationFrame;
}

AnimationFrame* AnimationFrame::clone() const {
    return create(_frame, _delayUnits);
}

Animation::~Animation() = default;

Animation* Animation::create() {
    auto* animation = new Animation;
    animation->autorelease();
    return animation;
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

Animation* Animation::create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops) {
    Animation* animation = create();
    for (AnimationFrame* frame : frames) {
        // Null entries are dropped, so the result may have fewer frames than the list passed in.
        if (frame) animation->_frames.emplace_back(frame);
    }
    animation->_delayPerUnit = delayPerUnit;
    animation->_loops = loops;
    return animation;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    // The frame gets the default delay of 1 unit.
    _frames.emplace_back(AnimationFrame::create(frame));
}

// Frames of 1, 2 and 1 units give 4, which at 0.5 s a unit makes getDuration 2 s.
float Animation::getTotalDelayUnits() const {
    float units = 0;
    for (const auto& frame : _frames)
        units += frame->getDelayUnits();
    return units;
}

Animation* Animation::clone() const {
    Animation* copy = create();
    // Copies the references, not the frames. Each animation then has its own list, and the shared
    // frames have no setters through which one could alter the other.
    copy->_frames = _frames;
    copy->_delayPerUnit = _delayPerUnit;
    copy->_loops = _loops;
    copy->_restoreOriginalFrame = _restoreOriginalFrame;
    return copy;
}

}  // namespace engine
