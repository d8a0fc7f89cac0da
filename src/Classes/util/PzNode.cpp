/// The node helpers: geometry on the node's transform, listeners on the event dispatcher.
#include "util/PzNode.h"

#include "engine/actions/Action.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/DrawNode.h"

namespace pz::node {
namespace {

constexpr float kOutlineWidth = 2;
constexpr float kAnchorDotRadius = 2;
constexpr float kPercent = 100;

/// a / b, or 0 where b is 0.
float fractionOf(float a, float b) {
    // An empty node has no side to measure against, and dividing by zero would put infinity or NaN
    // into the anchor.
    return b == 0 ? 0 : a / b;
}

}  // namespace

engine::Rect boundingBox(const engine::Node* node, bool inWorld) {
    engine::Rect box = node->getBoundingBox();
    // Only the origin moves to world space. The size stays as measured in the parent's space, so
    // the scale of the ancestors is not in it.
    if (inWorld) box.origin = node->convertToWorldSpace(engine::Vec2());
    return box;
}

engine::Vec2 posAtNode(const engine::Node* node, const engine::Vec2& fraction, bool inWorld) {
    const engine::Rect box = boundingBox(node, inWorld);
    // The fraction is counted from the box's lower left corner: a box at (10, 20) of size 100 x 40
    // with the fraction (0.5, 1) gives (60, 60). Fractions below 0 or above 1 give points outside
    // the box.
    return {box.origin.x + box.size.width * fraction.x, box.origin.y + box.size.height * fraction.y};
}

std::array<engine::Vec2, 4> vertsFromRect(const engine::Rect& rect) {
    return {engine::Vec2(rect.getMinX(), rect.getMinY()), engine::Vec2(rect.getMaxX(), rect.getMinY()),
            engine::Vec2(rect.getMaxX(), rect.getMaxY()), engine::Vec2(rect.getMinX(), rect.getMaxY())};
}

std::array<engine::Vec2, 4> contentVerts(const engine::Node* node) {
    std::array<engine::Vec2, 4> corners = vertsFromRect(engine::Rect(engine::Vec2(), node->getContentSize()));
    // Each corner is converted by itself, so a rotated node yields its real four-sided shape, not
    // an upright box around it.
    for (engine::Vec2& corner : corners)
        corner = node->convertToWorldSpace(corner);
    return corners;
}

void runActionNew(engine::Node* node, engine::Action* action) {
    // The old actions must stop first; in the other order the new action would be stopped along
    // with them.
    node->stopAllActions();
    node->runAction(action);
}

engine::Vec2 worldPos2NodeAnchor(const engine::Node* node, const engine::Vec2& worldPoint) {
    const engine::Vec2 local = node->convertToNodeSpace(worldPoint);
    const engine::Size& size = node->getContentSize();
    // For a 200 x 100 node the local point (50, 100) gives (0.25, 1). The result is not clamped,
    // so a point outside the node gives values below 0 or above 1.
    return {fractionOf(local.x, size.width), fractionOf(local.y, size.height)};
}

void adjustNodeAnchor(engine::Node* node, const engine::Vec2& anchor) {
    // Kept as a copy, because the next call overwrites the anchor from which the shift is
    // measured.
    const engine::Vec2 old = node->getAnchorPoint();
    node->setAnchorPoint(anchor);
    // The position is in the parent's space, so the shift needs the size with the node's own scale
    // applied, which the content size lacks. Moving the anchor from (0, 0) to (0.5, 0.5) on a 100
    // x 60 box moves the position by (50, 30).
    const engine::Size box = node->getBoundingBox().size;
    node->setPosition(node->getPosition() +
                      engine::Vec2((anchor.x - old.x) * box.width, (anchor.y - old.y) * box.height));
}

void addNode2Center(engine::Node* parent, engine::Node* child, int zOrder) {
    const engine::Size& size = parent->getContentSize();
    // This puts the child's anchor point at the middle of the parent's content, so the child looks
    // centred only when its own anchor is (0.5, 0.5).
    child->setPosition(size.width / 2, size.height / 2);
    parent->addChild(child, zOrder);
}

void adjustNode2Center(engine::Node* node) {
    const engine::Node* parent = node->getParent();
    if (!parent) return;
    const engine::Size& size = parent->getContentSize();
    node->setPosition(size.width / 2, size.height / 2);
}

bool hasHiddenParents(const engine::Node* node) {
    // The walk starts at the parent and ends at the first hidden ancestor; a node without a parent
    // gives false.
    for (const engine::Node* up = node->getParent(); up; up = up->getParent()) {
        if (!up->isVisible()) return true;
    }
    return false;
}

void changeParentNode(engine::Node* node, engine::Node* newParent) {
    // The old parent may hold the last reference to the node, so removal could destroy it before
    // the new parent takes it. This reference bridges the gap.
    const engine::RefPtr<engine::Node> hold(node);
    node->removeFromParentAndCleanup(false);
    newParent->addChild(node, node->getLocalZOrder());
}

engine::Vec2 nodePos2WorldPos(const engine::Node* node) {
    const engine::Node* parent = node->getParent();
    // A node's position is given in its parent's space, so the parent does the conversion; the
    // node's own transform would count its position twice.
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

void debugDrawLayer(engine::Node* node, const engine::Color4F& color, const std::string& name) {
    // Lets the outline fade together with the node. The setting stays on after the outline is
    // replaced.
    node->setCascadeOpacityEnabled(true);
    node->removeChildByTag(kDebugOutlineTag);
    engine::DrawNode* outline = engine::DrawNode::create();
    outline->setLineWidth(kOutlineWidth);
    const engine::Size& size = node->getContentSize();
    outline->drawRect(engine::Vec2(), engine::Vec2(size.width, size.height), color);
    const engine::Vec2& anchor = node->getAnchorPoint();
    // The anchor is a fraction, so it is scaled to the content: (0.5, 0.5) on an 80 x 40 node puts
    // the dot at (40, 20).
    outline->drawDot(engine::Vec2(anchor.x * size.width, anchor.y * size.height), kAnchorDotRadius, color);
    node->addChild(outline, 0, name);
    // The tag is how the next call finds this outline to remove it; without it the outlines would
    // pile up.
    outline->setTag(kDebugOutlineTag);
}

bool isTouchedInNode(const engine::Node* node, const engine::Touch* touch) {
    // The test is done in the node's own space, so a rotated or scaled node is hit where it is
    // drawn. Whether the node is visible plays no part.
    const engine::Vec2 local = node->convertTouchToNodeSpace(touch);
    return engine::Rect(engine::Vec2(), node->getContentSize()).containsPoint(local);
}

engine::Scene* getVisualScene() {
    engine::Director* director = engine::Director::getInstance();
    return director->getNextScene() ? director->getNextScene() : director->getRunningScene();
}

engine::Vec2 posInVisibleSize(float percentX, float percentY) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // With a visible width of 960, 50 per cent gives 480.
    return {visible.width * percentX / kPercent, visible.height * percentY / kPercent};
}

void addSingleTouchListener(engine::Node* node, TouchBegan began, TouchHandler moved, TouchHandler ended,
                            TouchHandler cancelled, bool swallow) {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallow);
    // A handler that was not given is not assigned, so the listener keeps its own default for it.
    if (began) listener->onTouchBegan = std::move(began);
    if (moved) listener->onTouchMoved = std::move(moved);
    if (ended) listener->onTouchEnded = std::move(ended);
    if (cancelled) listener->onTouchCancelled = std::move(cancelled);
    node->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}

void addSwallowTouchToNode(engine::Node* node, TouchBegan began, TouchHandler ended, bool onlyInside,
                           TouchHandler cancelled) {
    // The listener lives with the node, so it sees the node without holding it.
    auto claim = [node, onlyInside, began = std::move(began)](engine::Touch* touch, engine::Event* event) {
        // Decided before the caller's callback runs, so a callback that moves or resizes the node
        // does not change the answer for this touch.
        const bool claimed = !onlyInside || isTouchedInNode(node, touch);
        // The callback also hears touches outside the node when onlyInside is set; such touches
        // are reported here but not claimed, so their end is not delivered.
        if (began) began(touch, event);
        return claimed;
    };
    addSingleTouchListener(node, std::move(claim), nullptr, std::move(ended), std::move(cancelled), true);
}

void setNodeUserEnable(engine::Node* node, bool enable) {
    if (enable) {
        // Shields are not counted: one enabling call undoes any number of disabling calls.
        node->removeChildByTag(kTouchShieldTag);
        return;
    }
    if (node->getChildByTag(kTouchShieldTag)) return;
    engine::Node* shield = engine::Node::create();
    shield->setTag(kTouchShieldTag);
    // The shielded node's rectangle, not the shield's, decides: touches inside it go no further.
    addSingleTouchListener(
        shield, [node](engine::Touch* touch, engine::Event*) { return isTouchedInNode(node, touch); }, nullptr, nullptr,
        nullptr, true);
    // The listener captures the node as a plain pointer. Making the shield a child of that node
    // ties the listener's life to it.
    node->addChild(shield);
}

void pzTest() {
    getVisualScene();
    posInVisibleSize(50, 50);
}

}  // namespace pz::node

namespace pzui {

engine::Vec2 getCenterPosInNode(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    // Measured in the node's own space from its lower left corner, whatever its anchor: a 200 x 80
    // node gives (100, 40).
    return {size.width / 2, size.height / 2};
}

engine::Vec2 getTopCenterPosInNode(const engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return {size.width / 2, size.height};
}

engine::Vec2 getCenterPosInWorld(const engine::Node* node) {
    // The centre is found first in the node's space and converted afterwards, so scale and
    // rotation of the node and its ancestors are taken in.
    return node->convertToWorldSpace(getCenterPosInNode(node));
}

engine::Vec2 getCenterTopPosInWorld(const engine::Node* node) {
    return node->convertToWorldSpace(getTopCenterPosInNode(node));
}

}  // namespace pzui
