/// Table layout, cell recycling and the row under a tap.
#include "engine/widgets/TableView.h"

#include <algorithm>

namespace engine {

// Lays out rows along the scroll axis and keeps cells only for the rows in view.
// updateCellPositions measures the rows into a table of starts, which updateContentSize,
// offsetFromIndex and the binary search in rowAt then read, so measuring has to come first. Each
// scroll turns the view's edges into a first and last row, recycles cells outside them and asks
// the data source for those lacking. The used list holds the live cells, the index set mirrors
// their rows, and the free list feeds dequeueCell. Touches use the same search to find the tapped
// cell.
TableViewCell* TableViewCell::create() {
    auto* cell = new TableViewCell();
    if (!cell->init()) {
        delete cell;
        return nullptr;
    }
    cell->autorelease();
    return cell;
}

TableView* TableView::create() {
    return create(nullptr, Size());
}

TableView* TableView::create(TableViewDataSource* dataSource, const Size& viewSize, Node* container) {
    auto* table = new TableView();
    if (!table->initWithViewSize(viewSize, container)) {
        delete table;
        return nullptr;
    }
    table->autorelease();
    table->setDataSource(dataSource);
    // Measuring must precede updateContentSize, which reads the last entry of the position table.
    // Without a data source the table holds a single 0 and the content size is empty.
    table->updateCellPositions();
    table->updateContentSize();
    return table;
}

bool TableView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!ScrollView::initWithViewSize(viewSize, container)) return false;
    _indices.clear();
    _vordering = VerticalFillOrder::BOTTOM_UP;
    setDirection(Direction::VERTICAL);
    // The call is qualified because the table's own setDelegate hides it and takes a
    // TableViewDelegate. Scroll events thus reach the table first, which passes them on to that
    // delegate.
    ScrollView::setDelegate(this);
    return true;
}

TableView::~TableView() = default;

ssize_t TableView::rowCount() {
    return _dataSource ? _dataSource->numberOfCellsInTableView(this) : 0;
}

void TableView::setVerticalFillOrder(VerticalFillOrder order) {
    if (_vordering == order) return;
    _vordering = order;
    // With no live cells there is nothing to place again; cells built later read the new order.
    if (!_cellsUsed.empty()) reloadData();
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry.

void TableView::updateCellPositions() {
    const ssize_t count = rowCount();
    // The extra entry closes the last row: heights 40, 60 and 50 give 0, 40, 100, 150.
    _cellsPositions.assign(static_cast<size_t>(count) + 1, 0.0f);
    float position = 0;
    for (ssize_t i = 0; i < count; ++i) {
        _cellsPositions[i] = position;
        const Size size = _dataSource->tableCellSizeForIndex(this, i);
        position += isHorizontal() ? size.width : size.height;
    }
    _cellsPositions[count] = position;
}

void TableView::updateContentSize() {
    const ssize_t count = rowCount();
    Size size;
    if (count > 0) {
        const float extent = _cellsPositions[count];
        size = isHorizontal() ? Size(extent, _viewSize.height) : Size(_viewSize.width, extent);
    }
    setContentSize(size);
    // The offset is reset only when the direction differs from that of the last layout, so
    // inserting a row keeps the scroll position. reloadData forces a reset by setting the old
    // direction to NONE.
    if (_oldDirection != _direction) {
        // The first layout shows the start of the list: the left end, or the top of the container.
        setContentOffset(isHorizontal() ? Vec2(0, 0) : Vec2(0, minContainerOffset().y));
        _oldDirection = _direction;
    }
}

Vec2 TableView::rawOffsetFromIndex(ssize_t index) const {
    return isHorizontal() ? Vec2(_cellsPositions[index], 0) : Vec2(0, _cellsPositions[index]);
}

Vec2 TableView::offsetFromIndex(ssize_t index) {
    Vec2 offset = rawOffsetFromIndex(index);
    if (_vordering == VerticalFillOrder::TOP_DOWN && _dataSource) {
        const Size cellSize = _dataSource->tableCellSizeForIndex(this, index);
        // Starts are measured from the first row, but y grows upward, so top-down order mirrors
        // them. Subtracting the cell's height gives its bottom edge: in 150 of content, row 0 of
        // height 40 lands at 150 - 0 - 40 = 110.
        offset.y = _container->getContentSize().height - offset.y - cellSize.height;
    }
    return offset;
}

// Binary search over adjoining spans, which needs ascending positions. With 0, 40, 100, 150 and
// along = 120, row 1 ends at 100, so low becomes 2 and row 2 matches. Both ends count as inside,
// so a shared edge goes to whichever row is probed first: 40 yields row 1 here.
int64_t rowAt(const std::vector<float>& positions, int64_t rows, float along) {
    int64_t low = 0;
    int64_t high = rows - 1;
    while (high >= low) {
        const int64_t middle = low + (high - low) / 2;
        const float start = positions[size_t(middle)];
        const float end = positions[size_t(middle) + 1];
        if (along >= start && along <= end) return middle;
        if (along < start) {
            high = middle - 1;
        } else {
            low = middle + 1;
        }
    }
    // low is still 0 when the point lies before the first row or when there are no rows; 160 in
    // the example above moves it to 3 and gives -1.
    return low <= 0 ? 0 : -1;
}

ssize_t TableView::rawIndexFromOffset(const Vec2& offset) {
    return rowAt(_cellsPositions, rowCount(), isHorizontal() ? offset.x : offset.y);
}

ssize_t TableView::indexFromOffset(Vec2 offset) {
    const ssize_t maxIndex = rowCount() - 1;
    // Top-down rows are searched by distance from the container's top: with 150 of content, y =
    // 120 becomes 30.
    if (_vordering == VerticalFillOrder::TOP_DOWN) offset.y = _container->getContentSize().height - offset.y;
    ssize_t index = rawIndexFromOffset(offset);
    if (index != kInvalidIndex) {
        index = std::max<ssize_t>(0, index);
        // This catches the empty table, where the search answers 0 but maxIndex is -1.
        if (index > maxIndex) index = kInvalidIndex;
    }
    return index;
}

// ---------------------------------------------------------------------------------------------------------------
// Cells.

void TableView::setIndexForCell(ssize_t index, TableViewCell* cell) {
    // With the anchor at the lower left corner, the position from offsetFromIndex is exactly where
    // the cell's corner goes.
    cell->setAnchorPoint(Vec2(0, 0));
    cell->setPosition(offsetFromIndex(index));
    cell->setIdx(index);
}

// A cell left in the free list while live could be dequeued for a second row.
void TableView::reclaimFreedCell(TableViewCell* cell) {
    auto found = std::find_if(_cellsFreed.begin(), _cellsFreed.end(),
                              [cell](const RefPtr<TableViewCell>& freed) { return freed.get() == cell; });
    if (found != _cellsFreed.end()) _cellsFreed.erase(found);
}

// The cell must already carry its row, since that index goes into the set. Repeating the call for
// a live cell adds neither a second child nor a second list entry.
void TableView::addCellIfNecessary(TableViewCell* cell) {
    reclaimFreedCell(cell);
    if (cell->getParent() != _container) _container->addChild(cell);
    const bool used = std::any_of(_cellsUsed.begin(), _cellsUsed.end(),
                                  [cell](const RefPtr<TableViewCell>& live) { return live.get() == cell; });
    if (!used) _cellsUsed.emplace_back(cell);
    _indices.insert(cell->getIdx());
    _isUsedCellsDirty = true;
}

void TableView::moveCellOutOfSight(TableViewCell* cell) {
    // The caller may pass a cell straight from the used list, and erasing it there drops that
    // list's reference.
    RefPtr<TableViewCell> keep(cell);
    if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
    _cellsFreed.push_back(keep);
    _cellsUsed.erase(std::remove_if(_cellsUsed.begin(), _cellsUsed.end(),
                                    [cell](const RefPtr<TableViewCell>& live) { return live.get() == cell; }),
                     _cellsUsed.end());
    _isUsedCellsDirty = true;
    // The row has to leave the set before reset turns the cell's index into -1. The delegate call
    // above also comes early enough to see the old index.
    _indices.erase(cell->getIdx());
    cell->reset();
    // A recycled cell may soon show another row, so a pending tap on it is dropped.
    if (cell == _touchedCell) _touchedCell = nullptr;
    if (cell->getParent() == _container) _container->removeChild(cell, true);
}

void TableView::sortUsedCells() {
    if (!_isUsedCellsDirty) return;
    _isUsedCellsDirty = false;
    std::stable_sort(
        _cellsUsed.begin(), _cellsUsed.end(),
        [](const RefPtr<TableViewCell>& a, const RefPtr<TableViewCell>& b) { return a->getIdx() < b->getIdx(); });
}

TableViewCell* TableView::cellAtIndex(ssize_t index) {
    // The set answers for rows without a cell, so the linear scan runs only when a match is
    // expected.
    if (_indices.count(index) == 0) return nullptr;
    for (const auto& cell : _cellsUsed) {
        if (cell->getIdx() == index) return cell;
    }
    return nullptr;
}

void TableView::updateCellAtIndex(ssize_t index) {
    const ssize_t count = rowCount();
    if (index == kInvalidIndex || count == 0 || index >= count) return;
    // The old cell is recycled first, so the data source can dequeue that same cell for the row.
    if (TableViewCell* live = cellAtIndex(index)) moveCellOutOfSight(live);
    TableViewCell* cell = _dataSource->tableCellAtIndex(this, index);
    // A null cell leaves the row out of the set, and the next scroll that shows it asks again.
    if (!cell) return;
    setIndexForCell(index, cell);
    addCellIfNecessary(cell);
}

void TableView::insertCellAtIndex(ssize_t index) {
    const ssize_t count = rowCount();
    if (index == kInvalidIndex || count == 0 || index >= count) return;
    if (TableViewCell* live = cellAtIndex(index)) {
        // Sorting makes everything from the found cell to the end a row at or after the insertion
        // point.
        sortUsedCells();
        auto from = std::find_if(_cellsUsed.begin(), _cellsUsed.end(),
                                 [live](const RefPtr<TableViewCell>& c) { return c.get() == live; });
        // Later rows first, so that no two cells claim one row in between.
        for (auto it = _cellsUsed.end(); it != from;) {
            // All old rows leave the set before any new one enters. Shifting 3, 4, 5 one by one
            // upward would insert 4 and then erase it again with the next cell.
            --it;
            _indices.erase((*it)->getIdx());
        }
        for (auto it = from; it != _cellsUsed.end(); ++it) {
            setIndexForCell((*it)->getIdx() + 1, *it);
            _indices.insert((*it)->getIdx());
        }
    }
    if (TableViewCell* cell = _dataSource->tableCellAtIndex(this, index)) {
        setIndexForCell(index, cell);
        addCellIfNecessary(cell);
    }
    updateCellPositions();
    updateContentSize();
}

void TableView::removeCellAtIndex(ssize_t index) {
    const ssize_t count = rowCount();
    if (index == kInvalidIndex || count == 0 || index >= count) return;
    TableViewCell* cell = cellAtIndex(index);
    if (!cell) return;
    sortUsedCells();
    // The place is noted before recycling, because afterwards the next cell sits there.
    const auto position = std::find_if(_cellsUsed.begin(), _cellsUsed.end(),
                                       [cell](const RefPtr<TableViewCell>& c) { return c.get() == cell; }) -
                          _cellsUsed.begin();
    moveCellOutOfSight(cell);
    _indices.erase(index);
    updateCellPositions();
    // The cells after the removed one move up a row; the removal shifted them to `position` onward.
    for (ssize_t i = static_cast<ssize_t>(_cellsUsed.size()) - 1; i >= position; --i) {
        TableViewCell* moved = _cellsUsed[i];
        _indices.erase(moved->getIdx());
        setIndexForCell(moved->getIdx() - 1, moved);
        _indices.insert(moved->getIdx());
    }
}

TableViewCell* TableView::dequeueCell() {
    if (_cellsFreed.empty()) return nullptr;
    // The cell recycled longest ago is handed out first.
    RefPtr<TableViewCell> cell = _cellsFreed.front();
    _cellsFreed.erase(_cellsFreed.begin());
    // The caller adds it to the table or holds it within the frame.
    cell->retain();
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::dequeueCell(int tag) {
    auto found = std::find_if(_cellsFreed.begin(), _cellsFreed.end(),
                              [tag](const RefPtr<TableViewCell>& c) { return c->getTag() == tag; });
    // No cell with another tag is offered instead; the caller gets null and has to make one.
    if (found == _cellsFreed.end()) return nullptr;
    RefPtr<TableViewCell> cell = *found;
    _cellsFreed.erase(found);
    cell->retain();
    cell->autorelease();
    return cell;
}

void TableView::reloadData() {
    // Makes updateContentSize return to the start of the list even though the direction is
    // unchanged.
    _oldDirection = Direction::NONE;
    // The cells are recycled in place and the list is cleared afterwards, since moveCellOutOfSight
    // would erase from the list during this loop.
    for (const auto& cell : _cellsUsed) {
        if (_tableDelegate) _tableDelegate->tableCellWillRecycle(this, cell);
        _cellsFreed.push_back(cell);
        cell->reset();
        if (cell->getParent() == _container) _container->removeChild(cell, true);
    }
    _touchedCell = nullptr;
    _indices.clear();
    _cellsUsed.clear();
    updateCellPositions();
    updateContentSize();
    // Builds the visible rows directly, without relying on the offset reset to report a scroll.
    // Rows that already have a cell are skipped.
    if (rowCount() > 0) scrollViewDidScroll(this);
}

// ---------------------------------------------------------------------------------------------------------------
// Scrolling builds and recycles cells.

void TableView::scrollViewDidScroll(ScrollView*) {
    const ssize_t count = rowCount();
    // If the data source's count has changed since the last measuring, the position table does not
    // fit, and nothing is built until the rows are measured again.
    if (count == 0 || _cellsPositions.size() != static_cast<size_t>(count) + 1) return;
    sortUsedCells();
    if (_tableDelegate) _tableDelegate->scrollViewDidScroll(this);

    const float scaleX = _container->getScaleX();
    const float scaleY = _container->getScaleY();
    const bool topDown = _vordering == VerticalFillOrder::TOP_DOWN;
    // Negating the container's offset gives the view's corner within the content. At scale 1,
    // bottom-up, with ten rows of 40, a view 100 high and an offset of -50, the edges are 50 and
    // 150, so rows 1 to 3 are shown.
    Vec2 offset = getContentOffset() * -1;
    // Top-down lists begin at the view's upper edge, so the search for the first row starts there
    // and the one for the last row moves down.
    if (topDown) offset.y += _viewSize.height / scaleY;
    ssize_t start = indexFromOffset(offset);
    // Past the end of the content the last row is used, so pulling the list too far still shows
    // it.
    if (start == kInvalidIndex) start = count - 1;

    offset.y += topDown ? -_viewSize.height / scaleY : _viewSize.height / scaleY;
    offset.x += _viewSize.width / scaleX;
    ssize_t end = indexFromOffset(offset);
    if (end == kInvalidIndex) end = count - 1;

    // Sorted order puts the rows before the range at the front, so the loop can stop at the first
    // one that stays.
    while (!_cellsUsed.empty() && _cellsUsed.front()->getIdx() < start)
        moveCellOutOfSight(_cellsUsed.front());
    const ssize_t lastRow = std::max<ssize_t>(count - 1, 0);
    while (!_cellsUsed.empty()) {
        const ssize_t row = _cellsUsed.back()->getIdx();
        if (row <= end || row > lastRow) break;
        moveCellOutOfSight(_cellsUsed.back());
    }
    for (ssize_t row = start; row <= end; ++row) {
        // Rows still live keep their cells, so a small scroll asks the data source only for newly
        // revealed ones.
        if (_indices.count(row) == 0) updateCellAtIndex(row);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Touches: a tap on a cell that did not turn into a drag reports the cell.

bool TableView::onTouchBegan(Touch* touch, Event* event) {
    if (!isVisible() || !hasVisibleParents()) return false;
    const bool claimed = ScrollView::onTouchBegan(touch, event);
    if (!claimed) return false;
    if (_touches.size() == 1) {
        // Only the position along the scroll axis selects the row.
        const ssize_t index = indexFromOffset(_container->convertTouchToNodeSpace(touch));
        _touchedCell = index == kInvalidIndex ? nullptr : cellAtIndex(index);
        if (_touchedCell && _tableDelegate) _tableDelegate->tableCellHighlight(this, _touchedCell);
    } else if (_touchedCell) {
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
    return claimed;
}

void TableView::onTouchMoved(Touch* touch, Event* event) {
    ScrollView::onTouchMoved(touch, event);
    // The base class runs first and judges whether the finger has moved enough. Clearing the cell
    // here is what keeps a drag from being reported as a tap.
    if (_touchedCell && isTouchMoved()) {
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

void TableView::onTouchEnded(Touch* touch, Event* event) {
    if (!isVisible()) return;
    if (_touchedCell) {
        Rect box = getBoundingBox();
        // The bounding box is in the parent's coordinates, while the touch is compared in world
        // ones.
        if (_parent) box.origin = _parent->convertToWorldSpace(box.origin);
        if (box.containsPoint(touch->getLocation()) && _tableDelegate) {
            // Keep the cell alive through the delegate's calls; either may reload the table.
            RefPtr<TableViewCell> cell(_touchedCell);
            _tableDelegate->tableCellUnhighlight(this, cell);
            _tableDelegate->tableCellTouched(this, cell);
        }
        _touchedCell = nullptr;
    }
    ScrollView::onTouchEnded(touch, event);
}

void TableView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    // A cancelled touch takes back the highlight and never reports a tap.
    if (_touchedCell) {
        if (_tableDelegate) _tableDelegate->tableCellUnhighlight(this, _touchedCell);
        _touchedCell = nullptr;
    }
}

}  // namespace engine
