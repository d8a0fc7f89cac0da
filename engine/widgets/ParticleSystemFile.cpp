/// Reading a particle description: a property-list dictionary of emitter settings, with the particle image
/// named by file or sprite frame beside the description, or embedded in it as compressed Base64.
#include "engine/core/PropertyList.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/ParticleDescription.h"
#include "engine/widgets/ParticleSystem.h"

namespace engine {

using particles::colourOf;
using particles::floatOf;
using particles::folderOf;
using particles::intOf;
using particles::textOf;

bool ParticleSystem::initWithFile(const std::string& plistFile) {
    FileUtils* files = FileUtils::getInstance();
    _plistFile = files->fullPathForFilename(plistFile);
    if (_plistFile.empty()) return false;
    const ValueMap dictionary = plist::parseMap(files->getStringFromFile(_plistFile));
    if (dictionary.empty()) return false;
    return initWithDictionary(dictionary, folderOf(plistFile));
}

bool ParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory) {
    if (!initWithTotalParticles(intOf(d, "maxParticles"))) return false;
    _configName = textOf(d, "configName");
    const bool configured = !_configName.empty();
    _angle = floatOf(d, "angle");
    _angleVar = floatOf(d, "angleVariance");
    _duration = floatOf(d, "duration");
    _blendFunc.src = configured ? static_cast<uint32_t>(floatOf(d, "blendFuncSource"))
                                : static_cast<uint32_t>(intOf(d, "blendFuncSource"));
    _blendFunc.dst = static_cast<uint32_t>(intOf(d, "blendFuncDestination"));
    _startColor = colourOf(d, "startColor");
    _startColorVar = colourOf(d, "startColorVariance");
    _endColor = colourOf(d, "finishColor");
    _endColorVar = colourOf(d, "finishColorVariance");
    _startSize = floatOf(d, "startParticleSize");
    _startSizeVar = floatOf(d, "startParticleSizeVariance");
    _endSize = floatOf(d, "finishParticleSize");
    _endSizeVar = floatOf(d, "finishParticleSizeVariance");
    setPosition(Vec2(floatOf(d, "sourcePositionx"), floatOf(d, "sourcePositiony")));
    _posVar = Vec2(floatOf(d, "sourcePositionVariancex"), floatOf(d, "sourcePositionVariancey"));
    _startSpin = floatOf(d, "rotationStart");
    _startSpinVar = floatOf(d, "rotationStartVariance");
    _endSpin = floatOf(d, "rotationEnd");
    _endSpinVar = floatOf(d, "rotationEndVariance");

    const int mode = intOf(d, "emitterType");
    if (mode == static_cast<int>(Mode::GRAVITY)) {
        _emitterMode = Mode::GRAVITY;
        _modeA.gravity = Vec2(floatOf(d, "gravityx"), floatOf(d, "gravityy"));
        _modeA.speed = floatOf(d, "speed");
        _modeA.speedVar = floatOf(d, "speedVariance");
        _modeA.radialAccel = floatOf(d, "radialAcceleration");
        _modeA.radialAccelVar = floatOf(d, "radialAccelVariance");
        _modeA.tangentialAccel = floatOf(d, "tangentialAcceleration");
        _modeA.tangentialAccelVar = floatOf(d, "tangentialAccelVariance");
        const auto dir = d.find("rotationIsDir");
        _modeA.rotationIsDir = dir != d.end() && dir->second.asBool();
    } else if (mode == static_cast<int>(Mode::RADIUS)) {
        _emitterMode = Mode::RADIUS;
        // Descriptions with a configuration name store these three as whole numbers.
        _modeB.startRadius = configured ? static_cast<float>(intOf(d, "maxRadius")) : floatOf(d, "maxRadius");
        _modeB.startRadiusVar = floatOf(d, "maxRadiusVariance");
        _modeB.endRadius = configured ? static_cast<float>(intOf(d, "minRadius")) : floatOf(d, "minRadius");
        _modeB.endRadiusVar = d.count("minRadiusVariance") ? floatOf(d, "minRadiusVariance") : 0.0f;
        _modeB.rotatePerSecond =
            configured ? static_cast<float>(intOf(d, "rotatePerSecond")) : floatOf(d, "rotatePerSecond");
        _modeB.rotatePerSecondVar = floatOf(d, "rotatePerSecondVariance");
    } else {
        return false;
    }
    _life = floatOf(d, "particleLifespan");
    _lifeVar = floatOf(d, "particleLifespanVariance");
    _emissionRate = _life != 0 ? _totalParticles / _life : 0.0f;

    _opacityModifyRGB = false;
    if (!readImage(d, directory)) return false;
    const auto flipped = d.find("yCoordFlipped");
    _yCoordFlipped = flipped == d.end() ? 1.0f : static_cast<float>(flipped->second.asInt());
    return true;
}

bool ParticleSystem::readImage(const ValueMap& d, const std::string& directory) {
    return particles::applyImage(*this, particles::readImage(d, directory, _plistFile));
}

}  // namespace engine
