/// The game's paged table view: a list of scene-backed cells laid out along one axis of a paged scroll view. A data
/// source says how many rows there are, how large each is and which cell shows a row; only rows that meet the view
/// have live cells, the others wait in a free list for the data source to take again. A delegate hears taps,
/// highlights, recycling and the page a fling settled on.
#pragma once

#include <set>
#include <vector>

#include "ui/QCScrollView.h"
#include "ui/QCTableViewCell.h"

class QCTableView;

class QCTableViewDataSource {
public:
    virtual ~QCTableViewDataSource() = default;
    virtual engine::Size tableCellSizeForIndex(QCTableView* table, int64_t index) {
        (void)index;
        return cellSizeForTable(table);
    }
    virtual engine::Size cellSizeForTable(QCTableView* table) {
        (void)table;
        return engine::Size();
    }
    /// The cell that shows the row: a fresh one, one from `dequeueCell`, or one the data source keeps. Null leaves
    /// the row empty.
    virtual QCTableViewCell* tableCellAtIndex(QCTableView* table, int64_t index) = 0;
    virtual int64_t numberOfCellsInTableView(QCTableView* table) = 0;
};

class QCTableViewDelegate : public QCScrollViewDelegate {
public:
    virtual void tableCellTouched(QCTableView* table, QCTableViewCell* cell) = 0;
    virtual void tableCellHighlight(QCTableView* table, QCTableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellUnhighlight(QCTableView* table, QCTableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableCellWillRecycle(QCTableView* table, QCTableViewCell* cell) { (void)table, (void)cell; }
    virtual void tableViewAdjustTo(QCTableView* table, int column, int row) { (void)table, (void)column, (void)row; }
};

class QCTableView : public QCScrollView, public QCScrollViewDelegate {
public:
    enum class VerticalFillOrder { TOP_DOWN = 0, BOTTOM_UP = 1 };
    static constexpr int64_t kInvalidIndex = -1;

    static QCTableView* create();
    static QCTableView* create(QCTableViewDataSource* dataSource, const engine::Size& viewSize,
                               engine::Node* container = nullptr);
    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr) override;
    ~QCTableView() override;

    QCTableViewDataSource* getDataSource() const { return _dataSource; }
    void setDataSource(QCTableViewDataSource* source) { _dataSource = source; }
    QCTableViewDelegate* getDelegate() const { return _tableDelegate; }
    void setDelegate(QCTableViewDelegate* delegate) { _tableDelegate = delegate; }

    void setVerticalFillOrder(VerticalFillOrder order);
    VerticalFillOrder getVerticalFillOrder() const { return _vordering; }

    /// Recycles every cell, measures the rows again, resets the offset and builds the visible cells.
    void reloadData();
    /// The live cell of a row, or null.
    QCTableViewCell* cellAtIndex(int64_t index);
    /// Asks the data source for the row's cell again.
    void updateCellAtIndex(int64_t index);
    void insertCellAtIndex(int64_t index);
    void removeCellAtIndex(int64_t index);
    /// A recycled cell, or null; `tag` picks the first with that node tag.
    QCTableViewCell* dequeueCell();
    QCTableViewCell* dequeueCell(int tag);
    size_t liveCellCount() const { return _cellsUsed.size(); }
    size_t freeCellCount() const { return _cellsFreed.size(); }

    // The table is its own scroll delegate.
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override { (void)view; }
    void scrollViewAdjustTo(QCScrollView* view, int column, int row) override;

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    int64_t rowCount();
    bool isHorizontal() const { return _direction == Direction::HORIZONTAL; }
    void updateCellPositions();
    void updateContentSize();
    engine::Vec2 offsetFromIndex(int64_t index);
    engine::Vec2 rawOffsetFromIndex(int64_t index) const;
    int64_t indexFromOffset(engine::Vec2 offset);
    int64_t rawIndexFromOffset(const engine::Vec2& offset);
    void setIndexForCell(int64_t index, QCTableViewCell* cell);
    void addCellIfNecessary(QCTableViewCell* cell);
    void moveCellOutOfSight(QCTableViewCell* cell);
    void sortUsedCells();
    /// Moves every live cell from row `from` on by `step` rows.
    void shiftRowsFrom(int64_t from, int64_t step);
    /// Takes a cell out of the free list when the data source hands back one it kept.
    void reclaimFreedCell(QCTableViewCell* cell);
    /// Unhighlights the touched cell, unless `notify` is false, and forgets it.
    void forgetTouchedCell(bool notify);

    QCTableViewCell* _touchedCell = nullptr;
    VerticalFillOrder _vordering = VerticalFillOrder::BOTTOM_UP;
    std::set<int64_t> _indices;
    /// Entry i is where row i starts along the scroll axis; the last entry is where the last row ends.
    std::vector<float> _cellsPositions;
    std::vector<engine::RefPtr<QCTableViewCell>> _cellsUsed;
    std::vector<engine::RefPtr<QCTableViewCell>> _cellsFreed;
    QCTableViewDataSource* _dataSource = nullptr;
    QCTableViewDelegate* _tableDelegate = nullptr;
    Direction _oldDirection = Direction::NONE;
    bool _isUsedCellsDirty = false;
};
