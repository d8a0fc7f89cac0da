/// The JSON particle system's renderer: a list of frames in one texture, and one quad per particle with its own
/// frame, width, height and depth, handed to the engine's renderer in one submission.
#include <algorithm>
#include <cstdio>
#include <new>

#include "effects/VexParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

// The initialiser runs while the arguments are evaluated, so the helper receives the new object
// together with the outcome of its setup. The other factories below follow the same pattern and
// differ only in the initialiser they call.
VexParticleSystemQuad* VexParticleSystemQuad::createWithJsonString(const std::string& text) {
    auto* system = new VexParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithJsonString(text));
}

VexParticleSystemQuad* VexParticleSystemQuad::createWithJsonFile(const std::string& path) {
    auto* system = new VexParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithJsonFile(path));
}

VexParticleSystemQuad* VexParticleSystemQuad::create() {
    auto* system = new VexParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->init());
}

VexParticleSystemQuad* VexParticleSystemQuad::createWithTotalParticles(int count) {
    auto* system = new VexParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithTotalParticles(count));
}

VexParticleSystemQuad* VexParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new VexParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithFile(plistFile));
}

VexParticleSystemQuad* VexParticleSystemQuad::create(const engine::ValueMap& dictionary) {
    auto* system = new VexParticleSystemQuad();
    return engine::autoreleasedOrNull(system, system->initWithDictionary(dictionary));
}

// Zero is accepted and gives empty stores. With four vertices to a quad, 16,384 quads use the
// indices 0 to 65,535, which is the whole 16-bit range.
bool VexParticleSystemQuad::initWithTotalParticles(int count) {
    // The quads' 16-bit indices reach only so far.
    if (count < 0 || count > effects::kMaxQuads) return false;
    // The particle stores come first. If the quads then fail to allocate, those stores remain
    // filled although the result is false, so the object counts as not initialised.
    if (!VexParticleSystem::initWithTotalParticles(count)) return false;
    try {
        _quads.assign(static_cast<size_t>(count), engine::V3F_C4B_T2F_Quad());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// A negative count changes nothing, and 20,000 becomes 16,384. The quads grow before the particle
// stores, so when memory runs out the early return leaves the old total in force.
void VexParticleSystemQuad::setTotalParticles(int count) {
    if (count < 0) return;
    count = std::min(count, effects::kMaxQuads);
    if (count > static_cast<int>(_quads.size())) {
        try {
            // This overwrites the corners already computed; live particles get theirs back when
            // updateParticleQuads next runs. A smaller count skips this and keeps the larger
            // array.
            _quads.assign(static_cast<size_t>(count), engine::V3F_C4B_T2F_Quad());
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    // The frames stay: growing appends no whole-texture frame that particles could pick.
    VexParticleSystem::setTotalParticles(count);
}

// Goes through setTextureWithRect, so with a texture already in place this adds a frame and does
// not swap the picture.
void VexParticleSystemQuad::setTexture(engine::Texture2D* texture) {
    const engine::Size size = texture ? texture->getContentSize() : engine::Size();
    setTextureWithRect(texture, engine::Rect(0, 0, size.width, size.height), false, engine::Vec2(), size);
}

// The base's setTexture is called by its qualified name because this class's override leads back
// here, and with _texture still null the two would call each other without end.
void VexParticleSystemQuad::setTextureWithRect(engine::Texture2D* texture, const engine::Rect& rect, bool rotated,
                                               const engine::Vec2& offset, const engine::Size& untrimmedSize) {
    // Every frame lies in the texture of the first one.
    if (!_texture) engine::ParticleSystem::setTexture(texture);
    // Frames fill the slots 0 to 99, so the 101st is dropped and the count stays at 100.
    if (_frameCount >= kMaxFrames) return;
    // The rectangle is measured against _texture, not the argument: one from a different texture
    // is read as an area of the first.
    _frames[static_cast<size_t>(_frameCount)] =
        effects::frameFromRect(_texture.get(), rect, rotated, offset, untrimmedSize);
    ++_frameCount;
}

void VexParticleSystemQuad::addSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return;
    setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                       frame->getOriginalSize());
}

void VexParticleSystemQuad::addSpriteFrame(const std::string& name) {
    if (name.empty()) return;
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = frames->getSpriteFrameByName(name);
    // The picture is loaded only after a cache miss. Storing the new frame under the same name
    // lets the next lookup find it without coming this way.
    if (!frame && engine::StrataConfig::getAutoAddSingleImage2Cache()) {
        if (engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(name)) {
            const engine::Size size = texture->getContentSize();
            frame = engine::SpriteFrame::createWithTexture(texture, engine::Rect(0, 0, size.width, size.height));
            frames->addSpriteFrame(frame, name);
        }
    }
    // The frame may still be null here, and the pointer overload then adds nothing.
    addSpriteFrame(frame);
}

void VexParticleSystemQuad::updateTexCoords() {
    if (_texture) setTexture(_texture.get());
}

void VexParticleSystemQuad::updateParticleQuads() {
    if (_particleCount <= 0 || _frameCount <= 0) return;
    const int positionType = static_cast<int>(_positionType);
    const engine::Vec2 current = emitterOrigin();
    // Only freely positioned particles need the inverse transform; the other position types get
    // the identity matrix.
    const engine::Mat4 worldToNode =
        positionType == effects::kFreePosition ? getWorldToNodeTransform() : engine::Mat4(1.0f);
    const effects::QuadLook look{getDisplayedColor(), getDisplayedOpacity(), _opacityModifyRGB};
    const engine::ParticleData& d = _particleData;
    const VexParticleDataExpansion& x = _extra;
    // Bounded by the quads as well as the live count, since both are indexed by i.
    const int count = std::min(_particleCount, static_cast<int>(_quads.size()));
    for (int i = 0; i < count; ++i) {
        engine::V3F_C4B_T2F_Quad& quad = _quads[i];
        // With four frames, index 7 draws frame 3 and index -1 draws frame 0. The early return on
        // an empty list keeps the upper bound from falling below zero.
        const int frame = std::clamp(x.frameIndex[i], 0, _frameCount - 1);
        const engine::Vec2 centre = effects::particleCentre(d, i, positionType, current, worldToNode);
        // Half extents are passed because the quad is built around its centre: a width of 10
        // reaches 5 to each side.
        effects::placeQuad(quad, centre, x.width[i] / 2, x.height[i] / 2, d.rotation[i], x.z[i],
                           _frames[static_cast<size_t>(frame)]);
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors =
            effects::quadColour(d.colorR[i], d.colorG[i], d.colorB[i], d.colorA[i], look);
    }
}

void VexParticleSystemQuad::draw(engine::Renderer* renderer, const engine::Mat4& transform, uint32_t) {
    // Without a texture or a frame there is nothing to show.
    if (_particleCount <= 0 || !renderer || !_texture || _frameCount <= 0) return;
    engine::QuadSubmission submission;
    submission.globalZ = _globalZOrder;
    submission.texture = _texture;
    submission.programState = _programState;
    submission.blend = _blendFunc;
    submission.quads = _quads.data();
    // The same bound as in updateParticleQuads, so no quad past the filled ones is sent.
    submission.count = static_cast<size_t>(std::min(_particleCount, static_cast<int>(_quads.size())));
    submission.transform = transform;
    renderer->addQuads(submission);
}

std::string VexParticleSystemQuad::getDescription() const {
    // The fixed text takes 52 characters and two integers at most 11 each, so 75 bytes with the
    // terminator always fit.
    char text[96];
    std::snprintf(text, sizeof text, "<VexParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag, _totalParticles);
    return text;
}
