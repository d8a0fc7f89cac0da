/// The shard burst of a block leaving the board: every cell bursts into small gem chips that tumble through a
/// frame animation, fly out, fall under gravity (bouncing once, at most) and vanish below the screen. The 70
/// tumbling animations are cached once at start-up; every shard draws from them with its own frame speed.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Types.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Sprite.h"

namespace engine {
class Action;
class Animation;
}  // namespace engine

/// Fills the shard animations "bomb<colour>_<variant>", colours 1..7 (7 is the grey of a lost game), ten
/// variants each with a random start frame. The loading scene calls it once, after its sheets are loaded.
void cacheAllBombEfxs();
/// A cached shard animation of that colour, variant drawn at random; null before the cache is filled.
engine::Animation* getBombEfx(int colour);

/// One tumbling shard: steps its own motion 30 times a second, in whole pixels, until it leaves the screen.
class pieceSprite : public engine::Sprite {
public:
    static constexpr float kStepSeconds = 1.0f / 30;
    static constexpr unsigned kEndlessLoops = 4294967294u;
    static constexpr const char* kStepKey = "pieceDrop";

    static pieceSprite* create();
    ~pieceSprite() override;

    void playFrameAni(engine::Action* animate);
    /// An animation of frameCount frames from the pattern, starting at `start`; nothing when frameCount <= 0.
    void playFrameAni(const char* pattern, int frameCount, int start, float delay);
    void playMoveAni(std::function<void()> onGone, float angle, float speed, float gravityAngle, float gravity);
    /// One motion step; the new position.
    engine::Vec2 updatePos();
    /// The scheduled step; dt is not used, one call is one step.
    void updateDrop(float dt);

    std::function<void()> onGone;
    engine::Action* frameAction = nullptr;  // held by the action manager while it runs
    float angle = 0;
    float speed = 0;
    float gravityAngle = 0;
    float gravity = 0;
    bool noBounce = false;
    float drag = 0.03f;
};

/// One burst: a node that holds the shards of one cell and removes itself once the last has gone.
class obExplodeNode : public engine::Node {
public:
    struct AngleBoost {
        float from;
        float to;
        float factor;
    };

    static obExplodeNode* create();
    ~obExplodeNode() override = default;

    void startEfx(int colour);
    void createBombAtPos(const engine::Vec2& point);
    void removedOnePiece();

    int colour = 0;
    int pieceTotal = 0;
    float speedX = 4.5f;
    float speedY = 7.0f;
    std::pair<float, float> speedRange{0.96f, 1.8f};
    std::vector<AngleBoost> angleBoosts{{60, 120, 2}};
    std::pair<int, int> countRange{6, 10};
    double spawnRadius = 9.0;
    std::pair<float, float> scaleRange{0.3f, 1.0f};
    std::pair<float, float> frameDelayRange{1.0f / 30, 1.0f / 24};
    float gravityAngle = 270;
    float gravity = 3.0f;
    int piecesDone = 0;
};

/// Direction of (x, y) in degrees, in [0, 360); 0 for the zero vector.
float directionDegrees(float x, float y);
