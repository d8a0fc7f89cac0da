// The renderer alone: drawing order, batching into draw calls, blending, scissor and stencil clips.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include "PixelFixture.h"

namespace tembril::test {
namespace {

using engine::BlendFunc;
using engine::Color4B;
using engine::QuadSubmission;
using engine::Rect;

// No texture target has this number.
constexpr GLenum kNoSuchTarget = 0x1234;

// Tests here queue work with quads() and draw it with render(), then judge the result from pixels
// read back and from the renderer's draw call count. No node tree takes part.
class RendererTest : public PixelTest {
protected:
    // Submits one quad at a time, so any merging into fewer draw calls is the renderer's doing.
    // The quad is a local that is gone before render() runs, so the tests hold only if addQuads
    // takes its data during the call.
    void quads(const Rect& r, const engine::Color4B& colour, float z = 0, engine::Texture2D* texture = nullptr,
               BlendFunc blend = BlendFunc::ALPHA_PREMULTIPLIED) {
        const engine::V3F_C4B_T2F_Quad q = quadOver(r, colour);
        QuadSubmission s;
        s.globalZ = z;
        s.texture = texture;
        s.blend = blend;
        s.quads = &q;
        s.count = 1;
        renderer->addQuads(s);
    }
    // Clearing first keeps an earlier frame of the same test from satisfying a pixel check.
    void render() {
        renderer->clear(engine::Color4F(0, 0, 0, 1));
        renderer->render();
    }
};

TEST_F(RendererTest, DrawsByGlobalZThenBySubmissionOrder) {
    quads(Rect(0, 0, 40, 40), kRed, 1);      // above the green, below the later blue
    quads(Rect(10, 10, 40, 40), kGreen, 0);  // submitted later but lower
    quads(Rect(20, 20, 40, 40), kBlue, 1);
    render();
    EXPECT_TRUE(near(at(15, 15), kRed));    // red over green
    EXPECT_TRUE(near(at(45, 45), kBlue));   // blue over green
    EXPECT_TRUE(near(at(30, 30), kBlue));   // equal z: later submission on top
    EXPECT_TRUE(near(at(45, 15), kGreen));  // green alone
}

// The two textures hold identical pixels, so a shared look depends on the texture object and not
// on its content. All cases run on one renderer and expect 1, 2 and 2 calls, so the count must
// start afresh for each frame.
TEST_F(RendererTest, NeighbouringQuadsOfOneLookShareADrawCall) {
    auto sheet = solidTexture(kWhite);
    auto other = solidTexture(kWhite);
    struct Case {
        const char* name;
        engine::Texture2D* second;
        BlendFunc secondBlend;
        unsigned calls;
    } cases[] = {
        {"same look", sheet, BlendFunc::ALPHA_PREMULTIPLIED, 1},
        {"other texture", other, BlendFunc::ALPHA_PREMULTIPLIED, 2},
        {"other blending", sheet, BlendFunc::ADDITIVE, 2},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < 10; ++i)
            quads(Rect(float(i), 0, 4, 4), kRed, 0, sheet);
        // The eleventh quad has the same z as the ten before it; only its texture or blending can
        // keep it out of their call.
        quads(Rect(0, 10, 4, 4), kRed, 0, c.second, c.secondBlend);
        render();
        EXPECT_EQ(renderer->getDrawCalls(), c.calls) << c.name;
    }
}

// All three quads have equal z and cover the same spot. Joining the first and third into one call
// would move one of them across the middle quad and break submission order.
TEST_F(RendererTest, AnotherLookBetweenTwoRunsSplitsThem) {
    auto sheet = solidTexture(kWhite);
    auto other = solidTexture(kWhite);
    quads(Rect(0, 0, 4, 4), kRed, 0, sheet);
    quads(Rect(0, 0, 4, 4), kRed, 0, other);
    quads(Rect(0, 0, 4, 4), kRed, 0, sheet);
    render();
    EXPECT_EQ(renderer->getDrawCalls(), 3u);
}

// On the left 100+100, 50+100 and 0+200 give (200, 150, 200). On the right 100+200 and 50+250 both
// reach 300 and stop at 255.
TEST_F(RendererTest, AdditiveBlendingAddsColours) {
    quads(Rect(0, 0, 64, 64), engine::Color4B(100, 50, 0, 255));
    quads(Rect(0, 0, 32, 64), engine::Color4B(100, 100, 200, 255), 0, nullptr, BlendFunc::ADDITIVE);
    quads(Rect(32, 0, 32, 64), engine::Color4B(200, 250, 0, 255), 0, nullptr, BlendFunc::ADDITIVE);
    render();
    EXPECT_TRUE(near(at(10, 10), engine::Color4B(200, 150, 200, 255)));
    EXPECT_TRUE(near(at(50, 10), engine::Color4B(255, 255, 0, 255)));  // saturates
}

// The clips overlap in 20..40 on both axes. (45, 45) is inside the inner clip alone and (10, 30)
// inside the outer alone, so each black pixel proves that a different one of the two clips is at
// work.
TEST_F(RendererTest, NestedScissorClipsIntersect) {
    // The group keeps the clip commands and the quads between them in the order of submission, so
    // each clip applies to just the quads it surrounds.
    renderer->pushGroup(0, engine::GroupOrder::AS_SUBMITTED);
    renderer->beginScissorClip(Rect(0, 0, 40, 40));
    renderer->beginScissorClip(Rect(20, 20, 40, 40));
    quads(Rect(0, 0, 64, 64), kRed);
    renderer->endScissorClip();
    // This quad lies wholly outside the inner clip, so it shows only if ending that clip brought
    // the outer one back.
    quads(Rect(0, 0, 10, 10), kGreen);  // back in the outer clip only
    renderer->endScissorClip();
    renderer->popGroup();
    quads(Rect(50, 0, 14, 10), kBlue);  // no clip any more
    render();
    EXPECT_TRUE(near(at(30, 30), kRed));
    EXPECT_TRUE(near(at(45, 45), kBlack));  // outside the outer clip
    EXPECT_TRUE(near(at(10, 30), kBlack));  // outside the inner clip
    EXPECT_TRUE(near(at(5, 5), kGreen));
    EXPECT_TRUE(near(at(55, 5), kBlue));
}

// The clip has neither a mask nor content, so the single call counted is the red quad's. That quad
// covers the window and must not be held back by any stencil state left from the clip.
TEST_F(RendererTest, AClipThatDrawsNothingCostsNothing) {
    renderer->pushGroup(0, engine::GroupOrder::AS_SUBMITTED);
    renderer->beginStencilClip(1.0f, false);
    renderer->endStencilMask();
    renderer->endStencilClip();
    renderer->popGroup();
    quads(Rect(0, 0, 64, 64), kRed);
    render();
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    EXPECT_TRUE(near(at(30, 30), kRed));
}

// A stencil picture whose left half is faint (alpha 0.25) and right half solid, drawn over the left 48 columns.
class StencilTest : public RendererTest {
protected:
    // The base set-up must come first, because making a texture needs the GL context. Two texels
    // stretched over 48 columns take 24 each; sampling without smoothing keeps a sharp step
    // between them, where smoothing would give alphas between 0.25 and 1 and blur the edge that
    // the threshold cuts.
    void SetUp() override {
        RendererTest::SetUp();
        auto image = makeImage(2, 1, [](int x, int) {
            return x == 0 ? engine::Color4B(64, 64, 64, 64) : engine::Color4B(255, 255, 255, 255);
        });
        mask = engine::makeRef<engine::Texture2D>();
        mask->initWithImage(image);
        mask->setAliasTexParameters();
    }
    // Quads submitted before endStencilMask() shape the mask and are not seen themselves; those
    // submitted afterwards are clipped by it. The group stays open on return, so each call needs a
    // matching endClip(), and pairs may nest.
    void beginClip(float threshold, bool inverted, const Rect& area) {
        renderer->pushGroup(0, engine::GroupOrder::AS_SUBMITTED);
        renderer->beginStencilClip(threshold, inverted);
        quads(area, kWhite, 0, mask);
        renderer->endStencilMask();
    }
    // Closes in the reverse order of beginClip(): the clip ends while its group is still open.
    void endClip() {
        renderer->endStencilClip();
        renderer->popGroup();
    }
    engine::RefPtr<engine::Texture2D> mask;
};

// The faint half's alpha of 0.25 falls short of 0.5 and leaves no mark in the mask, while the
// solid half's 1.0 passes. Column 56 is beyond the mask quad altogether.
TEST_F(StencilTest, ThresholdKeepsOnlyTheSolidPartOfTheMask) {
    beginClip(0.5f, false, Rect(0, 0, 48, 64));  // faint: 0..24, solid: 24..48
    quads(Rect(0, 0, 64, 64), kRed);
    endClip();
    render();
    EXPECT_TRUE(near(at(10, 30), kBlack));
    EXPECT_TRUE(near(at(36, 30), kRed));
    EXPECT_TRUE(near(at(56, 30), kBlack));
}

// A threshold of 1.0 turns the alpha test off; it does not demand full alpha. The faint half at
// 0.25 therefore lets the red through as well.
TEST_F(StencilTest, WithoutThresholdEveryDrawnFragmentCounts) {
    beginClip(1.0f, false, Rect(0, 0, 48, 64));
    quads(Rect(0, 0, 64, 64), kRed);
    endClip();
    render();
    EXPECT_TRUE(near(at(10, 30), kRed));
    EXPECT_TRUE(near(at(56, 30), kBlack));
}

// The threshold first decides what belongs to the mask, and the inversion applies to that result.
// Only the solid columns 24..48 are hidden.
TEST_F(StencilTest, InvertedClipShowsOnlyOutsideTheMask) {
    beginClip(0.5f, true, Rect(0, 0, 48, 64));
    quads(Rect(0, 0, 64, 64), kRed);
    endClip();
    render();
    EXPECT_TRUE(near(at(10, 30), kRed));  // below the threshold, so outside the mask
    EXPECT_TRUE(near(at(36, 30), kBlack));
    EXPECT_TRUE(near(at(56, 30), kRed));
}

TEST_F(StencilTest, NestedClipsIntersectAndRestoreTheOuterOne) {
    // Outer: solid part of a mask over rows 0..32 (columns 24..48). Inner, inverted: a mask over columns 0..40.
    beginClip(0.5f, false, Rect(0, 0, 48, 32));
    // At threshold 1.0 the faint half counts too, so this mask covers all of columns 0..40. Taken
    // out of the outer 24..48, it leaves the red only columns 40..48 in rows 0..32.
    beginClip(1.0f, true, Rect(0, 0, 40, 64));
    quads(Rect(0, 0, 64, 64), kRed);
    endClip();
    // Column 30 was hidden by the inner mask, so green there shows that the inner clip is gone.
    // Columns 10 and 56 stay black because the outer clip still holds.
    quads(Rect(0, 0, 64, 8), kGreen);  // outer clip alone again
    endClip();
    render();
    EXPECT_TRUE(near(at(44, 20), kRed));    // inside the outer, outside the inner mask
    EXPECT_TRUE(near(at(30, 20), kBlack));  // inside both masks: the inverted inner hides it
    EXPECT_TRUE(near(at(44, 40), kBlack));  // outside the outer
    EXPECT_TRUE(near(at(30, 4), kGreen));
    EXPECT_TRUE(near(at(10, 4), kBlack));
    EXPECT_TRUE(near(at(56, 4), kBlack));
}

// The target is read before render() is called, which proves that its quads are drawn by
// endRenderTarget() at the latest. The blue quad queued earlier must wait for the screen and not
// leak into the target.
TEST_F(RendererTest, RenderTargetDrawsAtOnceAndRestoresTheScreen) {
    auto target = engine::makeRef<engine::Texture2D>();
    // No pixels are supplied; the clear requested through clearColor is what gives the half
    // without a quad its known value of zero.
    target->initWithData(nullptr, 16, 16, true);
    GLuint framebuffer = 0;
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->getName(), 0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);

    quads(Rect(0, 0, 64, 64), kBlue);  // for the screen, drawn at render
    engine::RenderTarget info;
    info.framebuffer = framebuffer;
    info.width = info.height = 16;
    // The target gets its own projection, so that world points match its 16x16 pixels and not the
    // window's 64x64.
    info.projection = engine::Renderer::orthographic(engine::Size(16, 16));
    info.clearColor = true;
    renderer->beginRenderTarget(info);
    quads(Rect(0, 0, 8, 16), kRed);
    renderer->endRenderTarget();

    // Pixels are read from the bound framebuffer, so the target is bound for these two checks and
    // the screen again before render().
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    EXPECT_TRUE(near(at(4, 8), kRed));
    EXPECT_TRUE(near(at(12, 8), engine::Color4B(0, 0, 0, 0)));
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    render();
    EXPECT_TRUE(near(at(30, 30), kBlue));
    EXPECT_EQ(renderer->getDrawCalls(), 2u);  // the target's and the screen's
    glDeleteFramebuffers(1, &framebuffer);
}

// The callback runs inside render(), where all hundred submissions must be dropped. The count of 1
// is the stronger check, since the green quad could cover red ones; it also shows that a custom
// command does not count as a draw call by itself.
TEST_F(RendererTest, SubmittingWhileDrawingIsIgnored) {
    renderer->addCustom(0, [this] {
        for (int i = 0; i < 100; ++i)
            quads(Rect(0, 0, 64, 64), kRed);
    });
    quads(Rect(0, 0, 64, 64), kGreen);
    render();
    EXPECT_TRUE(near(at(30, 30), kGreen));
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    quads(Rect(0, 0, 64, 64), kBlue);  // accepted again once the frame is drawn
    render();
    EXPECT_TRUE(near(at(30, 30), kBlue));
}

// A valid vertex shader is paired with a fragment shader using an undeclared name, so the log must
// blame the fragment stage and quote that name. The static creator reports failure with a null
// pointer.
TEST_F(RendererTest, FailedShaderReportsItsStageAndTheCompilersWords) {
    engine::GLProgram program;
    EXPECT_FALSE(program.initWithByteArrays(engine::ProgramCache::kVertexShaderPositionTextureColor,
                                            "void main() { gl_FragColor = undefinedThing; }"));
    EXPECT_NE(program.getErrorLog().find("fragment"), std::string::npos) << program.getErrorLog();
    EXPECT_NE(program.getErrorLog().find("undefinedThing"), std::string::npos) << program.getErrorLog();
    EXPECT_EQ(engine::GLProgram::createWithByteArrays("not a shader", "nor this"), nullptr);
}

TEST_F(RendererTest, DefaultProgramsDrawTexturedGreyAndPlainColour) {
    auto* cache = engine::ProgramCache::getInstance();
    for (const char* name : {engine::ProgramCache::kPositionTextureColor, engine::ProgramCache::kPositionColor,
                             engine::ProgramCache::kPositionTextureColorAlphaTest, engine::ProgramCache::kGrey}) {
        // Each built-in program must be available by name without any set-up by the test; an
        // unknown name gives null.
        EXPECT_NE(cache->getGLProgram(name), nullptr) << name;
    }
    EXPECT_EQ(cache->getGLProgram("NoSuchProgram"), nullptr);
    auto red = solidTexture(kRed);
    const engine::V3F_C4B_T2F_Quad q = quadOver(Rect(0, 0, 32, 64), kWhite);
    QuadSubmission grey;
    grey.texture = red;
    grey.programState = engine::ProgramState::getOrCreateWithGLProgramName(engine::ProgramCache::kGrey);
    grey.quads = &q;
    grey.count = 1;
    renderer->addQuads(grey);
    const engine::V3F_C4B_T2F_Quad right = quadOver(Rect(32, 0, 32, 64), kGreen);
    // The copy keeps the red texture. Pure green on the right therefore shows that the plain
    // colour program ignores the texture.
    QuadSubmission plain = grey;
    plain.programState = engine::ProgramState::getOrCreateWithGLProgramName(engine::ProgramCache::kPositionColor);
    plain.quads = &right;
    renderer->addQuads(plain);
    render();
    EXPECT_TRUE(near(at(10, 10), Color4B(54, 54, 54, 255), 3));  // luminance of red
    EXPECT_TRUE(near(at(50, 10), kGreen));
}

// The same Texture2D object is used throughout: its GL name drops to 0 on release and is nonzero
// again after the reload, so pointers held by callers remain usable. The white quad leaves the
// texture's red unchanged.
TEST_F(RendererTest, ReloadedTexturesDrawAgain) {
    const std::string path = writePicture("red.png", makeImage(2, 2, [](int, int) { return kRed; }));
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    ASSERT_NE(texture, nullptr);
    texture->releaseGLTexture();
    EXPECT_EQ(texture->getName(), 0u);
    engine::TextureCache::getInstance()->reloadAllTextures();
    EXPECT_NE(texture->getName(), 0u);
    quads(Rect(0, 0, 64, 64), kWhite, 0, texture);
    render();
    EXPECT_TRUE(near(at(30, 30), kRed));
}

// After a lost context only the engine's own programs used to be built again; the game's drew nothing.
TEST_F(RendererTest, ReloadedProgramsDrawAgainTheGamesOwnAmongThem) {
    auto* cache = engine::ProgramCache::getInstance();
    engine::GLProgram* blue = engine::GLProgram::createWithByteArrays(
        engine::ProgramCache::kVertexShaderPositionTextureColor,
        "precision mediump float; void main() { gl_FragColor = vec4(0.0, 0.0, 1.0, 1.0); }");
    ASSERT_NE(blue, nullptr);
    // Being added under a name is what puts this program within reach of the cache's reload.
    cache->addGLProgram(blue, "GameBlue");
    engine::GLProgram* textured = cache->getGLProgram(engine::ProgramCache::kPositionTextureColor);
    // Draws the game's program on the left and the engine's on the right. The quads and the red
    // texture are locals, so render() is called in here while they still exist.
    const auto draw = [&] {
        const engine::V3F_C4B_T2F_Quad left = quadOver(Rect(0, 0, 32, 64), kWhite);
        const engine::V3F_C4B_T2F_Quad right = quadOver(Rect(32, 0, 32, 64), kWhite);
        QuadSubmission game;
        game.programState = engine::ProgramState::getOrCreateWithGLProgram(blue);
        game.quads = &left;
        game.count = 1;
        renderer->addQuads(game);
        auto red = solidTexture(kRed);
        QuadSubmission engineOwn;
        engineOwn.texture = red;
        engineOwn.programState = engine::ProgramState::getOrCreateWithGLProgram(textured);
        engineOwn.quads = &right;
        engineOwn.count = 1;
        renderer->addQuads(engineOwn);
        render();
    };
    draw();
    // Proves that the game's program worked before the loss, so a failure further down points at
    // the reload.
    ASSERT_TRUE(near(at(10, 10), kBlue));
    // What a lost context leaves: program names that no longer stand for anything.
    glDeleteProgram(blue->getProgram());
    glDeleteProgram(textured->getProgram());
    // Despite its name, this must also rebuild the added program, and in place: draw() goes on
    // using the same two GLProgram pointers.
    cache->reloadDefaultGLPrograms();
    EXPECT_TRUE(glIsProgram(blue->getProgram()));
    draw();
    EXPECT_TRUE(near(at(10, 10), kBlue));
    EXPECT_TRUE(near(at(50, 10), kRed));
}

// An error that an earlier call left pending used to fail the next upload, and with it the picture's load.
TEST_F(RendererTest, AnEarlierGLErrorDoesNotFailAnUpload) {
    const std::string path = writePicture("red.png", makeImage(2, 2, [](int, int) { return kRed; }));
    glBindTexture(kNoSuchTarget, 0);  // GL_INVALID_ENUM, left unread
    engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(path);
    ASSERT_NE(texture, nullptr);
    // No error is left after the load, so the pending one has been consumed and the upload raised
    // none of its own.
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    quads(Rect(0, 0, 64, 64), kWhite, 0, texture);
    render();
    EXPECT_TRUE(near(at(30, 30), kRed));
}

}  // namespace
}  // namespace tembril::test
