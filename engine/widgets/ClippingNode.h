/// Shows its children only where its stencil node draws (or only where it does not, when inverted). With an
/// alpha threshold below 1, only the stencil's fragments whose alpha exceeds the threshold count. Clipping nodes
/// nest. A clipping node without children draws nothing and costs nothing.
#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);

    bool init() override;
    bool init(Node* stencil);

    /// The node that draws the mask; held, and entered and left with this node. It is not a child.
    Node* getStencil() const { return _stencil; }
    void setStencil(Node* stencil);
    /// 1 (the default) counts every fragment the stencil draws.
    float getAlphaThreshold() const { return _alphaThreshold; }
    void setAlphaThreshold(float threshold) { _alphaThreshold = threshold; }
    bool isInverted() const { return _inverted; }
    void setInverted(bool inverted) { _inverted = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    RefPtr<Node> _stencil;
    float _alphaThreshold = 1.0f;
    bool _inverted = false;
};

/// Shows its children only inside a rectangle of its own space (a scissor on the screen's axes; a rotated node
/// clips to the rectangle's bounding box). An empty rectangle hides them; without children it costs nothing.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    const Rect& getClippingRegion() const { return _region; }
    void setClippingRegion(const Rect& region) { _region = region; }
    bool isClippingEnabled() const { return _enabled; }
    void setClippingEnabled(bool enabled) { _enabled = enabled; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    Rect _region;
    bool _enabled = true;
};

}  // namespace engine
