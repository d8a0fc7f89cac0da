/// Reading the scene-file emitter from a particle description: a property-list dictionary of emitter settings,
/// with the particle image named by file or sprite frame beside the description, or embedded as compressed Base64.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/VexSTParticleSystem.h"
#include "engine/core/PropertyList.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/widgets/ParticleDescription.h"

using engine::ValueMap;

namespace {

using engine::particles::colourOf;
using engine::particles::floatOf;
using engine::particles::folderOf;
using engine::particles::intOf;
using engine::particles::textOf;

/// A blend factor stored as a number: truncated toward zero, any value giving some factor.
uint32_t factorOf(float value) {
    // The bound lies just under 2^63, so the clamped value always fits the 64-bit cast, which
    // would be undefined outside that range. Passing through a signed type lets negative numbers
    // wrap instead: 770.9 becomes 770 and -1 becomes 4294967295.
    constexpr float kBound = 9.2e18f;
    // std::clamp returns NaN unchanged because its comparisons are all false, so NaN has to be
    // caught before the cast.
    if (std::isnan(value)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(std::clamp(value, -kBound, kBound)));
}

}  // namespace

// Both names are stored before anything can fail, so getName and getPlistFile still tell what was
// asked for after a false return. The folder handed on comes from the name as given, not from the
// resolved path.
bool VexSTParticleSystem::initWithFile(const std::string& file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    _fileName = file;
    _plistFile = files->fullPathForFilename(file);
    if (_plistFile.empty()) return false;
    const ValueMap dictionary = engine::plist::parseMap(files->getStringFromFile(_plistFile));
    if (dictionary.empty()) return false;
    return initWithDictionary(dictionary, folderOf(file));
}

// The capacity comes first: this virtual call also lets the quad renderer size its quads, and a
// refused count ends the method before any setting changes. A false return further down leaves the
// settings read so far in place.
bool VexSTParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory) {
    if (!initWithTotalParticles(intOf(d, "maxParticles"))) return false;
    effects::EmitterSettings& s = _settings;
    _configName = textOf(d, "configName");
    // The presence of a configuration name selects how some numbers below are read, as floats or
    // as integers.
    const bool configured = !_configName.empty();
    s.angle = floatOf(d, "angle");
    s.angleVar = floatOf(d, "angleVariance");
    _duration = floatOf(d, "duration");
    _blendFunc.src =
        configured ? factorOf(floatOf(d, "blendFuncSource")) : static_cast<uint32_t>(intOf(d, "blendFuncSource"));
    _blendFunc.dst = static_cast<uint32_t>(intOf(d, "blendFuncDestination"));
    s.startColor = colourOf(d, "startColor");
    s.startColorVar = colourOf(d, "startColorVariance");
    s.endColor = colourOf(d, "finishColor");
    s.endColorVar = colourOf(d, "finishColorVariance");
    s.startSize = floatOf(d, "startParticleSize");
    s.startSizeVar = floatOf(d, "startParticleSizeVariance");
    s.endSize = floatOf(d, "finishParticleSize");
    s.endSizeVar = floatOf(d, "finishParticleSizeVariance");
    // The described source position moves the node itself; the sourcePosition setting is not
    // written here.
    setPosition(engine::Vec2(floatOf(d, "sourcePositionx"), floatOf(d, "sourcePositiony")));
    s.posVar = engine::Vec2(floatOf(d, "sourcePositionVariancex"), floatOf(d, "sourcePositionVariancey"));
    s.startSpin = floatOf(d, "rotationStart");
    s.startSpinVar = floatOf(d, "rotationStartVariance");
    s.endSpin = floatOf(d, "rotationEnd");
    s.endSpinVar = floatOf(d, "rotationEndVariance");

    // Only the chosen mode's group of settings is read. The other group keeps the values it had,
    // and any other mode number makes the whole description fail.
    s.emitterMode = intOf(d, "emitterType");
    if (s.emitterMode == effects::kGravityMode) {
        s.gravity = engine::Vec2(floatOf(d, "gravityx"), floatOf(d, "gravityy"));
        s.speed = floatOf(d, "speed");
        s.speedVar = floatOf(d, "speedVariance");
        s.radialAccel = floatOf(d, "radialAcceleration");
        s.radialAccelVar = floatOf(d, "radialAccelVariance");
        s.tangentialAccel = floatOf(d, "tangentialAcceleration");
        s.tangentialAccelVar = floatOf(d, "tangentialAccelVariance");
        const auto dir = d.find("rotationIsDir");
        s.rotationIsDir = dir != d.end() && dir->second.asBool();
    } else if (s.emitterMode == effects::kRadiusMode) {
        // Descriptions with a configuration name store these three as whole numbers.
        s.startRadius = configured ? static_cast<float>(intOf(d, "maxRadius")) : floatOf(d, "maxRadius");
        s.startRadiusVar = floatOf(d, "maxRadiusVariance");
        s.endRadius = configured ? static_cast<float>(intOf(d, "minRadius")) : floatOf(d, "minRadius");
        s.endRadiusVar = d.count("minRadiusVariance") ? floatOf(d, "minRadiusVariance") : 0.0f;
        s.rotatePerSecond =
            configured ? static_cast<float>(intOf(d, "rotatePerSecond")) : floatOf(d, "rotatePerSecond");
        s.rotatePerSecondVar = floatOf(d, "rotatePerSecondVariance");
    } else {
        return false;
    }
    // The life must be known before the emission rate, which divides the capacity by it: 150
    // particles living 3 seconds give 50 per second, about enough to keep the store full.
    s.life = floatOf(d, "particleLifespan");
    s.lifeVar = floatOf(d, "particleLifespanVariance");
    // A description without a life emits nothing rather than at an endless rate.
    _emissionRate = s.life != 0 ? _totalParticles / s.life : 0.0f;

    // With a batch node the work ends here with success, so the image, the opacity flag and the
    // flip factor stay untouched.
    if (_batchNode) return true;
    // Cleared before the image is applied, so that a value set while applying it stands.
    _opacityModifyRGB = false;
    if (!readImage(d, directory)) return false;
    const auto flipped = d.find("yCoordFlipped");
    _yCoordFlipped = flipped == d.end() ? 1.0f : static_cast<float>(flipped->second.asInt());
    return true;
}

// Works in two steps: the image is read from the dictionary, then applied to this system. The
// stored full path is filled by initWithFile and is empty if the system was only ever set up from
// a dictionary.
bool VexSTParticleSystem::readImage(const ValueMap& d, const std::string& directory) {
    return engine::particles::applyImage(*this, engine::particles::readImage(d, directory, _plistFile));
}
