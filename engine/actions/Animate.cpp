/// The frame animation action.
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/Sprite.h"

namespace engine {

// Plays a frame list on a sprite by turning elapsed seconds into a frame index. The constructor
// lays out when each frame begins within one loop, and step and update both end in showAt, which
// touches the sprite only when the index changes. startWithTarget must come first, as it finds the
// sprite; on a target that is not a Sprite nothing is shown, though time still runs.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration() * static_cast<float>(animation->getLoops())), _animation(animation) {
    double start = 0;
    for (const auto& frame : animation->getFrames()) {
        _frameStarts.push_back(start);
        start += static_cast<double>(frame->getDelayUnits()) * animation->getDelayPerUnit();
    }
    _loopLength = start;
}

Animate::~Animate() = default;

Animate* Animate::create(Animation* animation) {
    return animation ? autoreleased(new Animate(animation->clone())) : nullptr;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _sprite = dynamic_cast<Sprite*>(target);
    // Stays null when the flag is off, and that null is what makes stop leave the sprite on its
    // last frame.
    _originalFrame = _sprite && _animation->getRestoreOriginalFrame() ? _sprite->getSpriteFrame() : nullptr;
    // No index equals -1, so the first showAt after a start sets a frame even if it is frame 0.
    _shownFrame = -1;
}

void Animate::stop() {
    if (_sprite && _originalFrame) _sprite->setSpriteFrame(_originalFrame);
    _sprite = nullptr;
    _originalFrame = nullptr;
    ActionInterval::stop();
}

void Animate::step(float dt) {
    _elapsed += std::max(0.0f, dt);
    showAt(std::min(_elapsed, static_cast<double>(_duration)));
}

void Animate::update(float t) {
    // An easing wrapper may pass a t outside 0 to 1, so it is held here before it becomes seconds.
    showAt(std::clamp(static_cast<double>(t), 0.0, 1.0) * _duration);
}

void Animate::showAt(double elapsed) {
    const auto& frames = _animation->getFrames();
    if (!_sprite || !_target || frames.empty()) return;
    size_t index = frames.size() - 1;
    // The end, and a loop without length, show the last frame; otherwise the frame whose time has come.
    if (_loopLength > 0 && elapsed < _duration) {
        // With delays of 1, 2 and 1 units at 0.5 s, the starts are 0, 0.5 and 1.5 and a loop is 2
        // s. At 2.75 s, within is 0.75, the first later start is at index 2, and so frame 1 shows.
        const double within = std::fmod(elapsed, _loopLength);
        const auto next = std::upper_bound(_frameStarts.begin(), _frameStarts.end(), within);
        index = static_cast<size_t>(std::max<std::ptrdiff_t>(0, next - _frameStarts.begin() - 1));
    }
    if (static_cast<long>(index) == _shownFrame) return;
    _shownFrame = static_cast<long>(index);
    _sprite->setSpriteFrame(frames[index]->getSpriteFrame());
}

Animate* Animate::clone() const {
    return create(_animation);
}

Animate* Animate::reverse() const {
    std::vector<AnimationFrame*> frames;
    for (auto it = _animation->getFrames().rbegin(); it != _animation->getFrames().rend(); ++it) {
        frames.push_back((*it)->clone());
    }
    Animation* backwards = Animation::create(frames, _animation->getDelayPerUnit(), _animation->getLoops());
    // Animation::create takes no restore flag, so it is carried over separately.
    backwards->setRestoreOriginalFrame(_animation->getRestoreOriginalFrame());
    return create(backwards);
}

}  // namespace engine
