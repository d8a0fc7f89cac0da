/// The tray page's cell row: geometry, slots and tags, adding, inserting and
/// removing cells, hit tests and moving cells to their places.
#include <algorithm>
#include <cmath>

#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/scenes/jigsawScrollView.h"

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {
/// Cells nearer their target than this share of a slot, or 8 points, are set
/// there at once.
constexpr float kNearShare = 0.1f;
constexpr float kNearMinimum = 8;
constexpr float kFlyInSeconds = 0.16f;
constexpr float kSettleSeconds = 0.1f;
constexpr float kRefreshDelay = 0.16f;
const char* const kRefreshKey = "refreshCellPostion_update";

// The origin is scaled along with the size because the cell offset and the touch box are worked
// out from the rectangle's middle. With the size alone scaled, pieces would sit beside their
// slots.
Rect scaled(const Rect& rect, float scale) {
    return Rect(rect.origin.x * scale, rect.origin.y * scale, rect.size.width * scale, rect.size.height * scale);
}
}  // namespace

// The order is that in which cells joined the list. It differs from tag order once `onCellAdd` has
// put a cell in the middle of the row, so use the tag to tell where a cell stands.
std::vector<Node*> jigsawScrollView::getCells() const {
    std::vector<Node*> cells;
    cells.reserve(_cells.size());
    for (const auto& cell : _cells)
        cells.push_back(cell.get());
    return cells;
}

// A node without a stored rectangle yields an empty one, so it adds no width to the row.
Rect jigsawScrollView::getCellRect(Node* cell) const {
    const auto found = _cellRects.find(cell);
    return found == _cellRects.end() ? Rect() : found->second;
}

bool jigsawScrollView::isListed(Node* node) const {
    return std::any_of(_cells.begin(), _cells.end(), [node](const auto& cell) { return cell.get() == node; });
}

// Takes the node off the list and nothing more: the other tags, the stored rectangle and
// `_nCurMaxTag` stay as they are.
void jigsawScrollView::unlink(Node* node) {
    const auto found =
        std::find_if(_cells.begin(), _cells.end(), [node](const auto& cell) { return cell.get() == node; });
    if (found != _cells.end()) _cells.erase(found);
}

void jigsawScrollView::dropFromContainer(Node* node) {
    // The rectangle goes too: a later node may be given the same address.
    _cellRects.erase(node);
    node->removeFromParent();
    --_nCurMaxTag;
}

// ---------------------------------------------------------------------------------------------------------------
// Geometry.

void jigsawScrollView::setCellSize(const Size& size, float bandScale, float cellScale, int count) {
    _cells.clear();
    _cellRects.clear();
    _nCurMaxTag = 0;
    _windowWidth = engine::Director::getInstance()->getWinSize().width;
    setViewSize(Size(_windowWidth, bandScale * size.height * _viewHeightScale));
    // The band leaves out `_viewHeightScale`, so a taller view does not widen the zone that
    // `isInDragZoom` tests. With a size height of 100, a band scale of 0.5 and a cell scale of
    // 0.8, the band is 50 high and a slot is 40 wide.
    _dragBandHeight = bandScale * size.height;
    _bandScale = bandScale;
    _cellSlotWidth = bandScale * size.height * cellScale;
    _contentHeight = size.width * cellScale;
    _cellScale = cellScale;
    // At least one slot is reserved, so a count of 0 still gives the content a width.
    setContentSize(Size(_cellSlotWidth * std::max(count, 1), size.width * cellScale * _viewHeightScale));
    setDirection(Direction::HORIZONTAL);
    setClippingToBounds(false);
    _expectedCount = count;
}

// Adds up the real widths of the cells whose tags lie before the slot, so cells may differ in
// width and a cell with a negative tag takes no room. With cells of 80 and 90 at tags 0 and 1,
// slot 2 starts at 25 + 80 + 90 = 195.
Vec2 jigsawScrollView::getIdxPostion(int slot) const {
    if (slot == kNoIndex) return Vec2();
    float x = kRowStart;
    for (const auto& cell : _cells) {
        const int tag = cell->getTag();
        if (tag >= 0 && tag < slot) x += getCellRect(cell).size.width;
    }
    return Vec2(x, _dragBandHeight * _bandScale * 0.5f);
}

// Chosen so that the left edge of `getCellTouchBox` falls on the slot's start. For a slot width of
// 100 and a rectangle 80 wide with its middle at 30, the offset is 40 + 50 - 30 = 60; the touch
// box then takes off 50 - 30 and 40, which leaves 0. Change the two formulas together.
Vec2 jigsawScrollView::getCellOffsetPostion(Node* cell) const {
    const Rect rect = getCellRect(cell);
    return Vec2(rect.size.width * 0.5f + _cellSlotWidth * 0.5f - rect.getMidX(), 0);
}

Vec2 jigsawScrollView::getCellPostion(Node* cell) const {
    return getIdxPostion(cell->getTag()) + getCellOffsetPostion(cell);
}

// Counts each listed cell whatever its tag, unlike `getIdxPostion`, which leaves out negative
// tags.
Size jigsawScrollView::checkContentSize() const {
    float width = kRowStart;
    for (const auto& cell : _cells)
        width += getCellRect(cell).size.width;
    return Size(width, _contentHeight);
}

float jigsawScrollView::getZoomWidth(int count) const {
    return count * (_cellSlotWidth + 1);
}

// ---------------------------------------------------------------------------------------------------------------
// Moving cells to their places.

void jigsawScrollView::updateCellPostion(bool animate, float seconds) {
    // Whoever changes tags or widths has to set `_cellsDirty` first, or the call does nothing.
    if (!_cellsDirty) return;
    // A slot of 100 gives a threshold of 10; a slot of 60 gives 6, which the minimum raises to 8.
    const float threshold = std::max(kNearMinimum, kNearShare * _cellSlotWidth);
    bool moving = false;
    for (const auto& cell : _cells) {
        if (cell->getTag() < 0) continue;
        const Vec2 target = getCellPostion(cell);
        const float distance = cell->getPosition().distance(target);
        if (distance > threshold && animate) {
            // An earlier move still running would pull the cell towards its old target.
            cell->stopAllActions();
            cell->runAction(engine::MoveTo::create(seconds, target));
            moving = true;
        } else if (distance > 1) {
            // Reached for short distances, and for long ones when `animate` is off. A cell within
            // one point of its target is left alone.
            cell->setPosition(target);
        }
    }
    // The row stays dirty while a move has just been started, so that a later call checks those
    // cells again.
    _cellsDirty = moving;
}

// With `now` the cells glide to their places at once; otherwise they are set there without
// animation after a delay. The flag is raised before the delay, so another `updateCellPostion` in
// the meantime may do the work first.
void jigsawScrollView::refreshCellPostion(bool now) {
    _cellsDirty = true;
    if (now) {
        updateCellPostion(true, kSettleSeconds);
        return;
    }
    scheduleOnce([this](float) { updateCellPostion(false, kSettleSeconds); }, kRefreshDelay, kRefreshKey);
}

void jigsawScrollView::updateContainerVisibleState() {
    if (!_container) return;
    // Hides nodes that are in the container but off the list, such as those `setCellSize` leaves
    // behind. It does not show anything again.
    for (Node* child : _container->getChildren()) {
        if (!isListed(child)) child->setVisible(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Adding and removing.

void jigsawScrollView::addCell(Node* node, const Size&, const Rect& rect) {
    // The size is ignored: the cell's width in the row comes from its rectangle.
    addCell(node, rect);
}

void jigsawScrollView::addCell(Node* node, const Rect& rect) {
    if (!node || !_container) return;
    node->setScale(_cellScale);
    // The rectangle and the tag must both be set before `getCellPostion` below, which reads them.
    // The node need not be listed yet, as its place depends on lower tags alone.
    _cellRects[node] = scaled(rect, _cellScale);
    addChild(node, kCellZOrder, _nCurMaxTag);
    node->setPosition(getCellPostion(node));
    _cells.emplace_back(node);
    ++_nCurMaxTag;
}

int jigsawScrollView::onCellAdd(Touch* touch, Node* node, const Rect& rect) {
    if (!node || !_container) return 0;
    _hoverSlot = kNoIndex;
    _cellRects[node] = rect;
    if (!isInScrollView(convertTouchToNodeSpace(touch))) return 0;
    // Capped at the count, so that an insertion slot past the end appends the cell without leaving
    // a gap.
    int slot = std::min(_insertionSlot, _nCurMaxTag);
    if (slot < 0) slot = static_cast<int>(_cells.size()) + 1;
    // The parent tells a new node from one that is already in the container. Just the new one is
    // counted and has its rectangle scaled; for the other, `rect` is kept as passed and so has to
    // be in cell scale already.
    if (node->getParent() != _container) {
        node->setScale(_cellScale);
        _cellRects[node] = scaled(rect, _cellScale);
        addChild(node, kCellZOrder);
        ++_nCurMaxTag;
    } else if (node->getScale() != _cellScale) {
        node->setScale(_cellScale);
    }
    node->setPosition(touchInContainer(touch));
    node->setTag(std::abs(slot));
    node->stopAllActions();
    // The target depends on tags below the slot, so the renumbering that follows does not change
    // it.
    node->runAction(engine::MoveTo::create(kFlyInSeconds, getIdxPostion(slot) + getCellOffsetPostion(node)));
    // Makes room before the new cell is listed, or its own tag would be raised too. Inserting at 1
    // turns tags 0, 1, 2 into 0, 2, 3.
    for (const auto& cell : _cells) {
        if (cell->getTag() >= slot) cell->setTag(cell->getTag() + 1);
    }
    _cells.emplace_back(node);
    return slot;
}

Node* jigsawScrollView::removeCell(int tag) {
    const bool wasEmpty = _cells.empty();
    Node* removed = nullptr;
    const auto found =
        std::find_if(_cells.begin(), _cells.end(), [tag](const auto& cell) { return cell->getTag() == tag; });
    if (found != _cells.end()) {
        // The container still holds the node.
        removed = found->get();
        _cells.erase(found);
    }
    // Closes the gap in the numbering: removing tag 1 from 0, 1, 2, 3 leaves 0, 1, 2. Positions,
    // the stored rectangle and `_nCurMaxTag` are left to the caller.
    if (!wasEmpty && tag >= 0) {
        for (const auto& cell : _cells) {
            if (cell->getTag() > tag) cell->setTag(cell->getTag() - 1);
        }
    }
    return removed;
}

// Finds the first cell whose group holds the piece. The selection is dropped even when there is
// none.
bool jigsawScrollView::deleteCell(int pieceId, bool bClean) {
    _selectedCell = nullptr;
    const auto found = std::find_if(_cells.begin(), _cells.end(), [pieceId](const auto& cell) {
        const auto* group = dynamic_cast<const CPieceContainer*>(cell.get());
        if (!group) return false;
        const auto pieces = group->getPieceVec();
        return std::any_of(pieces.begin(), pieces.end(),
                           [pieceId](const CPiece* piece) { return piece->getPieceId() == pieceId; });
    });
    if (found == _cells.end()) return false;
    // Erasing invalidates `found` and drops the list's reference; this one keeps the node alive
    // while it is taken out of the container.
    const engine::RefPtr<Node> cell = *found;
    _cells.erase(found);
    if (bClean) {
        dropFromContainer(cell);
    } else {
        // The hidden node stays in the container, with its rectangle and its share of
        // `_nCurMaxTag`.
        cell->setVisible(false);
    }
    engine::log("jigsawScrollView : deleteCell 01 remove idx : %d . . . . . bClean : %d", pieceId, bClean ? 1 : 0);
    _cellsDirty = true;
    updateCellPostion(true, kSettleSeconds);
    return true;
}

void jigsawScrollView::clearCells() {
    _cells.clear();
    _cellRects.clear();
    // Also removes the hidden nodes that are no longer on the list.
    if (_container) _container->removeAllChildren();
    _nCurMaxTag = 0;
    _selectedCell = nullptr;
    // A finger may still hold a lifted cell; it must not keep pointing at the
    // freed node.
    _draggedCell = nullptr;
    _draggedIndex = kNoIndex;
    _hoverSlot = kNoIndex;
}

// Renumbers for a gap at the slot without adding or removing a cell. Opening one at 1 turns 0, 1,
// 2 into 0, 2, 3, and closing it turns that back. Negative tags are kept.
void jigsawScrollView::updateCellIdx(int slot, bool insert) {
    for (const auto& cell : _cells) {
        const int tag = cell->getTag();
        if (tag < 0) continue;
        if (insert && tag >= slot) cell->setTag(tag + 1);
        if (!insert && tag > slot) cell->setTag(tag - 1);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Lookups and hit tests.

Node* jigsawScrollView::getCell(int tag) const {
    if (tag == kNoIndex) return nullptr;
    for (const auto& cell : _cells) {
        if (cell->getTag() == tag) return cell.get();
    }
    return nullptr;
}

// Takes the node's position as the middle of a cell `_cellSlotWidth` by `_contentHeight`, and the
// rectangle as measured from that cell's corner.
Rect jigsawScrollView::getCellTouchBox(Node* cell) const {
    const Rect rect = getCellRect(cell);
    const Vec2 position = cell->getPosition();
    return Rect(position.x - (_cellSlotWidth * 0.5f - rect.getMidX()) - rect.size.width * 0.5f,
                position.y - (_contentHeight * 0.5f - rect.getMidY()) - rect.size.height * 0.5f, rect.size.width,
                rect.size.height);
}

bool jigsawScrollView::isInCellTouchRect(Node* cell, Touch* touch) const {
    if (!cell || cell->getTag() < 0) return false;
    return getCellTouchBox(cell).containsPoint(touchInContainer(touch));
}

Node* jigsawScrollView::getPostionNode(Touch* touch) const {
    // Where touch boxes overlap, the cell that comes first in the list wins.
    for (const auto& cell : _cells) {
        if (isInCellTouchRect(cell, touch)) return cell.get();
    }
    return nullptr;
}

int jigsawScrollView::getPostionIdx(Touch* touch) const {
    Node* cell = getPostionNode(touch);
    return cell ? cell->getTag() : kNoIndex;
}

bool jigsawScrollView::isInDragZoom(const Vec2& point) const {
    // Both edges are excluded, so before `setCellSize` gives the band a height no point is inside.
    return point.y > 0 && point.y < _dragBandHeight;
}

bool jigsawScrollView::isWantDragOut(const Vec2& start, const Vec2& point) {
    constexpr float kDegreesPerRadian = 57.29578f;
    const float angle = std::atan2(point.y - start.y, point.x - start.x) * kDegreesPerRadian;
    // A move from (0, 0) to (5, 12) has an angle of about 67 degrees and a length of 13, so it
    // lifts. (12, 5) is too flat at about 23 degrees, and (0, 8) is too short.
    return angle > 90 - kLiftHalfAngle && angle < 90 + kLiftHalfAngle && start.distance(point) > kLiftDistance;
}

Vec2 jigsawScrollView::realPosInScroll(const Vec2& point) const {
    // With a content offset of -200, a point at x 50 lies at 250 in the row.
    return point - getContentOffset();
}
