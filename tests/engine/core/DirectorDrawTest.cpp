// The director's frame draws the running scene through the renderer into a real GLES 2 context.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/render/GLView.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/LayerColor.h"
#include "support/GLContext.h"

using namespace engine;

namespace {

constexpr int kSide = 64;

class ContextView : public GLView {
public:
    bool isOpenGLReady() const override { return true; }
    void swapBuffers() override {}
};

}  // namespace

TEST(DirectorDrawTest, FrameDrawsTheRunningSceneInDrawingOrderAndCountsItsCalls) {
    tembril::test::GLContext context(kSide, kSide);
    ASSERT_TRUE(context.ok()) << context.error();
    Director* director = Director::getInstance();
    auto view = makeRef<ContextView>();
    view->setFrameSize(kSide, kSide);
    view->setDesignResolutionSize(kSide / 2, kSide / 2, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view.get());

    Scene* scene = Scene::create();
    // Green behind red is covered; blue in front of red shows on the right half; the hidden one not at all.
    LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255));
    scene->addChild(red);
    scene->addChild(LayerColor::create(Color4B(0, 255, 0, 255)), -1);
    LayerColor* blue = LayerColor::create(Color4B(0, 0, 255, 255), kSide / 4, kSide / 2);
    blue->setPosition(kSide / 4, 0);
    scene->addChild(blue, 1);
    LayerColor* hidden = LayerColor::create(Color4B(255, 255, 255, 255));
    hidden->setVisible(false);
    scene->addChild(hidden, 2);
    director->runWithScene(scene);

    director->mainLoop(1.0f / 60, true);
    EXPECT_EQ(tembril::test::GLContext::pixel(kSide / 4, kSide / 2), Color4B(255, 0, 0, 255));
    EXPECT_EQ(tembril::test::GLContext::pixel(kSide * 3 / 4, kSide / 2), Color4B(0, 0, 255, 255));
    EXPECT_GT(director->getDrawCalls(), 0u);

    // A frame run without drawing leaves the count of the last drawn one alone, and nothing is drawn.
    scene->removeAllChildren();
    const unsigned drawn = director->getDrawCalls();
    director->mainLoop(1.0f / 60, false);
    EXPECT_EQ(director->getDrawCalls(), drawn);
    EXPECT_EQ(tembril::test::GLContext::pixel(kSide * 3 / 4, kSide / 2), Color4B(0, 0, 255, 255));
    // An empty scene only clears.
    director->drawScene();
    EXPECT_EQ(director->getDrawCalls(), 0u);
    Director::destroyInstance();
}

TEST(DirectorDrawTest, TheStatisticsOverlayDrawsInTheBottomLeftOnlyWhenAskedFor) {
    constexpr int kWide = 256;
    tembril::test::GLContext context(kWide, kWide);
    ASSERT_TRUE(context.ok()) << context.error();
    Director* director = Director::getInstance();
    auto view = makeRef<ContextView>();
    view->setFrameSize(kWide, kWide);
    view->setDesignResolutionSize(kWide, kWide, ResolutionPolicy::SHOW_ALL);
    director->setOpenGLView(view.get());
    director->runWithScene(Scene::create());

    // Ink anywhere in the overlay's corner: the three lines of text lie within it.
    const auto inkInCorner = [] {
        const std::vector<uint8_t> rgba = tembril::test::GLContext::readPixels(0, 0, 160, 96);
        for (size_t i = 0; i < rgba.size(); i += 4) {
            if (rgba[i] > 64) return true;
        }
        return false;
    };
    director->mainLoop(1.0f / 60, true);
    EXPECT_FALSE(inkInCorner());
    director->setDisplayStats(true);
    director->mainLoop(1.0f / 60, true);
    EXPECT_TRUE(inkInCorner());
    director->setDisplayStats(false);
    director->mainLoop(1.0f / 60, true);
    EXPECT_FALSE(inkInCorner());
    Director::destroyInstance();
}
