/// The frame's drawing queue. Nodes submit quads, triangles and custom GL work during the scene walk; `render`
/// then draws everything sorted by global z, keeping submission order among equals. Neighbouring quads with the
/// same texture, program state and blending go out in one draw call. Groups keep their contents together (clips,
/// render targets); rectangle and stencil clips nest, and a stencil takes an alpha threshold and can be inverted.
///
/// The director's frame: `clear()`, then the scene's `visit(renderer, identity, 0)`, then `render()`.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"

namespace engine {

class ProgramState;
class Texture2D;

/// A run of quads of one look. The renderer copies them at submission, so the arrays need not outlive the call.
struct QuadSubmission {
    float globalZ = 0;
    /// Null draws with a plain white texture.
    Texture2D* texture = nullptr;
    /// Null uses the default textured program.
    ProgramState* programState = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    const V3F_C4B_T2F_Quad* quads = nullptr;
    size_t count = 0;
    /// Maps the quads' coordinates to world points.
    Mat4 transform{1.0f};
    /// Optional extra vector per vertex (a_normal1), four per quad in the order tl, bl, tr, br; null gives zeros.
    const glm::vec4* normal1 = nullptr;
};

/// Indexed triangles of one look (polygons, circles, lines of a drawing node).
struct TriangleSubmission {
    float globalZ = 0;
    Texture2D* texture = nullptr;
    ProgramState* programState = nullptr;
    BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED;
    const V3F_C4B_T2F* vertices = nullptr;
    size_t vertexCount = 0;
    const uint16_t* indices = nullptr;
    size_t indexCount = 0;
    Mat4 transform{1.0f};
};

/// An offscreen framebuffer that a render texture draws into.
struct RenderTarget {
    uint32_t framebuffer = 0;
    int width = 0, height = 0;
    /// World points to clip space while drawing into the target.
    Mat4 projection{1.0f};
    bool clearColor = false;
    Color4F color{0, 0, 0, 0};
    bool clearDepthStencil = false;
};

enum class GroupOrder {
    /// Contents sorted by global z, submission order among equals.
    SORTED,
    /// Contents kept in submission order (the steps of a clip).
    AS_SUBMITTED,
};

class Renderer : public Ref {
public:
    Renderer();
    ~Renderer() override;

    // The frame.
    /// Clears colour, depth and stencil of the bound framebuffer.
    void clear(const Color4F& color = Color4F(0, 0, 0, 1));
    /// Draws and empties the queue; the draw calls of everything drawn since the last `render` become the
    /// frame's count.
    void render();
    /// Draw calls of the last rendered frame, render targets included.
    unsigned getDrawCalls() const { return _lastFrameDrawCalls; }
    /// Draw calls made so far in the frame being drawn.
    unsigned getPendingDrawCalls() const { return _drawCalls; }
    /// Maps world points to clip space for the screen; by default the identity.
    void setProjection(const Mat4& projection) { _projection = projection; }
    const Mat4& getProjection() const { return _projection; }
    /// An orthographic projection of a design size: (0, 0) bottom left, (width, height) top right.
    static Mat4 orthographic(const Size& size);

    // Submission. Any node may call these from `draw` or `visit`.
    void addQuads(const QuadSubmission& quads);
    void addTriangles(const TriangleSubmission& triangles);
    /// Runs GL code in drawing order; the renderer's cached GL state is forgotten afterwards.
    void addCustom(float globalZ, std::function<void()> function);
    /// Everything submitted until the matching `popGroup` is placed at one global z of the enclosing group.
    void pushGroup(float globalZ, GroupOrder order = GroupOrder::SORTED);
    void popGroup();

    // Clips, each a step in the current group; a group with AS_SUBMITTED order keeps the steps in place.
    /// Only what lies inside the world rectangle is drawn until the end; nested rectangles intersect.
    void beginScissorClip(const Rect& worldRect);
    void endScissorClip();
    /// What is drawn after this, until `endStencilMask`, writes the mask instead of colour. With a threshold
    /// below 1 only fragments whose alpha exceeds it count. Nested masks intersect.
    void beginStencilClip(float alphaThreshold, bool inverted);
    /// From here to `endStencilClip` drawing shows only inside the mask (outside it when inverted).
    void endStencilMask();
    void endStencilClip();

    // Render targets. What is submitted between the two is drawn into the target when `endRenderTarget` runs,
    // at any time, also outside a frame; targets nest.
    void beginRenderTarget(const RenderTarget& target);
    void endRenderTarget();

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    Mat4 _projection{1.0f};
    unsigned _drawCalls = 0;
    unsigned _lastFrameDrawCalls = 0;
};

}  // namespace engine
