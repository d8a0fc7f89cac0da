// Scene replacement, the frame loop's controls, the design size and the application's device facts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Clock.h"
#include "engine/core/FrameFixture.h"

using namespace engine;
using tembril::test::HeadlessView;

namespace {

// Kept outside the scenes because their destructors write to it, when the scene itself can no
// longer be asked.
std::vector<std::string> g_events;

// A scene that logs its life, and in its destructor how many children it still has.
class LoggingScene : public Scene {
public:
    // The one child added here is what the destructor later counts. The returned pointer is not
    // owned by the caller: unless the director or a parent retains the scene, the autorelease pool
    // lets it go.
    static LoggingScene* create(const std::string& name) {
        auto* scene = new LoggingScene(name);
        scene->init();
        scene->addChild(Node::create());
        scene->autorelease();
        return scene;
    }
    explicit LoggingScene(std::string name) : _name(std::move(name)) {}
    // This body runs before the destructor of Scene, so the children are still there to be
    // counted. A count of 0 would mean that they were taken away before the scene died.
    ~LoggingScene() override {
        g_events.push_back(_name + ".destroyed with " + std::to_string(getChildrenCount()) + " child");
    }
    void onEnter() override {
        Scene::onEnter();
        g_events.push_back(_name + ".enter");
    }
    void onExit() override {
        Scene::onExit();
        g_events.push_back(_name + ".exit");
    }

private:
    std::string _name;
};

class DirectorTest : public tembril::test::FrameTest {
protected:
    void SetUp() override {
        // A scene still running when a test ends is destroyed after the test's body, and its lines
        // would otherwise stand at the head of the next test's log.
        g_events.clear();
        FrameTest::SetUp();
    }
};

}  // namespace

TEST_F(DirectorTest, NewSceneEntersOnTheNextFrameAfterTheOldOneIsDestroyed) {
    director->replaceScene(LoggingScene::create("old"));
    frames(1);
    // The call only notes the new scene. Until the next frame the old one keeps running, which is
    // why the log still holds a single line.
    director->replaceScene(LoggingScene::create("new"));
    EXPECT_EQ(director->getNextScene() != nullptr, true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"old.enter"}));
    frames(1);
    // The old scene is gone entirely before the new one enters, so the two never hold their
    // resources while both are on stage. Code in onEnter cannot count on anything of the previous
    // scene.
    EXPECT_EQ(g_events, (std::vector<std::string>{"old.enter", "old.exit", "old.destroyed with 1 child", "new.enter"}));
    EXPECT_EQ(director->getNextScene(), nullptr);
}

TEST_F(DirectorTest, TimerOfTheOldSceneMayReplaceTheSceneAndRemoveItsOwnNode) {
    auto* old = LoggingScene::create("old");
    director->replaceScene(old);
    frames(1);
    Node* node = Node::create();
    old->addChild(node);
    int fired = 0;
    // The node is captured as a plain pointer, so the callback itself does not keep it alive.
    node->scheduleOnce(
        [&, node](float) {
            ++fired;
            director->replaceScene(LoggingScene::create("new"));
            node->removeFromParent();
            // By now the node has left its parent, which held it. The timer that is firing must
            // keep the node and its own entry usable until the callback returns, or this call
            // would touch freed memory.
            node->unschedule("switch");
        },
        0, "switch");
    // One frame fires the timer and a following one makes the switch; the count also shows that
    // the timer did not fire again.
    frames(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(g_events.back(), "new.enter");
}

TEST_F(DirectorTest, PauseAndStopHoldTimersAndTimeScaleSpeedsThem) {
    int fired = 0;
    // Thirty frames of 1/60 second are half a second, enough for about five ticks, so a count of 0
    // shows that time was really held.
    scene->schedule([&](float) { ++fired; }, 0.1f, "tick");
    director->pause();
    frames(30);
    EXPECT_EQ(fired, 0);
    director->resume();
    director->stopAnimation();
    frames(30);
    EXPECT_EQ(fired, 0);
    director->startAnimation();
    director->setTimeScale(2);
    frames(30);
    // Half a second at double speed is one second of scaled time, or ten ticks of 0.1. One tick
    // either way is allowed for rounding in the summed frame times.
    EXPECT_NEAR(fired, 10, 1);
    EXPECT_EQ(director->getDrawCalls(), 0u);
}

TEST_F(DirectorTest, FixedClockAdvancesWithTheFrames) {
    Clock::instance().setFixed(1000);
    frames(60);
    // Sixty frames of 1/60 second add one second to 1000.
    EXPECT_NEAR(Clock::instance().now(), 1001, 1e-3);
    Clock::instance().reset();
}

TEST(DirectorLifeTest, LiveObjectCountReturnsToItsStartAfterShutdown) {
    // Counted before the director exists, so that its own objects have to be gone again at the end
    // as well.
    const size_t start = Ref::liveObjectCount();
    Director* director = Director::getInstance();
    bool shutdownRan = false;
    director->addShutdownHandler([&] { shutdownRan = true; });
    Scene* scene = Scene::create();
    Node* child = Node::create();
    // The scene holds objects in several ways at once: a child, a user object and a running timer.
    // A reference left behind by one of them would keep the final count above the start.
    child->setUserObject(Node::create());
    scene->addChild(child);
    child->schedule([](float) {}, "keeps-going");
    director->runWithScene(scene);
    director->mainLoop(1.0f / 60, false);
    EXPECT_GT(Ref::liveObjectCount(), start);
    Director::destroyInstance();
    EXPECT_TRUE(shutdownRan);
    EXPECT_EQ(Ref::liveObjectCount(), start);
}

TEST(GLViewTest, DesignPoliciesFitTheWindow) {
    struct Case {
        ResolutionPolicy policy;
        Size frame;
        Size winSize;
        Size visible;
        Vec2 origin;
    };
    // The design is 640 by 1136 in each row. NO_BORDER takes the larger scale, max(640/640,
    // 960/1136) = 1, so 1136 - 960 = 176 units of height are cut, 88 below and 88 above.
    // FIXED_WIDTH keeps the scale of the width and lets the height grow to 1386. EXACT_FIT scales
    // the sides separately, by 0.5 and 1, and shows everything.
    const Case cases[] = {
        {ResolutionPolicy::SHOW_ALL, Size(1280, 2272), Size(640, 1136), Size(640, 1136), Vec2(0, 0)},
        {ResolutionPolicy::FIXED_WIDTH, Size(640, 1386), Size(640, 1386), Size(640, 1386), Vec2(0, 0)},
        {ResolutionPolicy::FIXED_HEIGHT, Size(960, 1136), Size(960, 1136), Size(960, 1136), Vec2(0, 0)},
        {ResolutionPolicy::NO_BORDER, Size(640, 960), Size(640, 1136), Size(640, 960), Vec2(0, 88)},
        {ResolutionPolicy::EXACT_FIT, Size(320, 1136), Size(640, 1136), Size(640, 1136), Vec2(0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.policy));
        auto view = makeRef<HeadlessView>();
        view->setFrameSize(c.frame.width, c.frame.height);
        view->setDesignResolutionSize(640, 1136, c.policy);
        EXPECT_EQ(view->getDesignResolutionSize(), c.winSize);
        EXPECT_EQ(view->getVisibleSize(), c.visible);
        EXPECT_EQ(view->getVisibleOrigin(), c.origin);
        // The window's top-left corner is the top-left of what is shown, and the two conversions invert.
        const Vec2 topLeft = view->viewToGL(Vec2(0, 0));
        // Rows count down in the window and up in the design, so window row 0 is the upper edge:
        // 88 + 960 = 1048 in the NO_BORDER case.
        EXPECT_TRUE(topLeft.fuzzyEquals(Vec2(c.origin.x, c.origin.y + c.visible.height), 1e-3f));
        EXPECT_TRUE(view->glToView(view->viewToGL(Vec2(12, 34))).fuzzyEquals(Vec2(12, 34), 1e-3f));
    }
}

TEST(GLViewTest, ShowAllLetterboxesAndResizingRefits) {
    auto view = makeRef<HeadlessView>();
    view->setFrameSize(640, 1336);
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::SHOW_ALL);
    // A 100-pixel bar above and below: the window's row 100 is the top of the design.
    EXPECT_TRUE(view->viewToGL(Vec2(0, 100)).fuzzyEquals(Vec2(0, 1136), 1e-3f));
    // Changing only the frame size applies the policy again: 320/640 and 568/1136 are both 0.5, so
    // the bars vanish and centre maps to centre.
    view->setFrameSize(320, 568);
    EXPECT_FLOAT_EQ(view->getScaleX(), 0.5f);
    EXPECT_TRUE(view->viewToGL(Vec2(160, 284)).fuzzyEquals(Vec2(320, 568), 1e-3f));
}

TEST(GLViewTest, AFramePlacedInAWindowCountsInTheWindowAndAKeptDesignSizeOnlyScales) {
    auto view = makeRef<HeadlessView>();
    // A 3:4 frame in the middle of a 1280x720 window.
    view->setFrameInWindow(Rect(370, 0, 540, 720), Size(1280, 720));
    view->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_HEIGHT);
    // The fixed height gives the scale 720/1136, and 540 pixels divided by it are 852 units of
    // width.
    EXPECT_EQ(view->getDesignResolutionSize(), Size(852, 1136));
    EXPECT_EQ(view->getFrameSize(), Size(540, 720));
    EXPECT_EQ(view->getWindowSize(), Size(1280, 720));
    EXPECT_EQ(view->getFrameRectInGL(), Rect(370, 0, 540, 720));
    // Window points include the frame's offset. The frame's bottom left is (370, 720) in the
    // window, and the design's top right lands at 370 + 540 = 910.
    EXPECT_TRUE(view->viewToGL(Vec2(370, 720)).fuzzyEquals(Vec2(0, 0), 1e-3f));
    EXPECT_TRUE(view->glToView(Vec2(852, 1136)).fuzzyEquals(Vec2(910, 0), 1e-3f));

    // Kept, the design size stays when the frame changes shape; the policy's fixed side sets the scale.
    view->keepDesignSize();
    view->setFrameInWindow(Rect(0, 100, 405, 500), Size(405, 740));
    EXPECT_EQ(view->getDesignResolutionSize(), Size(852, 1136));
    EXPECT_FLOAT_EQ(view->getScaleX(), 500.0f / 1136);
    // 100 pixels above the frame and 140 below it: the design's top left lies 100 down, centred across.
    EXPECT_EQ(view->getFrameRectInGL(), Rect(0, 140, 405, 500));
    // 852 units at 500/1136 take 375 of the 405 pixels, which leaves 15 on each side.
    const float inset = (405 - 852 * 500.0f / 1136) / 2;
    EXPECT_TRUE(view->glToView(Vec2(0, 1136)).fuzzyEquals(Vec2(inset, 100), 1e-3f));
    EXPECT_TRUE(view->viewToGL(Vec2(202.5f, 350)).fuzzyEquals(Vec2(426, 568), 1e-3f));
    // Unkept, the same frame would have narrowed the design.
    auto fresh = makeRef<HeadlessView>();
    fresh->setFrameInWindow(Rect(0, 100, 405, 500), Size(405, 740));
    fresh->setDesignResolutionSize(640, 1136, ResolutionPolicy::FIXED_HEIGHT);
    // 405 * 1136 / 500 is 920.16, and the width is rounded up to a whole unit.
    EXPECT_EQ(fresh->getDesignResolutionSize(), Size(921, 1136));
}

TEST(ApplicationTest, LanguageCodeIsTwoLowerCaseLettersWithIndonesianAsIn) {
    // The first two letters count, in lower case, and "id" turns into "in". With fewer than two
    // characters, or a digit among them, the code falls back to "en".
    const std::pair<const char*, const char*> cases[] = {
        {"en", "en"}, {"ZH-Hans", "zh"}, {"pt_BR", "pt"}, {"id", "in"}, {"id-ID", "in"},
        {"in", "in"}, {"", "en"},        {"x", "en"},     {"1a", "en"},
    };
    Application& app = Application::instance();
    for (const auto& [given, expected] : cases) {
        app.setLanguageCode(given);
        EXPECT_EQ(app.getCurrentLanguageCode(), expected) << given;
    }
}

TEST(ApplicationTest, OpenURLGoesThroughTheHost) {
    Application& app = Application::instance();
    // Without a handler the call reports failure, which needs no earlier test to have left one
    // set.
    EXPECT_FALSE(app.openURL("https://example.invalid/"));
    std::string opened;
    app.setOpenURLHandler([&](const std::string& url) {
        opened = url;
        return true;
    });
    EXPECT_TRUE(app.openURL("https://example.invalid/page"));
    EXPECT_EQ(opened, "https://example.invalid/page");
    // The handler would answer true, so the refusal of an empty address comes from the application
    // before it.
    EXPECT_FALSE(app.openURL(""));
    // The handler refers to a local string and the application outlives the test, so it has to be
    // removed here.
    app.setOpenURLHandler(nullptr);
}
