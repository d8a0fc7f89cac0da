// Both clips wrap the node's usual walk in renderer groups: the clip's steps stay in order around the content,
// and the whole clip takes the node's global z among its neighbours.
#include "engine/widgets/ClippingNode.h"

#include <algorithm>

#include "engine/render/Renderer.h"

namespace engine {
namespace {

// The lambda runs the init that fits the caller's arguments, and its result decides, together with
// the node, what is returned.
template <class T, class Init>
T* createWith(Init init) {
    T* node = new T();
    return autoreleasedOrNull(node, init(*node));
}

}  // namespace

ClippingNode* ClippingNode::create() {
    return createWith<ClippingNode>([](ClippingNode& n) { return n.init(); });
}

ClippingNode* ClippingNode::create(Node* stencil) {
    return createWith<ClippingNode>([&](ClippingNode& n) { return n.init(stencil); });
}

// Goes through the overload below, which calls Node::init by its qualified name and so does not
// come back here.
bool ClippingNode::init() {
    return init(nullptr);
}

bool ClippingNode::init(Node* stencil) {
    if (!Node::init()) return false;
    setStencil(stencil);
    return true;
}

// Swaps the mask at any time. While this node runs, the old stencil gets its exit calls before the
// new one gets its enter calls, so both see a complete life cycle. Null removes the mask.
void ClippingNode::setStencil(Node* stencil) {
    if (stencil == _stencil.get()) return;
    // Holds the old stencil until its exit calls are done and _stencil has let go of it.
    RefPtr<Node> old = _stencil;
    if (old && _running) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    _stencil = stencil;
    if (_stencil && _running) {
        _stencil->onEnter();
        _stencil->onEnterTransitionDidFinish();
    }
}

// The stencil is not a child, so the usual walk does not reach it and these four overrides pass
// the events on. It enters after this node and leaves before it.
void ClippingNode::onEnter() {
    Node::onEnter();
    if (_stencil) _stencil->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (_stencil) _stencil->onEnterTransitionDidFinish();
}

void ClippingNode::onExitTransitionDidStart() {
    if (_stencil) _stencil->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (_stencil) _stencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || _children.empty()) return;
    if (!_stencil || !_stencil->isVisible()) {
        // No mask: nothing is inside it, everything is outside.
        if (_inverted) Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    // Needed before the stencil's visit, which takes these flags and this node's transform as
    // those of its parent.
    const uint32_t flags = processParentFlags(parentTransform, parentFlags);
    RefPtr<Node> stencil = _stencil;
    // The outer group keeps mask, content and end of clip in the order submitted. The inner groups
    // keep the global z of what they hold from moving it out of its step. Each push needs its pop,
    // in reverse order.
    renderer->pushGroup(_globalZOrder, GroupOrder::AS_SUBMITTED);
    renderer->beginStencilClip(_alphaThreshold, _inverted);
    renderer->pushGroup(0);
    stencil->visit(renderer, _modelViewTransform, flags);
    renderer->popGroup();
    renderer->endStencilMask();
    renderer->pushGroup(0);
    // Takes the parent's transform, unlike the stencil, because this is the node's own walk.
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popGroup();
    renderer->endStencilClip();
    renderer->popGroup();
}

ClippingRectangleNode* ClippingRectangleNode::create() {
    return createWith<ClippingRectangleNode>([](ClippingRectangleNode& n) { return n.init(); });
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    return createWith<ClippingRectangleNode>([&](ClippingRectangleNode& n) {
        n.setClippingRegion(clippingRegion);
        return n.init();
    });
}

void ClippingRectangleNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!_visible || _children.empty()) return;
    if (!_enabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    if (_region.size.width <= 0 || _region.size.height <= 0) return;
    processParentFlags(parentTransform, parentFlags);
    // Starts with an inverted box, so the first corner replaces all four bounds.
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    // All four corners are needed, since rotation can make any of them the outermost: a 10 by 10
    // region turned by 45 degrees gives a box about 14.1 wide and high.
    for (const Vec2& corner :
         {_region.origin, Vec2(_region.getMaxX(), _region.getMinY()), Vec2(_region.getMinX(), _region.getMaxY()),
          Vec2(_region.getMaxX(), _region.getMaxY())}) {
        const glm::vec4 p = _modelViewTransform * glm::vec4(corner.x, corner.y, 0, 1);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    }
    renderer->pushGroup(_globalZOrder, GroupOrder::AS_SUBMITTED);
    renderer->beginScissorClip(Rect(minX, minY, maxX - minX, maxY - minY));
    renderer->pushGroup(0);
    Node::visit(renderer, parentTransform, parentFlags);
    renderer->popGroup();
    renderer->endScissorClip();
    renderer->popGroup();
}

}  // namespace engine
