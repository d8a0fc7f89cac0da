// The picture in the desktop window: a phone's shape (9:21 to 3:4) that the game fits its design size to at start-up,
// shown whole and centred in any window after that, with touches mapped into it and presses on the bars going nowhere.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/StartGame.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "host/desktop/DesktopView.h"
#include "host/desktop/Stage.h"

namespace {

using tembril::host::DesktopView;
using tembril::host::Stage;
using Code = engine::EventTouch::EventCode;

/// Fits the design size as the game's launch does, and nothing else.
class DesignOnly : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override {
        engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
        frameAtLaunch = view->getFrameSize();
        const DesignFit fit = designFitForFrame(frameAtLaunch.width, frameAtLaunch.height);
        view->setDesignResolutionSize(
            fit.size.width, fit.size.height,
            fit.widthFixed ? engine::ResolutionPolicy::FIXED_WIDTH : engine::ResolutionPolicy::FIXED_HEIGHT);
        return true;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}

    engine::Size frameAtLaunch;
};

engine::RefPtr<DesktopView> headlessView(int width, int height) {
    std::string error;
    engine::RefPtr<DesktopView> view(DesktopView::create(true, width, height, error));
    EXPECT_TRUE(view) << error;
    if (view) view->release();
    return view;
}

/// What a listener at the front of the dispatcher heard: each phase with its point in design coordinates.
struct Heard {
    Code phase;
    engine::Vec2 at;
};

std::vector<Heard>* listen() {
    auto* heard = new std::vector<Heard>();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [heard](engine::Touch* touch, engine::Event*) {
        heard->push_back({Code::BEGAN, touch->getLocation()});
        return true;
    };
    listener->onTouchMoved = [heard](engine::Touch* touch, engine::Event*) {
        heard->push_back({Code::MOVED, touch->getLocation()});
    };
    listener->onTouchEnded = [heard](engine::Touch* touch, engine::Event*) {
        heard->push_back({Code::ENDED, touch->getLocation()});
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(listener, -1);
    return heard;
}

TEST(HostPicture, AWideWindowGivesTheGameATabletsShapeShownWholeInACentredColumn) {
    auto view = headlessView(1280, 720);
    ASSERT_TRUE(view);
    DesignOnly game;
    Stage stage(view.get(), game);
    ASSERT_TRUE(stage.launch());
    // The game saw a 3:4 screen, so it kept its height and laid its screens out 852 wide.
    EXPECT_EQ(game.frameAtLaunch, engine::Size(540, 720));
    EXPECT_EQ(view->getDesignResolutionSize(), engine::Size(852, 1136));
    // The window shows the whole design in the middle 540 pixels, between two bars.
    EXPECT_EQ(view->getFrameSize(), engine::Size(540, 720));
    EXPECT_EQ(view->getWindowSize(), engine::Size(1280, 720));
    const engine::Rect picture = view->picture();
    EXPECT_NEAR(picture.origin.x, 370, 0.01f);
    EXPECT_NEAR(picture.origin.y, 0, 0.01f);
    EXPECT_NEAR(picture.size.width, 540, 0.01f);
    EXPECT_NEAR(picture.size.height, 720, 0.01f);
    EXPECT_TRUE(view->viewToGL(engine::Vec2(370, 720)).fuzzyEquals(engine::Vec2(0, 0), 0.01f));
    EXPECT_TRUE(view->viewToGL(engine::Vec2(910, 0)).fuzzyEquals(engine::Vec2(852, 1136), 0.01f));
    EXPECT_TRUE(view->isOnPicture(370, 0));
    EXPECT_TRUE(view->isOnPicture(910, 720));
    EXPECT_FALSE(view->isOnPicture(369, 360));
    EXPECT_FALSE(view->isOnPicture(911, 360));
    stage.end();
}

TEST(HostPicture, AWindowOfAPhonesShapeIsAllPicture) {
    for (const auto& [width, height] : {std::pair(640, 1136), std::pair(540, 1260), std::pair(768, 1024)}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        auto view = headlessView(width, height);
        ASSERT_TRUE(view);
        DesignOnly game;
        Stage stage(view.get(), game);
        ASSERT_TRUE(stage.launch());
        EXPECT_EQ(game.frameAtLaunch, engine::Size(width, height));
        const engine::Rect picture = view->picture();
        EXPECT_NEAR(picture.origin.x, 0, 0.01f);
        EXPECT_NEAR(picture.origin.y, 0, 0.01f);
        EXPECT_NEAR(picture.size.width, width, 0.5f);
        EXPECT_NEAR(picture.size.height, height, 0.5f);
        stage.end();
    }
}

TEST(HostPicture, ATallWindowGivesTheTallestPhonesShapeBetweenBarsAboveAndBelow) {
    auto view = headlessView(400, 1200);
    ASSERT_TRUE(view);
    DesignOnly game;
    Stage stage(view.get(), game);
    ASSERT_TRUE(stage.launch());
    EXPECT_NEAR(game.frameAtLaunch.width / game.frameAtLaunch.height, 9.0f / 21.0f, 1e-5f);
    EXPECT_EQ(view->getDesignResolutionSize().width, 640);
    const engine::Rect picture = view->picture();
    EXPECT_NEAR(picture.size.width, 400, 0.5f);
    EXPECT_NEAR(picture.size.height, 400 * 21.0f / 9.0f, 1.0f);
    EXPECT_NEAR(picture.origin.y, (1200 - picture.size.height) / 2, 0.01f);
    EXPECT_FALSE(view->isOnPicture(200, 10));
    EXPECT_TRUE(view->isOnPicture(200, 600));
    stage.end();
}

TEST(HostPicture, AResizedWindowScalesThePictureOfStartUpAndTheDesignSizeStays) {
    auto view = headlessView(540, 960);
    ASSERT_TRUE(view);
    DesignOnly game;
    Stage stage(view.get(), game);
    ASSERT_TRUE(stage.launch());
    const engine::Size design = view->getDesignResolutionSize();
    EXPECT_EQ(design, engine::Size(640, 1138));
    struct Case {
        int width, height;
        engine::Rect picture;  // from the window's bottom left
    };
    // 9:16 from start-up in every window: beside bars, between bars, or filling a window of its own shape.
    const Case cases[] = {
        {1200, 700, engine::Rect(403.125f, 0, 393.75f, 700)},
        {1600, 900, engine::Rect(546.875f, 0, 506.25f, 900)},
        {400, 1200, engine::Rect(0, 244.4444f, 400, 711.1111f)},
        {540, 960, engine::Rect(0, 0, 540, 960)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SDL_SetWindowSize(view->window(), c.width, c.height);
        view->windowResized();
        ASSERT_EQ(view->getWindowSize(), engine::Size(c.width, c.height));
        EXPECT_EQ(view->getDesignResolutionSize(), design);
        const engine::Rect picture = view->picture();
        EXPECT_NEAR(picture.origin.x, c.picture.origin.x, 0.01f);
        EXPECT_NEAR(picture.origin.y, c.picture.origin.y, 0.01f);
        EXPECT_NEAR(picture.size.width, c.picture.size.width, 0.01f);
        EXPECT_NEAR(picture.size.height, c.picture.size.height, 0.01f);
        // The design's corners are the picture's, but for the fraction of a pixel the design's height was rounded up.
        const float scale = c.picture.size.width / 640;
        EXPECT_FLOAT_EQ(view->getScaleX(), scale);
        EXPECT_FLOAT_EQ(view->getScaleY(), scale);
        const engine::Vec2 topLeft = view->glToView(engine::Vec2(0, design.height));
        const float top = c.height - c.picture.origin.y - c.picture.size.height;
        EXPECT_NEAR(topLeft.x, c.picture.origin.x, 0.01f);
        EXPECT_NEAR(topLeft.y, top, 1.0f);
        const engine::Vec2 middle = view->viewToGL(engine::Vec2(c.width / 2.0f, c.height / 2.0f));
        EXPECT_TRUE(middle.fuzzyEquals(engine::Vec2(320, design.height / 2), 0.01f));
    }
    stage.end();
}

TEST(HostPicture, TouchesMapIntoThePictureAndAPressOnABarGoesNowhere) {
    auto view = headlessView(1280, 720);
    ASSERT_TRUE(view);
    DesignOnly game;
    Stage stage(view.get(), game);
    ASSERT_TRUE(stage.launch());
    std::unique_ptr<std::vector<Heard>> heard(listen());
    std::string error;
    // Down on the left bar and across into the picture: nothing reaches the game, though the finger is down.
    ASSERT_TRUE(stage.touch(Code::BEGAN, {{0, 100, 360}}, error)) << error;
    ASSERT_TRUE(stage.touch(Code::MOVED, {{0, 640, 360}}, error)) << error;
    EXPECT_FALSE(stage.touch(Code::BEGAN, {{0, 640, 360}}, error));
    ASSERT_TRUE(stage.touch(Code::ENDED, {{0, 640, 360}}, error)) << error;
    EXPECT_TRUE(heard->empty());
    // In the middle of the picture: the middle of the design.
    ASSERT_TRUE(stage.touch(Code::BEGAN, {{1, 640, 360}}, error)) << error;
    ASSERT_TRUE(stage.touch(Code::ENDED, {{1, 640, 360}}, error)) << error;
    ASSERT_EQ(heard->size(), 2u);
    EXPECT_EQ((*heard)[0].phase, Code::BEGAN);
    EXPECT_TRUE((*heard)[0].at.fuzzyEquals(engine::Vec2(426, 568), 0.01f));
    heard->clear();
    // Two fingers in one event, one on the right bar: only the other is heard, and it may leave the picture.
    ASSERT_TRUE(stage.touch(Code::BEGAN, {{2, 1200, 100}, {3, 370, 720}}, error)) << error;
    ASSERT_TRUE(stage.touch(Code::MOVED, {{2, 1210, 100}, {3, 300, 720}}, error)) << error;
    ASSERT_TRUE(stage.touch(Code::ENDED, {{2, 1210, 100}, {3, 300, 720}}, error)) << error;
    ASSERT_EQ(heard->size(), 3u);
    EXPECT_TRUE((*heard)[0].at.fuzzyEquals(engine::Vec2(0, 0), 0.01f));
    EXPECT_EQ((*heard)[1].phase, Code::MOVED);
    EXPECT_LT((*heard)[1].at.x, 0);
    stage.end();
}

}  // namespace
