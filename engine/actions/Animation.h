/// Frame animations as data: the frames of a sprite, each shown for a number of time units, a unit's length in
/// seconds and a loop count. `Animate` plays one on a sprite; `AnimationCache` keeps them by name.
#pragma once

#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class SpriteFrame;

class AnimationFrame : public Ref {
public:
    static AnimationFrame* create(SpriteFrame* frame, float delayUnits = 1);
    SpriteFrame* getSpriteFrame() const { return _frame; }
    float getDelayUnits() const { return _delayUnits; }
    AnimationFrame* clone() const;

private:
    AnimationFrame(SpriteFrame* frame, float delayUnits);
    ~AnimationFrame() override;
    RefPtr<SpriteFrame> _frame;
    float _delayUnits;
};

class Animation : public Ref {
public:
    static Animation* create();
    /// One unit per frame, `delayPerUnit` seconds each.
    static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops = 1);
    static Animation* create(const std::vector<AnimationFrame*>& frames, float delayPerUnit, unsigned loops = 1);

    void addSpriteFrame(SpriteFrame* frame);
    const std::vector<RefPtr<AnimationFrame>>& getFrames() const { return _frames; }
    float getDelayPerUnit() const { return _delayPerUnit; }
    void setDelayPerUnit(float seconds) { _delayPerUnit = seconds; }
    unsigned getLoops() const { return _loops; }
    void setLoops(unsigned loops) { _loops = loops; }
    /// Whether the sprite goes back to the frame it had once the animation stops.
    bool getRestoreOriginalFrame() const { return _restoreOriginalFrame; }
    void setRestoreOriginalFrame(bool restore) { _restoreOriginalFrame = restore; }

    float getTotalDelayUnits() const;
    /// The seconds of one loop.
    float getDuration() const { return getTotalDelayUnits() * _delayPerUnit; }
    /// A new animation with the same frames, delay, loops and restore flag.
    Animation* clone() const;

private:
    Animation() = default;
    ~Animation() override;
    std::vector<RefPtr<AnimationFrame>> _frames;
    float _delayPerUnit = 0;
    unsigned _loops = 1;
    bool _restoreOriginalFrame = false;
};

}  // namespace engine
