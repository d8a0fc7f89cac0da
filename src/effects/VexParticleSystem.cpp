/// The JSON particle system: reading its document, and its own emission and per-frame update over the engine's
/// store and the extra store, through the shared particle core.
#include "effects/VexParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/io/FileUtils.h"
#include "util/Json.h"

namespace {

// Reads an emitter from JSON and runs its particles, whose state lies in two stores sharing one
// index: the engine's arrays and the extra arrays for what this system adds. Reading sizes both
// stores first, then fills the settings. Each update emits what is owed, ages the particles,
// removes the dead from both stores together, and then moves and restyles the living. Size, alpha,
// spin and frames are worked out from birth values and progress through life, while position and
// the red, green and blue channels are stepped by dt.
constexpr double kPercent = 0.01;
constexpr float kFullProgress = 100;

// Every array gets `count` zeroed elements; what it held before is lost.
template <class T>
void resizeAll(int count, std::initializer_list<std::vector<T>*> arrays) {
    for (auto* array : arrays)
        array->assign(static_cast<size_t>(count), T());
}

/// A curve from a JSON array; entries it lacks read 0 and entries beyond the curve are ignored.
void readCurve(const pz::Json& json, VexParticleSystem::Curve& curve) {
    curve.fill(0);
    const auto& items = json.array_items();
    const size_t count = std::min(items.size(), curve.size());
    for (size_t i = 0; i < count; ++i)
        curve[i] = static_cast<float>(items[i].number_value());
}

/// The remainder of a truncating division, moved into [0, modulus).
int wrap(long long value, int modulus) {
    // C++ keeps the sign of the dividend, so -3 % 8 is -3 and the step below makes it 5. The
    // modulus must be above zero.
    const long long remainder = value % modulus;
    return static_cast<int>(remainder < 0 ? remainder + modulus : remainder);
}

/// A curve's share as the update uses it: the product in double precision, then a float.
float share(const VexParticleSystem::Curve& curve, int percent) {
    // Curve entries are percentages: an entry of 50 gives 0.5, and one above 100 overshoots the
    // end value. The callers' index runs from 0 to 100 inclusive.
    return static_cast<float>(curve[static_cast<size_t>(percent)] * kPercent);
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The extra store.

bool VexParticleDataExpansion::init(int count) {
    // Emptying first means that a negative count or a failed allocation leaves an empty store with
    // capacity 0, never a mix of old and new arrays.
    release();
    if (count < 0) return false;
    try {
        resizeAll<float>(
            count, {&width, &birthWidth, &widthChange, &height, &birthHeight, &heightChange, &birthRotation,
                    &rotationChange, &birthAlpha, &alphaChange, &progress, &progressRate, &z, &zSpeed, &birthLife});
        resizeAll<int>(count, {&frameIndex, &birthFrameIndex});
    } catch (const std::bad_alloc&) {
        release();
        return false;
    }
    // Set last, so that the capacity never promises more slots than the arrays have.
    capacity = count;
    return true;
}

// Swapping with an empty temporary gives the memory back, which clear() need not do. An array
// added to the store must be listed here, in init and in copyParticle.
void VexParticleDataExpansion::release() {
    for (auto* array :
         {&width, &birthWidth, &widthChange, &height, &birthHeight, &heightChange, &birthRotation, &rotationChange,
          &birthAlpha, &alphaChange, &progress, &progressRate, &z, &zSpeed, &birthLife}) {
        std::vector<float>().swap(*array);
    }
    std::vector<int>().swap(frameIndex);
    std::vector<int>().swap(birthFrameIndex);
    capacity = 0;
}

// Called while dead particles are removed, so that slot `to` describes the same particle here as
// in the engine's store. Both indices must be below the capacity.
void VexParticleDataExpansion::copyParticle(int to, int from) {
    for (auto* array :
         {&width, &birthWidth, &widthChange, &height, &birthHeight, &heightChange, &birthRotation, &rotationChange,
          &birthAlpha, &alphaChange, &progress, &progressRate, &z, &zSpeed, &birthLife}) {
        (*array)[to] = (*array)[from];
    }
    frameIndex[to] = frameIndex[from];
    birthFrameIndex[to] = birthFrameIndex[from];
}

// ---------------------------------------------------------------------------------------------------------------
// Creation and reading.

VexParticleSystem* VexParticleSystem::createWithJsonString(const std::string& text) {
    auto* system = new VexParticleSystem();
    // Until autorelease the new object belongs to this function alone, so a failed one is deleted
    // directly.
    if (!system->initWithJsonString(text)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

VexParticleSystem* VexParticleSystem::createWithJsonFile(const std::string& path) {
    auto* system = new VexParticleSystem();
    if (!system->initWithJsonFile(path)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool VexParticleSystem::initWithJsonFile(const std::string& path) {
    return initWithJsonString(engine::FileUtils::getInstance()->getStringFromFile(path));
}

bool VexParticleSystem::initWithTotalParticles(int count) {
    // The extra store comes first: if it cannot be allocated, the engine's part is not set up at
    // all.
    if (!_extra.init(count)) return false;
    return engine::ParticleSystem::initWithTotalParticles(count);
}

bool VexParticleSystem::initWithJsonString(const std::string& text) {
    std::string error;
    const pz::Json json = pz::Json::parse(text, error);
    if (!error.empty()) return false;
    auto number = [&](const char* key) { return static_cast<float>(json[key].number_value()); };
    auto colour = [&](const std::string& prefix) {
        return engine::Color4F(number((prefix + "Red").c_str()), number((prefix + "Green").c_str()),
                               number((prefix + "Blue").c_str()), number((prefix + "Alpha").c_str()));
    };

    // Must come before the emission rate below, which is worked out from _totalParticles.
    if (!initWithTotalParticles(json["maxParticles"].int_value())) return false;
    _angle = number("angle");
    _angleVar = number("angleVariance");
    _duration = number("duration");
    // Truncated toward zero through a wide integer, so that any number gives a factor.
    _blendFunc.src = static_cast<uint32_t>(json["blendFuncSource"].int64_value());
    _blendFunc.dst = static_cast<uint32_t>(json["blendFuncDestination"].int64_value());
    // Any value other than the relative and grouped ones falls back to free positions.
    switch (json["positionType"].int_value()) {
        case effects::kRelativePosition: _positionType = PositionType::RELATIVE; break;
        case effects::kGroupedPosition: _positionType = PositionType::GROUPED; break;
        default: _positionType = PositionType::FREE; break;
    }
    _startColor = colour("startColor");
    _startColorVar = colour("startColorVariance");
    _endColor = colour("finishColor");
    _endColorVar = colour("finishColorVariance");
    _startWidth = number("startParticleSizeWidth");
    _startWidthVar = number("startParticleSizeWidthVariance");
    _finishWidth = number("finishParticleSizeWidth");
    _finishWidthVar = number("finishParticleSizeWidthVariance");
    _startHeight = number("startParticleSizeHeight");
    _startHeightVar = number("startParticleSizeHeightVariance");
    _finishHeight = number("finishParticleSizeHeight");
    _finishHeightVar = number("finishParticleSizeHeightVariance");
    _posVar = engine::Vec2(number("sourcePositionVariancex"), number("sourcePositionVariancey"));
    _zVar = number("sourcePositionVariancez");
    _startSpin = number("rotationStart");
    _startSpinVar = number("rotationStartVariance");
    _endSpin = number("rotationEnd");
    _endSpinVar = number("rotationEndVariance");
    // Taken as a whole number; update compares it for equality with kFramesOverLife to choose how
    // frames advance.
    _frameRate = static_cast<float>(json["frameRate"].int_value());
    _emitterMode = Mode::GRAVITY;
    _modeA.gravity = engine::Vec2(number("gravityx"), number("gravityy"));
    _modeA.speed = number("speed");
    _modeA.speedVar = number("speedVariance");
    _modeA.radialAccel = number("radialAcceleration");
    _modeA.radialAccelVar = number("radialAccelVariance");
    _modeA.tangentialAccel = number("tangentialAcceleration");
    _modeA.tangentialAccelVar = number("tangentialAccelVariance");
    _modeA.rotationIsDir = json["rotationIsDir"].bool_value();
    // The rate below follows from this: 200 particles with a life of 2 give 200 / 2 * 0.85 = 85
    // per second, so about 170 are alive at once.
    _life = number("particleLifespan");
    _lifeVar = number("particleLifespanVariance");
    // Fewer particles than the store holds: the rate sustains 85% of it.
    // A document without a life emits nothing rather than at an endless rate.
    _emissionRate = _life != 0 ? static_cast<float>(static_cast<double>(_totalParticles / _life) * 0.85) : 0.0f;

    readCurve(json["sizeWidthChangeLaw"], _sizeWidthChangeLaw);
    readCurve(json["sizeHeightChangeLaw"], _sizeHeightChangeLaw);
    readCurve(json["spinChangeLaw"], _spinChangeLaw);
    readCurve(json["colorAChangeLaw"], _colorAChangeLaw);
    readCurve(json["speedXOffset"], _speedXOffset);
    readCurve(json["speedYOffset"], _speedYOffset);
    // The key is spelled so in every document.
    _zSpeedVar = number("maxSpeendZOffset");
    readCurve(json["speedZOffset"], _speedZOffset);
    _maxWindX = number("maxWindX");
    _maxWindY = number("maxWindY");
    // The time in which the wind advances 100 curve entries: a cycle of 4 gives a step of 25
    // entries per second.
    _windCycle = number("windCycle");
    readCurve(json["windOffset"], _windOffset);
    _windPhase = 0;
    // Without a cycle the wind stands still on its first entry.
    _windStep = _windCycle != 0 ? 100 / _windCycle : 0.0f;

    _spriteFrameName = json["bb_spriteFrameName"].string_value();
    _imagePath = json["bb_imagePath"].string_value();
    _minIndex = json["bb_minIndex"].int_value();
    _maxIndex = json["bb_maxIndex"].int_value();
    return true;
}

void VexParticleSystem::setTotalParticles(int count) {
    // A smaller count keeps the larger extra store. Growth happens before the engine's count
    // changes, so that each engine slot has its extra slot.
    if (count > _extra.capacity) {
        // Built aside, so that a failed allocation leaves the old store and the old count in
        // place.
        VexParticleDataExpansion grown;
        if (!grown.init(count)) return;
        _extra = std::move(grown);
    }
    engine::ParticleSystem::setTotalParticles(count);
}

// A snapshot in the form the shared emission steps take. The size settings stay at 0, because this
// system has separate widths and heights and draws them itself in addParticles.
effects::EmitterSettings VexParticleSystem::emitterSettings() const {
    effects::EmitterSettings s;
    s.sourcePosition = _sourcePosition;
    s.posVar = _posVar;
    s.life = _life, s.lifeVar = _lifeVar;
    s.angle = _angle, s.angleVar = _angleVar;
    s.startColor = _startColor, s.startColorVar = _startColorVar;
    s.endColor = _endColor, s.endColorVar = _endColorVar;
    s.startSpin = _startSpin, s.startSpinVar = _startSpinVar, s.endSpin = _endSpin, s.endSpinVar = _endSpinVar;
    s.emitterMode = static_cast<int>(_emitterMode);
    s.gravity = _modeA.gravity;
    s.speed = _modeA.speed, s.speedVar = _modeA.speedVar;
    s.tangentialAccel = _modeA.tangentialAccel, s.tangentialAccelVar = _modeA.tangentialAccelVar;
    s.radialAccel = _modeA.radialAccel, s.radialAccelVar = _modeA.radialAccelVar;
    s.rotationIsDir = _modeA.rotationIsDir;
    s.startRadius = _modeB.startRadius, s.startRadiusVar = _modeB.startRadiusVar;
    s.endRadius = _modeB.endRadius, s.endRadiusVar = _modeB.endRadiusVar;
    s.rotatePerSecond = _modeB.rotatePerSecond, s.rotatePerSecondVar = _modeB.rotatePerSecondVar;
    return s;
}

// ---------------------------------------------------------------------------------------------------------------
// Emission.

void VexParticleSystem::addParticles(int count) {
    if (_paused) return;
    engine::ParticleData& d = _particleData;
    VexParticleDataExpansion& x = _extra;
    // This already changes _particleCount, so every slot in the returned range must be filled
    // below before update reads it.
    const effects::NewParticles n = effects::claimParticles(_particleCount, count, capacity());
    if (n.start == n.end) return;
    const effects::EmitterSettings s = emitterSettings();
    // One generator serves all the steps, so their order decides which draw goes where; moving a
    // step changes the particles a given seed produces.
    effects::ParticleRandom r;

    effects::emitLife(d, n, s, r);
    for (int i = n.start; i < n.end; ++i) {
        x.birthLife[i] = d.timeToLive[i];
        x.progress[i] = 0;
        // Progress runs from 0 to 100 over the life: a life of 4 gives 25 per second. A life of 0
        // gives an infinite rate, and infinity times a dt of 0 is not a number, a case that
        // percent() in update catches.
        x.progressRate[i] = kFullProgress / x.birthLife[i];
    }
    for (int i = n.start; i < n.end; ++i) {
        // A draw can be exactly -1, which with 8 frames gives 8; the clamp makes it 7. Without
        // frames the index stays 0.
        const int frame = static_cast<int>(_frameCount * std::fabs(r.next()));
        x.frameIndex[i] = x.birthFrameIndex[i] = std::clamp(frame, 0, std::max(0, _frameCount - 1));
    }
    effects::emitPosition(d, n, s, r);
    for (int i = n.start; i < n.end; ++i) {
        x.z[i] = _zVar * r.next();
        x.zSpeed[i] = _zSpeedVar * r.next();
    }
    effects::emitColours(d, n, s, r);
    for (int i = n.start; i < n.end; ++i) {
        x.birthAlpha[i] = d.colorA[i];
        // At this point deltaColorA still holds the end alpha, so the difference is the change
        // over the whole life: from 1 to 0.25 gives -0.75. The colourDeltas call below gets false
        // because update works alpha out from this value, not from a change per second.
        x.alphaChange[i] = d.deltaColorA[i] - d.colorA[i];
    }
    effects::colourDeltas(d, n, false);
    for (int i = n.start; i < n.end; ++i) {
        x.width[i] = x.birthWidth[i] = std::max(0.0f, _startWidth + _startWidthVar * r.next());
        x.height[i] = x.birthHeight[i] = std::max(0.0f, _startHeight + _startHeightVar * r.next());
    }
    // Stores the change over the whole life, not per second: a birth width of 40 and a finish of
    // 10 give -30.
    auto change = [&](std::vector<float>& out, const std::vector<float>& birth, float finish, float finishVar) {
        for (int i = n.start; i < n.end; ++i) {
            if (finish != effects::kUnchanged) {
                out[i] = std::max(0.0f, finish + finishVar * r.next()) - birth[i];
            } else {
                // The size changes by the variance alone, never below zero.
                const float v = finishVar * r.next();
                // With a birth size of 10 and a draw of -15 the change becomes -10, so the
                // particle ends at 0.
                out[i] = birth[i] + v >= 0 ? v : -birth[i];
            }
        }
    };
    change(x.widthChange, x.birthWidth, _finishWidth, _finishWidthVar);
    change(x.heightChange, x.birthHeight, _finishHeight, _finishHeightVar);
    for (int i = n.start; i < n.end; ++i)
        d.rotation[i] = x.birthRotation[i] = _startSpin + _startSpinVar * r.next();
    for (int i = n.start; i < n.end; ++i) {
        // An end spin of exactly -1 means no set end, so the particle turns by a draw of the
        // variance alone.
        x.rotationChange[i] = _endSpin != effects::kUnchanged ? _endSpin + _endSpinVar * r.next() - d.rotation[i]
                                                              : _endSpinVar * r.next();
    }
    effects::emitStartPosition(d, n, emitterOrigin());
    if (_emitterMode == Mode::GRAVITY) {
        effects::emitGravity(d, n, s, r, true);
        // emitGravity has replaced the rotation with one that follows the direction, so the birth
        // value is taken again; otherwise it would still be the start spin drawn above.
        if (_modeA.rotationIsDir) {
            for (int i = n.start; i < n.end; ++i)
                x.birthRotation[i] = d.rotation[i];
        }
    } else {
        effects::emitRadius(d, n, s, r);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The per-frame update.

void VexParticleSystem::update(float dt) {
    // Removal from the parent below can drop the last outside reference; this one keeps the
    // members, and the references d and x to them, valid until the function returns.
    engine::RefPtr<VexParticleSystem> keepAlive(this);
    engine::ParticleData& d = _particleData;
    VexParticleDataExpansion& x = _extra;

    if (_isActive && _emissionRate != 0) {
        _windPhase += _windStep * dt;
        _emitCounter = std::max(0.0f, _emitCounter + dt);
        const int limit = static_cast<int>(_totalParticles * getTotalParticleCountFactor());
        // Negative when the limit has fallen below the live count; a negative count then makes
        // claimParticles shrink it.
        const int room = limit - _particleCount;
        const float owed = _emissionRate * _emitCounter;
        const int count = effects::emissionCount(room, owed);
        addParticles(count);
        // Only the time of the particles created is paid off. At a rate of 50 and a counter of
        // 0.05, 2.5 are owed, 2 are created, and 0.01 stays for the next frame.
        _emitCounter -= count * (1.0f / _emissionRate);
        _elapsed = std::max(0.0f, _elapsed + dt);
        if (_duration != DURATION_INFINITY && _duration < _elapsed) stopSystem();
    }
    // Read outside the emission block, so that particles still alive after emission stops keep
    // feeling the wind, held at its last phase. The wrap also covers a phase made negative by a
    // negative cycle.
    const float wind = _windOffset[static_cast<size_t>(wrap(static_cast<long long>(_windPhase), kCurveSize))];

    // Particles emitted just above are aged too, so they lose one dt in their first frame.
    for (int i = 0; i < _particleCount; ++i) {
        d.timeToLive[i] -= dt;
        x.progress[i] = std::clamp(x.progress[i] + x.progressRate[i] * dt, 0.0f, kFullProgress);
    }
    // Runs after ageing and before motion, so that the loops below meet only living particles. The
    // callback makes the same move in the extra store; without it a moved particle would take on
    // the dead one's size, alpha and frame.
    const bool died = effects::removeDead(d, _particleCount, [&x](int to, int from) { x.copyParticle(to, from); });
    // Needs a death in this very frame, so a system that has not emitted yet is not removed for
    // being empty.
    if (died && _particleCount == 0 && _isAutoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
        return;
    }

    // A progress that is not a number reads as the start of life.
    auto percent = [&x](int i) { return x.progress[i] >= 0 ? static_cast<int>(x.progress[i]) : 0; };
    if (_emitterMode == Mode::GRAVITY) {
        // Wind entries are plain factors, not percentages: a maximum of 20 and an entry of 0.5 add
        // 10 to gravity.
        const engine::Vec2 accel = _modeA.gravity + engine::Vec2(_maxWindX * wind, _maxWindY * wind);
        effects::moveGravity(d, _particleCount, dt, accel, _yCoordFlipped);
        for (int i = 0; i < _particleCount; ++i) {
            const size_t p = static_cast<size_t>(percent(i));
            // The x and y curves are speeds added as they stand, the same for all particles of
            // equal progress, while the z curve scales each particle's own z speed.
            d.posx[i] += _speedXOffset[p] * dt;
            d.posy[i] += _speedYOffset[p] * dt;
            x.z[i] += _speedZOffset[p] * x.zSpeed[i] * dt;
        }
    } else {
        effects::moveRadius(d, _particleCount, dt, _yCoordFlipped);
    }
    for (int i = 0; i < _particleCount; ++i) {
        const int p = percent(i);
        d.colorR[i] += d.deltaColorR[i] * dt;
        d.colorG[i] += d.deltaColorG[i] * dt;
        d.colorB[i] += d.deltaColorB[i] * dt;
        // Worked out afresh from the birth alpha, so no error builds up: 1 with a change of -0.75
        // and a curve entry of 40 gives 0.7.
        d.colorA[i] = x.birthAlpha[i] + x.alphaChange[i] * share(_colorAChangeLaw, p);
        // A width of 40 with a change of -30 is 25 at a curve entry of 50. An entry of 200 would
        // give -20, which becomes 0.
        x.width[i] = std::max(0.0f, x.birthWidth[i] + x.widthChange[i] * share(_sizeWidthChangeLaw, p));
        x.height[i] = std::max(0.0f, x.birthHeight[i] + x.heightChange[i] * share(_sizeHeightChangeLaw, p));
    }
    // Also keeps a zero modulus away from wrap.
    if (_frameCount > 0) {
        for (int i = 0; i < _particleCount; ++i) {
            // Either the sequence is spread over the life or it runs by age. With 8 frames, half a
            // life advances 7 * 0.5, cut to 3; at a rate of 10, an age of 1.5 advances 15, and
            // from birth frame 2 that wraps to 17 % 8 = 1.
            const long long advance = _frameRate == kFramesOverLife
                                          ? static_cast<long long>((_frameCount - 1) * (percent(i) * kPercent))
                                          : static_cast<long long>((x.birthLife[i] - d.timeToLive[i]) * _frameRate);
            x.frameIndex[i] = wrap(x.birthFrameIndex[i] + advance, _frameCount);
        }
    }
    // With rotationIsDir the rotation set at emission stands, and the spin curve has no effect.
    if (!_modeA.rotationIsDir) {
        for (int i = 0; i < _particleCount; ++i)
            d.rotation[i] = x.birthRotation[i] + x.rotationChange[i] * share(_spinChangeLaw, percent(i));
    }
    // Comes last, once position, colour, size, frame and rotation are settled for this frame. The
    // quads are rebuilt while hidden too; only postStep waits for visibility.
    updateParticleQuads();
    if (isVisible()) postStep();
}
