/// A list of cells laid out along one axis of a scroll view. A data source says how many rows there are, how large
/// each is and which cell shows a row; only rows that meet the view have live cells, the others go to a free list
/// from which the data source may take them again. Setting the offset builds the cells it reveals at once.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "engine/widgets/ScrollView.h"

namespace engine {

class TableView;

/// The row among the first `rows` whose span holds `along`, row i spanning positions[i] to positions[i + 1]; 0
/// when it lies before them all, -1 when past them.
int64_t rowAt(const std::vector<float>& positions, int64_t rows, float along);

/// One row's node. It knows the row it shows; -1 means none.
class TableViewCell : public Node {
public:
    static TableViewCell* create();
    ssize_t getIdx() const { return _idx; }
    void setIdx(ssize_t index) { _idx = index; }
    /// Forgets the row.
    void reset() { _idx = -1; }

private:
    ssize_t _idx = -1;
};

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual Size tableCellSizeForIndex(TableView* table, ssize_t index) {
        (void)index;
        return cellSizeForTable(table);
    }
    virtual Size cellSizeForTable(TableView* table) {
        (void)table;
        return Size();
    }
    /// The cell that shows the row: a fresh one, one from `dequeueCell`, or one the data source keeps.
    virtual TableViewCell* tableCellAtIndex(TableView* table, ssize_t index) = 0;
    virtual ssize_t numberOfCellsInTableView(TableView* table) = 0;
};

class TableViewDelegate : public ScrollViewDelegate {
public:
    virtual void tableCellTouched(TableView* table, TableViewCell* cell) = 0;
    virtual void tableCellHighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellWillRecycle(TableView* table, TableViewCell* cell) { (void)table, (void)cell; }
};

class TableView : public ScrollView, public ScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };
    static constexpr ssize_t kInvalidIndex = -1;

    static TableView* create();
    static TableView* create(TableViewDataSource* dataSource, const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container = nullptr) override;
    ~TableView() override;

    TableViewDataSource* getDataSource() const { return _dataSource; }
    void setDataSource(TableViewDataSource* source) { _dataSource = source; }
    TableViewDelegate* getDelegate() const { return _tableDelegate; }
    void setDelegate(TableViewDelegate* delegate) { _tableDelegate = delegate; }

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    /// Recycles every cell, measures the rows again, resets the offset and builds the visible cells.
    void reloadData();
    /// The live cell of a row, or null.
    TableViewCell* cellAtIndex(ssize_t index);
    /// Asks the data source for the row's cell again.
    void updateCellAtIndex(ssize_t index);
    void insertCellAtIndex(ssize_t index);
    void removeCellAtIndex(ssize_t index);
    /// A recycled cell, or null; `tag` picks the first with that node tag.
    TableViewCell* dequeueCell();
    TableViewCell* dequeueCell(int tag);
    size_t liveCellCount() const { return _cellsUsed.size(); }
    size_t freeCellCount() const { return _cellsFreed.size(); }

    // The table is its own scroll delegate.
    void scrollViewDidScroll(ScrollView* view) override;
    void scrollViewDidZoom(ScrollView* view) override { (void)view; }

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    ssize_t rowCount();
    bool isHorizontal() const { return _direction == Direction::HORIZONTAL; }
    void updateCellPositions();
    void updateContentSize();
    Vec2 offsetFromIndex(ssize_t index);
    Vec2 rawOffsetFromIndex(ssize_t index) const;
    ssize_t indexFromOffset(Vec2 offset);
    ssize_t rawIndexFromOffset(const Vec2& offset);
    void setIndexForCell(ssize_t index, TableViewCell* cell);
    void addCellIfNecessary(TableViewCell* cell);
    void moveCellOutOfSight(TableViewCell* cell);
    void sortUsedCells();
    /// Takes a cell out of the free list when the data source hands back one it kept.
    void reclaimFreedCell(TableViewCell* cell);

    TableViewCell* _touchedCell = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::set<ssize_t> _indices;
    /// Entry i is where row i starts along the scroll axis; the last entry is where the last row ends.
    std::vector<float> _cellsPositions;
    std::vector<RefPtr<TableViewCell>> _cellsUsed;
    std::vector<RefPtr<TableViewCell>> _cellsFreed;
    TableViewDataSource* _dataSource = nullptr;
    TableViewDelegate* _tableDelegate = nullptr;
    Direction _oldDirection = Direction::NONE;
    bool _isUsedCellsDirty = false;
};

}  // namespace engine
