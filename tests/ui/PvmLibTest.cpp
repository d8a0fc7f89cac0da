// The button and timeline helpers on the compiled screen: click delays, locks and shields, press-and-hold, the
// removal of a layer, the scene fade, and the button callback pool.
#include <gtest/gtest.h>

#include <algorithm>

#include "UiFixture.h"
#include "engine/core/Director.h"
#include "engine/widgets/ControlButton.h"
#include "support/Frames.h"
#include "ui/PvmLib.h"
#include "util/RefGuard.h"

namespace tembril::test {
namespace {

using Event = engine::Control::EventType;

// SetUp loads the compiled screen and looks up its btnPlay layer, the target on which most tests
// play "up" and "down". Both members are plain pointers that add no reference, so the removal test
// can see the layer freed while the fixture still names it.
class PvmLibTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        screen = loadScreen();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests use both
        // pointers without checking them again.
        ASSERT_NE(screen, nullptr);
        button = screen->getMember<QCoreLayer>("btnPlay");
        ASSERT_NE(button, nullptr);
    }
    UiTestScreen* screen = nullptr;
    QCoreLayer* button = nullptr;
};

TEST_F(PvmLibTest, ClickActsShortlyBeforeTheUpSequenceEnds) {
    struct Case {
        const char* up;
        bool withTimeline;
        // At 1/60 s a frame, 28 frames are 0.467 s and the 4 that follow make 0.533 s, either side
        // of 0.5 s. For the 0.1 s cases, 4 frames are 0.067 s and 8 are 0.133 s.
        int framesBefore;  // the action has not run after this many frames
    };
    // "up" lasts 0.6 s: the action comes at 0.5 s. Unknown names and layers without a timeline give 0.1 s.
    const Case cases[] = {{"up", true, 28}, {"missing", true, 4}, {"up", false, 4}};
    for (const Case& c : cases) {
        engine::RefPtr<QCoreLayer> layer(c.withTimeline ? button : QCoreLayer::create());
        if (!c.withTimeline) scene->addChild(layer);
        int acted = 0;
        pvm::lib::click(
            Event::TOUCH_UP_INSIDE, [&] { ++acted; }, layer, "down", c.up, "");
        pvm::lib::click(
            Event::TOUCH_UP_INSIDE, [&] { ++acted; }, layer, "down", c.up, "");
        // The lock holds from the click until the action has run. It has to come off again, since
        // the next case clicks the same button.
        EXPECT_FALSE(layer->_touchEnabled);
        runFrames(c.framesBefore);
        EXPECT_EQ(acted, 0) << c.up;
        runFrames(4);
        EXPECT_EQ(acted, 1) << c.up;  // the second click within the delay was dropped
        EXPECT_TRUE(layer->_touchEnabled);
    }
}

TEST_F(PvmLibTest, ClickWithoutAnUpSequenceActsAtOnce) {
    int acted = 0;
    // No frame runs between the click and the check, so the action must be called inside click
    // itself, here even with a null layer.
    pvm::lib::click(
        Event::TOUCH_UP_INSIDE, [&] { ++acted; }, nullptr, "", "", "");
    EXPECT_EQ(acted, 1);
    pvm::lib::click(
        Event::TOUCH_UP_INSIDE, [&] { ++acted; }, button, "down", "", "");
    EXPECT_EQ(acted, 2);
    EXPECT_TRUE(button->_touchEnabled);
}

TEST_F(PvmLibTest, PlayAnimationLocksWhileItPlaysAndLeavesTheBlockBelow) {
    int done = 0;
    // Starts as true so that a callback that never runs cannot pass the check below.
    bool shieldedAtCallback = true;
    const float duration = pvm::lib::playAnimation(
        button, "up",
        [&] {
            ++done;
            shieldedAtCallback = button->getChildByName(pvm::lib::kTopShieldName) != nullptr;
        },
        true, true);
    EXPECT_FLOAT_EQ(duration, 0.6f);
    EXPECT_NE(button->getChildByName(pvm::lib::kTopShieldName), nullptr);
    // A second call while the first is pending drops its callback.
    pvm::lib::playAnimation(
        button, "up", [&] { ++done; }, false, true);
    play(0.7f);
    EXPECT_EQ(done, 1);
    // The top shield goes before the callback runs, so the callback finds the layer uncovered. The
    // bottom shield stays after the sequence.
    EXPECT_FALSE(shieldedAtCallback);
    EXPECT_NE(button->getChildByName(pvm::lib::kBottomShieldName), nullptr);
    // A layer without a timeline counts as an unknown sequence.
    engine::RefPtr<QCoreLayer> bare = QCoreLayer::create();
    scene->addChild(bare);
    // The returned length is 0, yet the callback still runs within the next 0.05 s, taking done
    // from 1 to 2. The finished call above no longer blocks new ones.
    EXPECT_EQ(pvm::lib::playAnimation(
                  bare, "up", [&] { ++done; }, false, false),
              0);
    play(0.05f);
    EXPECT_EQ(done, 2);
}

TEST_F(PvmLibTest, AShieldIsNeverDoubledAndBlocksTheButtonsItCovers) {
    pvm::lib::addShield(screen, pvm::lib::TopShield);
    pvm::lib::addShield(screen, pvm::lib::TopShield);
    size_t shields = 0;
    // Counted by name over all children, because a lookup by name would look the same with one
    // shield or two.
    for (engine::Node* child : screen->getChildren())
        shields += child->getName() == pvm::lib::kTopShieldName;
    EXPECT_EQ(shields, 1u);
    int clicks = 0;
    screen->_clickTagCallback = [&](int) { ++clicks; };
    tap(screen->getMember("btnPlain"));
    EXPECT_EQ(clicks, 0);
    // One removal must be enough for the next tap to get through, although addShield was called
    // twice.
    pvm::lib::removeShield(screen, pvm::lib::TopShield);
    tap(screen->getMember("btnPlain"));
    EXPECT_EQ(clicks, 1);
}

TEST_F(PvmLibTest, PressRepeatsWhileHeldAndReportsTheReleaseOnce) {
    auto* control = dynamic_cast<engine::ControlButton*>(button->getMember("control"));
    ASSERT_NE(control, nullptr);
    std::vector<bool> calls;
    auto record = [&](bool held) { calls.push_back(held); };
    pvm::lib::press(control, Event::TOUCH_DOWN, record, 0.1f, 0.3f);
    // The hold lasts 0.2 s, less than the 0.3 s passed last, so no call with true is made. The
    // release alone reports, with a single false.
    play(0.2f);
    pvm::lib::press(control, Event::TOUCH_UP_INSIDE, record, 0.1f, 0.3f);
    play(0.5f);
    EXPECT_EQ(calls, std::vector<bool>{false});
    calls.clear();
    pvm::lib::press(control, Event::TOUCH_DOWN, record, 0.1f, 0.3f);
    // With a first report after 0.3 s and one each 0.1 s from there, 0.65 s gives about four calls
    // with true. The check asks for three calls in total, release included, which leaves room for
    // frame rounding. TOUCH_CANCEL ends the hold just as TOUCH_UP_INSIDE did.
    play(0.65f);
    pvm::lib::press(control, Event::TOUCH_CANCEL, record, 0.1f, 0.3f);
    play(0.5f);
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls.back(), false);
    // A single false that is also the last entry means that no repeat came in the 0.5 s after the
    // release.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), false), 1);
}

TEST_F(PvmLibTest, RemoveQCoreLayerClearsThePointerAndRemovesAfterTheSequence) {
    QCoreLayer* none = nullptr;
    int removed = 0;
    // With a null layer the result is 0 and the callback is not called at all, unlike
    // playAnimation, which still calls back when it has nothing to play.
    EXPECT_EQ(pvm::lib::removeQCoreLayer(none, "up", [&] { ++removed; }), 0);
    EXPECT_EQ(removed, 0);
    engine::WeakPtr<QCoreLayer> watch(button);
    // The function nulls the pointer it is given, so it gets a copy and button stays usable for
    // the parent check.
    QCoreLayer* pointer = button;
    EXPECT_FLOAT_EQ(pvm::lib::removeQCoreLayer(pointer, "up", [&] { ++removed; }), 0.6f);
    EXPECT_EQ(pointer, nullptr);
    play(0.3f);
    // Halfway through the 0.6 s sequence the layer is still on the screen, even though the
    // caller's pointer is already null.
    EXPECT_EQ(button->getParent(), screen);
    play(0.4f);
    EXPECT_EQ(removed, 1);
    // The autorelease pool may still hold the layer. Draining it first makes the weak pointer show
    // whether anything else does.
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(watch.get());
}

TEST_F(PvmLibTest, TheFadeHandsOverTheSceneAndKeepsNoReference) {
    // A weak pointer adds nothing to the count, so the reference count of 1 checked below is not
    // raised by the test itself.
    engine::WeakPtr<engine::Scene> incoming;
    {
        engine::Scene* next = engine::Scene::create();
        incoming = next;
        pvm::lib::_fadeReplaceScene(next, 0.2f);
    }
    play(0.35f);
    engine::Director* director = engine::Director::getInstance();
    ASSERT_EQ(director->getRunningScene(), incoming.get());
    // The old scene, its fade and its reference are gone; the director alone holds the new scene.
    scene = nullptr;
    play(0.3f);
    EXPECT_EQ(incoming->getOpacity(), 255);
    EXPECT_EQ(incoming->getReferenceCount(), 1u);

    // Leaving before the fade ends drops the fade's reference with the old scene.
    engine::WeakPtr<engine::Scene> abandoned;
    {
        engine::Scene* next = engine::Scene::create();
        abandoned = next;
        pvm::lib::_fadeReplaceScene(next, 1.0f);
    }
    // This replaces the scene long before the 1 s fade is over, so `abandoned` never gets to run
    // and its fade has to let go of it.
    director->replaceScene(engine::Scene::create());
    play(0.1f);
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(abandoned.get());
}

TEST_F(PvmLibTest, ThePoolRegistersAButtonOnceAndDropsItOnceNothingElseHoldsIt) {
    pvm::lib::ButtonFuncPool& pool = pvm::lib::Button2Funcs;
    engine::WeakPtr<engine::ControlButton> watch;
    int first = 0, latest = 0;
    {
        engine::ControlButton* control = engine::ControlButton::create();
        watch = control;
        scene->addChild(control);
        pool.insert(control, [&](engine::Ref*, Event) { ++first; });
        // A second insert for the same button replaces the function but adds no second handler.
        // One event therefore raises latest to 1 and leaves first at 0.
        pool.insert(control, [&](engine::Ref*, Event) { ++latest; });
        EXPECT_EQ(control->handlerCount(Event::TOUCH_UP_INSIDE), 1u);
        control->sendActionsForControlEvents(Event::TOUCH_UP_INSIDE);
    }
    EXPECT_EQ(first, 0);
    EXPECT_EQ(latest, 1);
    runFrame();
    EXPECT_EQ(pool.size(), 1u);
    // Once out of the scene the button is held by the pool alone. The frame and the drain that
    // follow must remove both the entry and the button.
    watch->removeFromParent();
    runFrame();
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(pool.size(), 0u);
    EXPECT_FALSE(watch.get());
}

TEST_F(PvmLibTest, TheDirectorsShutdownTakesBackThePoolsHolds) {
    engine::WeakPtr<engine::ControlButton> watch;
    {
        engine::ControlButton* control = engine::ControlButton::create();
        watch = control;
        scene->addChild(control);
        pvm::lib::Button2Funcs.insert(control, {});
    }
    // The test's own hold on the scene goes first. Otherwise the scene would keep its button alive
    // through the shutdown.
    scene = nullptr;
    engine::Director::destroyInstance();
    engine::AutoreleasePool::current().drain();
    EXPECT_FALSE(watch.get());
    // The pool is shared by the tests, so an entry left here would also upset the sizes that the
    // test above expects.
    EXPECT_EQ(pvm::lib::Button2Funcs.size(), 0u);
}

}  // namespace
}  // namespace tembril::test
