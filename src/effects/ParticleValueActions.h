/// Value actions that timelines build from keyframes: one family moves a particle system's emitter settings (a
/// value and its variance, or an x and a y) from what they are when the action starts to an end pair; a frame-index
/// action steps a frame-index sprite. The family is one template, so that the engine's particle system and the
/// scene files' own share every line; they differ only in the system they act on.
#pragma once

#include <array>
#include <cmath>

#include "effects/TovFrameActionSprite.h"
#include "engine/actions/ActionInterval.h"
#include "engine/scene/Node.h"
#include "engine/widgets/ParticleSystem.h"

namespace effects {

/// (value, variance) or (x, y).
using ValuePair = std::array<float, 2>;

/// Moves the setting that `Setting` reads and writes on a `System` to `endValue` over the duration. A target of
/// another type is left unchanged.
template <class System, class Setting>
class ParticleValueTo : public engine::ActionInterval {
public:
    static ParticleValueTo* create(float duration, const ValuePair& endValue) {
        return engine::autoreleased(new ParticleValueTo(duration, endValue));
    }

    void startWithTarget(engine::Node* target) override {
        engine::ActionInterval::startWithTarget(target);
        // The start is read again at every start, so that each run of a clone begins where the system is.
        if (auto* system = dynamic_cast<System*>(target)) _startValue = Setting::get(*system);
        _difference = {_endValue[0] - _startValue[0], _endValue[1] - _startValue[1]};
    }

    void update(float t) override {
        auto* system = dynamic_cast<System*>(getTarget());
        if (!system) return;
        Setting::set(*system,
                     {std::fma(_difference[0], t, _startValue[0]), std::fma(_difference[1], t, _startValue[1])});
    }

    ParticleValueTo* clone() const override { return create(getDuration(), _endValue); }
    ParticleValueTo* reverse() const override { return nullptr; }

    const ValuePair& getEndValue() const { return _endValue; }

private:
    ParticleValueTo(float duration, const ValuePair& endValue)
        : engine::ActionInterval(duration), _endValue(endValue) {}

    ValuePair _startValue{};
    ValuePair _endValue;
    ValuePair _difference{};
};

/// Steps a `TovFrameActionSprite` from one frame index to another; in between the index is truncated toward zero.
class FrameIndexTo : public engine::ActionInterval {
public:
    static FrameIndexTo* create(float duration, int fromIndex, int toIndex) {
        return engine::autoreleased(new FrameIndexTo(duration, fromIndex, toIndex));
    }

    void startWithTarget(engine::Node* target) override {
        engine::ActionInterval::startWithTarget(target);
        _difference = static_cast<float>(_toIndex - _fromIndex);
    }

    void update(float t) override {
        if (auto* sprite = dynamic_cast<TovFrameActionSprite*>(getTarget()))
            sprite->setFrameIndex(static_cast<int>(static_cast<float>(_fromIndex) + _difference * t));
    }

    FrameIndexTo* clone() const override { return create(getDuration(), _fromIndex, _toIndex); }
    FrameIndexTo* reverse() const override { return nullptr; }

private:
    FrameIndexTo(float duration, int fromIndex, int toIndex)
        : engine::ActionInterval(duration), _fromIndex(fromIndex), _toIndex(toIndex) {}

    int _fromIndex;
    int _toIndex;
    float _difference = 0;
};

// The settings the family moves. Each reads and writes one pair on any system with the usual accessor names.
#define EFFECTS_VARIED_SETTING(Name, Get, GetVar, Set, SetVar) \
    struct Name {                                              \
        template <class S>                                     \
        static ValuePair get(const S& s) {                     \
            return {s.Get(), s.GetVar()};                      \
        }                                                      \
        template <class S>                                     \
        static void set(S& s, const ValuePair& v) {            \
            s.Set(v[0]);                                       \
            s.SetVar(v[1]);                                    \
        }                                                      \
    };
EFFECTS_VARIED_SETTING(SpeedSetting, getSpeed, getSpeedVar, setSpeed, setSpeedVar)
EFFECTS_VARIED_SETTING(LifeSetting, getLife, getLifeVar, setLife, setLifeVar)
EFFECTS_VARIED_SETTING(StartSizeSetting, getStartSize, getStartSizeVar, setStartSize, setStartSizeVar)
EFFECTS_VARIED_SETTING(EndSizeSetting, getEndSize, getEndSizeVar, setEndSize, setEndSizeVar)
EFFECTS_VARIED_SETTING(StartSpinSetting, getStartSpin, getStartSpinVar, setStartSpin, setStartSpinVar)
EFFECTS_VARIED_SETTING(EndSpinSetting, getEndSpin, getEndSpinVar, setEndSpin, setEndSpinVar)
EFFECTS_VARIED_SETTING(AngleSetting, getAngle, getAngleVar, setAngle, setAngleVar)
EFFECTS_VARIED_SETTING(TangentialAccelSetting, getTangentialAccel, getTangentialAccelVar, setTangentialAccel,
                       setTangentialAccelVar)
EFFECTS_VARIED_SETTING(RadialAccelSetting, getRadialAccel, getRadialAccelVar, setRadialAccel, setRadialAccelVar)
EFFECTS_VARIED_SETTING(StartRadiusSetting, getStartRadius, getStartRadiusVar, setStartRadius, setStartRadiusVar)
EFFECTS_VARIED_SETTING(EndRadiusSetting, getEndRadius, getEndRadiusVar, setEndRadius, setEndRadiusVar)
EFFECTS_VARIED_SETTING(RotatePerSecondSetting, getRotatePerSecond, getRotatePerSecondVar, setRotatePerSecond,
                       setRotatePerSecondVar)
#undef EFFECTS_VARIED_SETTING

/// A 2D vector setting: posVar or gravity.
#define EFFECTS_VECTOR_SETTING(Name, Get, Set)      \
    struct Name {                                   \
        template <class S>                          \
        static ValuePair get(const S& s) {          \
            return {s.Get().x, s.Get().y};          \
        }                                           \
        template <class S>                          \
        static void set(S& s, const ValuePair& v) { \
            s.Set(engine::Vec2(v[0], v[1]));        \
        }                                           \
    };
EFFECTS_VECTOR_SETTING(PosVarSetting, getPosVar, setPosVar)
EFFECTS_VECTOR_SETTING(GravitySetting, getGravity, setGravity)
#undef EFFECTS_VECTOR_SETTING

}  // namespace effects

// The older layouts' family, acting on the engine's particle system.
using STBFrameIndexTo = effects::FrameIndexTo;
using STBParticlePosVarTo = effects::ParticleValueTo<engine::ParticleSystem, effects::PosVarSetting>;
using STBGravityTo = effects::ParticleValueTo<engine::ParticleSystem, effects::GravitySetting>;
using STBParticleSpeedTo = effects::ParticleValueTo<engine::ParticleSystem, effects::SpeedSetting>;
using STBParticleLifeTo = effects::ParticleValueTo<engine::ParticleSystem, effects::LifeSetting>;
using STBParticleStartSizeTo = effects::ParticleValueTo<engine::ParticleSystem, effects::StartSizeSetting>;
using STBParticleEndSizeTo = effects::ParticleValueTo<engine::ParticleSystem, effects::EndSizeSetting>;
using STBParticleStartSpinTo = effects::ParticleValueTo<engine::ParticleSystem, effects::StartSpinSetting>;
using STBParticleEndSpinTo = effects::ParticleValueTo<engine::ParticleSystem, effects::EndSpinSetting>;
using STBParticleAngleTo = effects::ParticleValueTo<engine::ParticleSystem, effects::AngleSetting>;
using STBParticleTangentialAccelTo = effects::ParticleValueTo<engine::ParticleSystem, effects::TangentialAccelSetting>;
using STBParticleRadialAccelTo = effects::ParticleValueTo<engine::ParticleSystem, effects::RadialAccelSetting>;
using STBParticleStartRadiusTo = effects::ParticleValueTo<engine::ParticleSystem, effects::StartRadiusSetting>;
using STBParticleEndRadiusTo = effects::ParticleValueTo<engine::ParticleSystem, effects::EndRadiusSetting>;
using STBParticleRotatePerSecondTo = effects::ParticleValueTo<engine::ParticleSystem, effects::RotatePerSecondSetting>;
