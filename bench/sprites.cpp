// A frame of 1,000 moving sprites of one sheet, drawn through the scene walk and the renderer, against a bare GL
// loop that moves and draws the same quads in the same process. Prints both times, the draw calls of the engine's
// frame, and their ratio. Both are timed in wall time and in the processor time of the whole process (the software
// GL driver rasterises on threads of its own): on a shared machine the wall time of those threads follows the other
// programs' load, while their processor time is the work itself.
#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"
#include "engine/widgets/Sprite.h"
#include "support/GLContext.h"

namespace {

// Size of the GL context, of both projections and of the area the sprites move in.
constexpr int kWidth = 640, kHeight = 1136;
constexpr int kSprites = 1000;
// Eight frames in a row and as many rows: 64 distinct frames on the sheet.
constexpr int kSheetSize = 256, kFrameSize = 32, kFramesPerRow = kSheetSize / kFrameSize;
constexpr float kStep = 1.0f / 60;

// Made in main before any GL object and reset there after the last one is gone, as GL calls need a
// current context.
std::unique_ptr<tembril::test::GLContext> g_context;
// Both benchmarks draw from this one texture, so neither gains from a different sheet.
engine::RefPtr<engine::Texture2D> g_sheet;

/// Positions and velocities shared by both loops, so that they move the same quads the same way.
struct Motion {
    std::vector<float> x, y, vx, vy;
    // The four draws for each sprite are made in a fixed order, so equal seeds give equal paths.
    explicit Motion(unsigned seed) {
        std::mt19937 random(seed);
        std::uniform_real_distribution<float> px(0, kWidth), py(0, kHeight), v(-120, 120);
        for (int i = 0; i < kSprites; ++i) {
            x.push_back(px(random)), y.push_back(py(random)), vx.push_back(v(random)), vy.push_back(v(random));
        }
    }
    // Moves first and then turns the velocity round if the sprite has left the area. The position
    // is not clamped: at x 639 and speed 120 a step of 2 gives 641, and the next step leads back
    // to 639.
    void step() {
        for (int i = 0; i < kSprites; ++i) {
            x[size_t(i)] += vx[size_t(i)] * kStep;
            y[size_t(i)] += vy[size_t(i)] * kStep;
            if (x[size_t(i)] < 0 || x[size_t(i)] > kWidth) vx[size_t(i)] = -vx[size_t(i)];
            if (y[size_t(i)] < 0 || y[size_t(i)] > kHeight) vy[size_t(i)] = -vy[size_t(i)];
        }
    }
};

// Frames repeat after 64 sprites. Sprite 74 takes frame 10, which is column 2 of row 1, so its
// rectangle starts at (64, 32).
engine::Rect frameRect(int i) {
    const int frame = i % (kFramesPerRow * kFramesPerRow);
    return engine::Rect(float(frame % kFramesPerRow * kFrameSize), float(frame / kFramesPerRow * kFrameSize),
                        kFrameSize, kFrameSize);
}

void makeSheet() {
    std::vector<uint8_t> pixels(size_t(kSheetSize) * kSheetSize * 4);
    // Four bytes to a pixel. The casts wrap at 256, so i = 40 gives 24, 8 and 120, and
    // neighbouring pixels differ. Alpha is 255 throughout, so every sprite is opaque.
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = uint8_t(i * 7), pixels[i + 1] = uint8_t(i * 13), pixels[i + 2] = uint8_t(i * 3);
        pixels[i + 3] = 255;
    }
    auto image = engine::makeRef<engine::Image>();
    image->initWithRawData(pixels.data(), kSheetSize, kSheetSize);
    g_sheet = engine::makeRef<engine::Texture2D>();
    g_sheet->initWithImage(image);
}

// Building the scene lies outside the timed loop; an iteration covers moving the sprites, walking
// the tree, rendering and waiting for GL.
void EngineFrame(benchmark::State& state) {
    auto renderer = engine::makeRef<engine::Renderer>();
    renderer->setProjection(engine::Renderer::orthographic(engine::Size(kWidth, kHeight)));
    auto root = engine::makeRef<engine::Node>();
    // Plain pointers that own nothing: they are used only while the sprites are children of the
    // root.
    std::vector<engine::Sprite*> sprites;
    for (int i = 0; i < kSprites; ++i) {
        engine::Sprite* sprite =
            engine::Sprite::createWithSpriteFrame(engine::SpriteFrame::createWithTexture(g_sheet, frameRect(i)));
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    // The same seed as in the bare loop, so both draw the same quads frame by frame.
    Motion motion(11);
    for (auto _ : state) {
        motion.step();
        for (int i = 0; i < kSprites; ++i)
            sprites[size_t(i)]->setPosition(motion.x[size_t(i)], motion.y[size_t(i)]);
        renderer->clear();
        root->visit(renderer, engine::Mat4(1.0f), 0);
        renderer->render();
        // GL may queue work and return early; waiting here puts the drawing itself into the
        // measured time.
        glFinish();
    }
    state.counters["drawCalls"] = renderer->getDrawCalls();
    // The bare loop makes one draw, so the times compare like with like only if the engine batches
    // all 1,000 sprites into one as well. Otherwise the run is reported as an error.
    if (renderer->getDrawCalls() != 1) state.SkipWithError("the sprites did not go out in one draw call");
    root->removeAllChildren();
    engine::AutoreleasePool::current().drain();
}

constexpr const char* kBareVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() { gl_Position = u_projection * a_position; v_color = a_color; v_texCoord = a_texCoord; })";
constexpr const char* kBareFragment = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_mainTexture;
void main() { gl_FragColor = v_color * texture2D(u_mainTexture, v_texCoord); })";

/// The least a hand-written loop does: move the quads, fill one buffer, one draw.
void BareGL(benchmark::State& state) {
    // 24 bytes: position at 0, colour at 12, texture coordinates at 16. The attribute pointers
    // below spell out these offsets, so a change here must be made there too.
    struct Vertex {
        float x, y, z;
        uint8_t colour[4];
        float u, v;
    };
    engine::RefPtr<engine::GLProgram> program = engine::GLProgram::createWithByteArrays(kBareVertex, kBareFragment);
    const engine::Mat4 projection = engine::Renderer::orthographic(engine::Size(kWidth, kHeight));
    std::vector<Vertex> vertices(size_t(kSprites) * 4);
    std::vector<uint16_t> indices;
    // Two triangles a quad, sharing the diagonal between corners 1 and 2 and winding the same way:
    // quad 2 gives 8, 9, 10 and 11, 10, 9. With 4,000 vertices the indices fit 16 bits; past
    // 16,384 quads they would not.
    for (int i = 0; i < kSprites; ++i) {
        const auto base = uint16_t(i * 4);
        for (uint16_t k : {0, 1, 2, 3, 2, 1})
            indices.push_back(uint16_t(base + k));
    }
    GLuint buffers[2];
    glGenBuffers(2, buffers);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
    // The indices never change, so they are uploaded once, outside the timed loop.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * 2), indices.data(), GL_STATIC_DRAW);
    Motion motion(11);
    const float half = kFrameSize / 2.0f;
    for (auto _ : state) {
        motion.step();
        for (int i = 0; i < kSprites; ++i) {
            const engine::Rect r = frameRect(i);
            // Pixels to the 0..1 range of the texture: frame 10 runs from u 0.25 to 0.375 and from
            // v 0.125 to 0.25.
            const float u0 = r.getMinX() / kSheetSize, u1 = r.getMaxX() / kSheetSize;
            const float v0 = r.getMinY() / kSheetSize, v1 = r.getMaxY() / kSheetSize;
            const float x = motion.x[size_t(i)], y = motion.y[size_t(i)];
            Vertex* q = &vertices[size_t(i) * 4];
            q[0] = {x - half, y + half, 0, {255, 255, 255, 255}, u0, v0};
            q[1] = {x - half, y - half, 0, {255, 255, 255, 255}, u0, v1};
            q[2] = {x + half, y + half, 0, {255, 255, 255, 255}, u1, v0};
            q[3] = {x + half, y - half, 0, {255, 255, 255, 255}, u1, v1};
        }
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        // Program, texture, blending, buffers and attributes are set again in each frame, so the
        // loop does not lean on bindings that an engine run left in the shared context.
        program->use();
        program->setBuiltinUniforms(projection);
        glBindTexture(GL_TEXTURE_2D, g_sheet->getName());
        glEnable(GL_BLEND);
        // Takes the source colour as already multiplied by its alpha; with an opaque sheet and
        // white vertices the two are the same.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
        // Uploads all 96,000 bytes into a new store, so the driver need not wait for a draw still
        // reading the old one.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(Vertex)), vertices.data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[1]);
        glEnableVertexAttribArray(0);
        glEnableVertexAttribArray(1);
        glEnableVertexAttribArray(2);
        glDisableVertexAttribArray(3);
        // The locations are given by number: 0 position, 1 colour, 2 texture coordinates. The
        // program has to bind its attribute names to match.
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        // Normalised, so a byte of 255 reaches the shader as 1.0.
        glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(12));
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(16));
        // With an element buffer bound, the null pointer means offset 0 in it; 6,000 indices are
        // drawn.
        glDrawElements(GL_TRIANGLES, GLsizei(indices.size()), GL_UNSIGNED_SHORT, nullptr);
        glFinish();
    }
    glDeleteBuffers(2, buffers);
}

BENCHMARK(BareGL)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond);
// Process time adds a suffix to the benchmark's name, so these two runs do not overwrite the
// entries that main looks up as "BareGL" and "EngineFrame".
BENCHMARK(BareGL)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
BENCHMARK(EngineFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

/// Keeps each run's time per iteration, to print the ratio at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Skips aggregates such as means and runs without iterations, which would divide by 0.
            // With repetitions, the last run of a name stays.
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    // The final 0 keeps a driver the user has already chosen. It must come before the context is
    // created.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    benchmark::Initialize(&argc, argv);
    g_context = std::make_unique<tembril::test::GLContext>(kWidth, kHeight);
    if (!g_context->ok()) {
        std::fprintf(stderr, "no GL context: %s\n", g_context->error().c_str());
        return 1;
    }
    makeSheet();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A benchmark filtered out on the command line has no entry, and looking it up yields 0, so
    // the ratio is not printed. The limit in the message is only printed: the exit code stays 0
    // above it.
    const double bare = reporter.times["BareGL"], frame = reporter.times["EngineFrame"];
    if (bare > 0 && frame > 0) {
        std::printf("bare GL loop %.1f us, engine frame %.1f us, ratio %.2f (at most 1.30 wanted)\n", bare * 1e6,
                    frame * 1e6, frame / bare);
    }
    // The texture, pooled objects and the director go while the context still exists; the context
    // goes last.
    g_sheet = nullptr;
    engine::AutoreleasePool::current().drain();
    engine::Director::destroyInstance();
    g_context.reset();
    return 0;
}
