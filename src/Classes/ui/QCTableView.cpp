/// Paged table view: layout, cell recycling, edits, and the row under a tap.
#include "ui/QCTableView.h"

#include <algorithm>
#include <new>

#include "engine/widgets/TableView.h"

using engine::Event;
using engine::RefPtr;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {

// Compares by identity, in a linear scan. The add and recycle paths use it so that neither cell
// list holds the same cell twice.
bool holds(const std::vector<RefPtr<QCTableViewCell>>& cells, const QCTableViewCell* cell) {
    return std::any_of(cells.begin(), cells.end(), [cell](const RefPtr<QCTableViewCell>& c) { return c == cell; });
}

}  // namespace

// Without a data source the row count is 0, so such a table stays empty until an owner sets a
// source and reloads it.
QCTableView* QCTableView::create() {
    return create(nullptr, Size());
}

QCTableView* QCTableView::create(QCTableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new (std::nothrow) QCTableView();
    if (!table) return nullptr;
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    // The source goes in first because measuring asks it for every row's size, and the content
    // size is then read from those measured positions.
    table->setDataSource(dataSource);
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

bool QCTableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!QCScrollView::initWithViewSize(viewSize, container)) return false;
    _indices.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // Qualified because this class's own `setDelegate` hides it and takes the table delegate. The
    // table itself hears the scrolling and passes it on from there.
    QCScrollView::setDelegate(this);
    return true;
}

QCTableView::~QCTableView() = default;

// Asks the source afresh on every call. No source or a negative answer counts as zero rows.
int64_t QCTableView::rowCount() {
    return _dataSource ? std::max<int64_t>(0, _dataSource->numberOfCellsInTableView(this)) : 0;
}

void QCTableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    // Live cells were placed under the old order, so they are rebuilt. With none live, storing the
    // order is enough for the next layout.
    if (!_cellsUsed.empty()) reloadData();
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry.

void QCTableView::updateCellPositions() {
    const int64_t count = rowCount();
    // One entry more than there are rows, so even an empty list has the entry 0. Rows of 40, 60
    // and 50 give 0, 40, 100, 150.
    _cellsPositions.assign(static_cast<size_t>(count) + 1, 0.0f);
    float position = 0;
    for (int64_t i = 0; i < count; ++i) {
        _cellsPositions[i] = position;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        position += isHorizontal() ? size.width : size.height;
    }
    _cellsPositions[count] = position;
}

void QCTableView::updateContentSize() {
    const int64_t count = rowCount();
    Size size;
    // If the source's count has changed since the last measuring, the positions don't describe its
    // rows and the content size falls back to zero.
    if (count > 0 && _cellsPositions.size() == static_cast<size_t>(count) + 1) {
        const float extent = _cellsPositions[count];
        size = isHorizontal() ? Size(extent, _viewSize.height) : Size(_viewSize.width, extent);
    }
    setContentSize(size);
    if (_oldDirection != _direction) {
        // The first layout shows the start of the list: the left end, or the top of the container.
        setContentOffset(isHorizontal() ? Vec2(0, 0) : Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

// Reads the measured positions without a range check, so the index must be a measured row.
Vec2 QCTableView::rawOffsetFromIndex(int64_t index) const {
    return isHorizontal() ? Vec2(_cellsPositions[index], 0) : Vec2(0, _cellsPositions[index]);
}

// Gives the lower left corner of the row's cell in the container. Top-down rows are measured from
// the top and flipped here: with a content height of 150, a first row 40 high lies at 150 - 0 - 40
// = 110.
Vec2 QCTableView::offsetFromIndex(int64_t index) {
    Vec2 offset = rawOffsetFromIndex(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _dataSource) {
        const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

int64_t QCTableView::rawIndexFromOffset(const Vec2& offset) {
    // Takes the smaller of the source's count and the measured rows, so that the search stays
    // within the positions even when the source has grown since.
    const int64_t count = std::min<int64_t>(rowCount(), static_cast<int64_t>(_cellsPositions.size()) - 1);
    return engine::rowAt(_cellsPositions, count, isHorizontal() ? offset.x : offset.y);
}

int64_t QCTableView::indexFromOffset(Vec2 offset) {
    const int64_t maxIndex = rowCount() - 1;
    // Undoes the top-down flip on the local copy: with a content height of 150, a point at y 120
    // is 30 from the top, which falls in a first row 40 high.
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y = _container->getContentSize().height - offset.y;
    int64_t index = rawIndexFromOffset(offset);
    if (index != kInvalidIndex) {
        index = std::max<int64_t>(0, index);
        if (index > maxIndex) index = kInvalidIndex;
    }
    return index;
}

// ---------------------------------------------------------------------------------------------------------------
// Cells.

void QCTableView::setIndexForCell(int64_t index, QCTableViewCell* cell) {
    // The zero anchor makes the position the cell's lower left corner, which is what
    // `offsetFromIndex` computes.
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

void QCTableView::reclaimFreedCell(QCTableViewCell* cell) {
    auto found = std::find(_cellsFreed.begin(), _cellsFreed.end(), cell);
    if (found != _cellsFreed.end()) _cellsFreed.erase(found);
}

void QCTableView::addCellIfNecessary(QCTableViewCell* cell) {
    // The free list may hold the last reference, so the cell is kept alive while it moves from one
    // list to the other. It needs its row set beforehand, since that index is recorded as live
    // here.
    RefPtr<QCTableViewCell> keep(cell);
    reclaimFreedCell(cell);
    if (cell->getParent() != _container) _container->addChild(cell);
    if (!holds(_cellsUsed, cell)) _cellsUsed.emplace_back(cell);
    _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
}

void QCTableView::forgetTouchedCell(bool notify) {
    if (!_touchedCell) return;
    RefPtr<QCTableViewCell> cell(_touchedCell);
    // Cleared before the delegate is told, so a call back into the table finds no touched cell and
    // can't unhighlight it twice.
    _touchedCell = nullptr;
    if (notify && _tableDelegate) _tableDelegate->tableCellUnhighlight(this, cell);
}

void QCTableView::moveCellOutOfSight(QCTableViewCell* cell) {
    // Callers pass cells straight out of `_cellsUsed`, and the erase below drops that list's
    // reference.
    RefPtr<QCTableViewCell> keep(cell);
    // A recycled cell no longer shows the row under the finger.
    if (cell == _touchedCell) forgetTouchedCell(true);
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    if (!holds(_cellsFreed, cell)) _cellsFreed.push_back(keep);
    _cellsUsed.erase(std::remove(_cellsUsed.begin(), _cellsUsed.end(), cell), _cellsUsed.end());
    _isUsedCellsDirty = true;
    // Must come before `reset`, which replaces the row number needed to find the entry.
    _indices.erase(cell->getIdx());
    cell->reset();
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

// New cells are appended, so scrolling back from rows 3, 4, 5 leaves row 2 at the end. The scroll
// step trims from the front and the back and needs row order again.
void QCTableView::sortUsedCells() {
    if (!_isUsedCellsDirty) return;
    _isUsedCellsDirty = false;
    std::stable_sort(
        _cellsUsed.begin(), _cellsUsed.end(),
        [](const RefPtr<QCTableViewCell>& a, const RefPtr<QCTableViewCell>& b) { return a->getIdx() < b->getIdx(); });
}

QCTableViewCell* QCTableView::cellAtIndex(int64_t index) {
    // The index set answers for rows without a live cell, which saves the walk through the list.
    if (_indices.count(index) == 0) return nullptr;
    for (const auto& cell : _cellsUsed) {
        if (cell->getIdx() == index) return cell;
    }
    return nullptr;
}

void QCTableView::updateCellAtIndex(int64_t index) {
    const int64_t count = rowCount();
    if (index == kInvalidIndex || count == 0 || index >= count) return;
    // The old cell is recycled before the source is asked, so the source may dequeue that very
    // cell for the same row.
    if (QCTableViewCell* live = cellAtIndex(index)) moveCellOutOfSight(live);
    QCTableViewCell* cell = _dataSource->tableCellAtIndex(this, index);
    if (!cell) return;
    setIndexForCell(index, cell);
    addCellIfNecessary(cell);
}

// Needs positions already measured for the new row numbers. One step for all moved cells keeps
// their order, so the list isn't marked for sorting. In a single pass, row 3 moving to 4 would
// lose its entry when the old row 4 gave up its own.
void QCTableView::shiftRowsFrom(int64_t from, int64_t step) {
    // Every index is taken out first, so that no two cells claim one row in between.
    for (const auto& cell : _cellsUsed) {
        if (cell->getIdx() >= from) _indices.erase(cell->getIdx());
    }
    for (const auto& cell : _cellsUsed) {
        if (cell->getIdx() < from) continue;
        setIndexForCell(cell->getIdx() + step, cell);
        _indices.insert(cell->getIdx());
    }
}

void QCTableView::insertCellAtIndex(int64_t index) {
    const int64_t count = rowCount();
    if (index == kInvalidIndex || count == 0 || index >= count) return;
    // The data source already counts the new row: place every cell with the new positions.
    updateCellPositions();
    if (cellAtIndex(index)) shiftRowsFrom(index, 1);
    if (QCTableViewCell* cell = _dataSource->tableCellAtIndex(this, index)) {
        setIndexForCell(index, cell);
        addCellIfNecessary(cell);
    }
    updateContentSize();
}

void QCTableView::removeCellAtIndex(int64_t index) {
    const int64_t count = rowCount();
    if (index == kInvalidIndex || count == 0 || index >= count) return;
    QCTableViewCell* cell = cellAtIndex(index);
    if (!cell) return;
    moveCellOutOfSight(cell);
    _indices.erase(index);
    updateCellPositions();
    // The removed row's number is free by now, so with rows 1 to 4 live and row 2 removed, 3 and 4
    // become 2 and 3.
    shiftRowsFrom(index + 1, -1);
}

QCTableViewCell* QCTableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    // Recycled cells are added at the back and taken from the front, so the one that has waited
    // longest goes first.
    RefPtr<QCTableViewCell> cell = _cellsFreed.front();
    _cellsFreed.erase(_cellsFreed.begin());
    // The caller adds it to the table or holds it within the frame.
    cell->retain();
    cell->autorelease();
    return cell;
}

QCTableViewCell* QCTableView::dequeueCell(int tag) {
    auto found = std::find_if(_cellsFreed.begin(), _cellsFreed.end(),
                              [tag](const RefPtr<QCTableViewCell>& c) { return c->getTag() == tag; });
    if (found == _cellsFreed.end()) return nullptr;
    // Taken before the erase, which ends the iterator's validity and may drop the last other
    // reference.
    RefPtr<QCTableViewCell> cell = *found;
    _cellsFreed.erase(found);
    cell->retain();
    cell->autorelease();
    return cell;
}

void QCTableView::reloadData() {
    // Makes `updateContentSize` treat this as a first layout and move the offset back to the start
    // of the list.
    _oldDirection = Direction::NONE;
    forgetTouchedCell(true);
    // Moved out of the member first, so the delegate's recycle calls meet a table with no live
    // cells and can't disturb this loop.
    const std::vector<RefPtr<QCTableViewCell>> used = std::move(_cellsUsed);
    _cellsUsed.clear();
    _indices.clear();
    for (const auto& cell : used) {
        if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
        if (!holds(_cellsFreed, cell)) _cellsFreed.push_back(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    updateCellPositions();
    updateContentSize();
    if (rowCount() > 0) scrollViewDidScroll(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Scrolling builds and recycles cells.

void QCTableView::scrollViewDidScroll(engine::ScrollView*) {
    const int64_t count = rowCount();
    if (count == 0 || _cellsPositions.size() != static_cast<size_t>(count) + 1) return;
    sortUsedCells();
    // The delegate hears of the move before any cell is recycled or built, so `cellAtIndex` still
    // answers with the cells of the previous position.
    if (_tableDelegate) _tableDelegate->scrollViewDidScroll(this);

    const float scaleX = _container->getScaleX();
    const float scaleY = _container->getScaleY();
    const bool topDown = _vordering == VerticalFillOrder::TOP_DOWN;
    // The negated offset is the container point at the view's lower left corner. Top-down lists
    // look up the top edge first: with content 300 high, rows of 50, a view of 80 and a container
    // at y -110, the edges at 190 and 110 lie 110 and 190 from the top, so rows 2 to 3 are shown.
    Vec2 offset = getContentOffset() * -1;
    if (topDown) offset.y += _viewSize.height / scaleY;
    int64_t start = indexFromOffset(offset);
    if (start == kInvalidIndex) start = count - 1;

    offset.y += topDown ? -_viewSize.height / scaleY : _viewSize.height / scaleY;
    offset.x += _viewSize.width / scaleX;
    int64_t end = indexFromOffset(offset);
    if (end == kInvalidIndex) end = count - 1;

    // Each call removes the cell from `_cellsUsed`, so the front is a new cell every time and the
    // loop ends.
    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < start)
        moveCellOutOfSight(_cellsUsed.front());
    const int64_t lastRow = std::max<int64_t>(count - 1, 0);
    while (!_cellsUsed.empty()) {
        const int64_t row = _cellsUsed.back()->getIdx();
        if (row <= end || row > lastRow) break;
        moveCellOutOfSight(_cellsUsed.back());
    }
    for (int64_t row = start; row <= end; ++row) {
        // A row for which the source gave no cell isn't recorded as live, so it is asked for again
        // at the next scroll.
        if (_indices.count(row) == 0) updateCellAtIndex(row);
    }
}

void QCTableView::scrollViewAdjustTo(QCScrollView*, int column, int row) {
    if (_tableDelegate) _tableDelegate->tableViewAdjustTo(this, column, row);
}

// ---------------------------------------------------------------------------------------------------------------
// Touches: a tap on a cell that did not turn into a drag reports the cell.

bool QCTableView::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible() || !hasVisibleParents()) return false;
    const bool claimed = QCScrollView::onTouchBegan(touch, event);
    // A refused touch (say a second finger outside the view) leaves the first finger's cell alone.
    if (!claimed) return false;
    // The base has already taken this touch, so a size of one means a single finger. A further
    // claimed finger ends the possible tap.
    if (_touches.size() == 1) {
        const int64_t index = indexFromOffset(_container->convertTouchToNodeSpace(touch));
        _touchedCell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        if (_touchedCell && _tableDelegate) _tableDelegate->tableCellHighlight(this, _touchedCell);
    } else {
        forgetTouchedCell(true);
    }
    return true;
}

void QCTableView::onTouchMoved(Touch* touch, Event* event) {
    QCScrollView::onTouchMoved(touch, event);
    // Checked after the base has handled the move. Once forgotten, the cell isn't picked up again
    // by this touch, so a drag can't end as a tap.
    if (_touchedCell && isTouchMoved()) forgetTouchedCell(true);
}

void QCTableView::onTouchEnded(Touch* touch, Event* event) {
    if (_touchedCell && isVisible()) {
        engine::Rect box = getBoundingBox();
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        RefPtr<QCTableViewCell> cell(_touchedCell);
        // Cleared before the delegate's calls, so a reload from inside them doesn't unhighlight
        // the cell again.
        _touchedCell = nullptr;
        if (box.containsPoint(touch->getLocation()) && _tableDelegate) {
            // The cell stays alive through the delegate's calls; either may reload the table.
            _tableDelegate->tableCellUnhighlight(this, cell);
            _tableDelegate->tableCellTouched(this, cell);
        }
    }
    // While hidden the cell is forgotten without a word.
    _touchedCell = nullptr;
    QCScrollView::onTouchEnded(touch, event);
}

void QCTableView::onTouchCancelled(Touch* touch, Event* event) {
    QCScrollView::onTouchCancelled(touch, event);
    // A cancelled touch never reports a tap; a visible table only takes the highlight back.
    forgetTouchedCell(isVisible());
}
