/// Cuts the shown part out of the sprite's quad: a rectangle for a bar, a fan around the midpoint for a sweep.
#include "engine/widgets/ProgressTimer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/widgets/Sprite.h"

namespace engine {
namespace {

constexpr float kTwoPi = 6.28318530718f;

/// Where the ray from `centre` in direction `dir` leaves the unit square.
Vec2 exitPoint(const Vec2& centre, const Vec2& dir) {
    float t = std::numeric_limits<float>::max();
    if (dir.x > 0) t = std::min(t, (1 - centre.x) / dir.x);
    if (dir.x < 0) t = std::min(t, -centre.x / dir.x);
    if (dir.y > 0) t = std::min(t, (1 - centre.y) / dir.y);
    if (dir.y < 0) t = std::min(t, -centre.y / dir.y);
    return centre + dir * t;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        delete timer;
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    _type = Type::RADIAL;
    _percentage = 0;
    _midpoint = Vec2(0.5f, 0.5f);
    _barChangeRate = Vec2(1, 1);
    setSprite(sprite ? sprite : Sprite::create());
    return true;
}

ProgressTimer::~ProgressTimer() = default;

void ProgressTimer::setType(Type type) {
    if (_type == type) return;
    _type = type;
    updateProgress();
}

void ProgressTimer::setPercentage(float percentage) {
    const float held = std::clamp(percentage, 0.0f, kMaxPercentage);
    if (held == _percentage) return;
    _percentage = held;
    updateProgress();
}

void ProgressTimer::setSprite(Sprite* sprite) {
    if (_sprite.get() == sprite) return;
    _sprite = sprite;
    if (_sprite) setContentSize(_sprite->getContentSize());
    updateProgress();
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    _midpoint = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
    updateProgress();
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    _barChangeRate = rate;
    updateProgress();
}

void ProgressTimer::setReverseDirection(bool reverse) {
    if (_reverseDirection == reverse) return;
    _reverseDirection = reverse;
    updateProgress();
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    updateColor();
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    updateColor();
}

void ProgressTimer::updateDisplayedColor(const Color3B& parentColor) {
    Node::updateDisplayedColor(parentColor);
    updateColor();
}

void ProgressTimer::setSpriteFrame(SpriteFrame* frame) {
    if (!_sprite) return;
    _sprite->setSpriteFrame(frame);
    setContentSize(_sprite->getContentSize());
    updateProgress();
}

void ProgressTimer::setCascadeOpacityEnabled(bool enabled) {
    if (_sprite) _sprite->setCascadeOpacityEnabled(enabled);
    Node::setCascadeOpacityEnabled(enabled);
}

void ProgressTimer::updateDisplayedOpacity(uint8_t parentOpacity) {
    if (_sprite) _sprite->updateDisplayedOpacity(parentOpacity);
    Node::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

V3F_C4B_T2F ProgressTimer::vertexAt(const Vec2& f) const {
    const V3F_C4B_T2F_Quad& q = _sprite->getQuad();
    auto mix = [&](float bl, float br, float tl, float tr) {
        return (bl * (1 - f.x) + br * f.x) * (1 - f.y) + (tl * (1 - f.x) + tr * f.x) * f.y;
    };
    V3F_C4B_T2F vertex;
    vertex.vertices = Vec3(mix(q.bl.vertices.x, q.br.vertices.x, q.tl.vertices.x, q.tr.vertices.x),
                           mix(q.bl.vertices.y, q.br.vertices.y, q.tl.vertices.y, q.tr.vertices.y), 0);
    vertex.u = mix(q.bl.u, q.br.u, q.tl.u, q.tr.u);
    vertex.v = mix(q.bl.v, q.br.v, q.tl.v, q.tr.v);
    return vertex;
}

void ProgressTimer::updateProgress() {
    _vertices.clear();
    _indices.clear();
    if (!_sprite || _percentage <= 0) return;
    if (_type == Type::BAR) {
        updateBar();
    } else {
        updateRadial();
    }
    updateColor();
}

void ProgressTimer::updateBar() {
    const float alpha = _percentage / kMaxPercentage;
    // The share of each side shown: a rate of 0 keeps that side whole.
    const Vec2 half =
        Vec2((1 - _barChangeRate.x) + alpha * _barChangeRate.x, (1 - _barChangeRate.y) + alpha * _barChangeRate.y) *
        0.5f;
    Vec2 low = _midpoint - half;
    Vec2 high = _midpoint + half;
    if (low.x < 0) high.x -= low.x, low.x = 0;
    if (high.x > 1) low.x -= high.x - 1, high.x = 1;
    if (low.y < 0) high.y -= low.y, low.y = 0;
    if (high.y > 1) low.y -= high.y - 1, high.y = 1;
    _vertices = {vertexAt(low), vertexAt(Vec2(high.x, low.y)), vertexAt(Vec2(low.x, high.y)), vertexAt(high)};
    _indices = {0, 1, 2, 2, 1, 3};
}

void ProgressTimer::updateRadial() {
    const float sweep = kTwoPi * _percentage / kMaxPercentage;
    const float turn = _reverseDirection ? -1.0f : 1.0f;
    // Angles run from twelve o'clock, clockwise unless reversed.
    auto direction = [&](float angle) { return Vec2(turn * std::sin(angle), std::cos(angle)); };
    auto angleOf = [&](const Vec2& point) {
        const Vec2 d = point - _midpoint;
        float angle = std::atan2(turn * d.x, d.y);
        if (angle < 0) angle += kTwoPi;
        return angle;
    };
    std::array<Vec2, 4> corners = {Vec2(0, 0), Vec2(1, 0), Vec2(0, 1), Vec2(1, 1)};
    std::sort(corners.begin(), corners.end(), [&](const Vec2& a, const Vec2& b) { return angleOf(a) < angleOf(b); });

    std::vector<Vec2> rim{exitPoint(_midpoint, direction(0))};
    for (const Vec2& corner : corners) {
        const float angle = angleOf(corner);
        if (angle > 0 && angle < sweep && corner != _midpoint) rim.push_back(corner);
    }
    rim.push_back(exitPoint(_midpoint, direction(sweep)));

    _vertices.push_back(vertexAt(_midpoint));
    for (const Vec2& point : rim)
        _vertices.push_back(vertexAt(point));
    for (size_t i = 1; i + 1 < _vertices.size(); ++i) {
        _indices.insert(_indices.end(), {0, static_cast<uint16_t>(i), static_cast<uint16_t>(i + 1)});
    }
}

void ProgressTimer::updateColor() {
    if (!_sprite) return;
    const Color3B& colour = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const bool premultiplied = _sprite->getTexture() && _sprite->getTexture()->hasPremultipliedAlpha();
    const auto scale = [&](uint8_t channel) {
        return premultiplied ? static_cast<uint8_t>(channel * opacity / 255) : channel;
    };
    const Color4B vertexColour(scale(colour.r), scale(colour.g), scale(colour.b), opacity);
    for (V3F_C4B_T2F& vertex : _vertices)
        vertex.colors = vertexColour;
}

void ProgressTimer::draw(Renderer* renderer, const Mat4& transform, uint32_t) {
    if (!renderer || _indices.empty() || !_sprite) return;
    TriangleSubmission submission;
    submission.globalZ = _globalZOrder;
    submission.texture = _sprite->getTexture();
    submission.programState = _programState;
    submission.blend = _sprite->getBlendFunc();
    submission.vertices = _vertices.data();
    submission.vertexCount = _vertices.size();
    submission.indices = _indices.data();
    submission.indexCount = _indices.size();
    submission.transform = transform;
    renderer->addTriangles(submission);
}

}  // namespace engine
