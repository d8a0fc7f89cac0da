// Every shape becomes triangles with premultiplied vertex colours on the renderer's plain white texture, so
// drawing nodes batch with coloured layers and with each other.
#include "engine/widgets/DrawNode.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace {

// Turns shapes into geometry when they are asked for, not when they are drawn. Filled shapes hand
// a ring of points straight to addFan; outlines go through drawPoly and drawLine, which make one
// quad per edge, and those quads end in addFan too. Everything is appended to one shared pair of
// vertex and index arrays, which grow until clear and which draw submits whole each time.
constexpr size_t kMaxVertices = 65535;
constexpr float kPi = 3.14159265358979f;
constexpr unsigned kDotSegments = 24;

// Channels are multiplied by alpha first, then clamped to 0..1 and rounded: (1, 0.5, 0) at alpha
// 0.5 becomes (128, 64, 0, 128).
Color4B premultiplied(const Color4F& c) {
    auto channel = [](float v) { return uint8_t(std::lround(std::fmin(1.0f, std::fmax(0.0f, v)) * 255.0f)); };
    return Color4B(channel(c.r * c.a), channel(c.g * c.a), channel(c.b * c.a), channel(c.a));
}

}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    return autoreleasedOrNull(node, node->init());
}

// Callers ask before adding anything, so a fan goes in whole or not at all. With at most 65535
// vertices the highest index is 65534, which keeps the uint16_t casts in addVertex and addFan
// lossless.
bool DrawNode::room(size_t vertices) const {
    if (_vertices.size() + vertices <= kMaxVertices) return true;
    log("DrawNode: too many vertices; shape dropped");
    return false;
}

uint16_t DrawNode::addVertex(const Vec2& position, const Color4B& colour) {
    V3F_C4B_T2F vertex;
    vertex.vertices = Vec3(position.x, position.y, 0);
    vertex.colors = colour;
    _vertices.push_back(vertex);
    return uint16_t(_vertices.size() - 1);
}

void DrawNode::addTriangle(uint16_t a, uint16_t b, uint16_t c) {
    _indices.push_back(a);
    _indices.push_back(b);
    _indices.push_back(c);
}

// A ring of n points gives n vertices and n - 2 triangles that all share the first point, so it
// fills correctly only when the ring is convex. Four points give the triangles 0-1-2 and 0-2-3,
// offset by the index of the first vertex.
void DrawNode::addFan(const std::vector<Vec2>& ring, const Color4F& colour) {
    if (ring.size() < 3 || !room(ring.size())) return;
    const Color4B c = premultiplied(colour);
    const uint16_t first = addVertex(ring[0], c);
    for (size_t i = 1; i < ring.size(); ++i)
        addVertex(ring[i], c);
    for (size_t i = 1; i + 1 < ring.size(); ++i)
        addTriangle(first, uint16_t(first + i), uint16_t(first + i + 1));
}

void DrawNode::addThickLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& colour) {
    const Vec2 along = (to - from).normalized();
    // Equal ends give no direction to widen the line in, so nothing is added; drawSegment still
    // shows its two dots in that case.
    if (along == Vec2() || halfWidth <= 0 || !room(4)) return;
    // The direction turned by 90 degrees: from (0,0) to (10,0) with half-width 2, side is (0,2)
    // and the quad spans y -2 to 2.
    const Vec2 side = Vec2(-along.y, along.x) * halfWidth;
    addFan({from - side, to - side, to + side, from + side}, colour);
}

std::vector<Vec2> DrawNode::circlePoints(const Vec2& centre, float radius, float angle, unsigned segments) const {
    std::vector<Vec2> points;
    // Fewer than three points would enclose no area. The minimum also guarantees that points[0]
    // exists for drawCircle.
    const unsigned count = segments < 3 ? 3 : segments;
    points.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        // The last point stops one step short of the first, so the ring holds no duplicate and
        // closing it is left to the caller. Four segments at angle 0 lie at 0, 90, 180 and 270
        // degrees.
        const float a = angle + 2 * kPi * float(i) / float(count);
        points.emplace_back(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
    return points;
}

void DrawNode::drawDot(const Vec2& position, float radius, const Color4F& colour) {
    addFan(circlePoints(position, radius, 0, kDotSegments), colour);
}

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& colour) {
    addThickLine(from, to, radius, colour);
    drawDot(from, radius, colour);
    drawDot(to, radius, colour);
}

void DrawNode::drawLine(const Vec2& origin, const Vec2& destination, const Color4F& colour) {
    // The width is read now and baked into the vertices; a later setLineWidth affects only lines
    // drawn after it.
    addThickLine(origin, destination, _lineWidth / 2, colour);
}

void DrawNode::drawPolygon(const Vec2* vertices, size_t count, const Color4F& fill, float borderWidth,
                           const Color4F& border) {
    if (!vertices || count < 3) return;
    if (fill.a > 0) addFan(std::vector<Vec2>(vertices, vertices + count), fill);
    if (borderWidth > 0 && border.a > 0) {
        for (size_t i = 0; i < count; ++i) {
            // The border width is used as a half-width, and the modulo joins the last corner to
            // the first. An edge costs 4 vertices plus 24 for each end dot, so a square's border
            // takes 208.
            drawSegment(vertices[i], vertices[(i + 1) % count], borderWidth, border);
        }
    }
}

void DrawNode::drawPoly(const Vec2* vertices, size_t count, bool closed, const Color4F& colour) {
    if (!vertices || count < 2) return;
    const size_t edges = closed ? count : count - 1;
    for (size_t i = 0; i < edges; ++i)
        drawLine(vertices[i], vertices[(i + 1) % count], colour);
}

void DrawNode::drawRect(const Vec2& origin, const Vec2& destination, const Color4F& colour) {
    const Vec2 corners[4] = {origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)};
    drawPoly(corners, 4, true, colour);
}

void DrawNode::drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& colour) {
    addFan({origin, Vec2(destination.x, origin.y), destination, Vec2(origin.x, destination.y)}, colour);
}

void DrawNode::drawCircle(const Vec2& centre, float radius, float angle, unsigned segments, bool drawLineToCenter,
                          const Color4F& colour) {
    const std::vector<Vec2> points = circlePoints(centre, radius, angle, segments);
    drawPoly(points.data(), points.size(), true, colour);
    if (drawLineToCenter) drawLine(centre, points[0], colour);
}

void DrawNode::drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments,
                               const Color4F& colour) {
    addFan(circlePoints(centre, radius, angle, segments), colour);
}

void DrawNode::clear() {
    // Both arrays must be emptied together, because the indices point into the vertices.
    _vertices.clear();
    _indices.clear();
}

void DrawNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    (void)flags;
    // addFan never adds vertices without at least one triangle, so having no indices means having
    // no shapes.
    if (_indices.empty()) return;
    TriangleSubmission triangles;
    triangles.globalZ = _globalZOrder;
    triangles.programState = getProgramState();
    triangles.blend = _blend;
    triangles.vertices = _vertices.data();
    triangles.vertexCount = _vertices.size();
    triangles.indices = _indices.data();
    triangles.indexCount = _indices.size();
    triangles.transform = transform;
    renderer->addTriangles(triangles);
}

}  // namespace engine
