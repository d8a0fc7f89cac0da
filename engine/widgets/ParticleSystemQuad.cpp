/// Particle quads: corners from size, rotation and the frame's trim, colours from the particle and the node.
#include "engine/widgets/ParticleSystemQuad.h"

#include <cmath>
#include <cstdio>
#include <new>

#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 0.017453292f;

uint8_t toByte(float value) {
    if (value <= 0) return 0;
    if (value >= 255) return 255;
    return static_cast<uint8_t>(value);
}

}  // namespace

ParticleSystemQuad* ParticleSystemQuad::create() {
    auto* system = new ParticleSystemQuad();
    return autoreleasedOrNull(system, system->init());
}

ParticleSystemQuad* ParticleSystemQuad::create(const std::string& plistFile) {
    auto* system = new ParticleSystemQuad();
    return autoreleasedOrNull(system, system->initWithFile(plistFile));
}

ParticleSystemQuad* ParticleSystemQuad::create(const ValueMap& dictionary) {
    auto* system = new ParticleSystemQuad();
    return autoreleasedOrNull(system, system->initWithDictionary(dictionary));
}

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(int count) {
    auto* system = new ParticleSystemQuad();
    return autoreleasedOrNull(system, system->initWithTotalParticles(count));
}

bool ParticleSystemQuad::initWithTotalParticles(int count) {
    if (!ParticleSystem::initWithTotalParticles(count)) return false;
    try {
        _quads.assign(static_cast<size_t>(count), V3F_C4B_T2F_Quad());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void ParticleSystemQuad::setTotalParticles(int count) {
    if (count > _allocatedParticles) {
        try {
            _quads.assign(static_cast<size_t>(count), V3F_C4B_T2F_Quad());
        } catch (const std::bad_alloc&) {
            return;
        }
    }
    ParticleSystem::setTotalParticles(count);
    // The base keeps its old store when it cannot grow; the quads then follow it.
    if (static_cast<int>(_quads.size()) < _allocatedParticles) _quads.resize(static_cast<size_t>(_allocatedParticles));
}

void ParticleSystemQuad::setTexture(Texture2D* texture) {
    const Size size = texture ? texture->getContentSize() : Size();
    setTextureWithRect(texture, Rect(0, 0, size.width, size.height), false, Vec2(), size);
}

void ParticleSystemQuad::setTextureWithRect(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                            const Size& untrimmedSize) {
    if (!_texture || !texture || _texture->getName() != texture->getName()) ParticleSystem::setTexture(texture);
    initTexCoordsWithRect(rect, rotated, offset, untrimmedSize);
}

void ParticleSystemQuad::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    setTextureWithRect(frame->getTexture(), frame->getRect(), frame->isRotated(), frame->getOffset(),
                       frame->getOriginalSize());
}

void ParticleSystemQuad::initTexCoordsWithRect(const Rect& rect, bool rotated, const Vec2& offset,
                                               const Size& untrimmedSize) {
    const float wide = _texture ? static_cast<float>(_texture->getPixelsWide()) : rect.size.width;
    const float high = _texture ? static_cast<float>(_texture->getPixelsHigh()) : rect.size.height;
    if (wide <= 0 || high <= 0) return;
    const float left = rect.origin.x / wide;
    const float top = rect.origin.y / high;
    const float right = left + (rotated ? rect.size.height : rect.size.width) / wide;
    const float bottom = top + (rotated ? rect.size.width : rect.size.height) / high;
    if (rotated) {
        _texCoords = {left, top, left, bottom, right, top, right, bottom};
    } else {
        _texCoords = {left, bottom, right, bottom, left, top, right, top};
    }
    if (untrimmedSize.width <= 0 || untrimmedSize.height <= 0) return;
    // An untrimmed frame gives 1 on every side; a trimmed one the part of the square where its picture lies.
    _cornerFactors.left = static_cast<float>((rect.size.width / 2.0 - offset.x) * 2 / untrimmedSize.width);
    _cornerFactors.right = static_cast<float>((rect.size.width / 2.0 + offset.x) * 2 / untrimmedSize.width);
    _cornerFactors.bottom = static_cast<float>((rect.size.height / 2.0 - offset.y) * 2 / untrimmedSize.height);
    _cornerFactors.top = static_cast<float>((rect.size.height / 2.0 + offset.y) * 2 / untrimmedSize.height);
}

Vec2 ParticleSystemQuad::particleCentre(int i, const Vec2& currentPosition, const Mat4& worldToNode) const {
    const ParticleData& d = _particleData;
    const Vec2 position(d.posx[i], d.posy[i]);
    switch (_positionType) {
        case PositionType::FREE: {
            // Particles stay where they were emitted in the world; undo the emitter's later movement.
            const glm::vec4 now = worldToNode * glm::vec4(currentPosition.x, currentPosition.y, 0, 1);
            const glm::vec4 then = worldToNode * glm::vec4(d.startPosX[i], d.startPosY[i], 0, 1);
            return position - Vec2(now.x - then.x, now.y - then.y);
        }
        case PositionType::RELATIVE: return position - (currentPosition - Vec2(d.startPosX[i], d.startPosY[i]));
        case PositionType::GROUPED: break;
    }
    return position;
}

void ParticleSystemQuad::updateParticleQuads() {
    if (_particleCount <= 0) return;
    const Vec2 currentPosition = emitterOrigin();
    const Mat4 worldToNode = _positionType == PositionType::FREE ? getWorldToNodeTransform() : Mat4(1.0f);
    const ParticleData& d = _particleData;
    const Color3B& tint = getDisplayedColor();
    const float opacity = getDisplayedOpacity();
    for (int i = 0; i < _particleCount && i < static_cast<int>(_quads.size()); ++i) {
        V3F_C4B_T2F_Quad& quad = _quads[i];
        const Vec2 p = particleCentre(i, currentPosition, worldToNode);
        const float h = d.size[i] / 2;
        const float x1 = -h * _cornerFactors.left, x2 = h * _cornerFactors.right;
        const float y1 = -h * _cornerFactors.bottom, y2 = h * _cornerFactors.top;
        const float a = -d.rotation[i] * kDegreesToRadians;
        const float c = std::cos(a), s = std::sin(a);
        auto corner = [&](float x, float y) { return Vec3(p.x + x * c - y * s, p.y + x * s + y * c, 0); };
        quad.bl.vertices = corner(x1, y1);
        quad.br.vertices = corner(x2, y1);
        quad.tl.vertices = corner(x1, y2);
        quad.tr.vertices = corner(x2, y2);

        const float alpha = d.colorA[i];
        const float rgbScale = _opacityModifyRGB ? alpha : 1.0f;
        const Color4B colour(toByte(d.colorR[i] * rgbScale * tint.r * opacity / 255),
                             toByte(d.colorG[i] * rgbScale * tint.g * opacity / 255),
                             toByte(d.colorB[i] * rgbScale * tint.b * opacity / 255), toByte(alpha * opacity));
        quad.bl.colors = quad.br.colors = quad.tl.colors = quad.tr.colors = colour;
        quad.bl.u = _texCoords.blU, quad.bl.v = _texCoords.blV;
        quad.br.u = _texCoords.brU, quad.br.v = _texCoords.brV;
        quad.tl.u = _texCoords.tlU, quad.tl.v = _texCoords.tlV;
        quad.tr.u = _texCoords.trU, quad.tr.v = _texCoords.trV;
    }
}

void ParticleSystemQuad::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (_particleCount <= 0 || !renderer) return;
    QuadSubmission submission;
    submission.globalZ = _globalZOrder;
    submission.texture = _texture;
    submission.programState = _programState;
    submission.blend = _blendFunc;
    submission.quads = _quads.data();
    submission.count = static_cast<size_t>(std::min<int>(_particleCount, static_cast<int>(_quads.size())));
    submission.transform = transform;
    renderer->addQuads(submission);
}

std::string ParticleSystemQuad::getDescription() const {
    char text[96];
    std::snprintf(text, sizeof text, "<ParticleSystemQuad | Tag = %d, Total Particles = %d>", _tag, _totalParticles);
    return text;
}

}  // namespace engine
