/// Emission, ageing, motion and colour of the engine's particles, the registry of systems on stage, and the
/// visibility and opacity rules that the engine switches turn on.
#include "engine/widgets/ParticleSystem.h"

#include <array>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <new>

#include "engine/core/Clock.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr float kRadiansToDegrees = 57.29578f;
// Below this length a particle counts as sitting on the emitter and gets no radial push.
constexpr float kOriginEpsilon = 2e-37f;
// An opacity at or below this switches the system to additive blending under the opacity rule.
constexpr uint8_t kAdditiveOpacityLimit = 99;
constexpr uint32_t kGlSrcAlpha = 0x302;
constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlOneMinusSrcAlpha = 0x303;

// The list is built on first use. It holds plain pointers; onEnter and onExit pair each entry with
// a retain and a release.
std::vector<ParticleSystem*>& registry() {
    static std::vector<ParticleSystem*> systems;
    return systems;
}

// Alpha is left alone and only red, green and blue are scaled: at opacity 51 the factor is 0.2, so
// a red of 0.5 becomes 0.1.
Color4F scaledColour(const Color4F& colour, uint8_t opacity) {
    const float factor = opacity / 255.0f;
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

}  // namespace

float ParticleSystem::s_totalParticleCountFactor = 1.0f;

// ---------------------------------------------------------------------------------------------------------------
// The store.

/// Every per-particle float attribute, so that sizing, freeing and copying cannot miss one.
std::array<std::vector<float>*, ParticleData::kFloatArrays> ParticleData::floatArrays() {
    // A new float attribute must be added here and counted in kFloatArrays. With too few entries
    // the rest of the array would be null pointers, which the loops over it dereference.
    // atlasIndex has another element type, so init, release and copyParticle handle it separately.
    return {&posx,
            &posy,
            &startPosX,
            &startPosY,
            &colorR,
            &colorG,
            &colorB,
            &colorA,
            &deltaColorR,
            &deltaColorG,
            &deltaColorB,
            &deltaColorA,
            &size,
            &deltaSize,
            &rotation,
            &deltaRotation,
            &timeToLive,
            &modeA.dirX,
            &modeA.dirY,
            &modeA.radialAccel,
            &modeA.tangentialAccel,
            &modeB.angle,
            &modeB.degreesPerSecond,
            &modeB.radius,
            &modeB.deltaRadius};
}

// The old contents are dropped first, so growing the store loses all particles and the caller must
// reset its count. A negative count leaves the store empty and fails, while 0 succeeds with empty
// arrays.
bool ParticleData::init(int count) {
    release();
    if (count < 0) return false;
    try {
        for (auto* array : floatArrays())
            array->assign(size_t(count), 0.0f);
        atlasIndex.assign(size_t(count), 0u);
    } catch (const std::bad_alloc&) {
        release();
        return false;
    }
    // Set last, so that a non-zero maxCount means that every array has that many slots.
    maxCount = count;
    return true;
}

// Swapping with an empty temporary hands the memory back, whereas clear() would keep the capacity.
void ParticleData::release() {
    for (auto* array : floatArrays())
        std::vector<float>().swap(*array);
    std::vector<unsigned>().swap(atlasIndex);
    maxCount = 0;
}

// Neither index is checked; both must lie below maxCount.
void ParticleData::copyParticle(int to, int from) {
    for (auto* array : floatArrays())
        (*array)[to] = (*array)[from];
    atlasIndex[to] = atlasIndex[from];
}

// ---------------------------------------------------------------------------------------------------------------
// Creation.

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    // Until autorelease is called this function alone owns the object, so a failed load deletes it
    // directly.
    auto* system = new ParticleSystem();
    if (!system->initWithFile(plistFile)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithTotalParticles(int count) {
    auto* system = new ParticleSystem();
    if (!system->initWithTotalParticles(count)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

// Each system draws from a generator of its own, so the emission of one does not shift the random
// sequence of another.
ParticleSystem::ParticleSystem() : _random(Seeds::instance().next()) {}

ParticleSystem::~ParticleSystem() {
    _particleData.release();
}

bool ParticleSystem::init() {
    return initWithTotalParticles(kDefaultCapacity);
}

// The emission rate is not touched here. It starts at 0, and emitStep emits nothing until a rate
// is set.
bool ParticleSystem::initWithTotalParticles(int count) {
    if (!Node::init()) return false;
    _totalParticles = count;
    if (!_particleData.init(count)) return false;
    _allocatedParticles = count;
    _isActive = true;
    _positionType = PositionType::FREE;
    _emitterMode = Mode::GRAVITY;
    _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    _isAutoRemoveOnFinish = false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Running.

void ParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    _emitCounter = 0;
    _particleCount = 0;
}

// Live particles carry on because ageStep, moveStep and lookStep do not look at _isActive.
void ParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Call this after resetSystem, stopSystem or setTotalParticles, since each of them can zero the
// counter. At a rate of 10 the counter becomes 10 seconds, which emitStep divides by 0.1 into 100
// owed particles, capped by the room left.
void ParticleSystem::setEmitFirstFrameEnabled(bool enabled) {
    // The rate is taken as seconds of owed emission, which the next emission step pays out at once.
    if (enabled) _emitCounter = _emissionRate;
}

// The store only grows; a smaller count lowers the limit and keeps the memory.
void ParticleSystem::setTotalParticles(int count) {
    if (count > _allocatedParticles) {
        if (!_particleData.init(count)) {
            // Keep a usable store of the old size; nothing else changes.
            _particleData.init(_allocatedParticles);
            return;
        }
        _allocatedParticles = count;
    }
    _totalParticles = count;
    // This rate holds the population near the limit: 100 particles that live 2 seconds need 50 a
    // second. It uses the life set at this moment, so a later setLife does not change the rate.
    if (!StrataConfig::isSTBParticleUseEmitrate() && _life != 0) _emissionRate = _totalParticles / _life;
    resetSystem();
}

float ParticleSystem::randomMinus1To1() {
    return std::uniform_real_distribution<float>(-1.0f, 1.0f)(_random);
}

// FREE gives the emitter's place in world space, RELATIVE its position in its parent, and GROUPED
// the zero vector.
Vec2 ParticleSystem::emitterOrigin() const {
    switch (_positionType) {
        case PositionType::FREE: return convertToWorldSpace(Vec2());
        case PositionType::RELATIVE: return _position;
        case PositionType::GROUPED: break;
    }
    return {};
}

// New particles are added before ageing, so they already age and move by dt in the update that
// emits them.
void ParticleSystem::update(float dt) {
    // With the switch on, a hidden system is frozen: nothing is emitted and live particles do not
    // age.
    if (StrataConfig::isParticleUpdateOptimize() && !isVisible()) return;
    // ageStep may take the system off its parent, which can drop the last other reference. This
    // hold keeps the members valid until update returns.
    RefPtr<ParticleSystem> keepAlive(this);
    emitStep(dt);
    if (!ageStep(dt)) return;
    moveStep(dt);
    lookStep(dt);
    updateParticleQuads();
    // The vertex data is refilled even while hidden; just the upload waits for visibility.
    if (isVisible()) postStep();
}

void ParticleSystem::emitStep(float dt) {
    if (!_isActive || _emissionRate == 0) return;
    const float interval = 1.0f / _emissionRate;
    const int limit = static_cast<int>(_totalParticles * s_totalParticleCountFactor);
    // Time is saved up only while there is room, so a full system does not build up a burst for
    // later.
    if (_particleCount < limit) _emitCounter = std::max(0.0f, _emitCounter + dt);
    const float owed = _emitCounter / interval;
    const int room = limit - _particleCount;
    // The fraction stays owed. At a rate of 4 the interval is 0.25: a step of 0.375 owes 1.5,
    // emits 1 and keeps 0.125, and the next such step has 0.5 and emits 2. Comparing as floats
    // first means a huge owed value is never converted to int.
    const int count = static_cast<float>(room) <= owed ? room : static_cast<int>(owed);
    addParticles(count);
    _emitCounter -= count * interval;
    _elapsed = std::max(0.0f, _elapsed + dt);
    // Checked after emission, so the step that crosses the duration still emits its share.
    if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
}

bool ParticleSystem::ageStep(float dt) {
    ParticleData& d = _particleData;
    // All particles are aged before any is removed, because the trimming below reads the remaining
    // life of slots after i.
    for (int i = 0; i < _particleCount; ++i)
        d.timeToLive[i] -= dt;
    for (int i = 0; i < _particleCount; ++i) {
        if (d.timeToLive[i] > 0) continue;
        // Trim dead ones off the end, but never past slot i, so that the move below takes a live particle.
        while (_particleCount - 1 > i && d.timeToLive[_particleCount - 1] <= 0)
            --_particleCount;
        // With lives 0.5, -0.1, 0.3 and -0.2 and i at 1, trimming drops slot 3, slot 2 moves into
        // slot 1, and two particles remain. The moved one is known to be live, so going on to the
        // next slot skips no dead particle. When nothing live follows i, only the count drops.
        if (_particleCount - 1 != i) d.copyParticle(i, _particleCount - 1);
        --_particleCount;
        if (_particleCount == 0 && _isAutoRemoveOnFinish) {
            unscheduleUpdate();
            removeFromParentAndCleanup(true);
            // False makes update return at once, so no later step runs on a system that has left
            // the stage.
            return false;
        }
    }
    return true;
}

void ParticleSystem::moveStep(float dt) {
    ParticleData& d = _particleData;
    if (_emitterMode == Mode::GRAVITY) {
        for (int i = 0; i < _particleCount; ++i) {
            // Positions are measured from the emitter's origin, so the vector to the particle is
            // also the radial direction. At (3, 4) the length is 5, the radial unit is (0.6, 0.8)
            // and the tangential one, a quarter turn anticlockwise, is (-0.8, 0.6).
            Vec2 radial(d.posx[i], d.posy[i]);
            const float length = radial.length();
            radial = (length < kOriginEpsilon) ? Vec2() : radial / length;
            const Vec2 tangential(-radial.y, radial.x);
            const Vec2 accel =
                radial * d.modeA.radialAccel[i] + tangential * d.modeA.tangentialAccel[i] + _modeA.gravity;
            // The velocity changes first and the position then uses the new velocity; swapping the
            // two would change the paths.
            d.modeA.dirX[i] += accel.x * dt;
            d.modeA.dirY[i] += accel.y * dt;
            d.posx[i] += d.modeA.dirX[i] * dt * _yCoordFlipped;
            d.posy[i] += d.modeA.dirY[i] * dt * _yCoordFlipped;
        }
        return;
    }
    // In radius mode the position is rebuilt from angle and radius in each step, which overwrites
    // the position given at emission. Angle 0 with radius 10 lies at x = -10.
    for (int i = 0; i < _particleCount; ++i) {
        d.modeB.angle[i] += d.modeB.degreesPerSecond[i] * dt;
        d.modeB.radius[i] += d.modeB.deltaRadius[i] * dt;
        d.posx[i] = -std::cos(d.modeB.angle[i]) * d.modeB.radius[i];
        d.posy[i] = -std::sin(d.modeB.angle[i]) * d.modeB.radius[i] * _yCoordFlipped;
    }
}

void ParticleSystem::lookStep(float dt) {
    ParticleData& d = _particleData;
    for (int i = 0; i < _particleCount; ++i) {
        d.colorR[i] += d.deltaColorR[i] * dt;
        d.colorG[i] += d.deltaColorG[i] * dt;
        d.colorB[i] += d.deltaColorB[i] * dt;
        d.colorA[i] += d.deltaColorA[i] * dt;
        // The clamp keeps a shrinking particle from getting a negative size; colours and rotation
        // run on unclamped.
        d.size[i] = std::max(0.0f, d.size[i] + d.deltaSize[i] * dt);
        d.rotation[i] += d.deltaRotation[i] * dt;
    }
}

void ParticleSystem::addParticles(int count) {
    // emitStep still deducts the particles it asked for, so emission missed during a pause is not
    // made up on resuming.
    if (_paused) return;
    const int start = _particleCount;
    // The cap is the store's size, not _totalParticles, so a direct call may go past the limit
    // that emitStep keeps. After a negative count end is below start, and the loops do not run.
    _particleCount = std::clamp(_particleCount + count, 0, _particleData.maxCount);
    ParticleData& d = _particleData;
    const int end = _particleCount;
    // One attribute at a time for all new particles, so that each pass stays in one array.
    for (int i = start; i < end; ++i)
        d.timeToLive[i] = std::max(0.0f, _life + _lifeVar * randomMinus1To1());
    for (int i = start; i < end; ++i)
        d.posx[i] = _sourcePosition.x + _posVar.x * randomMinus1To1();
    for (int i = start; i < end; ++i)
        d.posy[i] = _sourcePosition.y + _posVar.y * randomMinus1To1();

    // Life was drawn first because the rates below divide by it. The order of the passes also
    // fixes which random number goes to which attribute, so reordering them changes what a given
    // seed emits.
    auto channel = [&](std::vector<float>& out, float base, float variance) {
        for (int i = start; i < end; ++i)
            out[i] = std::clamp(base + variance * randomMinus1To1(), 0.0f, 1.0f);
    };
    channel(d.colorR, _startColor.r, _startColorVar.r);
    channel(d.colorG, _startColor.g, _startColorVar.g);
    channel(d.colorB, _startColor.b, _startColorVar.b);
    channel(d.colorA, _startColor.a, _startColorVar.a);
    // For now the delta arrays hold the end colour; the next loop turns it into a rate.
    channel(d.deltaColorR, _endColor.r, _endColorVar.r);
    channel(d.deltaColorG, _endColor.g, _endColorVar.g);
    channel(d.deltaColorB, _endColor.b, _endColorVar.b);
    channel(d.deltaColorA, _endColor.a, _endColorVar.a);
    // Change per second over the particle's own life: from 1.0 to 0.5 in 2 seconds is -0.25.
    for (int i = start; i < end; ++i) {
        d.deltaColorR[i] = (d.deltaColorR[i] - d.colorR[i]) / d.timeToLive[i];
        d.deltaColorG[i] = (d.deltaColorG[i] - d.colorG[i]) / d.timeToLive[i];
        d.deltaColorB[i] = (d.deltaColorB[i] - d.colorB[i]) / d.timeToLive[i];
        d.deltaColorA[i] = (d.deltaColorA[i] - d.colorA[i]) / d.timeToLive[i];
    }

    for (int i = start; i < end; ++i)
        d.size[i] = std::max(0.0f, _startSize + _startSizeVar * randomMinus1To1());
    for (int i = start; i < end; ++i) {
        // The marker is tested before any variance is applied, so _endSizeVar has no effect with
        // it and no random number is drawn.
        if (_endSize == START_SIZE_EQUAL_TO_END_SIZE) {
            d.deltaSize[i] = 0;
        } else {
            const float endSize = std::max(0.0f, _endSize + _endSizeVar * randomMinus1To1());
            d.deltaSize[i] = (endSize - d.size[i]) / d.timeToLive[i];
        }
    }
    for (int i = start; i < end; ++i)
        d.rotation[i] = _startSpin + _startSpinVar * randomMinus1To1();
    for (int i = start; i < end; ++i) {
        const float endSpin = _endSpin + _endSpinVar * randomMinus1To1();
        d.deltaRotation[i] = (endSpin - d.rotation[i]) / d.timeToLive[i];
    }
    // Taken once for the batch and stored per particle, so each one remembers where the emitter
    // stood when it was emitted.
    const Vec2 origin = emitterOrigin();
    for (int i = start; i < end; ++i) {
        d.startPosX[i] = origin.x;
        d.startPosY[i] = origin.y;
    }

    if (_emitterMode == Mode::GRAVITY) {
        for (int i = start; i < end; ++i) {
            d.modeA.radialAccel[i] = _modeA.radialAccel + _modeA.radialAccelVar * randomMinus1To1();
        }
        for (int i = start; i < end; ++i) {
            d.modeA.tangentialAccel[i] = _modeA.tangentialAccel + _modeA.tangentialAccelVar * randomMinus1To1();
        }
        for (int i = start; i < end; ++i) {
            const float angle = (_angle + _angleVar * randomMinus1To1()) * kDegreesToRadians;
            const float speed = _modeA.speed + _modeA.speedVar * randomMinus1To1();
            d.modeA.dirX[i] = std::cos(angle) * speed;
            d.modeA.dirY[i] = std::sin(angle) * speed;
            // Replaces the start spin drawn above. The sign is turned: a direction of (0, 1) gives
            // -90 degrees.
            if (_modeA.rotationIsDir) {
                d.rotation[i] = -std::atan2(d.modeA.dirY[i], d.modeA.dirX[i]) * kRadiansToDegrees;
            }
        }
        return;
    }
    for (int i = start; i < end; ++i) {
        d.modeB.radius[i] = _modeB.startRadius + _modeB.startRadiusVar * randomMinus1To1();
    }
    for (int i = start; i < end; ++i) {
        d.modeB.angle[i] = (_angle + _angleVar * randomMinus1To1()) * kDegreesToRadians;
    }
    for (int i = start; i < end; ++i) {
        // Despite its name the array holds radians per second, to match the angle that moveStep
        // adds it to.
        d.modeB.degreesPerSecond[i] =
            (_modeB.rotatePerSecond + _modeB.rotatePerSecondVar * randomMinus1To1()) * kDegreesToRadians;
    }
    for (int i = start; i < end; ++i) {
        if (_modeB.endRadius == START_RADIUS_EQUAL_TO_END_RADIUS) {
            d.modeB.deltaRadius[i] = 0;
        } else {
            const float endRadius = _modeB.endRadius + _modeB.endRadiusVar * randomMinus1To1();
            d.modeB.deltaRadius[i] = (endRadius - d.modeB.radius[i]) / d.timeToLive[i];
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Texture and blending.

void ParticleSystem::setTexture(Texture2D* texture) {
    // Setting the same texture again does not run the blend rule a second time.
    if (_texture.get() == texture) return;
    _texture = texture;
    updateBlendFunc();
}

void ParticleSystem::setTextureWithRect(Texture2D* texture, const Rect&, bool, const Vec2&, const Size&) {
    setTexture(texture);
}

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
    if (_blendFunc == blend) return;
    _blendFunc = blend;
    updateBlendFunc();
}

void ParticleSystem::updateBlendFunc() {
    // Without a texture the alpha format is unknown, so the decision waits until setTexture brings
    // one.
    if (!_texture) return;
    _opacityModifyRGB = false;
    // Only the premultiplied default is adapted to the texture; any other blending that was chosen
    // stays. The colour flag is set just when texture and blending are both premultiplied.
    if (_blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        if (_texture->hasPremultipliedAlpha()) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = BlendFunc{kGlSrcAlpha, kGlOneMinusSrcAlpha};
        }
    }
}

void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = BlendFunc{kGlSrcAlpha, kGlOne};
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        // Turning additive off picks the blending by the texture's alpha format. With no texture
        // it falls back to the premultiplied default, which updateBlendFunc can adapt once a
        // texture is set.
        _blendFunc = BlendFunc{kGlSrcAlpha, kGlOneMinusSrcAlpha};
    } else {
        _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

bool ParticleSystem::isBlendAdditive() const {
    return _blendFunc == BlendFunc{kGlSrcAlpha, kGlOne};
}

// ---------------------------------------------------------------------------------------------------------------
// Stage, visibility and opacity.

const std::vector<ParticleSystem*>& ParticleSystem::getAllParticleSystems() {
    return registry();
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdateWithPriority(1);
    // The registry's hold, given back in onExit.
    retain();
    registry().push_back(this);
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
    auto& systems = registry();
    // The release depends on finding the entry, so an onExit without a matching onEnter does not
    // drop a reference that was never taken.
    if (auto found = std::find(systems.begin(), systems.end(), this); found != systems.end()) {
        systems.erase(found);
        // The registry's hold; the caller of onExit still holds the node.
        release();
    }
}

void ParticleSystem::setVisible(bool visible) {
    // Only a real change counts; showing a system that is already visible does not restart it. The
    // test must come before Node::setVisible, which would make both values equal.
    if (StrataConfig::getParticleVisibleReset() && visible != isVisible()) {
        if (visible) {
            resetSystem();
        } else {
            stopSystem();
        }
    }
    Node::setVisible(visible);
}

void ParticleSystem::setVisibleOnly(bool visible) {
    Node::setVisible(visible);
}

void ParticleSystem::updateDisplayedOpacity(uint8_t parentOpacity) {
    Node::updateDisplayedOpacity(parentOpacity);
    if (!StrataConfig::getParticleOpacity()) return;
    // Saved once, and each call scales from these copies, so the effect does not compound: opacity
    // 51 applied twice gives a factor of 0.2, not 0.04.
    if (!_opacitySaved) {
        _savedStartColor = _startColor;
        _savedStartColorVar = _startColorVar;
        _savedEndColor = _endColor;
        _savedEndColorVar = _endColorVar;
        _savedBlendFunc = _blendFunc;
        _opacitySaved = true;
    }
    const uint8_t opacity = getDisplayedOpacity();
    // Opacity 99 blends additively and 100 brings the saved blending back. The scaled colours are
    // read in addParticles, so live particles keep the colours they have.
    _blendFunc = opacity > kAdditiveOpacityLimit ? _savedBlendFunc : BlendFunc{kGlSrcAlpha, kGlOne};
    _startColor = scaledColour(_savedStartColor, opacity);
    _startColorVar = scaledColour(_savedStartColorVar, opacity);
    _endColor = scaledColour(_savedEndColor, opacity);
    _endColorVar = scaledColour(_savedEndColorVar, opacity);
}

std::string ParticleSystem::getDescription() const {
    char text[96];
    // snprintf cuts at the buffer's size and always ends the text; two ints of full length still
    // fit into 96 bytes.
    std::snprintf(text, sizeof text, "<ParticleSystem | Tag = %d, Total Particles = %d>", _tag, _totalParticles);
    return text;
}

}  // namespace engine
