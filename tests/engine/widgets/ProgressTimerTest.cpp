// Progress timers drawn into a headless GLES 2 context: bars from a midpoint at a rate, radial sweeps, and the
// percentage that progress actions drive.
#include <gtest/gtest.h>

#include <memory>

#include "engine/actions/ProgressActions.h"
#include "engine/core/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "support/GLContext.h"

namespace engine {
namespace {

using tembril::test::GLContext;

// Draws a white square through a progress timer and reads pixels back to see which part was
// revealed. The sprite is as large as the 100 by 100 target and centred in it, so a pixel
// coordinate is also a percentage of the picture. Tests set type, midpoint, rate or percentage,
// draw over black, and probe points on both sides of the expected edge.
class ProgressTimerPixels : public ::testing::Test {
protected:
    static constexpr int kSize = 100;

    void SetUp() override {
        context = std::make_unique<GLContext>(kSize, kSize);
        ASSERT_TRUE(context->ok()) << context->error();
        renderer = makeRef<Renderer>();
        renderer->setProjection(Renderer::orthographic(Size(kSize, kSize)));
        texture = makeRef<Texture2D>();
        std::vector<uint8_t> white(kSize * kSize * 4, 255);
        texture->initWithData(white.data(), kSize, kSize, true);
        timer = ProgressTimer::create(Sprite::createWithTexture(texture));
        timer->setPosition(Vec2(kSize / 2, kSize / 2));
    }
    void TearDown() override {
        // The order matters: whatever may hold GL objects, from the timer to the caches and the
        // renderer, is released while the context exists, and the context goes last. The second
        // drain takes what was put in the pool in between.
        timer = nullptr;
        texture = nullptr;
        AutoreleasePool::current().drain();
        TextureCache::destroyInstance();
        ProgramCache::destroyInstance();
        renderer = nullptr;
        Director::destroyInstance();
        AutoreleasePool::current().drain();
        context.reset();
    }
    void draw() {
        renderer->clear(Color4F(0, 0, 0, 1));
        timer->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
    }
    // The picture is pure black and white, so half brightness separates revealed from hidden.
    static bool lit(int x, int y) { return GLContext::pixel(x, y).r > 128; }

    std::unique_ptr<GLContext> context;
    RefPtr<Renderer> renderer;
    RefPtr<Texture2D> texture;
    RefPtr<ProgressTimer> timer;
};

TEST_F(ProgressTimerPixels, ABarGrowsFromItsMidpointAlongItsRate) {
    timer->setType(ProgressTimer::Type::BAR);
    timer->setMidpoint(Vec2(0, 0.5f));
    // The rate lets only the width change, from a midpoint on the left edge: 30 percent lights x
    // from 0 to 30 at full height, so 28 is lit and 32 is dark.
    timer->setBarChangeRate(Vec2(1, 0));
    timer->setPercentage(30);
    draw();
    EXPECT_TRUE(lit(5, 50));
    EXPECT_TRUE(lit(28, 95));
    EXPECT_FALSE(lit(32, 50));
    // From the middle, both ways.
    timer->setMidpoint(Vec2(0.5f, 0.5f));
    // Now only the height changes, around the middle: 50 percent lights y from 25 to 75 over the
    // full width.
    timer->setBarChangeRate(Vec2(0, 1));
    timer->setPercentage(50);
    draw();
    EXPECT_TRUE(lit(5, 50));
    EXPECT_TRUE(lit(95, 70));
    EXPECT_FALSE(lit(50, 80));
    EXPECT_FALSE(lit(50, 20));
}

TEST_F(ProgressTimerPixels, ARadialTimerSweepsClockwiseFromTwelve) {
    // No type is set, so this also checks that a new timer is radial. With y pointing up, the
    // first quarter is the upper right.
    timer->setPercentage(25);
    draw();
    EXPECT_TRUE(lit(75, 75));
    EXPECT_FALSE(lit(25, 75));
    EXPECT_FALSE(lit(75, 25));
    timer->setPercentage(75);
    draw();
    EXPECT_TRUE(lit(75, 25));
    EXPECT_TRUE(lit(25, 25));
    EXPECT_FALSE(lit(25, 75));
    // At the same 75 percent the dark quarter moves from the upper left to the upper right.
    timer->setReverseDirection(true);
    draw();
    EXPECT_TRUE(lit(25, 75));
    EXPECT_FALSE(lit(75, 75));
    timer->setPercentage(100);
    draw();
    // Probes the centre and points near all four corners.
    for (int p : {5, 50, 95})
        EXPECT_TRUE(lit(p, p) && lit(p, 100 - p));
}

TEST_F(ProgressTimerPixels, PercentageIsHeldToItsRangeAndZeroDrawsNothing) {
    timer->setPercentage(150);
    EXPECT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-5);
    EXPECT_EQ(timer->getPercentage(), 0);
    EXPECT_TRUE(timer->getIndices().empty());
    draw();
    EXPECT_FALSE(lit(50, 50));
}

TEST_F(ProgressTimerPixels, AProgressActionDrivesThePercentage) {
    RefPtr<Action> action = ProgressFromTo::create(1, 0, 100);
    action->startWithTarget(timer);
    // An action's first step only starts its clock, so the half second that follows is exactly
    // half of the one-second run.
    action->step(0);
    action->step(0.5f);
    EXPECT_NEAR(timer->getPercentage(), 50, 0.01);
}

}  // namespace
}  // namespace engine
