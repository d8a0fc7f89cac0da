// A tray page through the real dispatcher, with plain nodes as cells: the row's layout, scrolling with its
// threshold, damping, deceleration and rest, the short row that stays put, lifting a cell out and dropping it back
// or handing it over, a board piece dropped into a gap, the hint's scroll, and fingers that outlive the row.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/widgets/WidgetStage.h"
#include "jigsaw/scenes/jigsawScrollView.h"

using namespace engine;

namespace {

/// Records the page's hand-overs and touch ends.
struct Recorder : jigsawScrollViewDelegate {
    struct DragOut {
        Node* cell;
        Vec2 world;
        bool below;
    };
    // The call is stored before the hook runs, so a hook that removes the cell from the page still
    // leaves one record for the test to count. The empty result returned here is the same for
    // every hand-over.
    jigsawDragOutResult jigsawScrollViewDragOut(jigsawScrollView* page, Node* cell, Vec2 world, bool below) override {
        dragOuts.push_back({cell, world, below});
        if (onDragOut) onDragOut(page, cell);
        return {};
    }
    // Keeps the result alone. For a lifted cell dropped back over the row it is the slot the cell
    // landed in, such as 3 in the test that hovers slot 3.
    void jigsawScrollViewTouchEnd(jigsawScrollView*, float, int result) override { results.push_back(result); }
    std::vector<DragOut> dragOuts;
    std::vector<int> results;
    // Left empty unless a test needs to change the page in the middle of a hand-over.
    std::function<void(jigsawScrollView*, Node*)> onDragOut;
};

class jigsawScrollViewTest : public tembril::test::WidgetStage {
protected:
    static constexpr float kCell = 100;
    static constexpr float kPageY = 100;

    /// A page at y = 100 with `count` cells 100 points wide; the row's cells span x = 25 + 100 k to 125 + 100 k.
    jigsawScrollView* makePage(int count) {
        // The scene holds the page and this member is a plain pointer to it. A test that wants a
        // second page must take the first off the scene before calling this again, or two pages
        // would lie under the same finger.
        page = jigsawScrollView::create();
        page->setPosition(Vec2(0, kPageY));
        scene->addChild(page);
        page->setJigsawDelegate(&recorder);
        page->setCellSize(Size(kCell, kCell), 1, 1, count);
        // Cells get their tags from 0 in the order they are added, so at the start a cell's tag,
        // its slot and its place in the list are one number.
        for (int i = 0; i < count; ++i)
            page->addCell(Node::create(), Rect(0, 0, kCell, kCell));
        return page;
    }
    /// The world point over the middle of the cell in slot `slot` while the row rests at 0.
    static Vec2 overSlot(int slot) { return Vec2(25 + kCell * slot + kCell / 2, kPageY + kCell / 2); }
    // The tags come in list order, which is not the order on the screen: a cell's slot is its tag,
    // and a reinserted cell goes to the end of the list whatever its slot.
    std::vector<int> tags() const {
        std::vector<int> result;
        for (Node* cell : page->getCells())
            result.push_back(cell->getTag());
        return result;
    }
    /// Picks the cell of a slot and lifts it with an upward move of 20 points.
    void lift(int slot) {
        // 20 points is twice the 10 the page waits for before it lifts a cell. The finger stays
        // down, so the caller has to move on and then end or cancel the touch.
        down(overSlot(slot));
        move(overSlot(slot) + Vec2(0, 20));
    }

    Recorder recorder;
    jigsawScrollView* page = nullptr;
};

TEST_F(jigsawScrollViewTest, TheRowStartsTwentyFivePointsInAndEachCellTakesItsOwnWidth) {
    makePage(4);
    const std::vector<Node*> cells = page->getCells();
    ASSERT_EQ(cells.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cells[i]->getPosition(), Vec2(25 + kCell * i + kCell / 2, kCell / 2)) << i;
    // The margin counts once, on the left: four cells make 425 points, with nothing added after
    // the last.
    EXPECT_EQ(page->checkContentSize().width, 25 + 4 * kCell);
}

TEST_F(jigsawScrollViewTest, AFlingDeceleratesAndTheRowSettlesInsideItsBounds) {
    makePage(10);
    // The finger goes 300 points in steps of 50. The step that arms the drag does not shift the
    // row, which is why the test asks for more than 200 points and not for the full 300.
    drag(overSlot(3), overSlot(3) - Vec2(300, 0), 6);
    EXPECT_TRUE(page->hasScrolledThisTouch());
    const float released = page->getContentOffset().x;
    EXPECT_LT(released, -200);
    frames(3);
    EXPECT_LT(page->getContentOffset().x, released) << "it glides on after the finger lifts";
    frames(120);
    const float rest = page->getContentOffset().x;
    // The release resized the row to 25 + 1000 points in a 480-point view.
    EXPECT_GE(rest, 480 - 1025.0f - 1e-3);
    // The two bounds together are -545 and 0: the row's end level with the right edge of the view,
    // and its start level with the left edge.
    EXPECT_LE(rest, 0);
    EXPECT_EQ(recorder.dragOuts.size(), 0u);
}

TEST_F(jigsawScrollViewTest, PulledPastItsEdgeTheRowFollowsAtAThirdAndSpringsBack) {
    makePage(10);
    down(overSlot(1));
    // The row rests at 0, its right-hand bound, so a pull to the right leaves the bounds at once.
    // Damping depends on where the row stands before a move: the move from 20 to 60 starts at the
    // bound and counts in full, the next starts at 40 and adds 14, giving 54.
    move(overSlot(1) + Vec2(20, 0));   // arms the drag
    move(overSlot(1) + Vec2(60, 0));   // from the edge: the full 40
    move(overSlot(1) + Vec2(100, 0));  // beyond it: 0.35 of 40
    EXPECT_NEAR(page->getContentOffset().x, 40 + 40 * 0.35f, 1e-3);
    up(overSlot(1) + Vec2(100, 0));
    frames(60);
    EXPECT_EQ(page->getContentOffset().x, 0);
}

TEST_F(jigsawScrollViewTest, ARowThatFitsItsWindowNeitherScrollsNorZooms) {
    makePage(3);
    // The zoom range is opened on purpose. The fingers go from 200 to 300 points apart, a factor
    // of 1.5 that a limit of 2 would allow, so a zoom that stays at 1 comes from the short row of
    // 325 points and not from the limit.
    page->setMaxScale(2);
    drag(overSlot(1), overSlot(1) - Vec2(150, 0), 6);
    frames(30);
    EXPECT_EQ(page->getContentOffset().x, 0);
    down(overSlot(0), 0);
    down(overSlot(2), 1);
    move(overSlot(2) + Vec2(100, 0), 1);
    EXPECT_EQ(page->getZoomScale(), 1);
    up(overSlot(2) + Vec2(100, 0), 1);
    up(overSlot(0), 0);
}

TEST_F(jigsawScrollViewTest, TwoFingersOnOnePointZoomNothing) {
    makePage(10);
    page->setMaxScale(2);
    // Both fingers start at distance 0, so a zoom taken as new distance over old would divide by
    // zero. The offset is checked too, because a NaN there would stay in every later position
    // worked out from it.
    down(overSlot(2), 0);
    down(overSlot(2), 1);
    move(overSlot(2) + Vec2(80, 0), 1);
    EXPECT_EQ(page->getZoomScale(), 1);
    EXPECT_FALSE(std::isnan(page->getContentOffset().x));
    up(overSlot(2) + Vec2(80, 0), 1);
    up(overSlot(2), 0);
}

TEST_F(jigsawScrollViewTest, AnUpwardMoveLiftsTheCellAndTheRowClosesBehindIt) {
    makePage(5);
    // With the cell at 0.6 in the row, a scale of exactly 1.5 after the lift shows that the value
    // is set outright; multiplying would give 0.9.
    page->setOutZoomPieceScale(1.5f);
    Node* picked = page->getCells()[2];
    // Shown smaller in the row than on the board.
    picked->setScale(0.6f);
    down(overSlot(2));
    move(overSlot(2) + Vec2(0, 8));  // not yet 10 points
    EXPECT_EQ(page->getDraggedCell(), nullptr);
    move(overSlot(2) + Vec2(0, 11));
    EXPECT_EQ(page->getDraggedCell(), picked);
    // A lifted cell carries the bitwise complement of its slot, here ~2 = -3. The negative sign
    // marks it as lifted, slot 0 included (~0 = -1), and a second complement gives the slot back.
    EXPECT_EQ(page->getDraggedIndex(), ~2);
    // The cells behind the gap move down one, from 3 and 4 to 2 and 3, while the lifted cell keeps
    // its place in the list.
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, ~2, 2, 3}));
    EXPECT_EQ(picked->getScale(), 1.5f) << "shown at the size it will have on the board";
    frames(10);
    // List entry 3 now has tag 2, so after the closing move it stands over slot 2.
    EXPECT_EQ(page->getCells()[3]->getPosition().x, overSlot(2).x) << "the next cell took the gap";
    cancel(overSlot(2) + Vec2(0, 11));
}

TEST_F(jigsawScrollViewTest, ALiftedCellReleasedOverTheRowGoesBackAtTheHoveredSlot) {
    makePage(5);
    Node* picked = page->getCells()[0];
    lift(0);
    frames(10);
    // Slot 3 now holds the fourth cell; hovering it opens a gap there.
    move(overSlot(3) + Vec2(0, -10));
    // The lift left the other cells with tags 0 to 3. The gap at slot 3 pushes the last of them on
    // to 4, which frees 3 for the cell under the finger.
    EXPECT_EQ(page->getInsertionSlot(), 3);
    up(overSlot(3) + Vec2(0, -10));
    EXPECT_EQ(recorder.results.back(), 3);
    EXPECT_EQ(picked->getTag(), 3);
    // The dropped cell was taken from the front of the list and stands at its end, with tag 3.
    // Code that needs the order on the screen has to go by tag, not by list position.
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 2, 4, 3}));
    EXPECT_TRUE(recorder.dragOuts.empty());
    frames(30);
    EXPECT_NEAR(picked->getPosition().x, overSlot(3).x, 1e-3);
    // Back in the row the cell gives up its lifted size.
    EXPECT_EQ(picked->getScale(), 1);
}

TEST_F(jigsawScrollViewTest, ALiftedCellReleasedOffTheRowIsHandedOverAndTheRowShrinks) {
    struct Case {
        Vec2 release;
        bool below;
    };
    // The page covers y = 100 to 200. A release at 500 is above it and one at 40 below it; both
    // are off the row and differ in the flag passed on.
    for (const Case& c : {Case{Vec2(240, 500), false}, Case{Vec2(240, 40), true}}) {
        recorder.dragOuts.clear();
        // On the first pass there is no page yet; on the second the old one has to leave the scene
        // before a new one takes its place.
        if (page) page->removeFromParent();
        makePage(5);
        Node* picked = page->getCells()[1];
        lift(1);
        move(c.release);
        up(c.release);
        ASSERT_EQ(recorder.dragOuts.size(), 1u);
        EXPECT_EQ(recorder.dragOuts[0].cell, picked);
        EXPECT_EQ(recorder.dragOuts[0].below, c.below);
        EXPECT_EQ(recorder.dragOuts[0].world, c.release);
        EXPECT_EQ(picked->getParent(), nullptr);
        // The tag limit is the number of cells left, one more than the highest tag in use. Four
        // cells keep tags 0 to 3 without a hole where the second cell was.
        EXPECT_EQ(page->getCurMaxTag(), 4);
        EXPECT_EQ(tags(), (std::vector<int>{0, 1, 2, 3}));
        EXPECT_EQ(page->getContentSize().width, 25 + 4 * kCell);
    }
}

TEST_F(jigsawScrollViewTest, OnceTheRowHasScrolledTheSameFingerCannotLiftACell) {
    makePage(10);
    down(overSlot(2));
    // The first move arms the drag and the second scrolls by 40 points. From then on this touch
    // belongs to scrolling, so the later rise of 60 points, six times the lifting distance, picks
    // up nothing.
    move(overSlot(2) - Vec2(20, 0));
    move(overSlot(2) - Vec2(60, 0));
    ASSERT_TRUE(page->hasScrolledThisTouch());
    move(overSlot(2) + Vec2(-60, 60));
    EXPECT_EQ(page->getDraggedCell(), nullptr);
    // A lifted cell would show here as a negative index.
    EXPECT_GE(page->getDraggedIndex(), 0);
    up(overSlot(2) + Vec2(-60, 60));
    EXPECT_TRUE(recorder.dragOuts.empty());
    // The next touch may lift again.
    frames(60);
    lift(2);
    // The row may have come to rest away from 0, so the test asks for some lifted cell and not for
    // a certain one.
    EXPECT_NE(page->getDraggedCell(), nullptr);
    cancel(overSlot(2) + Vec2(0, 20));
}

TEST_F(jigsawScrollViewTest, APieceFromTheBoardOpensAGapAndIsInsertedThere) {
    makePage(5);
    // This finger never passes through the dispatcher: the board hands its touch to the page
    // directly. Touches store UI coordinates, so the world point has to be converted first.
    auto finger = makeRef<Touch>();
    auto at = [&](const Vec2& world) {
        const Vec2 ui = director->convertToUI(world);
        finger->setTouchInfo(5, ui.x, ui.y);
        return finger.get();
    };
    // The hover comes before the drop and opens the gap: cells 2, 3 and 4 become 3, 4 and 5, and
    // the piece then takes tag 2 at the end of the list.
    page->onDragOut2In(at(overSlot(2)));
    EXPECT_EQ(page->getInsertionSlot(), 2);
    Node* piece = Node::create();
    EXPECT_EQ(page->onDragOut2InEnd(at(overSlot(2)), piece, Rect(0, 0, kCell, kCell)), 2);
    EXPECT_EQ(piece->getTag(), 2);
    EXPECT_EQ(tags(), (std::vector<int>{0, 1, 3, 4, 5, 2}));
    EXPECT_EQ(page->getCurMaxTag(), 6);
    EXPECT_EQ(page->getContentSize().width, 25 + 6 * kCell);
    // Released outside the page, nothing is added.
    EXPECT_EQ(page->onCellAdd(at(Vec2(240, 600)), Node::create(), Rect(0, 0, kCell, kCell)), 0);
    // The count settles that nothing was added, since the returned 0 alone could be read as a
    // slot.
    EXPECT_EQ(page->getCells().size(), 6u);
}

TEST_F(jigsawScrollViewTest, ADropFromTheBoardWhileAnotherFingerHoldsALiftedCellHandsThatCellOverOnce) {
    makePage(5);
    lift(1);
    Node* held = page->getDraggedCell();
    ASSERT_NE(held, nullptr);
    // The hand-over takes the cell out of the list while the check walks it.
    recorder.onDragOut = [](jigsawScrollView* p, Node* cell) { p->removeCell(cell->getTag()); };
    auto finger = makeRef<Touch>();
    const Vec2 ui = director->convertToUI(overSlot(3));
    finger->setTouchInfo(1, ui.x, ui.y);
    page->onDragOut2InEnd(finger, Node::create(), Rect(0, 0, kCell, kCell));
    // The record holds the lifted cell and not the dropped piece: the drop first settles the cell
    // another finger still holds.
    ASSERT_EQ(recorder.dragOuts.size(), 1u);
    EXPECT_EQ(recorder.dragOuts[0].cell, held);
    EXPECT_EQ(page->getDraggedCell(), nullptr);
    // The holding finger is still down after the hand-over. Its move and release off the row would
    // normally hand a cell over, so this is where a second call would show.
    move(Vec2(240, 500));
    up(Vec2(240, 500));
    EXPECT_EQ(recorder.dragOuts.size(), 1u) << "the held cell was already handed over";
    // Five cells, less the one handed over, plus the piece dropped in.
    EXPECT_EQ(page->getCells().size(), 5u);
}

TEST_F(jigsawScrollViewTest, ClearingTheRowWhileAFingerHoldsALiftedCellForgetsThatCell) {
    makePage(5);
    lift(2);
    ASSERT_NE(page->getDraggedCell(), nullptr);
    page->clearCells();  // a restart
    EXPECT_EQ(page->getDraggedCell(), nullptr);
    EXPECT_EQ(page->getDraggedIndex(), jigsawScrollView::kNoIndex);
    // The finger outlives the cells. Its later events must find no cell to act on, or they would
    // reach one the page no longer holds.
    move(Vec2(240, 500));
    up(Vec2(240, 500));
    EXPECT_TRUE(recorder.dragOuts.empty());
    EXPECT_EQ(page->getCurMaxTag(), 0);
}

TEST_F(jigsawScrollViewTest, ScrollToPieceBringsTheCellToTheThirdSlotAndCallsBack) {
    struct Case {
        int count, tag;
        float offset;
    };
    // The cell centre goes to the start of slot 2: cell 3 to -150; cell 7 would need -550, which the end of the
    // row stops at 480 - 1000. Three cells do not scroll.
    for (const Case& c : {Case{10, 7, -520}, Case{10, 3, -150}, Case{3, 2, 0}}) {
        if (page) page->removeFromParent();
        makePage(c.count);
        int calls = 0;
        // The counter lives in this pass of the loop and the callback refers to it, so the frames
        // below must run until the callback has fired.
        EXPECT_TRUE(page->scrollToPiece(c.tag, [&calls](float) { ++calls; }));
        frames(10);
        EXPECT_EQ(calls, 0);
        // The callback comes between frame 10 and frame 25, also for the row of three that has no
        // way to scroll.
        frames(15);
        EXPECT_EQ(calls, 1) << c.tag;
        EXPECT_NEAR(page->getContentOffset().x, c.offset, 1e-3) << c.tag;
    }
    int calls = 0;
    // The return value is true even for a tag no cell has, so a caller cannot use it to tell that
    // the callback will follow.
    EXPECT_TRUE(page->scrollToPiece(42, [&calls](float) { ++calls; }));
    frames(30);
    EXPECT_EQ(calls, 0) << "no cell, no call";
    EXPECT_FALSE(page->popACellToJigsawBoard(42, nullptr, nullptr));
}

TEST_F(jigsawScrollViewTest, MapLimitsRefuseOffsetsPastThemAndOnlyThen) {
    using Direction = ScrollView::Direction;
    struct Case {
        Direction direction;
        float minimum, maximum;
        Vec2 offset;
        bool refused;
    };
    // A 480 x 100 view over a row of 25 + 1000 points: past its end lies x < 480 - 1025 - maximum.
    const Case cases[] = {
        {Direction::HORIZONTAL, -1, -1, Vec2(300, 0), false},  {Direction::HORIZONTAL, 20, -1, Vec2(30, 0), true},
        {Direction::HORIZONTAL, 20, -1, Vec2(10, 0), false},   {Direction::HORIZONTAL, -1, 50, Vec2(-600, 0), true},
        {Direction::HORIZONTAL, -1, 50, Vec2(-590, 0), false}, {Direction::HORIZONTAL, 20, 50, Vec2(30, 0), true},
        {Direction::VERTICAL, 20, -1, Vec2(0, 30), true},      {Direction::BOTH, 20, 50, Vec2(500, 500), false},
    };
    makePage(10);
    // The limits are measured against the content size, so the row's real width of 1025 points has
    // to be set before the first check.
    page->setContentSize(page->checkContentSize());
    // A limit of -1 is switched off. With a maximum of 50 the far bound is 480 - 1025 - 50 = -595,
    // which refuses -600 and lets -590 pass. With a minimum of 20, 30 is refused and 10 passes.
    // Direction BOTH ignores the limits.
    for (const Case& c : cases) {
        page->setDirection(c.direction);
        page->setMapMinOffset(c.minimum);
        page->setMapMaxOffset(c.maximum);
        // The result is true when the offset is refused.
        EXPECT_EQ(page->checkIsCanMove(c.offset), c.refused) << c.minimum << " " << c.maximum << " " << c.offset.x;
        // Going back to 0 first means a refused offset leaves the page at 0, which no case uses as
        // its target, so the comparison below can tell the two outcomes apart.
        page->setContentOffset(Vec2());
        page->setContentOffset(c.offset);
        EXPECT_EQ(page->getContentOffset() == c.offset, !c.refused);
    }
}

TEST(jigsawScrollViewAutoPlace, TheNearestFreeTileIsTakenRowsFirstAndTiesKeepTheBoardsOrder) {
    struct Case {
        std::vector<Vec2> free;
        Vec2 picked;
    };
    const Vec2 reference(6, 6);
    const Case cases[] = {
        {{Vec2(5, 3), Vec2(7, 3)}, Vec2(5, 3)},
        {{Vec2(7, 3), Vec2(5, 3)}, Vec2(7, 3)},
        {{Vec2(6, 2), Vec2(2, 5)}, Vec2(2, 5)},
        {{Vec2(0, 0), Vec2(9, 6), Vec2(6, 9), Vec2(5, 6)}, Vec2(5, 6)},
    };
    // The distance in rows (y) decides first, then the distance in columns. From (6, 6), tile (2,
    // 5) is one row off and beats (6, 2), four rows off, though it is slightly farther in a
    // straight line. Equal tiles such as (5, 3) and (7, 3) go to the one listed first.
    for (const Case& c : cases)
        EXPECT_EQ(jigsawScrollView::nearestFreeTile(c.free, reference), c.picked);
}

TEST_F(jigsawScrollViewTest, AFingerCancelledWhileThePageIsHiddenIsForgotten) {
    makePage(10);
    down(overSlot(2));
    page->setVisible(false);
    cancel(overSlot(2));
    page->setVisible(true);
    // A finger still remembered here would make the next one count as the second of a pinch, and
    // the row would not follow it.
    EXPECT_FALSE(page->isDragging());
    // The last argument keeps the finger down, so the page can be seen in the middle of a drag.
    drag(overSlot(4), overSlot(4) - Vec2(200, 0), 6, false);
    EXPECT_TRUE(page->isDragging());
    EXPECT_LT(page->getContentOffset().x, -100);
    up(overSlot(4) - Vec2(200, 0));
}

}  // namespace
