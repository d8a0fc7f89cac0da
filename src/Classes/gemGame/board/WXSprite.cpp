/// The timed move shared by the board's block sprites and the tutorial frame.
#include "gemGame/board/WXSprite.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

template <class Base>
void WXTimedMove<Base>::moveToPos(const engine::Vec2& target, float duration) {
    moveTarget = target;
    moveElapsed = 0;
    moveDuration = duration;
    moveCurrent = this->getPosition();
    // Must equal the present position, or the first step would read the difference as an outside
    // change and retarget the move to where the node already stands.
    lastWritten = moveCurrent;
    // A running move keeps its schedule and simply takes the new target.
    if (!this->isScheduled(kMoveKey)) {
        this->schedule([this](float dt) { myUpdate(dt); }, kMoveKey);
    }
}

template <class Base>
void WXTimedMove<Base>::myUpdate(float dt) {
    const engine::Vec2 now = this->getPosition();
    // Each axis is compared on its own: when only x was set from outside, x stays there while y
    // goes on to its old target.
    if (now.x != lastWritten.x) moveCurrent.x = moveTarget.x = now.x;
    if (now.y != lastWritten.y) moveCurrent.y = moveTarget.y = now.y;
    moveElapsed += dt;
    if (moveElapsed > moveDuration) {
        this->unschedule(kMoveKey);
        // The share below never exceeds one half, so the glide alone would stop short; this write
        // closes the gap.
        this->setPosition(moveTarget);
        return;
    }
    if (moveElapsed > 0) {
        // A share of the distance still left, not of the whole path: with a duration of 0.3 it is
        // 0.25 at 0.1 elapsed and 0.5 at 0.3.
        const float share = moveElapsed / (moveElapsed + moveDuration);
        moveCurrent.x += (moveTarget.x - moveCurrent.x) * share;
        moveCurrent.y += (moveTarget.y - moveCurrent.y) * share;
    }
    this->setPosition(moveCurrent);
    lastWritten = moveCurrent;
}

template <class Base>
engine::Vec2 WXTimedMove<Base>::getDurtVec2(float t) const {
    return {velocity.x * t + acceleration.x * t * t / 2, velocity.y * t + acceleration.y * t * t / 2};
}

// The template bodies live here and the header declares both instances extern, so another base
// class needs a line in both places.
template class WXTimedMove<engine::Sprite>;
template class WXTimedMove<engine::Scale9Sprite>;

namespace {
template <class T>
T* makeInitialised() {
    T* made = new (std::nothrow) T();
    if (!made) return nullptr;
    if (!made->init()) {
        made->release();
        return nullptr;
    }
    made->autorelease();
    return made;
}
}  // namespace

WXSprite* WXSprite::create() {
    return makeInitialised<WXSprite>();
}

WXSprite::~WXSprite() = default;
WX9Sprite::~WX9Sprite() = default;

WX9Sprite* WX9Sprite::create() {
    return makeInitialised<WX9Sprite>();
}

WX9Sprite* WX9Sprite::createWithSpriteFrameName(const std::string& name, const engine::Rect& capInsets) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return nullptr;
    WX9Sprite* made = create();
    if (made) made->setSpriteFrame(frame, capInsets);
    return made;
}
