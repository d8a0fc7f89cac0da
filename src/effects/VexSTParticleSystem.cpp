/// The scene files' emitter: emission, ageing and motion through the shared particle core, the registry of
/// systems on stage, and its visibility, opacity and blend rules.
#include "effects/VexSTParticleSystem.h"

#include <algorithm>

#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr uint32_t kGlOne = 1;
constexpr uint32_t kGlSrcAlpha = 0x302;
constexpr uint32_t kGlOneMinusSrcAlpha = 0x303;
// Adds the source, weighted by its alpha, to an undimmed background, so overlapping particles grow
// brighter.
constexpr engine::BlendFunc kAdditive{kGlSrcAlpha, kGlOne};
// For textures whose colours are not yet multiplied by their alpha; the blend does that
// multiplication.
constexpr engine::BlendFunc kStraightAlpha{kGlSrcAlpha, kGlOneMinusSrcAlpha};
// At or below this displayed opacity the opacity rule blends additively.
constexpr uint8_t kAdditiveOpacityLimit = 99;
constexpr int kUpdatePriority = 1;

// The list is built on first use, so it doesn't depend on the order in which static objects are
// set up. Its pointers are plain; the matching hold is taken in onEnter and given back in onExit.
std::vector<VexSTParticleSystem*>& registry() {
    static std::vector<VexSTParticleSystem*> systems;
    return systems;
}

// Returns a reference so that the setter, the getter and every system's update share one value.
float& countFactor() {
    static float factor = 1.0f;
    return factor;
}

// Alpha is left alone. Opacity 51 gives a factor of 0.2, so a red of 1.0 becomes 0.2.
engine::Color4F scaledColour(const engine::Color4F& colour, uint8_t opacity) {
    const float factor = opacity / 255.0f;
    return {colour.r * factor, colour.g * factor, colour.b * factor, colour.a};
}

}  // namespace

VexSTParticleSystem* VexSTParticleSystem::createWithTotalParticles(int count) {
    auto* system = new VexSTParticleSystem();
    // Until autorelease is called, this function is the sole owner, so a failed system is deleted
    // directly.
    if (!system->initWithTotalParticles(count)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

VexSTParticleSystem* VexSTParticleSystem::create(const std::string& file) {
    auto* system = new VexSTParticleSystem();
    if (!system->initWithFile(file)) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

VexSTParticleSystem::~VexSTParticleSystem() {
    _particleData.release();
}

bool VexSTParticleSystem::init() {
    return initWithTotalParticles(kDefaultCapacity);
}

bool VexSTParticleSystem::initWithTotalParticles(int count) {
    if (!engine::Node::init() || count < 0) return false;
    _totalParticles = count;
    if (!_particleData.init(count)) return false;
    _allocatedParticles = count;
    if (_batchNode) {
        for (int i = 0; i < count; ++i)
            _particleData.atlasIndex[i] = static_cast<unsigned>(i);
    }
    _isActive = true;
    _positionType = effects::kFreePosition;
    _settings.emitterMode = effects::kGravityMode;
    // A provisional choice: updateBlendFunc replaces it once a texture without premultiplied alpha
    // is set.
    _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    _isAutoRemoveOnFinish = false;
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Running.

void VexSTParticleSystem::resetSystem() {
    _isActive = true;
    _elapsed = 0;
    // The live particles end at the next update rather than at once.
    for (int i = 0; i < _particleCount; ++i)
        _particleData.timeToLive[i] = 0;
}

// Ends emission only; live particles go on ageing and moving in update. Clearing the counter means
// a later restart owes nothing from before.
void VexSTParticleSystem::stopSystem() {
    _isActive = false;
    _elapsed = _duration;
    _emitCounter = 0;
}

// Call it after the rate is set. A rate of 50 stores 50 seconds, which at 0.02 seconds per
// particle is 2,500 owed, so the free room becomes the limit. stopSystem wipes this debt.
void VexSTParticleSystem::setEmitFirstFrameEnabled(bool enabled) {
    // The rate is read as seconds of owed emission, which the next emission step pays out at once.
    if (enabled) _emitCounter = _emissionRate;
}

// Changes the emission limit but not the store, whose own maxCount still bounds addParticles.
void VexSTParticleSystem::setTotalParticles(int count) {
    _totalParticles = count;
}

void VexSTParticleSystem::update(float dt) {
    // With the optimisation on, a hidden system stands still: its particles neither age nor move.
    if (engine::StrataConfig::isParticleUpdateOptimize() && !isVisible()) return;
    // Automatic removal below can drop the last outside reference, so this one keeps the object
    // alive until the function returns.
    engine::RefPtr<VexSTParticleSystem> keepAlive(this);
    VexParticleData& d = _particleData;

    if (_isActive && _emissionRate != 0) {
        const float interval = 1.0f / _emissionRate;
        // The shared factor scales the limit, and the fraction is cut off: 25 particles at 0.5
        // allow 12.
        const int limit = static_cast<int>(_totalParticles * countFactor());
        // Time is not banked while the system is full, otherwise a burst would follow as soon as
        // room appeared. At 10 particles a second, a step of 0.25 seconds from zero owes 2.5; if
        // two are emitted, 0.05 seconds carry over.
        if (_particleCount < limit) _emitCounter = std::max(0.0f, _emitCounter + dt);
        const float owed = _emitCounter / interval;
        const int room = limit - _particleCount;
        const int count = effects::emissionCount(room, owed);
        addParticles(count);
        _emitCounter -= count * interval;
        _elapsed = std::max(0.0f, _elapsed + dt);
        // A duration equal to kUnchanged never ends emission here.
        if (_duration != effects::kUnchanged && _duration < _elapsed) stopSystem();
    }

    // Particles emitted in this same step lose dt too.
    for (int i = 0; i < _particleCount; ++i)
        d.timeToLive[i] -= dt;
    // The callback is empty because this class keeps no second store beside the particle data.
    const bool died = effects::removeDead(d, _particleCount, [](int, int) {});
    // Requiring a death in this step keeps a system that has not emitted yet from being removed
    // for being empty.
    if (died && _particleCount == 0 && _isAutoRemoveOnFinish) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
        return;
    }

    if (_settings.emitterMode == effects::kGravityMode) {
        effects::moveGravity(d, _particleCount, dt, _settings.gravity, _yCoordFlipped);
    } else {
        effects::moveRadius(d, _particleCount, dt, _yCoordFlipped);
    }
    for (int i = 0; i < _particleCount; ++i) {
        d.colorR[i] += d.deltaColorR[i] * dt;
        d.colorG[i] += d.deltaColorG[i] * dt;
        d.colorB[i] += d.deltaColorB[i] * dt;
        d.colorA[i] += d.deltaColorA[i] * dt;
        // Held at zero so that a shrinking particle can't turn negative: size 2 changing by -30 a
        // second gives 0 after 0.1 seconds, not -1.
        d.size[i] = std::max(0.0f, d.size[i] + d.deltaSize[i] * dt);
        d.rotation[i] += d.deltaRotation[i] * dt;
    }
    updateParticleQuads();
    if (isVisible() && !_batchNode) postStep();
}

// All the emission steps work on the one claimed range, so particles already alive keep their
// values. A paused system takes none, and an empty range ends the call before any step runs.
void VexSTParticleSystem::addParticles(int count) {
    if (_paused) return;
    VexParticleData& d = _particleData;
    const effects::NewParticles n = effects::claimParticles(_particleCount, count, _particleData.maxCount);
    if (n.start == n.end) return;
    effects::ParticleRandom random;
    effects::emitLife(d, n, _settings, random);
    effects::emitPosition(d, n, _settings, random);
    effects::emitColours(d, n, _settings, random);
    effects::colourDeltas(d, n, true);
    effects::emitSize(d, n, _settings, random);
    effects::emitSpin(d, n, _settings, random);
    effects::emitStartPosition(d, n, emitterOrigin());
    if (_settings.emitterMode == effects::kGravityMode) {
        effects::emitGravity(d, n, _settings, random, false);
    } else {
        effects::emitRadius(d, n, _settings, random);
    }
}

// The origin is given in the space the particles live in: the node's position within its parent,
// zero for grouped particles, or the node's origin in world space.
engine::Vec2 VexSTParticleSystem::emitterOrigin() const {
    switch (_positionType) {
        case effects::kRelativePosition: return _position;
        case effects::kGroupedPosition: return {};
        default: return convertToWorldSpace(engine::Vec2());
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Texture, blending and batch.

void VexSTParticleSystem::setTexture(engine::Texture2D* texture) {
    // The texture must be stored before updateBlendFunc runs, because that reads it.
    if (_texture.get() == texture) return;
    _texture = texture;
    updateBlendFunc();
}

// This class keeps no frames, so the rectangle, rotation, offset and size are ignored.
void VexSTParticleSystem::setTextureWithRect(engine::Texture2D* texture, const engine::Rect&, bool, const engine::Vec2&,
                                             const engine::Size&) {
    setTexture(texture);
}

void VexSTParticleSystem::setBlendFunc(const engine::BlendFunc& blend) {
    if (_blendFunc == blend) return;
    _blendFunc = blend;
    updateBlendFunc();
}

// The flag is set only when blend and texture are both premultiplied. A premultiplied blend over a
// straight texture turns into straight alpha, and other blends stay as chosen. Without a texture
// nothing is decided until setTexture calls again.
void VexSTParticleSystem::updateBlendFunc() {
    if (!_texture) return;
    _opacityModifyRGB = false;
    if (_blendFunc == engine::BlendFunc::ALPHA_PREMULTIPLIED) {
        if (_texture->hasPremultipliedAlpha()) {
            _opacityModifyRGB = true;
        } else {
            _blendFunc = kStraightAlpha;
        }
    }
}

bool VexSTParticleSystem::isBlendAdditive() const {
    return _blendFunc == kAdditive;
}

void VexSTParticleSystem::setBlendAdditive(bool additive) {
    if (additive) {
        _blendFunc = kAdditive;
    } else if (_texture && !_texture->hasPremultipliedAlpha()) {
        _blendFunc = kStraightAlpha;
    } else {
        _blendFunc = engine::BlendFunc::ALPHA_PREMULTIPLIED;
    }
}

void VexSTParticleSystem::setBatchNode(engine::Node* batchNode) {
    if (_batchNode == batchNode) return;
    _batchNode = batchNode;
    if (!batchNode) return;
    // Bounded by the store: a total of 500 over a store for 200 numbers only 0 to 199.
    const int count = std::min(_totalParticles, _particleData.maxCount);
    for (int i = 0; i < count; ++i)
        _particleData.atlasIndex[i] = static_cast<unsigned>(i);
}

// ---------------------------------------------------------------------------------------------------------------
// Registry, stage, visibility and opacity.

const std::vector<VexSTParticleSystem*>& VexSTParticleSystem::getAllVexSTParticleSystems() {
    return registry();
}

void VexSTParticleSystem::setTotalParticleCountFactor(float factor) {
    countFactor() = factor;
}

float VexSTParticleSystem::getTotalParticleCountFactor() {
    return countFactor();
}

void VexSTParticleSystem::onEnter() {
    engine::Node::onEnter();
    scheduleUpdateWithPriority(kUpdatePriority);
    // Keeps the registry's plain pointer valid while the node is on stage; onExit releases it.
    retain();
    registry().push_back(this);
}

void VexSTParticleSystem::onExit() {
    engine::RefPtr<VexSTParticleSystem> keepAlive(this);
    // The callback runs first, while the node is still scheduled and registered, and only for
    // systems with a file name.
    if (_onExit && !_fileName.empty()) _onExit(_fileName, this);
    unscheduleUpdate();
    engine::Node::onExit();
    auto& systems = registry();
    // The hold is released only if an entry was found, so an exit without a matching entry gives
    // up no reference.
    if (auto found = std::find(systems.begin(), systems.end(), this); found != systems.end()) {
        systems.erase(found);
        // The registry's hold; the caller still holds the node.
        release();
    }
}

void VexSTParticleSystem::setVisible(bool visible) {
    // Compared before the base call changes the flag. Showing restarts the system and hiding stops
    // it, while repeating the current value does neither.
    if (visible != isVisible()) {
        if (visible) {
            resetSystem();
        } else {
            stopSystem();
        }
    }
    engine::Node::setVisible(visible);
}

// Changes visibility without restarting or stopping emission.
void VexSTParticleSystem::setVisibleOnly(bool visible) {
    engine::Node::setVisible(visible);
}

void VexSTParticleSystem::updateDisplayedOpacity(uint8_t parentOpacity) {
    engine::Node::updateDisplayedOpacity(parentOpacity);
    if (!engine::StrataConfig::getParticleOpacity()) return;
    // The originals are saved once and every scaling starts from them. Scaling the current colours
    // instead would compound: half opacity applied twice would leave a quarter.
    if (!_opacitySaved) {
        _savedStartColor = _settings.startColor;
        _savedStartColorVar = _settings.startColorVar;
        _savedEndColor = _settings.endColor;
        _savedEndColorVar = _settings.endColorVar;
        _savedBlendFunc = _blendFunc;
        _opacitySaved = true;
    }
    const uint8_t opacity = getDisplayedOpacity();
    // Opacity 100 restores the saved blend, and 99 switches to additive.
    _blendFunc = opacity > kAdditiveOpacityLimit ? _savedBlendFunc : kAdditive;
    // Live particles hold their own colours, so the scaled settings show only in those emitted
    // from now on.
    _settings.startColor = scaledColour(_savedStartColor, opacity);
    _settings.startColorVar = scaledColour(_savedStartColorVar, opacity);
    _settings.endColor = scaledColour(_savedEndColor, opacity);
    _settings.endColorVar = scaledColour(_savedEndColorVar, opacity);
}
