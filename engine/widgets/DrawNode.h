/// A node of drawn shapes: dots, segments, lines, polygons, rectangles, circles and triangles, kept until `clear`
/// and drawn together in one submission. Colours are straight; the node stores them premultiplied.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class DrawNode : public Node {
public:
    static constexpr unsigned kDefaultSegments = 32;

    static DrawNode* create();

    /// A filled disc.
    void drawDot(const Vec2& position, float radius, const Color4F& colour);
    /// A line of the given half-width with round ends.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& colour);
    /// A one-point line.
    void drawLine(const Vec2& origin, const Vec2& destination, const Color4F& colour);
    /// A convex polygon, filled, with an optional border of `borderWidth` along its edges.
    void drawPolygon(const Vec2* vertices, size_t count, const Color4F& fill, float borderWidth, const Color4F& border);
    /// An outline through the points, closed or open.
    void drawPoly(const Vec2* vertices, size_t count, bool closed, const Color4F& colour);
    /// The outline of an axis-aligned rectangle between two corners.
    void drawRect(const Vec2& origin, const Vec2& destination, const Color4F& colour);
    void drawSolidRect(const Vec2& origin, const Vec2& destination, const Color4F& colour);
    /// A circle's outline; `angle` turns the segments (radians), and a line to the centre may mark it.
    void drawCircle(const Vec2& centre, float radius, float angle, unsigned segments, bool drawLineToCenter,
                    const Color4F& colour);
    void drawSolidCircle(const Vec2& centre, float radius, float angle, unsigned segments, const Color4F& colour);
    /// Forgets every shape.
    void clear();

    void setBlendFunc(const BlendFunc& blend) { _blend = blend; }
    const BlendFunc& getBlendFunc() const { return _blend; }
    /// Width of the lines of drawLine, drawRect, drawPoly and drawCircle.
    void setLineWidth(float width) { _lineWidth = width; }
    float getLineWidth() const { return _lineWidth; }
    bool isEmpty() const { return _indices.empty(); }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    uint16_t addVertex(const Vec2& position, const Color4B& colour);
    void addTriangle(uint16_t a, uint16_t b, uint16_t c);
    void addFan(const std::vector<Vec2>& ring, const Color4F& colour);
    void addThickLine(const Vec2& from, const Vec2& to, float halfWidth, const Color4F& colour);
    std::vector<Vec2> circlePoints(const Vec2& centre, float radius, float angle, unsigned segments) const;
    /// False when the shape would not fit in one submission.
    bool room(size_t vertices) const;

    std::vector<V3F_C4B_T2F> _vertices;
    std::vector<uint16_t> _indices;
    BlendFunc _blend = BlendFunc::ALPHA_PREMULTIPLIED;
    float _lineWidth = 1.0f;
};

}  // namespace engine
