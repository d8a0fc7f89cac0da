/// The frame-index and particle actions of scene-file timelines: the family shared with the older layout reader,
/// acting on the scene files' own particle system.
#pragma once

#include "effects/ParticleValueActions.h"
#include "effects/VexSTParticleSystem.h"

namespace kelream {

using KELFrameIndexTo = effects::FrameIndexTo;
using KELParticlePosVarTo = effects::ParticleValueTo<VexSTParticleSystem, effects::PosVarSetting>;
using KELGravityTo = effects::ParticleValueTo<VexSTParticleSystem, effects::GravitySetting>;
using KELParticleSpeedTo = effects::ParticleValueTo<VexSTParticleSystem, effects::SpeedSetting>;
using KELParticleLifeTo = effects::ParticleValueTo<VexSTParticleSystem, effects::LifeSetting>;
using KELParticleStartSizeTo = effects::ParticleValueTo<VexSTParticleSystem, effects::StartSizeSetting>;
using KELParticleEndSizeTo = effects::ParticleValueTo<VexSTParticleSystem, effects::EndSizeSetting>;
using KELParticleStartSpinTo = effects::ParticleValueTo<VexSTParticleSystem, effects::StartSpinSetting>;
using KELParticleEndSpinTo = effects::ParticleValueTo<VexSTParticleSystem, effects::EndSpinSetting>;
using KELParticleAngleTo = effects::ParticleValueTo<VexSTParticleSystem, effects::AngleSetting>;
using KELParticleTangentialAccelTo = effects::ParticleValueTo<VexSTParticleSystem, effects::TangentialAccelSetting>;
using KELParticleRadialAccelTo = effects::ParticleValueTo<VexSTParticleSystem, effects::RadialAccelSetting>;
using KELParticleStartRadiusTo = effects::ParticleValueTo<VexSTParticleSystem, effects::StartRadiusSetting>;
using KELParticleEndRadiusTo = effects::ParticleValueTo<VexSTParticleSystem, effects::EndRadiusSetting>;
using KELParticleRotatePerSecondTo = effects::ParticleValueTo<VexSTParticleSystem, effects::RotatePerSecondSetting>;

}  // namespace kelream
