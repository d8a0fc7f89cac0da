/// The shared steps of the game's particle systems: seeded values, emission by attribute, motion and quads.
#include "effects/ParticleCore.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"

namespace effects {
namespace {

constexpr uint32_t kMultiplier = 134775813u;
// The float 2.0 with the low 15 bits of the seed as its top mantissa bits: a value in [2, 4).
constexpr uint32_t kTwoBits = 0x40000000u;
constexpr uint32_t kSeedMask = 0x7FFFu;
constexpr int kMantissaShift = 8;
// Below this length a particle counts as sitting on the emitter and gets no radial push.
constexpr float kOriginEpsilon = 2e-37f;

float clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

uint8_t byteOf(float value) {
    if (!(value > 0)) return 0;
    if (value >= 255) return 255;
    return static_cast<uint8_t>(value);
}

}  // namespace

ParticleRandom::ParticleRandom() : _seed(static_cast<uint32_t>(std::rand())) {}

float ParticleRandom::next() {
    _seed = _seed * kMultiplier + 1;
    const uint32_t bits = kTwoBits | ((_seed & kSeedMask) << kMantissaShift);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value - 3.0f;
}

int emissionCount(int room, float owed) {
    if (std::isnan(owed)) return 0;
    if (static_cast<float>(room) <= owed) return room;
    // Within int's range before the cast; the store bounds the result later anyway.
    constexpr float kBound = 1e9f;
    return static_cast<int>(std::clamp(owed, -kBound, kBound));
}

NewParticles claimParticles(int& particleCount, int count, int capacity) {
    const int start = std::clamp(particleCount, 0, std::max(0, capacity));
    // Widen first, so that a huge count cannot overflow.
    const long long wanted = static_cast<long long>(start) + count;
    particleCount = static_cast<int>(std::clamp<long long>(wanted, 0, std::max(0, capacity)));
    return {start, std::max(start, particleCount)};
}

void emitLife(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r) {
    for (int i = n.start; i < n.end; ++i)
        d.timeToLive[i] = std::max(0.0f, s.life + s.lifeVar * r.next());
}

void emitPosition(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r) {
    for (int i = n.start; i < n.end; ++i)
        d.posx[i] = s.sourcePosition.x + s.posVar.x * r.next();
    for (int i = n.start; i < n.end; ++i)
        d.posy[i] = s.sourcePosition.y + s.posVar.y * r.next();
}

void emitColours(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r) {
    auto channel = [&](std::vector<float>& out, float base, float variance) {
        for (int i = n.start; i < n.end; ++i)
            out[i] = clamp01(base + variance * r.next());
    };
    channel(d.colorR, s.startColor.r, s.startColorVar.r);
    channel(d.colorG, s.startColor.g, s.startColorVar.g);
    channel(d.colorB, s.startColor.b, s.startColorVar.b);
    channel(d.colorA, s.startColor.a, s.startColorVar.a);
    channel(d.deltaColorR, s.endColor.r, s.endColorVar.r);
    channel(d.deltaColorG, s.endColor.g, s.endColorVar.g);
    channel(d.deltaColorB, s.endColor.b, s.endColorVar.b);
    channel(d.deltaColorA, s.endColor.a, s.endColorVar.a);
}

void colourDeltas(ParticleStore& d, NewParticles n, bool alphaToo) {
    for (int i = n.start; i < n.end; ++i) {
        const float life = d.timeToLive[i];
        d.deltaColorR[i] = (d.deltaColorR[i] - d.colorR[i]) / life;
        d.deltaColorG[i] = (d.deltaColorG[i] - d.colorG[i]) / life;
        d.deltaColorB[i] = (d.deltaColorB[i] - d.colorB[i]) / life;
        if (alphaToo) d.deltaColorA[i] = (d.deltaColorA[i] - d.colorA[i]) / life;
    }
}

void emitSize(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r) {
    for (int i = n.start; i < n.end; ++i)
        d.size[i] = std::max(0.0f, s.startSize + s.startSizeVar * r.next());
    for (int i = n.start; i < n.end; ++i) {
        if (s.endSize == kUnchanged) {
            d.deltaSize[i] = 0;
        } else {
            const float endSize = std::max(0.0f, s.endSize + s.endSizeVar * r.next());
            d.deltaSize[i] = (endSize - d.size[i]) / d.timeToLive[i];
        }
    }
}

void emitSpin(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r) {
    for (int i = n.start; i < n.end; ++i)
        d.rotation[i] = s.startSpin + s.startSpinVar * r.next();
    for (int i = n.start; i < n.end; ++i) {
        const float endSpin = s.endSpin + s.endSpinVar * r.next();
        d.deltaRotation[i] = (endSpin - d.rotation[i]) / d.timeToLive[i];
    }
}

void emitStartPosition(ParticleStore& d, NewParticles n, const engine::Vec2& origin) {
    for (int i = n.start; i < n.end; ++i) {
        d.startPosX[i] = origin.x;
        d.startPosY[i] = origin.y;
    }
}

void emitGravity(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r, bool spinFromStart) {
    for (int i = n.start; i < n.end; ++i)
        d.modeA.radialAccel[i] = s.radialAccel + s.radialAccelVar * r.next();
    for (int i = n.start; i < n.end; ++i)
        d.modeA.tangentialAccel[i] = s.tangentialAccel + s.tangentialAccelVar * r.next();
    for (int i = n.start; i < n.end; ++i) {
        const float angle = (s.angle + s.angleVar * r.next()) * kDegreesToRadians;
        const float speed = s.speed + s.speedVar * r.next();
        d.modeA.dirX[i] = std::cos(angle) * speed;
        d.modeA.dirY[i] = std::sin(angle) * speed;
        if (!s.rotationIsDir) continue;
        const float heading = -std::atan2(d.modeA.dirY[i], d.modeA.dirX[i]) * kRadiansToDegrees;
        d.rotation[i] = spinFromStart ? s.startSpin + heading + s.startSpinVar * r.next() : heading;
    }
}

void emitRadius(ParticleStore& d, NewParticles n, const EmitterSettings& s, ParticleRandom& r) {
    for (int i = n.start; i < n.end; ++i)
        d.modeB.radius[i] = s.startRadius + s.startRadiusVar * r.next();
    for (int i = n.start; i < n.end; ++i)
        d.modeB.angle[i] = (s.angle + s.angleVar * r.next()) * kDegreesToRadians;
    for (int i = n.start; i < n.end; ++i)
        d.modeB.degreesPerSecond[i] = (s.rotatePerSecond + s.rotatePerSecondVar * r.next()) * kDegreesToRadians;
    for (int i = n.start; i < n.end; ++i) {
        if (s.endRadius == kUnchanged) {
            d.modeB.deltaRadius[i] = 0;
        } else {
            const float endRadius = s.endRadius + s.endRadiusVar * r.next();
            d.modeB.deltaRadius[i] = (endRadius - d.modeB.radius[i]) / d.timeToLive[i];
        }
    }
}

void moveGravity(ParticleStore& d, int count, float dt, const engine::Vec2& accel, float yCoordFlipped) {
    for (int i = 0; i < count; ++i) {
        engine::Vec2 radial(d.posx[i], d.posy[i]);
        const float length = radial.length();
        radial = length < kOriginEpsilon ? engine::Vec2() : radial / length;
        const engine::Vec2 tangential(-radial.y, radial.x);
        const engine::Vec2 a = radial * d.modeA.radialAccel[i] + tangential * d.modeA.tangentialAccel[i] + accel;
        d.modeA.dirX[i] += a.x * dt;
        d.modeA.dirY[i] += a.y * dt;
        d.posx[i] += d.modeA.dirX[i] * dt * yCoordFlipped;
        d.posy[i] += d.modeA.dirY[i] * dt * yCoordFlipped;
    }
}

void moveRadius(ParticleStore& d, int count, float dt, float yCoordFlipped) {
    for (int i = 0; i < count; ++i) {
        d.modeB.angle[i] += d.modeB.degreesPerSecond[i] * dt;
        d.modeB.radius[i] += d.modeB.deltaRadius[i] * dt;
        d.posx[i] = -std::cos(d.modeB.angle[i]) * d.modeB.radius[i];
        d.posy[i] = -std::sin(d.modeB.angle[i]) * d.modeB.radius[i] * yCoordFlipped;
    }
}

ParticleFrame frameFromRect(const engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                            const engine::Vec2& offset, const engine::Size& untrimmedSize) {
    ParticleFrame f;
    const float scale = engine::Director::getInstance()->getContentScaleFactor();
    const engine::Rect px(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale,
                          rect.size.height * scale);
    const float wide = texture ? static_cast<float>(texture->getPixelsWide()) : rect.size.width;
    const float high = texture ? static_cast<float>(texture->getPixelsHigh()) : rect.size.height;
    if (wide > 0 && high > 0) {
        const float left = px.origin.x / wide;
        const float top = px.origin.y / high;
        const float right = left + (rotated ? px.size.height : px.size.width) / wide;
        const float bottom = top + (rotated ? px.size.width : px.size.height) / high;
        if (rotated) {
            f.blU = left, f.blV = top, f.brU = left, f.brV = bottom;
            f.tlU = right, f.tlV = top, f.trU = right, f.trV = bottom;
        } else {
            f.blU = left, f.blV = bottom, f.brU = right, f.brV = bottom;
            f.tlU = left, f.tlV = top, f.trU = right, f.trV = top;
        }
    }
    if (untrimmedSize.width > 0 && untrimmedSize.height > 0) {
        // An untrimmed frame gives 1 on every side; a trimmed one the part of the square where its picture lies.
        f.left = static_cast<float>((rect.size.width / 2.0 - offset.x) * 2 / untrimmedSize.width);
        f.right = static_cast<float>((rect.size.width / 2.0 + offset.x) * 2 / untrimmedSize.width);
        f.bottom = static_cast<float>((rect.size.height / 2.0 - offset.y) * 2 / untrimmedSize.height);
        f.top = static_cast<float>((rect.size.height / 2.0 + offset.y) * 2 / untrimmedSize.height);
    }
    return f;
}

engine::Color4B quadColour(float r, float g, float b, float a, const QuadLook& look) {
    r = clamp01(r), g = clamp01(g), b = clamp01(b), a = clamp01(a);
    const float o = look.opacity;
    const float scale = look.opacityModifyRGB ? a : 1.0f;
    return {byteOf(r * scale * 255 * look.tint.r / 255 * o / 255),
            byteOf(o * (scale * g * 255 * look.tint.g / 255) / 255),
            byteOf(o * (scale * b * 255 * look.tint.b / 255) / 255), byteOf(o * (a * 255) / 255)};
}

void placeQuad(engine::V3F_C4B_T2F_Quad& quad, const engine::Vec2& centre, float halfWidth, float halfHeight,
               float rotation, float z, const ParticleFrame& f) {
    const float x1 = -halfWidth * f.left, x2 = halfWidth * f.right;
    const float y1 = -halfHeight * f.bottom, y2 = halfHeight * f.top;
    const float a = -rotation * kDegreesToRadians;
    const float c = std::cos(a), s = std::sin(a);
    auto corner = [&](float x, float y) { return engine::Vec3(centre.x + x * c - y * s, centre.y + x * s + y * c, z); };
    quad.bl.vertices = corner(x1, y1);
    quad.br.vertices = corner(x2, y1);
    quad.tl.vertices = corner(x1, y2);
    quad.tr.vertices = corner(x2, y2);
    quad.bl.u = f.blU, quad.bl.v = f.blV;
    quad.br.u = f.brU, quad.br.v = f.brV;
    quad.tl.u = f.tlU, quad.tl.v = f.tlV;
    quad.tr.u = f.trU, quad.tr.v = f.trV;
}

engine::Vec2 particleCentre(const ParticleStore& d, int i, int positionType, const engine::Vec2& currentPosition,
                            const engine::Mat4& worldToNode) {
    const engine::Vec2 position(d.posx[i], d.posy[i]);
    switch (positionType) {
        case kRelativePosition: return position - (currentPosition - engine::Vec2(d.startPosX[i], d.startPosY[i]));
        case kGroupedPosition: return position;
        default: break;
    }
    // Free: particles stay where they were emitted in the world, so the emitter's later movement is undone.
    const glm::vec4 now = worldToNode * glm::vec4(currentPosition.x, currentPosition.y, 0, 1);
    const glm::vec4 then = worldToNode * glm::vec4(d.startPosX[i], d.startPosY[i], 0, 1);
    return position - engine::Vec2(now.x - then.x, now.y - then.y);
}

}  // namespace effects
