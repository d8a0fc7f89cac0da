// Submissions are copied into a per-frame arena, already in world points, so that nodes may change right after
// they submit. `render` walks the queues in order, gathers neighbouring triangles of one look into a staging
// buffer and draws each run with one call. Render targets get arenas of their own and are drawn when they end.
#include "engine/render/Renderer.h"

#include <GLES2/gl2.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {
namespace {

// Turns submissions into GL draws in two phases. The add, group and clip calls append commands to
// the innermost open queue of the top frame on a stack; a frame is the screen or one render
// target, and a group is a child queue that its parent refers to by index. Execution then walks
// that tree from queue 0, and whatever changes GL state first flushes the gathered run, so that
// earlier triangles are drawn under the state they were submitted for. Begin and end calls must
// pair up within one frame.
constexpr size_t kMaxBatchVertices = 65535;  // 16-bit indices
constexpr int kStencilLayers = 8;
// Numbers follow the corner order in which addQuads writes vertices: tl 0, bl 1, tr 2, br 3. Both
// triangles wind the same way and share the edge from bl to tr.
constexpr uint16_t kQuadIndices[6] = {0, 1, 2, 3, 2, 1};  // tl bl tr, br tr bl
// An alpha threshold of 1 or more means that a stencil mask is drawn with its own program, without
// the alpha test.
constexpr float kNoAlphaTest = 1.0f;

/// The one vertex layout of every draw.
struct Vertex {
    float x, y, z;
    Color4B color;
    float u, v;
    glm::vec4 normal1;
};

enum class Kind { TRIANGLES, CUSTOM, GROUP, SCISSOR_BEGIN, SCISSOR_END, STENCIL_BEGIN, STENCIL_MASK_END, STENCIL_END };

// One step of a queue. Vertex and index ranges point into the arenas of the same frame, and the
// indices count from the command's own first vertex. Texture and state are plain pointers without
// a reference count, so they must outlive the drawing of the frame.
struct Command {
    Kind kind;
    float z;
    Texture2D* texture = nullptr;
    ProgramState* state = nullptr;
    BlendFunc blend;
    uint32_t vertexStart = 0, vertexCount = 0, indexStart = 0, indexCount = 0;
    uint32_t index = 0;  // a custom function or a child queue
    Rect rect;
    float threshold = kNoAlphaTest;
    bool inverted = false;
};

struct Queue {
    std::vector<Command> commands;
    GroupOrder order = GroupOrder::SORTED;
    // Set once the queue holds triangles, a custom function or a child group that draws; popGroup
    // uses it to drop groups without output.
    bool draws = false;
};

/// Everything submitted for one target: the screen, or one render texture.
struct Frame {
    std::vector<Queue> queues;
    // Queue 0 is the root and stays at the bottom, so current() has a queue to return.
    std::vector<uint32_t> open;  // the queues being filled, innermost last
    std::vector<Vertex> vertices;
    std::vector<uint16_t> indices;
    std::vector<std::function<void()>> customs;
    RenderTarget target;
    bool executing = false;

    // Leaves one empty root queue, open for submissions. The target is not touched;
    // beginRenderTarget sets it anew.
    void reset() {
        queues.resize(1);
        queues[0].commands.clear();
        queues[0].order = GroupOrder::SORTED;
        queues[0].draws = false;
        open.assign(1, 0);
        vertices.clear();
        indices.clear();
        customs.clear();
    }
    Queue& current() { return queues[open.back()]; }
};

// Source times one plus destination times zero is plain overwriting, so blending can be switched
// off with the same result.
bool blendDisabled(const BlendFunc& blend) {
    return blend.src == GL_ONE && blend.dst == GL_ZERO;
}

}  // namespace

struct Renderer::Impl {
    explicit Impl(Renderer& owner) : owner(owner) {}
    ~Impl();

    Renderer& owner;
    std::vector<std::unique_ptr<Frame>> frames;  // frames[0] is the screen
    // Frames past this depth are kept for reuse, so a target drawn each frame does not allocate
    // its arenas again.
    size_t depth = 0;                            // frames in use

    // Drawing state while executing.
    struct StencilLayer {
        GLint ref;
        GLuint mask;
    };
    std::vector<StencilLayer> stencils;
    std::vector<Rect> scissors;  // in pixels
    bool writingMask = false;
    float maskThreshold = kNoAlphaTest;
    glm::mat4 projection{1.0f};
    GLint viewport[4] = {0, 0, 0, 0};

    // The run being gathered.
    std::vector<Vertex> staging;
    std::vector<uint16_t> stagingIndices;
    // The first command of the run, whose texture, state and blend stand for all of it; null when
    // no run is open. It points into a queue, which therefore must not grow until the run is
    // flushed.
    const Command* runLook = nullptr;

    // GL objects and what is bound.
    GLuint vertexBuffer = 0, indexBuffer = 0;
    RefPtr<Texture2D> white;
    // False when GL's blend setting may differ from boundBlend, which makes the next bindLook set
    // it again.
    bool stateKnown = false;
    BlendFunc boundBlend;

    Frame& frame() { return *frames[depth - 1]; }
    Frame& pushFrame();
    void popFrame() { --depth; }

    Command& add(Kind kind, float z);
    /// False while the current target is being drawn: a submission then would pull the queue from under the walk.
    bool accepting() {
        if (!frame().executing) return true;
        log("Renderer: submission while drawing is ignored; draw into a render target instead");
        return false;
    }
    void execute(Frame& frame);
    void runQueue(Frame& frame, uint32_t queue);
    void runCommand(Frame& frame, const Command& command);
    void gather(Frame& frame, const Command& command);
    void flush();
    void prepareGL();
    void bindLook(const Command& look);
    void beginScissor(const Rect& world);
    void endScissor();
    void beginStencil(const Command& command);
    void endStencilMask();
    void endStencil();
    void applyScissor();
    Rect worldToPixels(const Rect& world) const;
};

// Deletes GL objects, so the context must still be current if any were made.
Renderer::Impl::~Impl() {
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (indexBuffer) glDeleteBuffers(1, &indexBuffer);
}

// With depth 1 and one frame held, a second is made; the next time at that depth it is found and
// reset. Frames are held by pointer, so references to outer frames survive when the vector grows.
Frame& Renderer::Impl::pushFrame() {
    if (frames.size() <= depth) frames.push_back(std::make_unique<Frame>());
    Frame& f = *frames[depth++];
    f.reset();
    return f;
}

// The returned reference holds until the next command enters the same queue; callers fill it in
// before adding more.
Command& Renderer::Impl::add(Kind kind, float z) {
    Queue& queue = frame().current();

    queue.commands.push_back(Command{kind, z});
    if (kind == Kind::TRIANGLES || kind == Kind::CUSTOM) queue.draws = true;
    return queue.commands.back();
}

// Execution ------------------------------------------------------------------------------------------------------

void Renderer::Impl::prepareGL() {
    if (!vertexBuffer) {
        glGenBuffers(1, &vertexBuffer);
        glGenBuffers(1, &indexBuffer);
    }
    if (!white) {
        // Bound for looks without a texture: the shader multiplies by it, so the vertex colour
        // comes out unchanged.
        static const uint8_t kWhite[4] = {255, 255, 255, 255};
        white = makeRef<Texture2D>();
        white->initWithData(kWhite, 1, 1, true);
    }
    // The buffers are bound before the attribute pointers are set, because glVertexAttribPointer
    // records the array buffer bound at that moment. Later uploads replace the contents of the
    // same buffer, so the pointers stay right.
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = GLsizei(sizeof(Vertex));
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoord);
    glEnableVertexAttribArray(GLProgram::kAttribNormal1);
    glVertexAttribPointer(GLProgram::kAttribPosition, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, x)));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glVertexAttribPointer(GLProgram::kAttribTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, u)));
    glVertexAttribPointer(GLProgram::kAttribNormal1, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal1)));
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    stateKnown = false;
}

// The caller sets GL's viewport and the projection first; both are needed to turn clip rectangles
// into pixels. The final flush draws the last run, which no later command would push out.
void Renderer::Impl::execute(Frame& f) {
    glGetIntegerv(GL_VIEWPORT, viewport);
    prepareGL();
    f.executing = true;
    runQueue(f, 0);
    flush();
    f.executing = false;
}

// Draws one queue by z, keeping submission order among equals: z values 0, 1, 1, 0.5 run as
// commands 0, 3, 1, 2. A group takes part as a single command with its own z, so the z values
// inside it compare just with each other. Clip steps carry z 0 and are sorted like the rest, so a
// clip holds its content together only in an AS_SUBMITTED queue or where the content's z is 0 too.
void Renderer::Impl::runQueue(Frame& f, uint32_t queueIndex) {
    const Queue& queue = f.queues[queueIndex];
    const size_t count = queue.commands.size();
    // A queue already in order skips the index vector and the sort.
    bool sorted = true;
    for (size_t i = 1; i < count && sorted; ++i)
        sorted = queue.commands[i - 1].z <= queue.commands[i].z;
    if (queue.order == GroupOrder::AS_SUBMITTED || sorted) {
        for (size_t i = 0; i < count; ++i)
            runCommand(f, f.queues[queueIndex].commands[i]);
        return;
    }
    std::vector<uint32_t> order(count);
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](uint32_t a, uint32_t b) { return queue.commands[a].z < queue.commands[b].z; });
    for (uint32_t i : order)
        runCommand(f, f.queues[queueIndex].commands[i]);
}

// Triangles and groups do not flush, so a run may continue across the edge of a group. The other
// kinds change GL state and must flush before they do.
void Renderer::Impl::runCommand(Frame& f, const Command& command) {
    switch (command.kind) {
        case Kind::TRIANGLES: gather(f, command); break;
        case Kind::GROUP: runQueue(f, command.index); break;
        case Kind::CUSTOM:
            flush();
            f.customs[command.index]();
            // The function may have left any program, buffer or blend setting behind.
            prepareGL();
            break;
        case Kind::SCISSOR_BEGIN:
            flush();
            beginScissor(command.rect);
            break;
        case Kind::SCISSOR_END:
            flush();
            endScissor();
            break;
        case Kind::STENCIL_BEGIN:
            flush();
            beginStencil(command);
            break;
        case Kind::STENCIL_MASK_END:
            flush();
            endStencilMask();
            break;
        case Kind::STENCIL_END:
            flush();
            endStencil();
            break;
    }
}

// Appends a command to the open run, or first draws that run when the look differs or the vertices
// would exceed the 16-bit range. Since every command has at most 65535 vertices, it fits a fresh
// run.
void Renderer::Impl::gather(Frame& f, const Command& command) {
    const bool sameLook = runLook && runLook->texture == command.texture && runLook->state == command.state &&
                          runLook->blend == command.blend;
    if (!sameLook || staging.size() + command.vertexCount > kMaxBatchVertices) {
        flush();
        runLook = &command;
    }
    // Indices are moved from the command's own count to the run's: with 8 vertices staged, a
    // quad's 0, 1, 2 become 8, 9, 10. The base is taken before the vertices are appended.
    const auto base = uint16_t(staging.size());
    staging.insert(staging.end(), f.vertices.begin() + command.vertexStart,
                   f.vertices.begin() + command.vertexStart + command.vertexCount);
    const uint16_t* source = f.indices.data() + command.indexStart;
    for (uint32_t i = 0; i < command.indexCount; ++i)
        stagingIndices.push_back(uint16_t(base + source[i]));
}

// Chooses the program, texture and blending for a run. While an alpha-tested mask is written, the
// alpha test program replaces the command's own state; otherwise a command without a state gets
// the default textured program.
void Renderer::Impl::bindLook(const Command& look) {
    const ProgramState* state = look.state;
    if (writingMask && maskThreshold < kNoAlphaTest) {
        state = ProgramState::getOrCreateWithGLProgramName(ProgramCache::kPositionTextureColorAlphaTest);
    } else if (!state) {
        state = ProgramState::getOrCreateWithGLProgramName(ProgramCache::kPositionTextureColor);
    }
    if (!state) return;
    // A state's values may change between runs, so it is applied for every run.
    state->apply(projection);
    if (writingMask && maskThreshold < kNoAlphaTest) {
        // glUniform1f writes to the program in use, so it has to follow apply.
        glUniform1f(state->getGLProgram()->getUniformLocation(GLProgram::kUniformAlphaThreshold), maskThreshold);
    }
    const GLuint texture = look.texture ? look.texture->getName() : white->getName();
    glBindTexture(GL_TEXTURE_2D, texture);
    if (!stateKnown || look.blend != boundBlend) {
        if (blendDisabled(look.blend)) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            glBlendFunc(look.blend.src, look.blend.dst);
        }
        boundBlend = look.blend;
        stateKnown = true;
    }
}

// Draws the gathered run with one call and empties the staging buffers. With nothing gathered it
// makes no GL call and counts no draw, so it can be called before any state change.
void Renderer::Impl::flush() {
    if (!runLook || stagingIndices.empty()) {
        runLook = nullptr;
        staging.clear();
        stagingIndices.clear();
        return;
    }
    bindLook(*runLook);
    // New storage for each run lets the driver keep the previous data for draws still under way,
    // instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(staging.size() * sizeof(Vertex)), staging.data(), GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(stagingIndices.size() * sizeof(uint16_t)), stagingIndices.data(),
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(stagingIndices.size()), GL_UNSIGNED_SHORT, nullptr);
    ++owner._drawCalls;
    runLook = nullptr;
    staging.clear();
    stagingIndices.clear();
}

// Clips ---------------------------------------------------------------------------------------------------------

Rect Renderer::Impl::worldToPixels(const Rect& world) const {
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const float xs[2] = {world.getMinX(), world.getMaxX()};
    const float ys[2] = {world.getMinY(), world.getMaxY()};
    for (float x : xs) {
        for (float y : ys) {
            const glm::vec4 clip = projection * glm::vec4(x, y, 0, 1);
            const float px = viewport[0] + (clip.x / clip.w + 1) * 0.5f * viewport[2];
            const float py = viewport[1] + (clip.y / clip.w + 1) * 0.5f * viewport[3];
            minX = std::min(minX, px), maxX = std::max(maxX, px);
            minY = std::min(minY, py), maxY = std::max(maxY, py);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

void Renderer::Impl::applyScissor() {
    if (scissors.empty()) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    const Rect& r = scissors.back();
    glEnable(GL_SCISSOR_TEST);
    // Edges are rounded, not the size, so that neighbouring clips meet without a gap: 10.4 to 20.6
    // becomes 10 to 21, 11 pixels wide, and a clip starting at 20.6 starts at 21.
    const auto x = GLint(std::lround(r.getMinX())), y = GLint(std::lround(r.getMinY()));
    const auto right = GLint(std::lround(r.getMaxX())), top = GLint(std::lround(r.getMaxY()));
    glScissor(x, y, std::max(0, right - x), std::max(0, top - y));
}

// A nested clip is cut to the one around it: 80 to 150 inside 0 to 100 leaves 80 to 100. Where the
// two do not meet the size is held at 0, which lets nothing through. The stack stores the cut
// result, so its top alone is enough for GL.
void Renderer::Impl::beginScissor(const Rect& world) {
    Rect pixels = worldToPixels(world);
    if (!scissors.empty()) {
        const Rect& outer = scissors.back();
        const float left = std::max(pixels.getMinX(), outer.getMinX());
        const float bottom = std::max(pixels.getMinY(), outer.getMinY());
        const float right = std::min(pixels.getMaxX(), outer.getMaxX());
        const float top = std::min(pixels.getMaxY(), outer.getMaxY());
        pixels = Rect(left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom));
    }
    scissors.push_back(pixels);
    applyScissor();
}

// Goes back to the enclosing clip, or turns the test off after the outermost one.
void Renderer::Impl::endScissor() {
    if (!scissors.empty()) scissors.pop_back();
    applyScissor();
}

// Each nesting level owns one stencil bit. The mask sets its bit where it draws; content then passes where every
// enclosing level's bit is as that level wants it: set, or clear for an inverted level.
void Renderer::Impl::beginStencil(const Command& command) {
    const int layer = int(stencils.size());
    if (layer >= kStencilLayers) {
        log("Renderer: stencil clips nest deeper than %d levels", kStencilLayers);
    }
    // Level 0 has bit 1, level 1 bit 2, level 2 bit 4. Levels beyond the eighth share the last
    // bit.
    const GLuint bit = 1u << std::min(layer, kStencilLayers - 1);
    const StencilLayer parent = stencils.empty() ? StencilLayer{0, 0} : stencils.back();
    glEnable(GL_STENCIL_TEST);
    // glClear obeys the stencil write mask, so limiting writes to this bit first lets the clear
    // wipe this level and leave the enclosing levels' bits alone.
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // The test fails for every mask fragment, and the failure action writes the bit. Mask shapes
    // thus mark the stencil without reaching the colour buffer.
    glStencilFunc(GL_NEVER, GLint(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    writingMask = true;
    maskThreshold = command.threshold;
    // An inverted level adds its bit to the mask but not to the reference. Inside a normal level
    // with bit 1, an inverted one with bit 2 gives reference 1 and mask 3: content passes where
    // the first bit is set and the second clear.
    stencils.push_back(StencilLayer{parent.ref | (command.inverted ? 0 : GLint(bit)), parent.mask | bit});
}

// Switches from writing the mask to drawing the content. Colour writes come back, and the stencil
// is closed to writes so that content cannot change the bits it is tested against.
void Renderer::Impl::endStencilMask() {
    writingMask = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
    if (!stencils.empty()) glStencilFunc(GL_EQUAL, stencils.back().ref, stencils.back().mask);
}

void Renderer::Impl::endStencil() {
    // A mask that was not ended is ended here, or colour writes would stay off for what follows.
    if (writingMask) endStencilMask();
    if (!stencils.empty()) stencils.pop_back();
    // Stencil writes are opened again before the enclosing level's test is restored; its bits are
    // still in the buffer, as the inner level cleared and wrote under its own bit's mask.
    glStencilMask(0xFF);
    if (stencils.empty()) {
        glDisable(GL_STENCIL_TEST);
    } else {
        glStencilFunc(GL_EQUAL, stencils.back().ref, stencils.back().mask);
    }
}

// Renderer ------------------------------------------------------------------------------------------------------

Renderer::Renderer() : _impl(std::make_unique<Impl>(*this)) {
    _impl->pushFrame();
}

Renderer::~Renderer() = default;

// One unit is one point with the origin at the bottom left: for a size of 800 by 600, (400, 300)
// lands in the middle. Neither side may be 0, as the projection divides by both.
Mat4 Renderer::orthographic(const Size& size) {
    return glm::ortho(0.0f, size.width, 0.0f, size.height, -1024.0f, 1024.0f);
}

// Acts at once, not through the queue. The write masks are opened first because glClear obeys
// them, and a finished stencil mask leaves stencil writes closed.
void Renderer::clear(const Color4F& color) {
    glClearColor(color.r, color.g, color.b, color.a);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(GL_TRUE);
    glStencilMask(0xFF);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

// Draws the screen's frame and empties it for the next one. The projection and GL's viewport must
// be set before the call. The draw count includes render targets ended since the previous render,
// because they add to the same counter.
void Renderer::render() {
    Impl& impl = *_impl;
    // Groups or targets left open are closed, so that a faulty node cannot keep the queue from draining.
    while (impl.depth > 1)
        endRenderTarget();
    Frame& screen = impl.frame();
    // Just the list of open queues is cut back; the commands of an unclosed group stay in place
    // and are drawn.
    screen.open.assign(1, 0);
    impl.projection = _projection;
    impl.execute(screen);
    impl.stencils.clear();
    impl.scissors.clear();
    screen.reset();
    _lastFrameDrawCalls = _drawCalls;
    _drawCalls = 0;
}

// Writes four transformed vertices and six indices per quad into the frame's arenas and records
// them as one command, or as several when they exceed one draw. If given, normal1 holds four
// values per quad in the order tl, bl, tr, br; otherwise zeros are stored.
void Renderer::addQuads(const QuadSubmission& q) {
    if (!_impl->accepting()) return;
    if (!q.quads || q.count == 0) return;
    Frame& f = _impl->frame();
    Command& command = _impl->add(Kind::TRIANGLES, q.globalZ);
    command.texture = q.texture;
    command.state = q.programState;
    command.blend = q.blend;
    command.vertexStart = uint32_t(f.vertices.size());
    command.vertexCount = uint32_t(q.count * 4);
    command.indexStart = uint32_t(f.indices.size());
    command.indexCount = uint32_t(q.count * 6);
    // Growing the arenas may move them, so the write pointers are taken afterwards; commands keep
    // offsets for the same reason.
    f.vertices.resize(f.vertices.size() + q.count * 4);
    f.indices.resize(f.indices.size() + q.count * 6);
    Vertex* out = f.vertices.data() + command.vertexStart;
    uint16_t* indices = f.indices.data() + command.indexStart;
    const Mat4& m = q.transform;
    for (size_t i = 0; i < q.count; ++i) {
        const V3F_C4B_T2F* corners[4] = {&q.quads[i].tl, &q.quads[i].bl, &q.quads[i].tr, &q.quads[i].br};
        for (int c = 0; c < 4; ++c) {
            const V3F_C4B_T2F& in = *corners[c];
            const glm::vec4 p = m * glm::vec4(in.vertices.x, in.vertices.y, in.vertices.z, 1.0f);
            *out++ = Vertex{
                p.x, p.y, p.z, in.colors, in.u, in.v, q.normal1 ? q.normal1[i * 4 + size_t(c)] : glm::vec4(0.0f)};
        }
        for (int k = 0; k < 6; ++k)
            *indices++ = uint16_t(i * 4 + kQuadIndices[k]);
    }
    // Runs longer than one draw's index range are split into several commands.
    if (command.vertexCount > kMaxBatchVertices) {
        // 65535 / 4 is 16383 whole quads, or 65532 vertices, so 20000 quads become parts of 16383
        // and 3617.
        const uint32_t quadsPerPart = uint32_t(kMaxBatchVertices / 4);
        // Copied before the pop, which ends the life of the command that the reference names.
        Command whole = command;
        Queue& queue = f.current();
        queue.commands.pop_back();
        for (uint32_t first = 0; first < q.count; first += quadsPerPart) {
            Command part = whole;
            const uint32_t n = std::min<uint32_t>(quadsPerPart, uint32_t(q.count) - first);
            part.vertexStart = whole.vertexStart + first * 4;
            part.vertexCount = n * 4;
            part.indexStart = whole.indexStart + first * 6;
            part.indexCount = n * 6;
            // Makes the indices count from the part's own first vertex. They were cut to 16 bits
            // when written, but the subtraction wraps the same way: quad 16384 starts at 65536,
            // stored as 0, and 0 - 65532 wraps to 4, the first corner of the second quad in its
            // part.
            for (uint32_t k = 0; k < part.indexCount; ++k)
                f.indices[part.indexStart + k] -= uint16_t(first * 4);
            queue.commands.push_back(part);
        }
    }
}

// Unlike quads, a mesh over the limit is not split but logged and dropped, since its triangles may
// join any of its vertices.
void Renderer::addTriangles(const TriangleSubmission& t) {
    if (!_impl->accepting()) return;
    if (!t.vertices || !t.indices || t.vertexCount == 0 || t.indexCount == 0) return;
    if (t.vertexCount > kMaxBatchVertices) {
        log("Renderer: %zu vertices exceed one draw; dropped", t.vertexCount);
        return;
    }
    Frame& f = _impl->frame();
    Command& command = _impl->add(Kind::TRIANGLES, t.globalZ);
    command.texture = t.texture;
    command.state = t.programState;
    command.blend = t.blend;
    command.vertexStart = uint32_t(f.vertices.size());
    command.vertexCount = uint32_t(t.vertexCount);
    command.indexStart = uint32_t(f.indices.size());
    command.indexCount = uint32_t(t.indexCount);
    const Mat4& m = t.transform;
    for (size_t i = 0; i < t.vertexCount; ++i) {
        const V3F_C4B_T2F& in = t.vertices[i];
        const glm::vec4 p = m * glm::vec4(in.vertices.x, in.vertices.y, in.vertices.z, 1.0f);
        f.vertices.push_back(Vertex{p.x, p.y, p.z, in.colors, in.u, in.v, glm::vec4(0.0f)});
    }
    for (size_t i = 0; i < t.indexCount; ++i) {
        // An index outside the vertices would read another node's geometry.
        f.indices.push_back(t.indices[i] < t.vertexCount ? t.indices[i] : 0);
    }
}

// The function runs when its command is reached in drawing order, not now, so what it captures
// must live until then. An empty one is dropped here, as calling it would throw.
void Renderer::addCustom(float globalZ, std::function<void()> function) {
    if (!_impl->accepting()) return;
    if (!function) return;
    Frame& f = _impl->frame();
    Command& command = _impl->add(Kind::CUSTOM, globalZ);
    command.index = uint32_t(f.customs.size());
    f.customs.push_back(std::move(function));
}

// The group's command goes into the parent before the new queue is opened, or the group would
// contain itself. Groups nest, and submissions go to the innermost one until popGroup.
void Renderer::pushGroup(float globalZ, GroupOrder order) {
    if (!_impl->accepting()) return;
    Frame& f = _impl->frame();
    const auto index = uint32_t(f.queues.size());
    _impl->add(Kind::GROUP, globalZ).index = index;
    f.queues.emplace_back();
    f.queues.back().order = order;
    f.open.push_back(index);
}

void Renderer::popGroup() {
    if (!_impl->accepting()) return;
    Frame& f = _impl->frame();
    // The root queue is not a group, so a surplus call does nothing.
    if (f.open.size() <= 1) return;
    const uint32_t index = f.open.back();
    f.open.pop_back();
    const bool draws = f.queues[index].draws;
    Queue& parent = f.current();
    if (!draws) {
        // A group that draws nothing costs nothing: its clip steps go too.
        parent.commands.pop_back();
    } else {
        // Passed up so that a parent whose only content lies in this group is kept when it is
        // popped in turn.
        parent.draws = true;
    }
}

// The rectangle stays in world points here; it becomes pixels on execution, when the viewport and
// projection in force are known.
void Renderer::beginScissorClip(const Rect& worldRect) {
    if (!_impl->accepting()) return;
    _impl->add(Kind::SCISSOR_BEGIN, 0).rect = worldRect;
}

void Renderer::endScissorClip() {
    if (!_impl->accepting()) return;
    _impl->add(Kind::SCISSOR_END, 0);
}

// Starts a clip of two parts: what is submitted until endStencilMask forms the mask, and what
// follows until endStencilClip is the clipped content. A threshold below 1 leaves mask pixels of
// that alpha or less out of the shape.
void Renderer::beginStencilClip(float alphaThreshold, bool inverted) {
    if (!_impl->accepting()) return;
    Command& command = _impl->add(Kind::STENCIL_BEGIN, 0);
    command.threshold = alphaThreshold;
    command.inverted = inverted;
}

void Renderer::endStencilMask() {
    if (!_impl->accepting()) return;
    _impl->add(Kind::STENCIL_MASK_END, 0);
}

void Renderer::endStencilClip() {
    if (!_impl->accepting()) return;
    _impl->add(Kind::STENCIL_END, 0);
}

// Submissions now go to a new frame until endRenderTarget. There is no check for drawing in
// progress, so a custom function can fill a target in the middle of a frame.
void Renderer::beginRenderTarget(const RenderTarget& target) {
    Frame& f = _impl->pushFrame();
    f.target = target;
}

// Draws the top frame into its framebuffer at once, then returns to the frame below. Its texture
// is therefore ready before any outer command that uses it is drawn. Without an open target the
// call does nothing.
void Renderer::endRenderTarget() {
    Impl& impl = *_impl;
    if (impl.depth <= 1) return;
    Frame& f = impl.frame();
    // Drawn now, with the outer target's GL state saved around it.
    GLint previousFramebuffer = 0;
    GLint previousViewport[4];
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previousFramebuffer);
    glGetIntegerv(GL_VIEWPORT, previousViewport);
    const GLboolean scissorWasOn = glIsEnabled(GL_SCISSOR_TEST);
    const GLboolean stencilWasOn = glIsEnabled(GL_STENCIL_TEST);
    // The target starts without clips. The outer stacks are set aside, since a custom function may
    // have opened this target inside a clip, and are put back after the drawing.
    auto savedStencils = std::move(impl.stencils);
    auto savedScissors = std::move(impl.scissors);
    const glm::mat4 savedProjection = impl.projection;
    impl.flush();
    impl.stencils.clear();
    impl.scissors.clear();

    glBindFramebuffer(GL_FRAMEBUFFER, f.target.framebuffer);
    glViewport(0, 0, f.target.width, f.target.height);
    // Switched off before the clear, because glClear is confined to the scissor box and an outer
    // clip would leave part of the target uncleared.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_STENCIL_TEST);
    GLbitfield clearBits = 0;
    if (f.target.clearColor) {
        glClearColor(f.target.color.r, f.target.color.g, f.target.color.b, f.target.color.a);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        clearBits |= GL_COLOR_BUFFER_BIT;
    }
    if (f.target.clearDepthStencil) {
        glDepthMask(GL_TRUE);
        glStencilMask(0xFF);
        clearBits |= GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT;
    }
    if (clearBits) glClear(clearBits);
    // Closes groups left open in this target, as render does for the screen.
    f.open.assign(1, 0);
    impl.projection = f.target.projection;
    impl.execute(f);

    impl.popFrame();
    impl.stencils = std::move(savedStencils);
    impl.scissors = std::move(savedScissors);
    impl.projection = savedProjection;
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previousFramebuffer));
    glViewport(previousViewport[0], previousViewport[1], previousViewport[2], previousViewport[3]);
    if (scissorWasOn) glEnable(GL_SCISSOR_TEST);
    if (stencilWasOn) glEnable(GL_STENCIL_TEST);
    // The target's drawing changed the buffers' contents and the blending, so the common state is
    // set again and the blend setting marked unknown before outer drawing goes on.
    impl.prepareGL();
}

}  // namespace engine
