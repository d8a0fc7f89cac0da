/// The shard burst: one node per cell, shards stepping their own motion until they fall off the screen.
#include "gemGame/board/obExplodeNode.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Clock.h"
#include "engine/render/SpriteFrameCache.h"
#include "util/PzRes.h"

namespace {
constexpr int kShardColours = 7;
constexpr int kVariants = 10;
constexpr int kShardFrames = 30;
constexpr float kCachedDelay = 1.0f;
constexpr float kShrinkSeconds = 0.5f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr int kBounceChanceOf100 = 31;

float u() {
    return engine::Seeds::instance().random01();
}

float radians(float degrees) {
    return degrees / kDegreesPerRadian;
}

// The doubled percent sign survives this formatting as a plain %d: colour 3 gives
// "orth3_suikuai_%d.png", whose frame number is filled in later.
std::string framePattern(int colour) {
    char pattern[48];
    std::snprintf(pattern, sizeof pattern, "orth%d_suikuai_%%d.png", colour);
    return pattern;
}

// The result is autoreleased, so a caller has to attach or retain it to keep it; a failed init
// releases the object and yields null.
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

// The names built here and in getBombEfx must keep the same format and variant range, or the
// lookup misses.
void cacheAllBombEfxs() {
    for (int c = 1; c <= kShardColours; ++c) {
        for (int v = 1; v <= kVariants; ++v) {
            const int start = engine::Seeds::instance().randomInt(0, kShardFrames - 1);
            char name[24];
            std::snprintf(name, sizeof name, "bomb%d_%d", c, v);
            pz::res::cacheAnimationAni(framePattern(c), kShardFrames, start, kCachedDelay, name,
                                       pieceSprite::kEndlessLoops);
        }
    }
}

engine::Animation* getBombEfx(int colour) {
    char name[24];
    std::snprintf(name, sizeof name, "bomb%d_%d", colour, engine::Seeds::instance().randomInt(1, kVariants));
    return engine::AnimationCache::getInstance()->getAnimation(name);
}

// The arctangent only covers -90 to 90, so the signs pick the half: (-1, 1) gives -45 + 180 = 135,
// and (1, -1) gives -45 + 360 = 315. With x at 0 the division yields an infinity, which still maps
// to 90 or, for negative y, 270.
float directionDegrees(float x, float y) {
    if (x == 0 && y == 0) return 0;
    float degrees = std::atan(y / x) * kDegreesPerRadian;
    if (x < 0) {
        degrees += 180;
    } else if (y < 0) {
        degrees += 360;
    }
    return degrees;
}

// Shards.

pieceSprite* pieceSprite::create() {
    return makeInitialised<pieceSprite>();
}

pieceSprite::~pieceSprite() {
    onGone = nullptr;
}

void pieceSprite::playFrameAni(engine::Action* animate) {
    if (!animate) return;
    frameAction = runAction(animate);
}

void pieceSprite::playFrameAni(const char* pattern, int frameCount, int start, float delay) {
    if (frameCount <= 0) return;
    engine::Animation* animation = engine::Animation::create();
    for (int k = 0; k < frameCount; ++k) {
        char name[64];
        // Frame numbers count from 0 and wrap: 30 frames from start 28 run 28, 29, 0, 1 and so on
        // to 27. Names missing from the cache are skipped, which shortens the loop.
        std::snprintf(name, sizeof name, pattern, (start + k) % frameCount);
        if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            animation->addSpriteFrame(frame);
        }
    }
    animation->setDelayPerUnit(delay);
    animation->setLoops(kEndlessLoops);
    playFrameAni(engine::Animate::create(animation));
}

// Angles are in degrees; speed is in pixels per step and gravity is the speed added per step, so
// changing kStepSeconds changes how fast shards appear to fly.
void pieceSprite::playMoveAni(std::function<void()> gone, float startAngle, float startSpeed, float gravityDegrees,
                              float gravityPerStep) {
    angle = startAngle;
    speed = startSpeed;
    gravityAngle = gravityDegrees;
    gravity = gravityPerStep;
    // Rolls 1 to 69 rule the bounce out, leaving 31 in 100 shards that may bounce.
    noBounce = engine::Seeds::instance().randomInt(1, 100) <= 100 - kBounceChanceOf100;
    onGone = std::move(gone);
    schedule([this](float dt) { updateDrop(dt); }, kStepSeconds, kStepKey);
}

// Adds gravity to the velocity, then takes off the drag share against the new direction. From
// speed 10 at angle 0 with gravity 3 at 270, the velocity becomes (10, -3), drag leaves (9.7,
// -2.91), and the shard moves (9, -2). The cut fractions are lost to the position only; speed and
// angle keep them.
engine::Vec2 pieceSprite::updatePos() {
    float vx = speed * std::cos(radians(angle)) + gravity * std::cos(radians(gravityAngle));
    float vy = speed * std::sin(radians(angle)) + gravity * std::sin(radians(gravityAngle));
    angle = directionDegrees(vx, vy);
    speed = std::hypot(vx, vy);
    vx += speed * drag * std::cos(radians(angle + 180));
    vy += speed * drag * std::sin(radians(angle + 180));
    angle = directionDegrees(vx, vy);
    speed = std::hypot(vx, vy);
    const engine::Vec2 step(std::trunc(speed * std::cos(radians(angle))), std::trunc(speed * std::sin(radians(angle))));
    setPosition(getPosition() + step);
    return getPosition();
}

void pieceSprite::updateDrop(float) {
    engine::Node* parent = getParent();
    if (!parent) return;
    updatePos();
    engine::Vec2 world = parent->convertToWorldSpace(getPosition());
    // The bounce sends the shard back along its path with 35 to 55 percent of its speed and takes
    // an extra step at once. If that step doesn't bring it above the bottom edge, it is removed in
    // this same call.
    if (!noBounce && speed > 1 && world.y < 0) {
        angle += 180;
        speed *= 0.35f + 0.2f * u();
        updatePos();
        noBounce = true;
        world = parent->convertToWorldSpace(getPosition());
    }
    if (world.y < 0) {
        // Keep the callback alive past our own removal.
        std::function<void()> gone = std::move(onGone);
        onGone = nullptr;
        // Leaving the parent may drop the last reference to this shard, so it is held until the
        // function returns.
        engine::RefPtr<pieceSprite> self(this);
        removeFromParent();
        if (gone) gone();
    }
}

// Bursts.

obExplodeNode* obExplodeNode::create() {
    return makeInitialised<obExplodeNode>();
}

void obExplodeNode::startEfx(int shardColour) {
    // Has to be set before the shards are made, since each one picks its animation by it.
    colour = shardColour;
    createBombAtPos(engine::Vec2(0, 0));
}

void obExplodeNode::createBombAtPos(const engine::Vec2& point) {
    engine::Seeds& seeds = engine::Seeds::instance();
    const int count = seeds.randomInt(countRange.first, countRange.second);
    piecesDone = 0;
    // Both counters are set before the loop because a shard that fails to be made is counted
    // inside it.
    pieceTotal = count;
    if (count <= 0) return;
    // The shards are children of this node, so a strong pointer in their callbacks would form a
    // cycle; a weak one simply does nothing once the burst is gone.
    engine::WeakPtr<obExplodeNode> self(this);
    for (int i = 0; i < count; ++i) {
        pieceSprite* piece = pieceSprite::create();
        if (!piece) {
            // A shard that cannot be made counts as gone, so that the burst still ends.
            removedOnePiece();
            continue;
        }
        addChild(piece);
        const float a = radians(u() * 360);
        const double r = spawnRadius * u();
        piece->setPosition(point + engine::Vec2(std::trunc(static_cast<float>(r * std::cos(a))),
                                                std::trunc(static_cast<float>(r * std::sin(a)))));
        const float scale = scaleRange.first + (scaleRange.second - scaleRange.first) * u();
        piece->setScale(scale);
        // Each shard shrinks to between 10 and 100 percent of its own scale: one of 0.8 ends
        // somewhere from 0.08 to 0.8.
        piece->runAction(engine::ScaleTo::create(kShrinkSeconds, scale * (0.1f + 0.9f * u())));
        // Without a cached animation the shard still gets its move below, so it is counted when it
        // leaves.
        if (engine::Animation* animation = getBombEfx(colour)) {
            // The animate copies the delay as it is made, so each shard keeps its own speed.
            animation->setDelayPerUnit(frameDelayRange.first + (frameDelayRange.second - frameDelayRange.first) * u());
            piece->playFrameAni(engine::Animate::create(animation));
        }
        const float b = radians(u() * 360);
        const float k = speedRange.first + (speedRange.second - speedRange.first) * u();
        const float vx = std::cos(b) * speedX * k;
        const float vy = std::sin(b) * speedY * k;
        // The unequal axis speeds stretch the circle into an ellipse, so the direction is worked
        // out anew: b at 45 degrees flies at about 57.
        const float direction = directionDegrees(vx, vy);
        float pieceSpeed = std::hypot(vx, vy);
        for (const AngleBoost& boost : angleBoosts) {
            // Bounds are exclusive and overlapping ranges multiply. With the defaults, a shard
            // going straight up with k = 1 goes from speed 7 to 14.
            if (boost.from < direction && direction < boost.to) pieceSpeed *= boost.factor;
        }
        piece->playMoveAni(
            [self] {
                if (engine::RefPtr<obExplodeNode> burst = self.lock()) burst->removedOnePiece();
            },
            direction, pieceSpeed, gravityAngle, gravity);
    }
}

void obExplodeNode::removedOnePiece() {
    piecesDone += 1;
    // Removal may free this node, so nothing may touch its members afterwards.
    if (piecesDone == pieceTotal) removeFromParent();
}
