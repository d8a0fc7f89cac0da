/// The node's transform, its conversions between spaces, and the drawing walk.
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

// The point goes in with z 0 and w 1, so translation applies; the resulting z is dropped.
Vec2 transformPoint(const Mat4& m, const Vec2& p) {
    const glm::vec4 out = m * glm::vec4(p.x, p.y, 0.0f, 1.0f);
    return Vec2(out.x, out.y);
}

}  // namespace

// An explicit position ends normalized positioning. The flag is cleared before the equality test,
// so setting the position the node already has still stops it from following the parent's size.
void Node::setPosition(const Vec2& position) {
    _usingNormalizedPosition = false;
    if (_position == position) return;
    _position = position;
    setDirty();
}

// The fraction is of the parent's content size: (0.5, 0.25) in a parent of 200 by 100 gives
// position (100, 25). Without a parent only the fraction is stored, and processParentFlags works
// the position out once there is one.
void Node::setNormalizedPosition(const Vec2& fraction) {
    _normalizedPosition = fraction;
    _usingNormalizedPosition = true;
    // Applied now against the parent, and again whenever the node is added to one.
    if (_parent) {
        const Size& size = _parent->getContentSize();
        _position = Vec2(fraction.x * size.width, fraction.y * size.height);
        setDirty();
    }
}

void Node::setPositionZ(float z) {
    if (_positionZ == z) return;
    _positionZ = z;
    setDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (_anchorPoint == anchor) return;
    _anchorPoint = anchor;
    // The anchor in points is derived from the anchor fraction and the content size, so this
    // setter and setContentSize must both refresh it.
    _anchorPointInPoints = Vec2(_contentSize.width * anchor.x, _contentSize.height * anchor.y);
    setDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (_ignoreAnchorPointForPosition == ignore) return;
    _ignoreAnchorPointForPosition = ignore;
    setDirty();
}

void Node::setContentSize(const Size& size) {
    if (_contentSize == size) return;
    _contentSize = size;
    _anchorPointInPoints = Vec2(size.width * _anchorPoint.x, size.height * _anchorPoint.y);
    // Kept apart from the transform's own flag, because processParentFlags reports a size change
    // to the subtree as a separate bit.
    _contentSizeDirty = true;
    setDirty();
}

void Node::setScale(float scale) {
    setScale(scale, scale);
}

void Node::setScale(float scaleX, float scaleY) {
    _scaleX = scaleX;
    _scaleY = scaleY;
    setDirty();
}

void Node::setScaleX(float scaleX) {
    setScale(scaleX, _scaleY);
}
void Node::setScaleY(float scaleY) {
    setScale(_scaleX, scaleY);
}

// Both angles are set, which also removes any rotational skew left by setRotationSkewX or
// setRotationSkewY.
void Node::setRotation(float degrees) {
    _rotationX = _rotationY = degrees;
    setDirty();
}

void Node::setRotationSkewX(float degrees) {
    _rotationX = degrees;
    setDirty();
}

void Node::setRotationSkewY(float degrees) {
    _rotationY = degrees;
    setDirty();
}

void Node::setSkewX(float degrees) {
    _skewX = degrees;
    setDirty();
}

void Node::setSkewY(float degrees) {
    _skewY = degrees;
    setDirty();
}

const Mat4& Node::getNodeToParentTransform() const {
    if (!_transformDirty) return _transform;
    // Position, then rotation (clockwise; x and y may differ for a rotational skew), scale and skew, all about
    // the anchor point. When the anchor is ignored the node's origin sits at its position.
    Vec2 offset = _position;
    // The matrix ends with a shift by minus the anchor; adding the anchor here cancels it for an
    // unrotated, unscaled node. With position (10, 20) and anchor (50, 50) in points the origin
    // lands on (10, 20), while rotation and scale still pivot about (60, 70).
    if (_ignoreAnchorPointForPosition) offset += _anchorPointInPoints;
    // Negated because the degrees count clockwise, while the sine and cosine matrix below turns
    // counterclockwise for positive angles.
    const float rx = -_rotationX * kDegreesToRadians;
    const float ry = -_rotationY * kDegreesToRadians;
    Mat4 rotation(1.0f);
    // Matrices are indexed by column first: column 0 is where the x axis goes and uses ry, column
    // 1 is where the y axis goes and uses rx. Equal angles give a plain rotation; 90 degrees on
    // both sends the x axis to (0, -1).
    rotation[0][0] = std::cos(ry);
    rotation[0][1] = std::sin(ry);
    rotation[1][0] = -std::sin(rx);
    rotation[1][1] = std::cos(rx);
    Mat4 skew(1.0f);
    // Column 0, row 1 makes y grow with x, and the next line makes x grow with y: a _skewX of 45
    // degrees moves a point at height 10 by 10 along x.
    skew[0][1] = std::tan(_skewY * kDegreesToRadians);
    skew[1][0] = std::tan(_skewX * kDegreesToRadians);
    Mat4 m = glm::translate(Mat4(1.0f), glm::vec3(offset.x, offset.y, _positionZ));
    // The rightmost factor acts first: a point is shifted so that the anchor is at the origin,
    // then skewed, scaled, rotated and finally moved to the offset. Swapping factors changes the
    // result for an unevenly scaled, rotated node.
    m = m * rotation * glm::scale(Mat4(1.0f), glm::vec3(_scaleX, _scaleY, 1.0f)) * skew;
    m = glm::translate(m, glm::vec3(-_anchorPointInPoints.x, -_anchorPointInPoints.y, 0.0f));
    _transform = m;
    _transformDirty = false;
    // The inverse is only marked stale here; getParentToNodeTransform computes it when somebody
    // asks.
    _inverseDirty = true;
    return _transform;
}

Mat4 Node::getParentToNodeTransform() const {
    if (_inverseDirty || _transformDirty) {
        // This call may rebuild the transform and set _inverseDirty itself, so the flag has to be
        // cleared after it.
        _inverse = glm::inverse(getNodeToParentTransform());
        _inverseDirty = false;
    }
    return _inverse;
}

// Each ancestor's matrix is multiplied on the left, so a point passes through this node's
// transform first and the root's last.
Mat4 Node::getNodeToWorldTransform() const {
    Mat4 m = getNodeToParentTransform();
    for (const Node* p = _parent; p; p = p->_parent)
        m = p->getNodeToParentTransform() * m;
    return m;
}

Mat4 Node::getWorldToNodeTransform() const {
    return glm::inverse(getNodeToWorldTransform());
}

// The box is in the parent's space and encloses all four transformed corners, since rotation or
// negative scale can make any of them the extreme one. A node of 100 by 50 turned by 90 degrees
// gives a box of 50 by 100.
Rect Node::getBoundingBox() const {
    const Mat4& m = getNodeToParentTransform();
    const Vec2 corners[] = {transformPoint(m, Vec2(0, 0)), transformPoint(m, Vec2(_contentSize.width, 0)),
                            transformPoint(m, Vec2(0, _contentSize.height)),
                            transformPoint(m, Vec2(_contentSize.width, _contentSize.height))};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return transformPoint(getWorldToNodeTransform(), worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return transformPoint(getNodeToWorldTransform(), nodePoint);
}

// The result is measured from the anchor point instead of the node's origin, so a world point
// lying on the anchor gives (0, 0).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - _anchorPointInPoints;
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + _anchorPointInPoints);
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

Vec2 Node::convertTouchToNodeSpaceAR(const Touch* touch) const {
    return convertToNodeSpaceAR(touch->getLocation());
}

uint32_t Node::processParentFlags(const Mat4& parentTransform, uint32_t parentFlags) {
    // Checked on each visit because the parent's content size may have changed since the position
    // was last worked out.
    if (_usingNormalizedPosition && _parent) {
        const Size& size = _parent->getContentSize();
        const Vec2 position(_normalizedPosition.x * size.width, _normalizedPosition.y * size.height);
        if (position != _position) {
            _position = position;
            setDirty();
        }
    }
    // The node's own changes are added to what came from above, and visit hands the sum to the
    // children, so a change reaches the whole visited subtree.
    uint32_t flags = parentFlags;
    if (_transformUpdated) flags |= kTransformDirty;
    if (_contentSizeDirty) flags |= kContentSizeDirty;
    // Always recomputed: it is one product, and a parent may have been moved without a flag reaching here.
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    // Cleared only after being merged into the returned flags, so one change is reported by one
    // visit.
    _transformUpdated = false;
    _contentSizeDirty = false;
    return flags;
}

void Node::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // A hidden node skips its whole subtree, and its pending flags stay set until it is visited
    // again.
    if (!_visible) return;
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    // Sorting comes before the copy, because the split into two loops relies on ascending local z
    // order.
    sortAllChildren();
    // Held, so that a draw that changes the tree cannot free a node under the walk.
    std::vector<RefPtr<Node>> children(_children.begin(), _children.end());
    // The index is shared by both loops. With children at -1, 0 and 2, the first is drawn behind
    // this node, then the node itself, then the other two on top.
    size_t i = 0;
    for (; i < children.size() && children[i]->_localZOrder < 0; ++i)
        children[i]->visit(renderer, _modelViewTransform, flags);
    draw(renderer, _modelViewTransform, flags);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, _modelViewTransform, flags);
}

void Node::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    // A plain node has nothing of its own to draw.
    (void)renderer;
    (void)transform;
    (void)flags;
}

void Node::setVisible(bool visible) {
    if (_visible == visible) return;
    _visible = visible;
    // Ancestors may have moved and cleared their flags while this subtree was being skipped, so
    // the first visit after showing reports a changed transform.
    if (visible) _transformUpdated = true;
}

}  // namespace engine
