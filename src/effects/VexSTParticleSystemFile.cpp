/// Reading the scene-file emitter from a particle description: a property-list dictionary of emitter settings,
/// with the particle image named by file or sprite frame beside the description, or embedded as compressed Base64.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/VexSTParticleSystem.h"
#include "engine/core/PropertyList.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflater.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

using engine::ValueMap;

namespace {

float floatOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0.0f : found->second.asFloat();
}

int intOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? 0 : found->second.asInt();
}

std::string textOf(const ValueMap& map, const char* key) {
    const auto found = map.find(key);
    return found == map.end() ? std::string() : found->second.asString();
}

/// A blend factor stored as a number: truncated toward zero, any value giving some factor.
uint32_t factorOf(float value) {
    constexpr float kBound = 9.2e18f;
    if (std::isnan(value)) return 0;
    return static_cast<uint32_t>(static_cast<int64_t>(std::clamp(value, -kBound, kBound)));
}

engine::Color4F colourOf(const ValueMap& map, const std::string& prefix) {
    return {floatOf(map, (prefix + "Red").c_str()), floatOf(map, (prefix + "Green").c_str()),
            floatOf(map, (prefix + "Blue").c_str()), floatOf(map, (prefix + "Alpha").c_str())};
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// The image's name as the description gives it, moved beside the description when that lies elsewhere.
std::string imageNameFor(const std::string& given, const std::string& directory) {
    const size_t slash = given.rfind('/');
    if (slash != std::string::npos) {
        if (!directory.empty() && directory != given.substr(0, slash + 1)) return directory + given.substr(slash + 1);
        return given;
    }
    return directory.empty() || given.empty() ? given : directory + given;
}

}  // namespace

bool VexSTParticleSystem::initWithFile(const std::string& file) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    _fileName = file;
    _plistFile = files->fullPathForFilename(file);
    if (_plistFile.empty()) return false;
    const ValueMap dictionary = engine::plist::parseMap(files->getStringFromFile(_plistFile));
    if (dictionary.empty()) return false;
    return initWithDictionary(dictionary, folderOf(file));
}

bool VexSTParticleSystem::initWithDictionary(const ValueMap& d, const std::string& directory) {
    if (!initWithTotalParticles(intOf(d, "maxParticles"))) return false;
    effects::EmitterSettings& s = _settings;
    _configName = textOf(d, "configName");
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
    setPosition(engine::Vec2(floatOf(d, "sourcePositionx"), floatOf(d, "sourcePositiony")));
    s.posVar = engine::Vec2(floatOf(d, "sourcePositionVariancex"), floatOf(d, "sourcePositionVariancey"));
    s.startSpin = floatOf(d, "rotationStart");
    s.startSpinVar = floatOf(d, "rotationStartVariance");
    s.endSpin = floatOf(d, "rotationEnd");
    s.endSpinVar = floatOf(d, "rotationEndVariance");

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
    s.life = floatOf(d, "particleLifespan");
    s.lifeVar = floatOf(d, "particleLifespanVariance");
    // A description without a life emits nothing rather than at an endless rate.
    _emissionRate = s.life != 0 ? _totalParticles / s.life : 0.0f;

    if (_batchNode) return true;
    _opacityModifyRGB = false;
    if (!readImage(d, directory)) return false;
    const auto flipped = d.find("yCoordFlipped");
    _yCoordFlipped = flipped == d.end() ? 1.0f : static_cast<float>(flipped->second.asInt());
    return true;
}

bool VexSTParticleSystem::readImage(const ValueMap& d, const std::string& directory) {
    const std::string name = imageNameFor(textOf(d, "textureFileName"), directory);
    const std::string embedded = textOf(d, "textureImageData");
    if (!name.empty()) {
        engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        // The picture is only probed for here: a frame of that name, or the embedded image, may serve instead.
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const bool notify = files->isPopupNotify();
        files->setPopupNotify(false);
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name);
        files->setPopupNotify(notify);
        if (frame) {
            setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                               frame->getOriginalSize());
            return true;
        }
        // A missing file "loads" as the fallback picture; an embedded image comes before that fallback.
        const bool onlyFallback = !files->isFileExist(name);
        if (texture && (!onlyFallback || embedded.empty())) {
            setTexture(texture);
            return true;
        }
    }
    // An empty embedded image is no image, not a damaged one.
    if (embedded.empty()) return true;
    engine::Bytes compressed;
    engine::Bytes decoded;
    if (!engine::base64::decode(embedded, compressed) || !engine::inflater::inflate(compressed, decoded)) return false;
    engine::RefPtr<engine::Image> image = engine::makeRef<engine::Image>();
    if (!image->initWithImageData(decoded.data(), decoded.size())) return false;
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(image, _plistFile + name);
    if (!texture) return false;
    setTexture(texture);
    return true;
}
