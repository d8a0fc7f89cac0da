// The control button's states, events, zoom and touch swallowing, with fingers through the real dispatcher.
#include <gtest/gtest.h>

#include <vector>

#include "WidgetStage.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Scale9Sprite.h"

namespace engine {
namespace {

using Ev = Control::EventType;

// Drives a control button with simulated fingers and compares the event codes it sends, its state,
// scale and look. A layer beneath it counts the touches that get past the button, which shows
// whether a touch was swallowed or refused. One handler registered for every event writes the
// codes into a shared list in order of arrival, and most tests compare that whole list, so an
// extra or misplaced event fails too. Frames are run by hand between touches where the zoom needs
// time.
class ControlButtonTest : public tembril::test::WidgetStage {
protected:
    void SetUp() override {
        // Has to come first, as the scene and the director are used straight after it.
        WidgetStage::SetUp();
        // Something under the button that takes every touch it is given.
        below = Layer::create();
        scene->addChild(below);
        auto* listener = EventListenerTouchOneByOne::create();
        // Returning true claims the touch, so the count rises once per finger that the button lets
        // through.
        listener->onTouchBegan = [this](Touch*, Event*) {
            ++belowTouches;
            return true;
        };
        // Scene graph priority offers a touch to the topmost node first. The layer joins the scene
        // before the button, so it is asked only after the button.
        director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, below);

        button = ControlButton::create("Play", "Quicksand", 30);
        button->setPreferredSize(Size(200, 100));
        button->setPosition(Vec2(240, 400));
        scene->addChild(button);
        owner = Node::create();
        // The owner node serves as the target under which this handler is filed, so that a test
        // can later remove its handler and leave those of other targets.
        button->addTargetWithActionForControlEvents(
            owner, [this](Ref*, Ev event) { events.push_back(static_cast<int>(event)); }, Control::kAllEvents);
        frames(1);
    }

    // A strong reference keeps the button alive while a test moves it between parents.
    RefPtr<ControlButton> button;
    RefPtr<Node> owner;
    Layer* below = nullptr;
    int belowTouches = 0;
    std::vector<int> events;
    const Vec2 inside{240, 400};
    // It lies 200 above the button's position, twice the button's height, so it misses the button.
    const Vec2 outside{240, 600};
};

TEST_F(ControlButtonTest, PressAndReleaseInsideZoomsAndSendsDownThenUpInside) {
    EXPECT_EQ(button->getContentSize(), Size(200, 100));
    down(inside);
    EXPECT_EQ(button->getState(), Control::State::HIGHLIGHTED);
    // The zoom is spread over frames; these let it finish before the exact scale is compared.
    frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), ControlButton::kDefaultScaleRatio);
    up(inside);
    EXPECT_EQ(button->getState(), Control::State::NORMAL);
    frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
    EXPECT_EQ(belowTouches, 0);
}

TEST_F(ControlButtonTest, DraggingOutAndBackSendsExitOutsideEnterInside) {
    down(inside);
    // Crossing the edge and moving on one side of it are separate events. The four moves give 16
    // for leaving, 4 for moving outside, 8 for coming back and 2 for moving inside; the release
    // outside then gives 64 and not 32.
    move(outside);
    move(outside + Vec2(5, 0));
    move(inside);
    move(inside + Vec2(5, 0));
    up(outside);
    EXPECT_EQ(events, (std::vector<int>{1, 16, 4, 8, 2, 64}));
}

TEST_F(ControlButtonTest, CancelEndsThePressWithTouchCancel) {
    down(inside);
    cancel(inside);
    // A cancelled press sends 128 in place of either release event.
    EXPECT_EQ(events, (std::vector<int>{1, 128}));
    EXPECT_FALSE(button->isPushed());
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlButtonTest, SwallowsTouchesInsideEvenWithoutHandlers) {
    // A null target stands for all targets, so the handler of the owner goes as well.
    button->removeTargetWithActionForControlEvents(nullptr, Control::kAllEvents);
    EXPECT_EQ(button->handlerCount(Ev::TOUCH_DOWN), 0u);
    down(inside);
    up(inside);
    EXPECT_EQ(belowTouches, 0);
    // A touch outside the button reaches what lies below.
    down(outside);
    up(outside);
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(ControlButtonTest, RefusesTouchesWhenDisabledHiddenOrUnderAHiddenParent) {
    button->setEnabled(false);
    EXPECT_EQ(button->getState(), Control::State::DISABLED);
    down(inside);
    up(inside);
    button->setEnabled(true);

    Node* holder = Node::create();
    scene->addChild(holder);
    button->removeFromParentAndCleanup(false);
    holder->addChild(button);
    // Only the parent is hidden and the button's own flag stays visible, so the button has to look
    // at its ancestors.
    holder->setVisible(false);
    frames(1);
    down(inside);
    up(inside);
    EXPECT_TRUE(events.empty());
    // One touch from the disabled press and one from the hidden one, both passed on to the layer
    // below.
    EXPECT_EQ(belowTouches, 2);
}

TEST_F(ControlButtonTest, SelectedButtonPressesWithoutZoomAndItsMoveOnlyUnhighlights) {
    button->setSelected(true);
    down(inside);
    frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    // A move that stays inside ends the highlight of a selected button and sends no event, so no 2
    // shows in the list. The release still counts as inside.
    move(inside + Vec2(3, 0));
    EXPECT_FALSE(button->isHighlighted());
    up(inside);
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
}

TEST_F(ControlButtonTest, WithoutZoomTheScaleStays) {
    button->setZoomOnTouchDown(false);
    down(inside);
    frames(6);
    EXPECT_FLOAT_EQ(button->getScale(), 1.0f);
    up(inside);
    EXPECT_EQ(events, (std::vector<int>{1, 32}));
}

TEST_F(ControlButtonTest, HandlersArePerEventMaskAndPerTarget) {
    RefPtr<Node> other = Node::create();
    std::vector<int> otherEvents;
    button->addTargetWithActionForControlEvents(
        other,
        [&](Ref* sender, Ev event) {
            EXPECT_EQ(sender, button.get());
            otherEvents.push_back(static_cast<int>(event));
        },
        Ev::TOUCH_DOWN | Ev::TOUCH_UP_INSIDE);
    // Takes one bit out of the owner's mask. The owner still hears 32 and the other target,
    // registered for down and up inside, still hears both.
    button->removeTargetWithActionForControlEvents(owner, static_cast<int>(Ev::TOUCH_DOWN));
    down(inside);
    up(inside);
    EXPECT_EQ(events, (std::vector<int>{32}));
    EXPECT_EQ(otherEvents, (std::vector<int>{1, 32}));
    // Sends without a touch. The owner is still registered for this event, while the other
    // target's mask leaves it out.
    button->sendActionsForControlEvents(Ev::VALUE_CHANGED);
    EXPECT_EQ(events.back(), 256);
}

TEST_F(ControlButtonTest, AHandlerMayRemoveTheButton) {
    button->addTargetWithActionForControlEvents(
        nullptr, [](Ref* sender, Ev) { static_cast<Node*>(sender)->removeFromParent(); },
        static_cast<int>(Ev::TOUCH_UP_INSIDE));
    WeakPtr<ControlButton> weak(button.get());
    // Leaves the scene with the reference that keeps the button alive, so the handler's removal
    // takes it away in the middle of the button's own event. The button must last until that event
    // is done.
    button = nullptr;
    down(inside);
    up(inside);
    // Gives releases put off to the end of the frame time to happen before the weak pointer is
    // read.
    frames(1);
    EXPECT_FALSE(weak);
    // The dispatcher no longer knows the removed button: a new touch goes below.
    down(inside);
    EXPECT_EQ(belowTouches, 1);
}

TEST_F(ControlButtonTest, TitlesAndColoursFollowTheStateWithTheNormalOneAsFallback) {
    button->setTitleForState("Pressed", Control::State::HIGHLIGHTED);
    button->setTitleColorForState(Color3B(10, 20, 30), Control::State::DISABLED);
    EXPECT_EQ(button->getTitleLabel()->getString(), "Play");
    down(inside);
    EXPECT_EQ(button->getTitleLabel()->getString(), "Pressed");
    up(inside);
    EXPECT_EQ(button->getCurrentTitle(), "Play");
    button->setEnabled(false);
    // Each property falls back by itself: the disabled state has its own colour but no title, so
    // it shows the normal text in that colour.
    EXPECT_EQ(button->getTitleLabel()->getString(), "Play");
    EXPECT_EQ(button->getTitleLabel()->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleForState(Control::State::SELECTED), "Play");
}

TEST_F(ControlButtonTest, TheBackgroundGrowsAroundALongTitle) {
    button->setTitleForState("A much longer title than fits", Control::State::NORMAL);
    const float titleWidth = button->getTitleLabel()->getContentSize().width;
    EXPECT_GT(titleWidth, 200);
    // The title has outgrown the preferred width of 200, so the width follows the text with a
    // margin on both sides. Without the adjustment the margins go too.
    EXPECT_FLOAT_EQ(button->getContentSize().width, titleWidth + 2 * ControlButton::kDefaultMarginH);
    button->setAdjustBackgroundImage(false);
    EXPECT_FLOAT_EQ(button->getContentSize().width, titleWidth);
}

TEST_F(ControlButtonTest, EachStateShowsItsOwnBackgroundSizedToTheButton) {
    Scale9Sprite* normal = button->getBackgroundSprite();
    ASSERT_NE(normal, nullptr);
    Scale9Sprite* pressed = Scale9Sprite::create();
    button->setBackgroundSpriteForState(pressed, Control::State::HIGHLIGHTED);
    // A null frame leaves the state without a background of its own, and the lookup then gives the
    // normal one.
    button->setBackgroundSpriteFrameForState(nullptr, Control::State::DISABLED);
    EXPECT_EQ(button->getBackgroundSpriteForState(Control::State::DISABLED), normal);
    down(inside);
    EXPECT_EQ(button->getBackgroundSprite(), pressed);
    EXPECT_EQ(pressed->getParent(), button.get());
    // Just the background of the current state is a child of the button. The other one is detached
    // yet must stay alive, since the release brings it back.
    EXPECT_EQ(normal->getParent(), nullptr);
    EXPECT_EQ(pressed->getContentSize(), Size(200, 100));
    up(inside);
    EXPECT_EQ(button->getBackgroundSprite(), normal);
}

}  // namespace
}  // namespace engine
