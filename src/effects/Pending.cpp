// The emitter's settings until its simulation and renderer land: creation, capacity and texture.
#include "effects/VexSTParticleSystem.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"

bool VexSTParticleSystem::initWithTotalParticles(int count) {
    if (!engine::Node::init()) return false;
    _totalParticles = count;
    _emitterMode = 0;
    _positionType = 0;
    _blendFunc = engine::BlendFunc();
    return true;
}

void VexSTParticleSystem::setEmitFirstFrameEnabled(bool enabled) {
    if (enabled) _emitCounter = _emissionRate;
}

void VexSTParticleSystem::setTotalParticles(int count) {
    _totalParticles = count;
}

void VexSTParticleSystem::setTexture(engine::Texture2D* texture) {
    _texture = texture;
}

void VexSTParticleSystem::setTextureWithRect(engine::Texture2D* texture, const engine::Rect&, bool, const engine::Vec2&,
                                             const engine::Size&) {
    setTexture(texture);
}

VexSTParticleSystemQuad* VexSTParticleSystemQuad::create() {
    auto* system = new VexSTParticleSystemQuad();
    if (!system->initWithTotalParticles(kDefaultCapacity)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

void VexSTParticleSystemQuad::setTotalParticles(int count) {
    VexSTParticleSystem::setTotalParticles(count);
    // Unless the switch keeps it, a new count resets the rate to what the store sustains.
    if (!engine::StrataConfig::isSTBParticleUseEmitrate() && _life > 0) _emissionRate = count / _life;
}
