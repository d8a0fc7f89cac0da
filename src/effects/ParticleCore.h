/// The common core of the game's two particle systems (the scene files' emitter and the JSON one): the emitter
/// settings they share, the cheap seeded generator, the emission count, removal of dead particles, motion, and
/// the quad building of their renderers. Each system composes these steps in its own order.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Types.h"
#include "engine/widgets/ParticleSystem.h"

namespace engine {
class Texture2D;
}  // namespace engine

namespace effects {

/// The per-particle store: one array per attribute, all in the same index order.
using ParticleStore = engine::ParticleData;

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
/// Means "forever" for a duration and "no change" for an end size or end radius.
constexpr float kUnchanged = -1;
/// The 16-bit indices of a quad draw reach this many quads.
constexpr int kMaxQuads = 16384;

enum EmitterMode { kGravityMode = 0, kRadiusMode = 1 };
enum PositionKind { kFreePosition = 0, kRelativePosition = 1, kGroupedPosition = 2 };

/// The emitter settings both systems read when they emit.
struct EmitterSettings {
    engine::Vec2 sourcePosition, posVar;
    float life = 0, lifeVar = 0;
    float angle = 0, angleVar = 0;
    float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
    engine::Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
    engine::Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    int emitterMode = kGravityMode;
    // Gravity mode.
    engine::Vec2 gravity;
    float speed = 0, speedVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;
};

/// A linear congruential generator seeded once per emission; each value lies in [-1, 1) in steps of 2/32768.
class ParticleRandom {
public:
    /// Takes its seed from the C library's generator, so that `srand` fixes a run.
    ParticleRandom();
    explicit ParticleRandom(uint32_t seed) : _seed(seed) {}
    float next();

private:
    uint32_t _seed;
};

/// The range [start, end) of the particles one emission creates.
struct NewParticles {
    int start = 0, end = 0;
};

/// How many particles an emission step creates: all the room when what is owed covers it, else the whole part
/// of what is owed. An owed amount that is not a number creates none.
int emissionCount(int room, float owed);

/// Grows or shrinks the live count by `count`, kept within the store, and says which slots are new.
NewParticles claimParticles(int& particleCount, int count, int capacity);

// Emission steps, each one attribute at a time for all new particles, in the order a system calls them.
void emitLife(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r);
void emitPosition(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r);
/// Start colours and end colours, clamped to [0, 1]; the end colours are held in the delta arrays.
void emitColours(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r);
/// Turns the end colours held in the delta arrays into changes per second (alpha too when `alphaToo`).
void colourDeltas(ParticleStore& d, NewParticles n, bool alphaToo);
void emitSize(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r);
void emitSpin(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r);
void emitStartPosition(ParticleStore& d, NewParticles n, const engine::Vec2& origin);
/// Gravity mode: accelerations, then direction and speed. With rotationIsDir the rotation follows the direction;
/// with `spinFromStart` it is also offset by the start spin and a draw of its variance.
void emitGravity(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r, bool spinFromStart);
void emitRadius(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r);

/// Removes every particle whose life is over by moving the last live one into its slot; `copyExtra(to, from)`
/// moves what a system keeps beside the store. Returns whether any particle died.
template <class CopyExtra>
bool removeDead(ParticleStore& d, int& particleCount, CopyExtra copyExtra) {
    bool died = false;
    for (int i = 0; i < particleCount; ++i) {
        if (d.timeToLive[i] > 0) continue;
        died = true;
        // Trim dead ones off the end, but never past slot i, so that the move below takes a live particle.
        while (particleCount - 1 > i && d.timeToLive[particleCount - 1] <= 0)
            --particleCount;
        const int last = particleCount - 1;
        if (last != i) {
            d.copyParticle(i, last);
            copyExtra(i, last);
        }
        --particleCount;
    }
    return died;
}

/// Gravity motion; `extraAccel` joins gravity (the JSON system's wind).
void moveGravity(ParticleStore& d, int count, float dt, const engine::Vec2& accel, float yCoordFlipped);
void moveRadius(ParticleStore& d, int count, float dt, float yCoordFlipped);

/// The part of a texture one particle shows: texture coordinates and the share of each half side toward each edge.
struct ParticleFrame {
    float left = 0, right = 0, bottom = 0, top = 0;
    float blU = 0, blV = 0, brU = 0, brV = 0, tlU = 0, tlV = 0, trU = 0, trV = 0;
};

/// A frame from a (possibly trimmed or rotated) rectangle in points of `texture`.
ParticleFrame frameFromRect(const engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                            const engine::Vec2& offset, const engine::Size& untrimmedSize);

/// What every quad of one frame shares.
struct QuadLook {
    engine::Color3B tint;
    uint8_t opacity = 255;
    bool opacityModifyRGB = false;
};

/// The colour of a particle's quad; channels outside 0..1 are clamped first.
engine::Color4B quadColour(float r, float g, float b, float a, const QuadLook& look);

/// Places a quad of half sides (halfWidth, halfHeight) at `centre`, turned by `rotation` degrees clockwise.
void placeQuad(engine::V3F_C4B_T2F_Quad& quad, const engine::Vec2& centre, float halfWidth, float halfHeight,
               float rotation, float z, const ParticleFrame& frame);

/// The centre of particle i in the node's space, by position kind.
engine::Vec2 particleCentre(const ParticleStore& d, int i, int positionType, const engine::Vec2& currentPosition,
                            const engine::Mat4& worldToNode);

}  // namespace effects
