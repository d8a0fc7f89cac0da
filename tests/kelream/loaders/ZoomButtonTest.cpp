// The zooming scene button (and its older twin): touches to control events, the zoom that follows the highlight,
// and the touches it refuses.
#include <gtest/gtest.h>

#include <vector>

#include "effects/EXControlButton.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"
#include "kelream/loaders/KELNodeButton.h"
#include "support/Frames.h"

namespace tembril::test {
namespace {

using Ev = engine::Control::EventType;

// Calls the button's touch handlers directly instead of sending input through the engine, and
// records each control event as its number. Only the zoom depends on frames, so events can be
// checked without running any.
class ZoomButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        runFrame();
        parent = engine::Node::create();
        scene->addChild(parent);
        button = kelream::KELNodeButton::create();
        // Without a preferred size the button has no area and refuses touches, as the sizeless
        // case further down shows.
        button->setPreferredSize(engine::Size(100, 50));
        button->setPosition(200, 300);  // anchored at its centre: x 150..250, y 275..325
        parent->addChild(button);
        button->addTargetWithActionForControlEvents(
            nullptr, [this](engine::Ref*, Ev event) { events.push_back(static_cast<int>(event)); },
            engine::Control::kAllEvents);
    }

    /// A touch at a point of the scene (origin bottom left).
    engine::Touch* at(float x, float y) {
        // A Touch takes view coordinates, so the scene point is converted first. Otherwise the hit
        // test would see a different y.
        const engine::Vec2 view = engine::Director::getInstance()->convertToUI(engine::Vec2(x, y));
        // The one Touch object is reused with id 0, so press, moves and release belong to the same
        // touch. The returned pointer shows the latest point only, so earlier results must not be
        // kept for comparison.
        touch->setTouchInfo(0, view.x, view.y);
        return touch.get();
    }
    void TearDown() override {
        button = nullptr;
        parent = nullptr;
        // An empty scene takes over and a frame runs before the last reference to the old scene is
        // dropped. Draining the pool afterwards releases what the test left autoreleased, so
        // nothing carries over to the next test.
        engine::Director::getInstance()->runWithScene(engine::Scene::create());
        runFrame();
        scene = nullptr;
        engine::AutoreleasePool::current().drain();
    }
    // Six frames are enough for the zoom to finish, while after two it is still under way, as the
    // midway test relies on.
    void settle() { runFrames(6); }

    engine::RefPtr<engine::Scene> scene;
    engine::RefPtr<engine::Node> parent;
    engine::RefPtr<kelream::KELNodeButton> button;
    engine::RefPtr<engine::Touch> touch = engine::makeRef<engine::Touch>();
    std::vector<int> events;
};

TEST_F(ZoomButtonTest, PressAndReleaseInsideZoomsAndReportsDownThenUpInside) {
    EXPECT_EQ(button->getScaleRatio(), 1.1f);
    EXPECT_TRUE(button->getZoomOnTouchDown());
    ASSERT_TRUE(button->onTouchBegan(at(200, 300), nullptr));
    EXPECT_TRUE(button->isHighlighted());
    EXPECT_EQ(button->getState(), engine::Control::State::HIGHLIGHTED);
    settle();
    EXPECT_FLOAT_EQ(button->getScale(), 1.1f);
    button->onTouchEnded(at(205, 300), nullptr);
    settle();
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // Event 1 is the press and 32 a release inside. No 2 appears because the touch ended at a new
    // point without a move being reported.
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
    EXPECT_FALSE(button->isPushed());
}

TEST_F(ZoomButtonTest, DraggingOutAndBackReportsEveryCrossing) {
    ASSERT_TRUE(button->onTouchBegan(at(200, 300), nullptr));
    button->onTouchMoved(at(210, 300), nullptr);  // inside
    button->onTouchMoved(at(400, 300), nullptr);  // exit
    button->onTouchMoved(at(420, 300), nullptr);  // outside
    button->onTouchMoved(at(200, 310), nullptr);  // enter
    button->onTouchMoved(at(400, 310), nullptr);  // exit
    button->onTouchEnded(at(400, 310), nullptr);
    // Moves on one side give 2 inside and 4 outside, and crossing the edge at x = 250 gives 16
    // going out or 8 coming in. The release outside gives 64. The second exit shows that the
    // tracking starts over after re-entry.
    EXPECT_EQ(events, (std::vector<int>{1, 2, 16, 4, 8, 16, 64}));
}

TEST_F(ZoomButtonTest, ACancelledTouchReportsCancel) {
    ASSERT_TRUE(button->onTouchBegan(at(200, 300), nullptr));
    button->onTouchCancelled(at(200, 300), nullptr);
    // The point lies inside the button, yet a cancel gives 128 and not the 32 of a release.
    EXPECT_EQ(events, (std::vector<int>{1, 128}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ZoomButtonTest, ANewHighlightWithinTheZoomStartsFromTheCurrentScale) {
    ASSERT_TRUE(button->onTouchBegan(at(200, 300), nullptr));
    runFrame();
    runFrame();
    // The strict bounds below make sure the zoom really is in progress. At either end the release
    // would prove nothing about interrupting it.
    const float midway = button->getScale();
    EXPECT_GT(midway, 1.0f);
    EXPECT_LT(midway, 1.1f);
    button->onTouchEnded(at(200, 300), nullptr);
    EXPECT_EQ(button->getNumberOfRunningActions(), 1u);  // the old zoom was stopped
    settle();
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
}

TEST_F(ZoomButtonTest, WithoutZoomThePressSendsTheSameEventsAndKeepsTheScale) {
    button->setZoomOnTouchDown(false);
    ASSERT_TRUE(button->onTouchBegan(at(200, 300), nullptr));
    settle();
    // Compared exactly, not with a tolerance, because without the zoom no action should touch the
    // scale at all.
    EXPECT_EQ(button->getScale(), 1.0f);
    button->onTouchEnded(at(200, 300), nullptr);
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
}

TEST_F(ZoomButtonTest, ASelectedButtonPressesWithoutZoomAndUnhighlightsSilentlyOnMoving) {
    button->setSelected(true);
    ASSERT_TRUE(button->onTouchBegan(at(200, 300), nullptr));
    settle();
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // Still inside, so an unselected button would report 2 here. A selected one only drops its
    // highlight, and the release still counts as inside.
    button->onTouchMoved(at(205, 300), nullptr);
    EXPECT_FALSE(button->isHighlighted());
    button->onTouchEnded(at(205, 300), nullptr);
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
}

TEST_F(ZoomButtonTest, HiddenDisabledOrSizelessButtonsRefuseTouches) {
    // The button's own flag stays true, so the refusal has to come from looking at its ancestors.
    // Each condition is restored before the next is tried, which leaves every refusal a single
    // cause.
    parent->setVisible(false);
    EXPECT_FALSE(button->onTouchBegan(at(200, 300), nullptr));
    parent->setVisible(true);
    button->setVisible(false);
    EXPECT_FALSE(button->onTouchBegan(at(200, 300), nullptr));
    button->setVisible(true);
    button->setEnabled(false);
    EXPECT_FALSE(button->onTouchBegan(at(200, 300), nullptr));
    button->setEnabled(true);
    EXPECT_FALSE(button->onTouchBegan(at(100, 300), nullptr));  // outside

    engine::RefPtr<kelream::KELNodeButton> sizeless = kelream::KELNodeButton::create();
    sizeless->setPosition(200, 300);
    parent->addChild(sizeless);
    EXPECT_EQ(sizeless->getContentSize(), engine::Size());
    // One point away from the button's position, so only its empty area can explain the refusal.
    EXPECT_FALSE(sizeless->onTouchBegan(at(201, 301), nullptr));
    EXPECT_TRUE(events.empty());
}

TEST_F(ZoomButtonTest, TheOlderButtonIsTheSameButton) {
    engine::RefPtr<EXControlButton> older = EXControlButton::create();
    older->setPreferredSize(engine::Size(40, 40));
    older->setPosition(50, 50);
    parent->addChild(older);
    std::vector<int> seen;
    older->addTargetWithActionForControlEvents(
        nullptr, [&](engine::Ref*, Ev event) { seen.push_back(static_cast<int>(event)); }, engine::Control::kAllEvents);
    ASSERT_TRUE(older->onTouchBegan(at(50, 50), nullptr));
    settle();
    EXPECT_FLOAT_EQ(older->getScale(), 1.1f);
    older->onTouchMoved(at(200, 200), nullptr);
    older->onTouchEnded(at(200, 200), nullptr);
    // The button covers 30 to 70 on both axes, so the move to (200, 200) is an exit and the
    // release there is outside.
    EXPECT_EQ(seen, (std::vector<int>{1, 16, 64}));
    EXPECT_EQ(older->getAnchorPoint(), engine::Vec2(0.5f, 0.5f));
}

}  // namespace
}  // namespace tembril::test
