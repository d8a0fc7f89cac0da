/// The board's sprites that glide to a target: blocks and shadows (`WXSprite`) and the tutorial frame
/// (`WX9Sprite`, nine-slice). Both share one timed move that starts gently and closes in quickly, stepped once a
/// frame under the key "callBackMyUpdate" only while a move runs.
#pragma once

#include <new>

#include "engine/core/Types.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"

/// The timed move on top of any node class. Twins of one implementation.
template <class Base>
class WXTimedMove : public Base {
public:
    /// Key of the per-frame step.
    static constexpr const char* kMoveKey = "callBackMyUpdate";

    /// Starts a move, or restarts the running one from where the node is now, with the elapsed time reset.
    void moveToPos(const engine::Vec2& target, float duration);
    /// One step of the move; ends it past the duration, on the target.
    void myUpdate(float dt);
    /// Displacement of a constant acceleration after t seconds.
    engine::Vec2 getDurtVec2(float t) const;
    bool isMoving() const { return this->isScheduled(kMoveKey); }
    const engine::Vec2& getMoveTarget() const { return moveTarget; }

    engine::Vec2 moveTarget;
    engine::Vec2 velocity;
    engine::Vec2 acceleration;
    float moveElapsed = 0;
    float moveDuration = 0;
    engine::Vec2 moveCurrent;

private:
    /// Where the last step put the node; an axis set from outside since then becomes the move's target on
    /// that axis, so that a drag or a snap during a fall is kept (the fall ends on the new column).
    engine::Vec2 lastWritten;
};

class WXSprite : public WXTimedMove<engine::Sprite> {
public:
    static WXSprite* create();
    ~WXSprite() override;
};

class WX9Sprite : public WXTimedMove<engine::Scale9Sprite> {
public:
    static WX9Sprite* create();
    /// A nine-slice sprite of a cached frame with its cap insets; null when the frame is unknown.
    static WX9Sprite* createWithSpriteFrameName(const std::string& name, const engine::Rect& capInsets);
    ~WX9Sprite() override;
};

extern template class WXTimedMove<engine::Sprite>;
extern template class WXTimedMove<engine::Scale9Sprite>;
