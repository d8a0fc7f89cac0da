// The board view through the real dispatcher: one finger pans only while zoomed, past a threshold and damped beyond
// the bounds; two pinch; the zoom-change test; a third and fourth finger; fingers lifted while the view is off.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/widgets/WidgetStage.h"
#include "jigsaw/scenes/pbMapScrollView.h"

using namespace engine;
using PZPRO::pbMapScrollView;

namespace {

class pbMapScrollViewTest : public tembril::test::WidgetStage {
protected:
    // The base class builds the scene, so it has to run before the board is added to it.
    void SetUp() override {
        WidgetStage::SetUp();
        board = pbMapScrollView::create();
        board->setViewSize(Size(kWidth, kHeight));
        // Content and view have the same size, so at zoom 1 there is no room to pan and at 1.5
        // there is half a view of it. The scale limits lie outside every zoom used below, so no
        // result is a clamped one.
        board->setContentSize(Size(kWidth, kHeight));
        board->setMinScale(0.5f);
        board->setMaxScale(3.0f);
        scene->addChild(board);
    }
    /// Two fingers at `distance` apart around the centre, then spread to `spread`, then lifted.
    void pinch(float distance, float spread, bool lift = true) {
        // The fingers move one after the other, so the zoom arrives in two steps. From 100 to 200
        // points the distance goes through 150, and the zoom through 1.5 to 2. Without the lift
        // both fingers stay down and the caller has to end them.
        down(centre - Vec2(distance / 2, 0), 0);
        down(centre + Vec2(distance / 2, 0), 1);
        move(centre + Vec2(spread / 2, 0), 1);
        move(centre - Vec2(spread / 2, 0), 0);
        if (!lift) return;
        up(centre + Vec2(spread / 2, 0), 1);
        up(centre - Vec2(spread / 2, 0), 0);
    }
    void tap(const Vec2& point) {
        down(point);
        up(point);
    }
    pbMapScrollView* board = nullptr;
    const Vec2 centre{kWidth / 2, kHeight / 2};
};

TEST_F(pbMapScrollViewTest, AtZoomOneASingleFingerNeverMovesTheContent) {
    drag(centre, centre + Vec2(150, -90), 6);
    // The wait would also show a glide started by the release.
    frames(30);
    EXPECT_EQ(board->getContentOffset(), Vec2(0, 0));
}

TEST_F(pbMapScrollViewTest, ZoomedAPanWaitsForAnEighthOfAnInchAndItsFirstMoveOnlyArms) {
    board->setZoomScale(1.5f);
    // Changing the zoom can shift the content, so the checks compare with this offset and not with
    // 0.
    const Vec2 start = board->getContentOffset();
    down(centre);
    // At 160 dots per inch an eighth of an inch is 20 points: 16 stays below it and 32 goes past
    // it.
    move(centre + Vec2(16, 0));  // 0.1 inch at 160 dots per inch
    EXPECT_EQ(board->getContentOffset(), start);
    EXPECT_FALSE(board->isTouchMoved());
    move(centre + Vec2(32, 0));  // 0.2 inch: the pan starts, without a shift
    EXPECT_TRUE(board->isTouchMoved());
    EXPECT_EQ(board->getContentOffset(), start);
    // The shift counts from the arming point at 32, not from where the finger went down: 52 - 32 =
    // 20 points across and -10 up.
    move(centre + Vec2(52, -10));
    EXPECT_NEAR(board->getContentOffset().x, start.x + 20, 1e-3);
    EXPECT_NEAR(board->getContentOffset().y, start.y - 10, 1e-3);
    cancel(centre + Vec2(52, -10));
}

TEST_F(pbMapScrollViewTest, BeyondItsBoundsThePanMovesSixPercentOfTheFinger) {
    board->setZoomScale(1.5f);
    board->setContentOffset(Vec2(30, -100));  // x beyond its maximum of 0, y inside
    down(centre);
    move(centre + Vec2(40, 0));  // arms
    // Damping works on each axis by itself. From the arming point x moves 50 and is damped, 30 +
    // 50 * 0.06 = 33, while y is inside its bounds and takes the full 20, ending at -80.
    move(centre + Vec2(90, 20));
    EXPECT_NEAR(board->getContentOffset().x, 30 + 50 * pbMapScrollView::kPanDamping, 1e-3);
    EXPECT_NEAR(board->getContentOffset().y, -100 + 20, 1e-3);
    cancel(centre + Vec2(90, 20));
}

TEST_F(pbMapScrollViewTest, TwoFingersZoomAndOnlyAChangeAboveAFifthCountsAsAZoom) {
    struct Case {
        float spread;
        bool changed;
    };
    // From 100 points apart; the comparison with 0.2 is strict.
    for (const Case& c : {Case{125, true}, Case{110, false}, Case{75, true}}) {
        // The zoom has to be set before the tap, because the end of the tap records it as the
        // value the pinch is compared with. Otherwise the second case would be measured against
        // the 1.25 left by the first.
        board->setZoomScale(1.0f);
        tap(centre);  // resets the zoom recorded at the last touch end
        pinch(100, c.spread);
        EXPECT_NEAR(board->getZoomScale(), c.spread / 100, 1e-4) << c.spread;
        // The size of the change counts and not its direction: 1.25 and 0.75 are both 0.25 away
        // from 1, while 1.1 is 0.1 away.
        EXPECT_EQ(board->isZoomScaleChanged(), c.changed) << c.spread;
    }
}

TEST_F(pbMapScrollViewTest, TwoFingersOnOnePointZoomNothing) {
    down(centre, 0);
    down(centre, 1);
    // The starting distance is 0, so there is no ratio to zoom by.
    move(centre + Vec2(60, 0), 1);
    EXPECT_EQ(board->getZoomScale(), 1.0f);
    EXPECT_FALSE(std::isnan(board->getContentOffset().x));
    up(centre + Vec2(60, 0), 1);
    up(centre, 0);
}

TEST_F(pbMapScrollViewTest, LiftingOneFingerOfAPinchPansWithTheOther) {
    pinch(100, 200, false);
    ASSERT_NEAR(board->getZoomScale(), 2.0f, 1e-4);
    // The finger left over is the one 100 points left of the centre. It has to pass the threshold
    // afresh: the move of 30 arms it, and the 20 after that shift the content.
    up(centre + Vec2(100, 0), 1);
    EXPECT_TRUE(board->isDragging());
    const Vec2 held = centre - Vec2(100, 0);
    move(held + Vec2(0, 30));  // arms
    const Vec2 armed = board->getContentOffset();
    move(held + Vec2(0, 50));
    EXPECT_NEAR(board->getContentOffset().y - armed.y, 20, 1e-3);
    up(held + Vec2(0, 50));
}

TEST_F(pbMapScrollViewTest, AThirdFingerChangesNothingAndAFourthIsRefused) {
    board->setZoomScale(1.5f);
    down(centre + Vec2(-50, 0), 0);
    down(centre + Vec2(50, 0), 1);
    down(centre + Vec2(0, 80), 2);
    const float zoom = board->getZoomScale();
    const Vec2 offset = board->getContentOffset();
    // With two fingers down this would double their distance, from 100 to 200, and the zoom with
    // it. A third finger suspends the pinch, though both of its fingers are still down.
    move(centre + Vec2(150, 0), 1);
    move(centre + Vec2(0, 180), 2);
    EXPECT_EQ(board->getZoomScale(), zoom);
    EXPECT_EQ(board->getContentOffset(), offset);
    // Called directly because the dispatcher would not show the return value. The touch is a new
    // one and makes the fourth.
    EXPECT_FALSE(board->onTouchBegan(makeRef<Touch>().get(), nullptr));
    up(centre + Vec2(0, 180), 2);
    up(centre + Vec2(150, 0), 1);
    up(centre + Vec2(-50, 0), 0);
}

TEST_F(pbMapScrollViewTest, WithPanningOffTouchesAreTakenAndStillTellAZoomChange) {
    board->setTouchEnable(false);
    // The fingers are still followed while panning is off, but their spread leaves the zoom alone.
    // Their release records a zoom of 1 for the comparison at the end.
    pinch(100, 200);
    EXPECT_EQ(board->getZoomScale(), 1.0f);
    // The zoom is changed by code here, not by fingers, and the next touch end still reports it:
    // 1.5 against the recorded 1 is above 0.2.
    board->setZoomScale(1.5f);
    const Vec2 offset = board->getContentOffset();
    down(centre);
    move(centre + Vec2(80, 0));
    // Both moves go far past the 20-point threshold, so with panning on this one would shift the
    // content by 80.
    move(centre + Vec2(160, 0));
    EXPECT_EQ(board->getContentOffset(), offset);
    up(centre + Vec2(160, 0));
    EXPECT_TRUE(board->isZoomScaleChanged());
}

TEST_F(pbMapScrollViewTest, AFingerLiftedWhileTheViewIsOffOrHiddenIsForgotten) {
    struct Case {
        const char* name;
        // Plain function pointers are enough, since the lambdas below capture nothing and get the
        // board as an argument.
        void (*off)(pbMapScrollView*);
        void (*on)(pbMapScrollView*);
        bool cancelled;
    };
    const Case cases[] = {
        {"disabled, ended", [](pbMapScrollView* v) { v->setEnable(false); },
         [](pbMapScrollView* v) { v->setEnable(true); }, false},
        {"hidden, ended", [](pbMapScrollView* v) { v->setVisible(false); },
         [](pbMapScrollView* v) { v->setVisible(true); }, false},
        {"hidden, cancelled", [](pbMapScrollView* v) { v->setVisible(false); },
         [](pbMapScrollView* v) { v->setVisible(true); }, true},
    };
    for (const Case& c : cases) {
        // A single finger pans only while zoomed, so the later pan needs this.
        board->setZoomScale(1.5f);
        down(centre);
        // The view goes off with the finger down and comes back after the finger has ended, so the
        // end arrives while the view is off.
        c.off(board);
        if (c.cancelled) {
            cancel(centre);
        } else {
            up(centre);
        }
        c.on(board);
        EXPECT_FALSE(board->isDragging()) << c.name;
        // The next finger is a single finger again: it pans.
        down(centre);
        // Had the first finger been kept, this one would be the second of a pinch and its moves
        // would not pan.
        EXPECT_TRUE(board->isDragging()) << c.name;
        // 40 points arm the pan and the next 20 carry it.
        move(centre + Vec2(40, 0));
        move(centre + Vec2(60, 0));
        EXPECT_TRUE(board->isTouchMoved()) << c.name;
        up(centre + Vec2(60, 0));
    }
}

}  // namespace
