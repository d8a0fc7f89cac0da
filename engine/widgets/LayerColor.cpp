/*
 * Builds rectangles of one colour or of a linear gradient and hands each to the renderer as one
 * quad. Vertices and colours are refreshed separately: a size change rewrites the corner
 * positions, while a change of displayed colour or opacity goes through the virtual updateColor,
 * which the gradient overrides to give the corners different colours. The four corner colours are
 * worked out in _corners and then copied into _quad, which draw submits. Initialisation ends in
 * that virtual call, so a gradient's own fields must be set before the base initialiser runs.
 */
#include "engine/widgets/LayerColor.h"

#include <cmath>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The caller passes the initialiser as a callable, so one helper serves every overload of create
// for both layer classes.
template <class T, class Init>
T* createWith(Init init) {
    T* layer = new T();
    if (!init(*layer)) {
        // The layer has not been put in the autorelease pool yet, so a failed one is deleted
        // directly.
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

// Clamps before narrowing, because a bare cast would wrap 256 to 0. The rest is rounded to
// nearest, so 127.5 becomes 128.
uint8_t channel(float value) {
    return uint8_t(std::lround(std::fmin(255.0f, std::fmax(0.0f, value))));
}

}  // namespace

LayerColor* LayerColor::create() {
    return createWith<LayerColor>([](LayerColor& l) { return l.init(); });
}

LayerColor* LayerColor::create(const Color4B& colour) {
    return createWith<LayerColor>([&](LayerColor& l) { return l.initWithColor(colour); });
}

LayerColor* LayerColor::create(const Color4B& colour, float width, float height) {
    return createWith<LayerColor>([&](LayerColor& l) { return l.initWithColor(colour, width, height); });
}

bool LayerColor::init() {
    return initWithColor(Color4B(0, 0, 0, 0));
}

bool LayerColor::initWithColor(const Color4B& colour) {
    const Size size = Director::getInstance()->getWinSize();
    return initWithColor(colour, size.width, size.height);
}

// Sets the real and displayed values directly instead of going through the setters. The closing
// updateColor is still needed, since setContentSize rewrites the vertices but not the colours.
bool LayerColor::initWithColor(const Color4B& colour, float width, float height) {
    if (!Layer::init()) return false;
    _realColor = _displayedColor = Color3B(colour.r, colour.g, colour.b);
    _realOpacity = _displayedOpacity = colour.a;
    setContentSize(Size(width, height));
    updateColor();
    return true;
}

void LayerColor::setContentSize(const Size& size) {
    Layer::setContentSize(size);
    updateVertices();
}

// Positions are in the layer's own space with the origin at the bottom left; draw supplies the
// transform separately.
void LayerColor::updateVertices() {
    const float w = _contentSize.width, h = _contentSize.height;
    _quad.bl.vertices = Vec3(0, 0, 0);
    _quad.br.vertices = Vec3(w, 0, 0);
    _quad.tl.vertices = Vec3(0, h, 0);
    _quad.tr.vertices = Vec3(w, h, 0);
}

void LayerColor::updateDisplayedColor(const Color3B& parentColor) {
    Layer::updateDisplayedColor(parentColor);
    updateColor();
}

void LayerColor::updateDisplayedOpacity(uint8_t parentOpacity) {
    Layer::updateDisplayedOpacity(parentOpacity);
    updateColor();
}

void LayerColor::updateColor() {
    const Color4B colour(_displayedColor, _displayedOpacity);
    for (Color4B& corner : _corners)
        corner = colour;
    _quad.bl.colors = _corners[0];
    _quad.br.colors = _corners[1];
    _quad.tl.colors = _corners[2];
    _quad.tr.colors = _corners[3];
}

void LayerColor::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // An empty or negative size submits nothing.
    if (_contentSize.width <= 0 || _contentSize.height <= 0) return;
    QuadSubmission quads;
    quads.globalZ = _globalZOrder;
    quads.programState = getProgramState();
    quads.blend = _blend;
    quads.quads = &_quad;
    quads.count = 1;
    quads.transform = transform;
    renderer->addQuads(quads);
}

// Gradient.

LayerGradient* LayerGradient::create() {
    return createWith<LayerGradient>([](LayerGradient& l) { return l.init(); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return createWith<LayerGradient>([&](LayerGradient& l) { return l.initWithColor(start, end); });
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& vector) {
    return createWith<LayerGradient>([&](LayerGradient& l) { return l.initWithColor(start, end, vector); });
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
}

// The end colour, both opacities and the vector are stored first because the base initialiser
// calls updateColor, which reads them. The base gets alpha 255 so that the start alpha is not
// applied twice: it lives in _startOpacity, and the layer's own opacity scales both ends.
bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& vector) {
    _endColor = Color3B(end.r, end.g, end.b);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _vector = vector;
    return LayerColor::initWithColor(Color4B(start.r, start.g, start.b, 255));
}

// The start colour is the layer's own colour, which is why getStartColor returns _realColor.
void LayerGradient::setStartColor(const Color3B& colour) {
    setColor(colour);
}

void LayerGradient::setEndColor(const Color3B& colour) {
    _endColor = colour;
    updateColor();
}

void LayerGradient::setStartOpacity(uint8_t opacity) {
    _startOpacity = opacity;
    updateColor();
}

void LayerGradient::setEndOpacity(uint8_t opacity) {
    _endOpacity = opacity;
    updateColor();
}

void LayerGradient::setVector(const Vec2& vector) {
    _vector = vector;
    updateColor();
}

// Each corner takes the share of the start colour that its projection on the direction gives: the corner the
// vector starts from is all start colour, the one it points to all end colour.
void LayerGradient::updateColor() {
    const float length = _vector.length();
    // A zero vector has no direction and would divide by zero, so the corners keep the colours
    // they had.
    if (length == 0) return;
    const float diagonal = std::sqrt(2.0f);
    Vec2 u = _vector / length;
    // Stretches the direction so that the projections of the corners span the full range. For (0,
    // -1) the factor is about 1.414, giving both top corners a share of 1 and both bottom corners
    // 0; unstretched they would get about 0.85 and 0.15. An exact diagonal has factor 1 and is
    // unchanged.
    if (_compressed) u = u * (diagonal / (std::fabs(u.x) + std::fabs(u.y)));
    const float opacity = _displayedOpacity / 255.0f;
    const Color3B& s = _displayedColor;
    const float startAlpha = _startOpacity * opacity, endAlpha = _endOpacity * opacity;
    // Corner directions from the centre: bottom-left, bottom-right, top-left, top-right.
    const Vec2 corners[4] = {Vec2(-1, -1), Vec2(1, -1), Vec2(-1, 1), Vec2(1, 1)};
    for (int i = 0; i < 4; ++i) {
        // Maps a projection from -diagonal..diagonal to a share from 1 down to 0. With the vector
        // (1, -1), the top-left corner gets 1, the bottom-right 0 and the other two 0.5.
        const float share = (diagonal - corners[i].x * u.x - corners[i].y * u.y) / (2 * diagonal);
        _corners[i] = Color4B(
            channel(_endColor.r + (s.r - _endColor.r) * share), channel(_endColor.g + (s.g - _endColor.g) * share),
            channel(_endColor.b + (s.b - _endColor.b) * share), channel(endAlpha + (startAlpha - endAlpha) * share));
    }
    _quad.bl.colors = _corners[0];
    _quad.br.colors = _corners[1];
    _quad.tl.colors = _corners[2];
    _quad.tr.colors = _corners[3];
}

}  // namespace engine
