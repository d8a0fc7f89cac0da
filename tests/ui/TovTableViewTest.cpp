// The inertial table view through the real dispatcher and the director's frames on a fixed clock: the finger's
// moves, the sampled release speed, the eased glide, and fingers lifted while hidden.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Clock.h"
#include "engine/widgets/WidgetStage.h"
#include "ui/TovTableView.h"

using namespace engine;

namespace {

/// The eased progress 1 + (t - 1)^5 comes within 2^-23 of 1 at this share of the glide's time.
const float kEndsAtShare = 1 - std::pow(2.0f, -23.0f / 5);

// A hundred cells, each 100 wide, make a strip 10000 long in a view 300 wide, so horizontal
// offsets run from 0 down to -9700. Cell i covers i * 100 to i * 100 + 100, which is how the cases
// know the cells on show at an offset.
class Pictures : public TableViewDataSource {
public:
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return Size(100, 200); }
    ssize_t numberOfCellsInTableView(TableView*) override { return 100; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t) override {
        TableViewCell* cell = table->dequeueCell();
        return cell ? cell : TableViewCell::create();
    }
};

// Pins the clock before the stage is built and releases it after the stage is gone, so speeds and
// glide times depend on the frames run and not on the machine.
class TovTableViewTest : public tembril::test::WidgetStage {
protected:
    void SetUp() override {
        Clock::instance().setFixed(1.8e9);
        WidgetStage::SetUp();
        table = TovTableView::create(&pictures, Size(300, 200));
        table->setDirection(ScrollView::Direction::HORIZONTAL);
        table->setPosition(Vec2(100, 100));
        table->reloadData();
        // Starting near the middle of the strip leaves room for a glide either way; the longest
        // one here, 3500, ends at -8500, short of the edge.
        table->setContentOffset(Vec2(-5000, 0));
        scene->addChild(table);
        frames(1);
    }
    void TearDown() override {
        WidgetStage::TearDown();
        Clock::instance().reset();
    }
    /// Frames until the glide ends; returns how many ran.
    int glide(int limit = 1000) {
        int count = 0;
        // The limit, about 16.7 s of frames, turns a glide that never ends into a failed check
        // instead of a hang.
        while (table->isAutoScrolling() && count < limit) {
            frames(1);
            ++count;
        }
        return count;
    }

    Pictures pictures;
    TovTableView* table = nullptr;
    // The middle of the view: 100 + 300 / 2 and 100 + 200 / 2.
    const Vec2 centre{250, 200};
};

// The distance is 0.7 times the speed, and the seconds fit the fourth root of speed / 5: 200 gives
// 3.76 and 1000 gives 5.62.
TEST_F(TovTableViewTest, TheGlideFollowsTheReleaseSpeed) {
    struct Case {
        float speed, distance, seconds;
    };
    for (const Case& c : {Case{1000, 700, 3.76f}, Case{5000, 3500, 5.62f}}) {
        table->setContentOffset(Vec2(-5000, 0));
        table->startInertiaScroll(Vec2(-c.speed, 40));
        EXPECT_EQ(table->getAutoScrollTargetDelta(), Vec2(-c.distance, 0)) << "along the table's axis only";
        EXPECT_NEAR(table->getAutoScrollTotalTime(), c.seconds, 0.005);
        const int count = glide();
        // The glide stops once its eased progress can no longer be told from 1, at about 0.959 of
        // its time. For 3.76 s that is 3.61 s, or some 216 frames; the tolerance is a little over
        // one frame.
        EXPECT_NEAR(count / 60.0f, c.seconds * kEndsAtShare, 0.02f);
        EXPECT_FLOAT_EQ(table->getContentOffset().x, -5000 - c.distance);
        EXPECT_EQ(table->getContentOffset().y, 0);
    }
}

TEST_F(TovTableViewTest, AQuickFlickGlidesAndARestedFingerDoesNot) {
    down(centre);
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        move(centre + Vec2(-20.0f * i, 0));
    }
    up(centre + Vec2(-60, 0));
    EXPECT_TRUE(table->isAutoScrolling());
    const float released = table->getContentOffset().x;
    glide();
    EXPECT_LT(table->getContentOffset().x, released - 100);

    // These are the same three moves as above, so only the pause before the lift can make the
    // outcome differ.
    down(centre);
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        move(centre + Vec2(-20.0f * i, 0));
    }
    frames(30);  // the finger rests half a second
    up(centre + Vec2(-60, 0));
    EXPECT_FALSE(table->isAutoScrolling());
}

// Eight moves overrun the limit of five. The check inside the loop shows that the count never
// exceeds it on the way, and the one after it that the list is full, not emptied, at the end.
TEST_F(TovTableViewTest, OnlyTheLatestFiveMovesAreKept) {
    down(centre);
    for (int i = 1; i <= 8; ++i) {
        frames(1);
        move(centre + Vec2(-10.0f * i, 0));
        EXPECT_LE(table->gatheredMoveCount(), TovTableView::kGatheredMoves);
    }
    EXPECT_EQ(table->gatheredMoveCount(), TovTableView::kGatheredMoves);
    cancel(centre);
}

TEST_F(TovTableViewTest, ATouchDuringAGlideStopsItWhereItIs) {
    table->startInertiaScroll(Vec2(-2000, 0));
    frames(10);
    down(centre);
    EXPECT_FALSE(table->isAutoScrolling());
    const Vec2 held = table->getContentOffset();
    frames(10);
    EXPECT_EQ(table->getContentOffset(), held);
    // The next release may start a new glide.
    for (int i = 1; i <= 3; ++i) {
        frames(1);
        move(centre + Vec2(-20.0f * i, 0));
    }
    up(centre + Vec2(-60, 0));
    EXPECT_TRUE(table->isAutoScrolling());
}

TEST_F(TovTableViewTest, ANonBounceableGlideStaysClampedAtTheEdge) {
    table->setBounceable(false);
    table->setContentOffset(Vec2(-100, 0));
    // At 0.7 times the speed this glide aims 2100 to the right from -100, far past the edge at 0.
    // The offset is held at the edge while the glide runs out its full time, so isAutoScrolling()
    // stays true with nothing moving.
    table->startInertiaScroll(Vec2(3000, 0));
    const float seconds = table->getAutoScrollTotalTime();
    frames(30);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(table->isAutoScrolling());
    const int count = glide();
    // The 30 frames already run belong to the same glide and count towards its time.
    EXPECT_NEAR((30 + count) / 60.0f, seconds * kEndsAtShare, 0.02f);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
}

TEST_F(TovTableViewTest, TheFirstMovePastTheThresholdMovesByTheFingersLastStep) {
    const Vec2 start = table->getContentOffset();
    down(centre);
    move(centre + Vec2(-5, 0));
    EXPECT_EQ(table->getContentOffset(), start);
    // The first 5 points were under the threshold and are never made up: this move adds only the
    // step from -5 to -12, and at -40 the table is therefore at -35.
    move(centre + Vec2(-12, 0));
    EXPECT_EQ(table->getContentOffset(), start + Vec2(-7, 0));
    move(centre + Vec2(-40, 30));
    EXPECT_EQ(table->getContentOffset(), start + Vec2(-35, 0));
    EXPECT_TRUE(table->cellAtIndex(52) != nullptr);
    cancel(centre);
}

// Both endings, a lift and a cancel, must clear the drag. A table that still held the old touch
// would fail the check on the next one.
TEST_F(TovTableViewTest, AFingerLiftedWhileHiddenIsForgottenWithoutAGlide) {
    for (const bool cancelled : {false, true}) {
        down(centre);
        for (int i = 1; i <= 3; ++i) {
            frames(1);
            move(centre + Vec2(-20.0f * i, 0));
        }
        table->setVisible(false);
        // Hidden mid-drag: the dispatcher still tells the table how its touch ends.
        cancelled ? cancel(centre + Vec2(-60, 0)) : up(centre + Vec2(-60, 0));
        EXPECT_FALSE(table->isDragging());
        EXPECT_FALSE(table->isTouchMoved());
        EXPECT_FALSE(table->isAutoScrolling());
        table->setVisible(true);
        down(centre);
        EXPECT_TRUE(table->isDragging()) << "the next touch is taken";
        cancel(centre);
    }
}

TEST_F(TovTableViewTest, TwoFingersOnOnePointZoomNothing) {
    // The range is opened on both sides of 1 so that clamping cannot hide an unwanted zoom. With
    // both fingers on one point the starting distance is 0, and a ratio taken against it would not
    // be finite.
    table->setMinScale(0.5f);
    table->setMaxScale(2);
    down(centre, 0);
    down(centre, 1);
    move(centre + Vec2(30, 0), 1);
    EXPECT_EQ(table->getZoomScale(), 1);
    EXPECT_TRUE(std::isfinite(table->getContentOffset().x));
    up(centre, 1);
    up(centre, 0);
}

TEST_F(TovTableViewTest, AnEasedMoveReachesItsOffsetAndTellsTheTable) {
    table->setContentOffsetInDurationEaseInOut(Vec2(-1000, 0), 0.5f);
    // Fifteen frames are 0.25 s, half of the move; the next 30 go well past its end, so the offset
    // must be exact by then.
    frames(15);
    const float halfway = table->getContentOffset().x;
    EXPECT_GT(halfway, -5000);
    EXPECT_LT(halfway, -1000);
    frames(30);
    EXPECT_EQ(table->getContentOffset(), Vec2(-1000, 0));
    EXPECT_TRUE(table->cellAtIndex(11) != nullptr) << "the cells followed the move";
    // At -1000 the view shows 1000 to 1300, cells 10 to 12, so cell 50 from the starting position
    // must have been given up.
    EXPECT_TRUE(table->cellAtIndex(50) == nullptr);
}

}  // namespace
