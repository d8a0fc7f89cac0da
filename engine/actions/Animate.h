/// Plays a frame animation on a sprite. The action copies the animation when it is made, so changing the
/// animation's delay or frames afterwards leaves actions already made as they were.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class Animation;
class Sprite;
class SpriteFrame;

class Animate : public ActionInterval {
public:
    /// None without an animation.
    static Animate* create(Animation* animation);

    void startWithTarget(Node* target) override;
    /// Puts the sprite back on the frame it had at the start, when the animation asks for it.
    void stop() override;
    /// Works from the elapsed seconds rather than the fraction, so that long and endless loops keep their frame.
    void step(float dt) override;
    void update(float t) override;
    Animate* clone() const override;
    /// The frames in the opposite order.
    Animate* reverse() const override;

    /// The action's own copy of the animation.
    Animation* getAnimation() const { return _animation; }

private:
    explicit Animate(Animation* animation);
    ~Animate() override;
    void showAt(double elapsed);

    RefPtr<Animation> _animation;
    std::vector<double> _frameStarts;  // seconds into a loop at which each frame begins
    double _loopLength = 0;
    Sprite* _sprite = nullptr;
    RefPtr<SpriteFrame> _originalFrame;
    long _shownFrame = -1;
};

}  // namespace engine
