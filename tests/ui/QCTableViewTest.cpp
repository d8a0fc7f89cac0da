// The paged table view through the real dispatcher and the director's frames: layout, a drag and a fling that
// recycle cells and bounce back, taps that report their row, the edits, and the cases where the touched cell or a
// row used to go wrong. The clip is checked in pixels.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/WidgetStage.h"
#include "support/GLContext.h"
#include "ui/QCTableView.h"

using namespace engine;

namespace {

/// Rows of given widths (or heights); cells come from the free list when there is one.
class Rows : public QCTableViewDataSource, public QCTableViewDelegate {
public:
    explicit Rows(std::vector<float> extents) : extents(std::move(extents)) {}
    // Width and height are the same number, so one list serves horizontal and vertical tables
    // alike. The index is not checked and must be below the row count.
    Size tableCellSizeForIndex(QCTableView*, int64_t index) override { return Size(extents[index], extents[index]); }
    int64_t numberOfCellsInTableView(QCTableView*) override { return static_cast<int64_t>(extents.size()); }
    QCTableViewCell* tableCellAtIndex(QCTableView* table, int64_t index) override {
        if (emptyRows.count(index)) return nullptr;
        // With reuse off, no cell is taken back, so the cells that scroll out pile up in the
        // table's free list.
        QCTableViewCell* cell = reuse ? table->dequeueCell() : nullptr;
        if (!cell) {
            cell = QCTableViewCell::create();
            // The tag is set only when a cell is made. A recycled cell keeps the tag of the row it
            // was first made for, whichever row it shows now.
            cell->setTag(static_cast<int>(index));
            cell->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 100, 100));
            ++created;
        }
        return cell;
    }
    // Stores the index and not the cell, because a cell can be recycled for another row before the
    // test looks.
    void tableCellTouched(QCTableView*, QCTableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(QCTableView*, QCTableViewCell* cell) override { highlighted.push_back(cell->getIdx()); }
    void tableCellUnhighlight(QCTableView*, QCTableViewCell*) override { ++unhighlights; }
    void tableViewAdjustTo(QCTableView*, int column, int row) override { pages.push_back({column, row}); }

    // Tests edit this list directly and must do so before they tell the table about an inserted or
    // removed row, since the table asks for counts and sizes again.
    std::vector<float> extents;
    std::set<int64_t> emptyRows;
    bool reuse = true;
    std::vector<int64_t> touched, highlighted;
    std::vector<std::pair<int, int>> pages;
    // `created` counts the cells built, not those handed out. Comparing it with the rows shown
    // tells whether cells were reused.
    int created = 0, unhighlights = 0;
};

// A row without a cell is left out of the map, so one comparison checks both which rows have cells
// and where they stand.
std::map<int64_t, float> liveRows(QCTableView* table, int64_t count) {
    std::map<int64_t, float> rows;  // row -> x of its cell
    for (int64_t i = 0; i < count; ++i) {
        if (QCTableViewCell* cell = table->cellAtIndex(i)) rows[i] = cell->getPosition().x;
    }
    return rows;
}

class QCTableViewTest : public tembril::test::WidgetStage {
protected:
    /// A horizontal table, 300 x 100 at (100, 100).
    QCTableView* makeTable(Rows& rows, const Size& viewSize = Size(300, 100)) {
        QCTableView* table = QCTableView::create(&rows, viewSize);
        table->setDirection(ScrollView::Direction::HORIZONTAL);
        table->setDelegate(&rows);
        table->setPosition(Vec2(100, 100));
        scene->addChild(table);
        // A table starts out vertical, so the direction is set first and the reload then lays the
        // rows out along x.
        table->reloadData();
        return table;
    }
    /// A GL point over row `row` of a table of 100-wide rows at offset 0.
    static Vec2 overRow(int row) { return Vec2(150 + 100.0f * row, 150); }
};

TEST_F(QCTableViewTest, OnlyTheRowsThatMeetTheViewHaveCells) {
    Rows rows(std::vector<float>(5, 100));
    QCTableView* table = makeTable(rows, Size(250, 100));
    // Row 2 spans 200 to 300 and the view ends at 250, so a row that is only partly visible has a
    // cell too.
    EXPECT_EQ(liveRows(table, 5), (std::map<int64_t, float>{{0, 0}, {1, 100}, {2, 200}}));
    // The view now shows 250 to 500. Row 2 keeps its cell, and those of rows 0 and 1 go to rows 3
    // and 4, so three cells are enough.
    table->setContentOffset(Vec2(-250, 0));
    EXPECT_EQ(liveRows(table, 5), (std::map<int64_t, float>{{2, 200}, {3, 300}, {4, 400}}));
    EXPECT_EQ(rows.created, 3) << "the new rows took the recycled cells";
    EXPECT_EQ(table->freeCellCount(), 0u);

    // A vertical bottom-up table first shows the top of its container: its last rows.
    Rows column(std::vector<float>(10, 50));
    QCTableView* vertical = QCTableView::create(&column, Size(100, 120));
    // Ten rows of 50 make 500, and 120 - 500 = -380. The view then shows 380 to 500, which cuts
    // into row 7 (350 to 400) and leaves out row 6 (300 to 350).
    EXPECT_EQ(vertical->getContentOffset(), Vec2(0, -380));
    vertical->reloadData();
    EXPECT_TRUE(vertical->cellAtIndex(9) && vertical->cellAtIndex(7));
    EXPECT_FALSE(vertical->cellAtIndex(6));
}

TEST_F(QCTableViewTest, ADragAndAFlingRecycleCellsAndAPullBeyondTheStartBouncesBack) {
    Rows rows(std::vector<float>(40, 100));
    QCTableView* table = makeTable(rows);
    // Five events of 30 points: the first only arms the drag, and the other four scroll about 120,
    // enough to pass -100 at release.
    drag(overRow(1), overRow(1) + Vec2(-150, 0), 5);
    const float released = table->getContentOffset().x;
    EXPECT_LT(released, -100);
    frames(120);
    const float rest = table->getContentOffset().x;
    EXPECT_LT(rest, released - 100) << "the fling ran on";
    // The row at the view's left edge: an offset of -1234 would give row 12.
    const int64_t first = static_cast<int64_t>(-rest / 100);
    const auto live = liveRows(table, 40);
    EXPECT_EQ(live.begin()->first, first);
    // A 300-wide view meets at most four rows of 100 when it stands between row borders, so five
    // leaves one to spare.
    EXPECT_LE(live.size(), 5u);
    EXPECT_LE(rows.created, 5) << "cells came back from the free list";
    EXPECT_TRUE(rows.touched.empty()) << "a drag reports no row";

    table->setContentOffset(Vec2(0, 0));
    // A pull to the right from offset 0 goes past the start. The offset is above 0 at release and
    // must come back to exactly 0.
    drag(overRow(0), overRow(0) + Vec2(120, 0), 4);
    EXPECT_GT(table->getContentOffset().x, 0);
    frames(60);
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 0));
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(QCTableViewTest, ATapReportsItsRow) {
    Rows rows(std::vector<float>(40, 100));
    QCTableView* table = makeTable(rows);
    for (int row : {0, 2}) {
        down(overRow(row));
        // A drift of 3 points stays below the drag threshold, so this still counts as a tap.
        up(overRow(row) + Vec2(3, 0));
    }
    EXPECT_EQ(rows.touched, (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(rows.highlighted, (std::vector<int64_t>{0, 2}));
    table->setContentOffset(Vec2(-1000, 0));
    down(overRow(1));
    up(overRow(1));
    // The point is 150 into the view, so at offset -1000 it falls on 1150 in the container, which
    // is row 11.
    EXPECT_EQ(rows.touched.back(), 11);
}

TEST_F(QCTableViewTest, ARecycledCellIsNoLongerTheTouchedOne) {
    for (const bool reload : {false, true}) {
        Rows rows(std::vector<float>(40, 100));
        QCTableView* table = makeTable(rows);
        down(overRow(0));
        ASSERT_EQ(rows.highlighted.size(), 1u);
        // The owner slides the list while the finger is down.
        if (reload) {
            // The reload puts row 0 back under the finger, yet the tap is still dropped: the touch
            // ended when its cell was recycled.
            table->reloadData();
        } else {
            table->setContentOffset(Vec2(-1000, 0));
        }
        // The delegate is told once that the highlight is over, at the moment the cell is taken
        // away and not when the finger lifts.
        EXPECT_EQ(rows.unhighlights, 1);
        up(overRow(0));
        EXPECT_TRUE(rows.touched.empty());
        // The table was given the address of `rows`, which ends with this iteration, so it leaves
        // the scene first.
        table->removeFromParent();
    }
}

TEST_F(QCTableViewTest, ARefusedSecondFingerLeavesTheFirstOnesCell) {
    Rows rows(std::vector<float>(40, 100));
    makeTable(rows);
    down(overRow(0), 0);
    // The y here is 70, below the table's lower edge at 100, while x is still over row 2. Finding
    // the cell by x alone would replace the first finger's row 0 with row 2.
    down(overRow(2) + Vec2(0, -80), 1);  // below the view, over row 2
    up(overRow(0), 0);
    up(overRow(2) + Vec2(0, -80), 1);
    EXPECT_EQ(rows.touched, (std::vector<int64_t>{0}));
}

TEST_F(QCTableViewTest, RemovingARowShiftsEveryLaterCell) {
    Rows rows(std::vector<float>(4, 100));
    QCTableView* table = makeTable(rows, Size(400, 100));
    ASSERT_EQ(table->liveCellCount(), 4u);
    QCTableViewCell* third = table->cellAtIndex(2);
    // The source shrinks before the table is told. All rows are equally wide, so dropping the last
    // entry stands for removing row 1.
    rows.extents.pop_back();
    table->removeCellAtIndex(1);
    // Index 3 is asked for as well and must have no cell, since only three rows are left.
    EXPECT_EQ(liveRows(table, 4), (std::map<int64_t, float>{{0, 0}, {1, 100}, {2, 200}}));
    // The later cell is moved and renumbered, not rebuilt: the one from row 2 is now row 1 and
    // went from x 200 to 100.
    EXPECT_EQ(table->cellAtIndex(1), third);
}

TEST_F(QCTableViewTest, InsertingARowPlacesEveryCellWithTheNewPositions) {
    Rows rows({100, 50, 80});
    // The view is wider than the 430 the rows take after the insert, so every row has a cell and
    // all positions can be compared.
    QCTableView* table = makeTable(rows, Size(600, 100));
    QCTableViewCell* second = table->cellAtIndex(1);
    QCTableViewCell* third = table->cellAtIndex(2);
    rows.extents.insert(rows.extents.begin() + 1, 200);
    table->insertCellAtIndex(1);
    // The widths are now 100, 200, 50 and 80, so the rows start at 0, 100, 300 and 350. The old
    // second cell moves from 100 to 300 and the old third from 150 to 350.
    EXPECT_EQ(liveRows(table, 4), (std::map<int64_t, float>{{0, 0}, {1, 100}, {2, 300}, {3, 350}}));
    EXPECT_EQ(table->cellAtIndex(2), second);
    EXPECT_EQ(table->cellAtIndex(3), third);
    EXPECT_FLOAT_EQ(table->getContentSize().width, 430);
}

TEST_F(QCTableViewTest, ARowWithoutACellStaysEmpty) {
    Rows rows(std::vector<float>(5, 100));
    rows.emptyRows = {1};
    QCTableView* table = makeTable(rows);
    EXPECT_EQ(liveRows(table, 5), (std::map<int64_t, float>{{0, 0}, {2, 200}}));
    // Row 1 still yields no cell here, so both the update and the insert have to cope with a null
    // from the data source.
    table->updateCellAtIndex(1);
    table->insertCellAtIndex(1);
    down(overRow(1));
    up(overRow(1));
    EXPECT_TRUE(rows.touched.empty());
}

TEST_F(QCTableViewTest, AFingerLiftedWhileHiddenIsForgottenQuietly) {
    for (const bool cancelled : {false, true}) {
        Rows rows(std::vector<float>(40, 100));
        QCTableView* table = makeTable(rows);
        down(overRow(1));
        table->setVisible(false);
        // Hidden under the finger: the dispatcher still tells the table how its touch ends.
        cancelled ? cancel(overRow(1)) : up(overRow(1));
        EXPECT_TRUE(rows.touched.empty());
        // The delegate hears neither a tap nor an unhighlight for a touch that ends while the
        // table is hidden.
        EXPECT_EQ(rows.unhighlights, 0);
        EXPECT_FALSE(table->isDragging());
        table->setVisible(true);
        // A full tap has to work right after, which shows that the old touch no longer occupies
        // the table.
        down(overRow(2));
        up(overRow(2));
        EXPECT_EQ(rows.touched, (std::vector<int64_t>{2}));
        table->removeFromParent();
    }
}

TEST_F(QCTableViewTest, APagedFlingReachesTheTableDelegateAndDequeueByTagSkipsOthers) {
    Rows rows(std::vector<float>(40, 100));
    QCTableView* table = makeTable(rows);
    table->setPagingEnabled(true);
    table->setPageSize(Size(300, 0));
    table->setContentOffset(Vec2(-1000, 0));
    table->unscheduleDeaccelerateScrolling();
    // 1000 / 300 = 3.33 rounds to page 3, so the column is -3 and the content settles at -900. The
    // report arrives through the table's own delegate.
    EXPECT_EQ(rows.pages, (std::vector<std::pair<int, int>>{{-3, 0}}));
    frames(15);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -900);

    // Without reuse the free list fills; a cell made for row 21 carries tag 21.
    rows.reuse = false;
    table->setContentOffset(Vec2(-2000, 0));
    // The first jump builds new cells for the rows from 20 on, and this one sends them to the free
    // list, among them the cell tagged 21.
    table->setContentOffset(Vec2(-3000, 0));
    ASSERT_GE(table->freeCellCount(), 3u);
    // The rows near 35 were never shown, so no cell has that tag. The result is null even though
    // other cells are free.
    EXPECT_EQ(table->dequeueCell(35), nullptr);
    const size_t freed = table->freeCellCount();
    QCTableViewCell* tagged = table->dequeueCell(21);
    ASSERT_TRUE(tagged);
    EXPECT_EQ(tagged->getTag(), 21);
    // A free cell belongs to no row, so its index is -1 while its tag stays. Taking it out
    // shortens the list by exactly one.
    EXPECT_EQ(tagged->getIdx(), -1);
    EXPECT_EQ(table->freeCellCount(), freed - 1);
}

TEST(QCTableViewPixels, CellsAreDrawnOnlyInsideTheView) {
    tembril::test::GLContext context(100, 100);
    ASSERT_TRUE(context.ok()) << context.error();
    {
        RefPtr<Renderer> renderer = makeRef<Renderer>();
        renderer->setProjection(Renderer::orthographic(Size(100, 100)));
        Rows rows(std::vector<float>(10, 30));
        RefPtr<QCTableView> table = QCTableView::create(&rows, Size(50, 30));
        table->setDirection(ScrollView::Direction::HORIZONTAL);
        table->setPosition(Vec2(20, 20));
        table->reloadData();
        // The table covers x 20 to 70 and y 20 to 50. Shifted by 15, row 0 begins at x 5 and row 2
        // ends at 95, so cells stick out on both sides. The 100-high fill also rises above the top
        // edge.
        table->setContentOffset(Vec2(-15, 0));
        renderer->clear(Color4F(0, 0, 0, 1));
        table->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
        EXPECT_EQ(tembril::test::GLContext::pixel(21, 30).r, 255);
        EXPECT_EQ(tembril::test::GLContext::pixel(68, 48).r, 255);
        // The dark points at x 71, y 51 and x 15 all lie on a cell's red fill, so only the clip
        // keeps them black.
        EXPECT_EQ(tembril::test::GLContext::pixel(71, 30).r, 0);
        EXPECT_EQ(tembril::test::GLContext::pixel(30, 51).r, 0);
        EXPECT_EQ(tembril::test::GLContext::pixel(15, 30).r, 0);
    }
    // The block above has dropped its references by now. Nodes still in the pool go before the
    // caches and the director, with the GL context still alive.
    AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
    ProgramCache::destroyInstance();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

}  // namespace
