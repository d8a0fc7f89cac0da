// Table views: which rows have cells at an offset, recycling through the free list, cells a data source keeps,
// edits, and a tap that reports its row, with fingers through the real dispatcher.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "WidgetStage.h"
#include "engine/widgets/TableView.h"

namespace engine {
namespace {

/// Rows of one size; cells come from the free list when there is one, or are kept per row when asked.
class Rows : public TableViewDataSource, public TableViewDelegate {
public:
    Rows(ssize_t count, Size size) : count(count), size(size) {}
    Size tableCellSizeForIndex(TableView*, ssize_t) override { return size; }
    ssize_t numberOfCellsInTableView(TableView*) override { return count; }
    TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) override {
        // Each request is logged, live row or not, so a test can clear the list and then prove
        // that a later call asked for nothing.
        asked.push_back(index);
        if (keepCells) {
            // The reference is to the map's own entry, made null on the first request for a row,
            // so assigning to it stores the cell. That entry keeps the cell alive wherever the
            // table puts it.
            RefPtr<TableViewCell>& kept = cache[index];
            if (!kept) kept = TableViewCell::create(), ++created;
            return kept;
        }
        TableViewCell* cell = table->dequeueCell();
        // The comma puts both the creation and the count under the `if`, so `created` grows only
        // when the free list gave nothing.
        if (!cell) cell = TableViewCell::create(), ++created;
        cell->setContentSize(size);
        return cell;
    }
    void tableCellTouched(TableView*, TableViewCell* cell) override { touched.push_back(cell->getIdx()); }
    void tableCellHighlight(TableView*, TableViewCell* cell) override { highlighted.push_back(cell->getIdx()); }
    void tableCellUnhighlight(TableView*, TableViewCell*) override { ++unhighlights; }
    void tableCellWillRecycle(TableView*, TableViewCell*) override { ++recycled; }

    ssize_t count;
    Size size;
    bool keepCells = false;
    std::map<ssize_t, RefPtr<TableViewCell>> cache;
    std::vector<ssize_t> asked, touched, highlighted;
    int created = 0, unhighlights = 0, recycled = 0;
};

// Asks for each index below `count` and keeps those that have a cell; a row out of view gives null
// and is left out.
std::set<ssize_t> liveRows(TableView* table, ssize_t count) {
    std::set<ssize_t> rows;
    for (ssize_t i = 0; i < count; ++i) {
        if (table->cellAtIndex(i)) rows.insert(i);
    }
    return rows;
}

class TableViewTest : public tembril::test::WidgetStage {
protected:
    TableView* makeTable(Rows& rows, const Size& viewSize, ScrollView::Direction direction) {
        TableView* table = TableView::create(&rows, viewSize);
        table->setDirection(direction);
        table->setDelegate(&rows);
        table->setPosition(Vec2(100, 100));
        scene->addChild(table);
        return table;
    }
};

TEST_F(TableViewTest, AHorizontalTableBuildsTheRowsItShowsWhenItsOffsetIsSet) {
    Rows rows(5, Size(100, 80));
    TableView* table = makeTable(rows, Size(250, 80), ScrollView::Direction::HORIZONTAL);
    table->reloadData();
    EXPECT_EQ(liveRows(table, 5), (std::set<ssize_t>{0, 1, 2}));
    const int recycled = rows.recycled;
    // No frame runs in between: setting the offset builds the cells at once.
    table->setContentOffset(Vec2(-250, 0));
    // Five rows of 100 make 500, so at -250 the view of 250 shows 250..500. Row 2 (200..300) is
    // still half in view and keeps its cell; only rows 0 and 1 leave, hence the two recycled cells
    // below.
    EXPECT_EQ(liveRows(table, 5), (std::set<ssize_t>{2, 3, 4}));
    // Positions are in the container, so row 3 is at 3 * 100 whatever the offset.
    EXPECT_EQ(table->cellAtIndex(3)->getPosition(), Vec2(300, 0));
    EXPECT_EQ(rows.recycled - recycled, 2);
}

TEST_F(TableViewTest, ScrollingALongListRecyclesItsCells) {
    Rows rows(50, Size(200, 100));
    TableView* table = makeTable(rows, Size(200, 250), ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    // Top-down: the first rows show at the top of the view.
    EXPECT_EQ(liveRows(table, 50), (std::set<ssize_t>{0, 1, 2}));
    const float top = table->getContentOffset().y;
    // Steps of 37 are shorter than a row, so rows come and go a few at a time. From 250 - 5000 =
    // -4750 the last step lands on -14, which is why the offset is set to 0 once more after the
    // loop.
    for (float y = top; y <= 0; y += 37)
        table->setContentOffset(Vec2(0, y));
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(liveRows(table, 50), (std::set<ssize_t>{47, 48, 49}));
    // A view of 250 can touch four rows of 100 at once, for example 60..310, so five cells leave
    // one to spare for the whole list of 50.
    EXPECT_LE(rows.created, 5);
    // A created cell is either live or waiting; none may get lost on the way.
    EXPECT_EQ(table->liveCellCount() + table->freeCellCount(), static_cast<size_t>(rows.created));
    // Row 49, the last, sits at the bottom of the container.
    EXPECT_EQ(table->cellAtIndex(49)->getPosition(), Vec2(0, 0));
}

TEST_F(TableViewTest, ACellTheDataSourceKeepsIsTakenBackFromTheFreeList) {
    Rows rows(10, Size(100, 50));
    // The source now hands out its own cells and does not dequeue, so a cell that returns to view
    // has to leave the free list without that call.
    rows.keepCells = true;
    TableView* table = makeTable(rows, Size(250, 50), ScrollView::Direction::HORIZONTAL);
    table->reloadData();
    TableViewCell* first = table->cellAtIndex(0);
    // The view now shows 600..850, far from the first three rows, so row 0 loses its cell.
    table->setContentOffset(Vec2(-600, 0));
    EXPECT_EQ(table->cellAtIndex(0), nullptr);
    table->setContentOffset(Vec2(0, 0));
    EXPECT_EQ(table->cellAtIndex(0), first);
    // Kept cells that are live again are not also waiting in the free list.
    for (ssize_t i = 0; i < 3; ++i) {
        TableViewCell* freed = table->dequeueCell();
        // The free list may hold fewer than three cells; null means it is empty.
        if (!freed) break;
        EXPECT_EQ(table->cellAtIndex(freed->getIdx()), nullptr);
        EXPECT_EQ(freed->getParent(), nullptr);
    }
}

TEST_F(TableViewTest, DequeueByTagSkipsOtherCells) {
    Rows rows(6, Size(100, 50));
    // With kept cells the source takes nothing from the free list while scrolling, so the tagged
    // cell still waits there when the test asks for it.
    rows.keepCells = true;
    TableView* table = makeTable(rows, Size(150, 50), ScrollView::Direction::HORIZONTAL);
    table->reloadData();
    table->cellAtIndex(0)->setTag(7);
    table->setContentOffset(Vec2(-400, 0));
    // Other cells are waiting, but none has tag 9, so the answer is null and not just some free
    // cell.
    EXPECT_EQ(table->dequeueCell(9), nullptr);
    TableViewCell* tagged = table->dequeueCell(7);
    ASSERT_NE(tagged, nullptr);
    EXPECT_EQ(tagged->getTag(), 7);
    // The first call took the cell out of the list, so the same tag finds nothing now.
    EXPECT_EQ(table->dequeueCell(7), nullptr);
}

TEST_F(TableViewTest, ATapReportsItsRowAndADragDoesNot) {
    Rows rows(20, Size(200, 100));
    TableView* table = makeTable(rows, Size(200, 300), ScrollView::Direction::VERTICAL);
    table->setVerticalFillOrder(TableView::VerticalFillOrder::TOP_DOWN);
    table->reloadData();
    frames(1);
    // The view spans y 100..400; rows 0, 1, 2 fill it from the top.
    down(Vec2(200, 350));
    up(Vec2(200, 350));
    down(Vec2(200, 150));
    up(Vec2(200, 150));
    // The press at y 350 is 50 below the view's top edge, in row 0 (300..400); the one at y 150 is
    // in row 2 (100..200).
    EXPECT_EQ(rows.touched, (std::vector<ssize_t>{0, 2}));
    EXPECT_EQ(rows.highlighted, (std::vector<ssize_t>{0, 2}));

    // Five moves of 20 points, a frame apart. The finger goes down on a row but travels, so no
    // third touch is reported.
    drag(Vec2(200, 150), Vec2(200, 250), 5);
    EXPECT_EQ(rows.touched.size(), 2u);
    // One for each of the two taps and one for the drag, whose highlight is also taken back.
    EXPECT_EQ(rows.unhighlights, 3);
}

TEST_F(TableViewTest, InsertingAndRemovingMoveTheLaterCells) {
    Rows rows(3, Size(100, 50));
    TableView* table = makeTable(rows, Size(400, 50), ScrollView::Direction::HORIZONTAL);
    table->reloadData();
    TableViewCell* second = table->cellAtIndex(1);
    // The source must already count the new row when the table is told of it; the container's
    // width of 4 * 100 below depends on that.
    rows.count = 4;
    table->insertCellAtIndex(1);
    // The cell of row 1 is moved and renumbered, not built again: the same object now answers for
    // row 2.
    EXPECT_EQ(table->cellAtIndex(2), second);
    EXPECT_EQ(second->getPosition(), Vec2(200, 0));
    EXPECT_EQ(table->getContainer()->getContentSize().width, 400);

    TableViewCell* inserted = table->cellAtIndex(1);
    // The count drops only after this call, so the row is still within the source's range while it
    // is removed.
    table->removeCellAtIndex(1);
    rows.count = 3;
    EXPECT_EQ(table->cellAtIndex(1), second);
    EXPECT_EQ(second->getPosition(), Vec2(100, 0));
    EXPECT_EQ(inserted->getIdx(), -1);
    // Indices outside the table change nothing: the three live cells remain.
    table->removeCellAtIndex(-1);
    table->updateCellAtIndex(99);
    EXPECT_EQ(table->liveCellCount(), 3u);
}

TEST_F(TableViewTest, ReloadingAnEmptySourceLeavesNoCells) {
    Rows rows(4, Size(100, 50));
    TableView* table = makeTable(rows, Size(400, 50), ScrollView::Direction::HORIZONTAL);
    table->reloadData();
    EXPECT_EQ(table->liveCellCount(), 4u);
    rows.count = 0;
    // Forgets the requests of the first reload, so that the last check sees only those of the
    // second.
    rows.asked.clear();
    table->reloadData();
    EXPECT_EQ(table->liveCellCount(), 0u);
    // The cells are not dropped with their rows; all four wait for reuse.
    EXPECT_EQ(table->freeCellCount(), 4u);
    EXPECT_TRUE(rows.asked.empty());
}

TEST_F(TableViewTest, ABottomUpListStartsShowingTheTopOfItsContainer) {
    Rows rows(10, Size(200, 100));
    TableView* table = makeTable(rows, Size(200, 250), ScrollView::Direction::VERTICAL);
    table->reloadData();
    // The container's top edge, at 1000, meets the view's top edge, at 250. The view shows
    // 750..1000, so row 7 (700..800) is half visible.
    EXPECT_EQ(table->getContentOffset(), Vec2(0, 250 - 1000));
    // Bottom-up, row 0 is at the bottom, so the top shows the last rows.
    EXPECT_EQ(liveRows(table, 10), (std::set<ssize_t>{7, 8, 9}));
    EXPECT_EQ(table->cellAtIndex(9)->getPosition(), Vec2(0, 900));
}

}  // namespace
}  // namespace engine
