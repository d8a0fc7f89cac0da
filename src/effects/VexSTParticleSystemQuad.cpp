/// The scene-file emitter's renderer: one quad per particle, rebuilt from the store each frame and handed to the
/// engine's renderer in one submission.
#include <algorithm>
#include <cstdio>
#include <new>

#include "effects/VexSTParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"

// The four creators share one pattern: construct, initialise, then pass the object and the result
// to autoreleasedOrNull, so a failed initialisation gives null.
VexSTParticleSystemQuad* VexSTParticleSystemQuad::create() {
    auto* system = new VexSTParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->init());
}

VexSTParticleSystemQuad* VexSTParticleSystemQuad::create(const std::string& file) {
    auto* system = new VexSTParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithFile(file));
}

// No folder is passed here, so the image is looked up with an empty directory.
VexSTParticleSystemQuad* VexSTParticleSystemQuad::create(const engine::ValueMap& dictionary) {
    auto* system = new VexSTParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithDictionary(dictionary));
}

VexSTParticleSystemQuad* VexSTParticleSystemQuad::createWithTotalParticles(int count) {
    auto* system = new VexSTParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithTotalParticles(count));
}

bool VexSTParticleSystemQuad::initWithTotalParticles(int count) {
    // The quads' 16-bit indices reach only so far.
    if (count < 0 || count > effects::kMaxQuads) return false;
    // The base class sets up the particle store first; the quads are allocated only once that has
    // worked.
    if (!VexSTParticleSystem::initWithTotalParticles(count)) return false;
    try {
        // Replaces whatever quads there were with one blank quad per particle slot. Running out of
        // memory is reported as false, like any other failed initialisation.
        _quads.assign(static_cast<size_t>(count), engine::V3F_C4B_T2F_Quad());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Memory is only touched when the count exceeds what is allocated. With 150 slots, a limit of 100
// lowers the limit alone, and going back to 120 reuses the same store; asking for 200 allocates
// anew and drops the live particles.
void VexSTParticleSystemQuad::setTotalParticles(int count) {
    if (count < 0) return;
    count = std::min(count, effects::kMaxQuads);
    if (count > _allocatedParticles) {
        try {
            // The quads grow before the store, so a failed allocation here returns with the store,
            // the limit and the live particles unchanged.
            _quads.assign(static_cast<size_t>(count), engine::V3F_C4B_T2F_Quad());
        } catch (const std::bad_alloc&) {
            return;
        }
        if (!_particleData.init(count)) {
            // Keep a usable store of the old size; nothing else changes.
            _particleData.init(_allocatedParticles);
            // The store was set up again, so its old particles are gone. The quads may now
            // outnumber its slots, which is fine because updating and drawing take the smaller of
            // particle count and quad count.
            _particleCount = 0;
            return;
        }
        _particleCount = 0;
        _allocatedParticles = count;
        // The new store needs its atlas indices numbered afresh from 0 when a batch node is set.
        if (_batchNode) {
            for (int i = 0; i < count; ++i)
                _particleData.atlasIndex[i] = static_cast<unsigned>(i);
        }
        // The frame set before stays: growing keeps the texture coordinates.
    }
    _totalParticles = count;
    // Unless the engine switch is on, the rate follows the new limit: 300 particles with a life of
    // 2 seconds give 150 per second. A zero life leaves the rate as it was, avoiding the division.
    if (!engine::StrataConfig::isSTBParticleUseEmitrate() && _settings.life != 0) {
        _emissionRate = _totalParticles / _settings.life;
    }
    resetSystem();
}

// Treats the whole texture as one unrotated, untrimmed frame. A null texture gives an empty
// rectangle.
void VexSTParticleSystemQuad::setTexture(engine::Texture2D* texture) {
    const engine::Size size = texture ? texture->getContentSize() : engine::Size();
    setTextureWithRect(texture, engine::Rect(0, 0, size.width, size.height), false, engine::Vec2(), size);
}

void VexSTParticleSystemQuad::setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                                                 const engine::Vec2& offset, const engine::Size& untrimmedSize) {
    // The base setter runs only if either texture is missing or the names differ; a new rectangle
    // on the same texture changes just the frame. It must come before the next line, which reads
    // the stored texture.
    if (!_texture || !texture || _texture->getName() != texture->getName()) VexSTParticleSystem::setTexture(texture);
    _frame = effects::frameFromRect(_texture.get(), rect, rotated, offset, untrimmedSize);
}

void VexSTParticleSystemQuad::setDisplayFrame(engine::SpriteFrame* frame) {
    if (!frame) return;
    setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                       frame->getOriginalSize());
}

// Rebuilds the frame from the texture already set, without going through the texture setter.
void VexSTParticleSystemQuad::updateTexCoords() {
    if (!_texture) return;
    const engine::Size size = _texture->getContentSize();
    _frame = effects::frameFromRect(_texture.get(), engine::Rect(0, 0, size.width, size.height), false, engine::Vec2(),
                                    size);
}

void VexSTParticleSystemQuad::updateParticleQuads() {
    if (_particleCount <= 0) return;
    const engine::Vec2 current = emitterOrigin();
    // Only free particles need the conversion from world to node space. The matrix is fetched once
    // for all particles, and the other position types get the identity.
    const engine::Mat4 worldToNode =
        _positionType == effects::kFreePosition ? getWorldToNodeTransform() : engine::Mat4(1.0f);
    // Colour, opacity and the colour-modify flag are the same for every particle, so they are
    // gathered once before the loop.
    const effects::QuadLook look{getDisplayedColor(), getDisplayedOpacity(), _opacityModifyRGB};
    const VexParticleData& d = _particleData;
    // Keeps the index inside the quads even if the particle count is larger.
    const int count = std::min(_particleCount, static_cast<int>(_quads.size()));
    for (int i = 0; i < count; ++i) {
        engine::V3F_C4B_T2F_Quad& quad = _quads[i];
        const engine::Vec2 centre = effects::particleCentre(d, i, _positionType, current, worldToNode);
        const float half = d.size[i] / 2;
        effects::placeQuad(quad, centre, half, half, d.rotation[i], 0, _frame);
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors =
            effects::quadColour(d.colorR[i], d.colorG[i], d.colorB[i], d.colorA[i], look);
    }
}

void VexSTParticleSystemQuad::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t) {
    // Without a texture there is nothing to show.
    if (_particleCount <= 0 || !renderer || !_texture) return;
    // The submission carries a pointer into the quads, not a copy made here, so resizing them
    // changes what that pointer refers to.
    engine::QuadSubmission submission;
    submission.globalZ = _globalZOrder;
    submission.texture = _texture;
    submission.programState = _programState;
    submission.blend = _blendFunc;
    submission.quads = _quads.data();
    // Same bound as in updateParticleQuads, so quads beyond the live particles, which may hold old
    // data, are not submitted.
    submission.count = static_cast<size_t>(std::min(_particleCount, static_cast<int>(_quads.size())));
    submission.transform = transform;
    renderer->addQuads(submission);
}

std::string VexSTParticleSystemQuad::getDescription() const {
    char text[96];
    // The fixed text and two integers of at most 11 characters each need 77 bytes with the
    // terminator, so the buffer never cuts the text.
    std::snprintf(text, sizeof text, "<VexSTParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag,
                  _totalParticles);
    return text;
}
