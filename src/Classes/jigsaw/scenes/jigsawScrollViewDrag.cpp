/// The tray page's finger work on cells: picking a cell, lifting it out of the
/// row, the gap that opens under a piece dragged back in, the drop at the end
/// of a touch, and the hint's two moves (scroll a cell into view, fly a cell to
/// a free tile of the board).
#include <algorithm>
#include <cmath>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/scenes/jigsawScrollView.h"

using engine::Node;
using engine::Rect;
using engine::RefPtr;
using engine::Touch;
using engine::Vec2;
using engine::WeakPtr;

namespace {
constexpr float kSettleSeconds = 0.1f;
// A cell nearer to its target than this share of a slot's width is left alone; with slots 100
// wide, one that is 8 off starts no move.
constexpr float kHoverShare = 0.1f;
constexpr float kVisibleStateDelay = 0.1f;
constexpr float kTouchEndUpdateDelay = 0.18f;
/// A fling follows a count change only when the row is this far from its rest.
constexpr float kRefillFlingOffset = 10;
constexpr float kScrollToPieceSeconds = 0.3f;
constexpr int kScrollToPieceSlot = 2;
// The row scrolls to a piece only when it holds more cells than this, so from four cells on.
constexpr size_t kScrollToPieceMinCells = 3;
constexpr float kFlyToBoardSeconds = 0.3f;
// Stretches the delegate's settle time by a tenth before the hint's callback runs: 0.2 seconds
// becomes 0.22.
constexpr float kSettleWaitFactor = 1.1f;
/// The centre anchor of a tile.
constexpr int kTileCentreAnchor = 8;
}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Touch start.

void jigsawScrollView::showSelectItem(Touch* touch) {
    // A touch that hits no cell clears the earlier selection, and the cast of the null result then
    // skips the highlight loop.
    _selectedCell = getPostionNode(touch);
    if (auto* group = dynamic_cast<CPieceContainer*>(_selectedCell.get())) {
        for (CPiece* piece : group->getPieceVec())
            piece->playPieceHilight(false);
    }
}

void jigsawScrollView::setDragStart(Touch* touch) {
    const Vec2 point = touchInContainer(touch);
    // The first pick wins: while an index is set, a later call changes neither the index nor the
    // start point that `onDragIn2Out` measures from.
    if (_draggedIndex != kNoIndex || !isInDragZoom(point)) return;
    _draggedIndex = getPostionIdx(touch);
    _dragStart = point;
}

// ---------------------------------------------------------------------------------------------------------------
// Lifting and hovering.

bool jigsawScrollView::onDragIn2Out(Touch* touch) {
    // False comes back in two cases: the finger is inside the page with nothing lifted and
    // `isWantDragOut` refuses, or it is beside the page with nothing lifted. Otherwise the move
    // counts as cell work.
    const Vec2 inPage = convertTouchToNodeSpace(touch);
    const Vec2 inContainer = touchInContainer(touch);
    if (inPage.y < 0) {
        // Below the page the other cells go back to their own places, which closes a gap opened by
        // hovering, while the held cell keeps following the finger.
        _cellsDirty = true;
        updateCellPostion(false, kSettleSeconds);
        if (_draggedCell) _draggedCell->setPosition(inContainer);
        return true;
    }
    if (isInScrollView(inPage)) {
        if (isLiftedIndex()) {
            onCellMove(touch);
            if (_draggedCell) _draggedCell->setPosition(inContainer);
            return true;
        }
        if (!isWantDragOut(_dragStart, inContainer)) return false;
    } else if (inPage.y < getViewRect().size.height) {
        // Beside the page: a lifted cell stays lifted, and nothing scrolls.
        return isLiftedIndex();
    }
    // Reached by a pull inside the page that counts as a drag out, or by a finger above the page.
    // The index is zero or more only on the first lift; later moves above the page come with the
    // negative index and just carry the cell along.
    liftCell(inContainer, _draggedIndex >= 0);
    return true;
}

// Does the real lifting once, while `_draggedIndex` is still a slot number. Called again for the
// same cell, it finds it by its negative tag and only updates its position and the row. Returns
// null, with nothing moved, when no cell has that tag.
Node* jigsawScrollView::liftCell(const Vec2& inContainer, bool justNow) {
    _hoverSlot = kNoIndex;
    Node* cell = getCell(_draggedIndex);
    if (!cell) return nullptr;
    cell->setPosition(inContainer);
    if (_draggedIndex >= 0) {
        const int slot = cell->getTag();
        // The slot is read before this call and kept in a local, because the tag is overwritten
        // just below.
        updateCellIdx(slot, false);
        // A lifted cell carries the complement of its old slot, always negative.
        _draggedIndex = ~std::abs(slot);
        // Slot 3 becomes -4 and slot 0 becomes -1; a plain minus would leave slot 0 at 0, which
        // the `tag < 0` tests here would take for a cell still in the row. Tag and `_draggedIndex`
        // must stay equal, since `getCell` and `removeCell` look the lifted cell up by that
        // number.
        cell->setTag(_draggedIndex);
        cell->setLocalZOrder(kLiftedZOrder);
    }
    _cellsDirty = true;
    updateCellPostion(justNow, kSettleSeconds);
    _draggedCell = cell;
    return cell;
}

// Opens a gap at the slot under the finger by sliding cells aside. Only positions change here; the
// tags keep their slot numbers, so leaving the view can close the gap again.
void jigsawScrollView::onCellMove(Touch* touch) {
    if (!isInScrollView(convertTouchToNodeSpace(touch))) {
        _hoverSlot = kNoIndex;
        updateCellPostion(false, kSettleSeconds);
        return;
    }
    _cellsDirty = true;
    Node* under = getPostionNode(touch);
    // The lifted cell itself may lie under the finger, and its negative tag must not become an
    // insertion slot. An unchanged slot returns early too, so the running moves are not restarted
    // at every touch move.
    if (!under || under->getTag() == _hoverSlot || under->getTag() < 0) return;
    const int slot = under->getTag();
    _hoverSlot = slot;
    // Unlike `_hoverSlot`, this is not reset when the finger leaves the view.
    _insertionSlot = slot;
    const float threshold = kHoverShare * _cellSlotWidth;
    for (const auto& cell : _cells) {
        const int tag = cell->getTag();
        if (tag < 0) continue;
        // From the hovered slot on, every cell moves one slot right, centred in a
        // standard slot.
        const Vec2 target = tag < slot ? getCellPostion(cell) : getIdxPostion(tag + 1) + Vec2(_cellSlotWidth * 0.5f, 0);
        if (cell->getPosition().distance(target) > threshold) {
            // Ends an earlier slide first, so that two moves do not pull the cell to different
            // targets.
            cell->stopAllActions();
            cell->runAction(engine::MoveTo::create(kSettleSeconds, target));
        }
    }
}

void jigsawScrollView::onDragOut2In(Touch* touch) {
    onCellMove(touch);
}

// ---------------------------------------------------------------------------------------------------------------
// Dropping.

int jigsawScrollView::onDragIn2OutEnd(Touch* touch) {
    const Vec2 inPage = convertTouchToNodeSpace(touch);
    // Stays -1 unless the cell goes back into the row; then it is what `onCellAdd` returns.
    int result = -1;
    // Holds a reference of its own, because the cell is taken out of the list before it is added
    // again or handed over.
    const RefPtr<Node> cell = _draggedCell;
    if (isLiftedIndex() && cell) {
        removeCell(_draggedIndex);
        _draggedIndex = kNoIndex;
        if (inPage.y > 0 && isInScrollView(inPage)) {
            result = onCellAdd(touch, cell, getCellRect(cell));
        } else {
            // A release exactly on the lower edge, at y = 0, counts as below; one above or beside
            // the page does not.
            const bool below = inPage.y <= 0;
            if (below) {
                engine::log(
                    "jigsawScrollView : on Drag In to Out End call back %d  "
                    "And  Y < 0 ?",
                    cell->getTag());
            } else {
                engine::log("jigsawScrollView : on Drag In to Out End call back %d ?", cell->getTag());
            }
            if (_jigsawDelegate) _jigsawDelegate->jigsawScrollViewDragOut(this, cell, touch->getLocation(), below);
            // If the delegate has not moved the cell to another parent, it is still a child of the
            // container although it has left the list, so it is taken off here.
            if (cell->getParent() == _container) dropFromContainer(cell);
        }
    }
    _cellsDirty = true;
    _draggedIndex = kNoIndex;
    updateCellPostion(true, kSettleSeconds);
    _draggedCell = nullptr;
    TouchEndCheck(touch);
    return result;
}

// Clears the row after a drop: cells still carrying a negative tag are handed to the delegate and
// unlinked, then content size and inset are brought in line with the cells that remain. Both drop
// paths end here, after their own cell has been dealt with.
void jigsawScrollView::TouchEndCheck(Touch* touch) {
    engine::log("jigsawScrollView : TouchEndCheck 01 . . . . . ");
    // A copy: the delegate's hand-over takes the piece out of the list while this
    // walks it.
    const auto cells = _cells;
    for (const auto& cell : cells) {
        if (cell->getTag() >= 0) continue;
        const int tag = cell->getTag();
        if (cell == _draggedCell) {
            // A drop from the board ends while another finger holds this cell: the hand-over ends that lift too,
            // so the finger's release does not hand the same cell over again.
            _draggedCell = nullptr;
            _draggedIndex = kNoIndex;
        }
        if (_jigsawDelegate) _jigsawDelegate->jigsawScrollViewDragOut(this, cell, touch->getLocation(), true);
        unlink(cell);
        if (cell->getParent() == _container) dropFromContainer(cell);
        engine::log("jigsawScrollView : TouchEndCheck 01 remove idx : %d . . . . . ", tag);
    }
    engine::log("jigsawScrollView : TouchEndCheck 02 . . . . . _nCurMaxTag: %d", _nCurMaxTag);

    bool changed = false;
    bool resize = false;
    // `_expectedCount` is the count at the last check. A changed count needs the full update; a
    // content width that differs while the count is the same needs only the resize.
    if (static_cast<int>(_cells.size()) != _expectedCount) {
        _expectedCount = static_cast<int>(_cells.size());
        changed = true;
        resize = true;
    } else if (_container && _lastContentWidth != _container->getContentSize().width) {
        resize = true;
    }
    if (resize) {
        setContentSize(checkContentSize());
        _lastContentWidth = getContentSize().width;
        startFling();
    }
    engine::log("jigsawScrollView : TouchEndCheck 03 . . . . . bChangeCellCount: %d", changed ? 1 : 0);
    if (changed) {
        updateInset();
        if (std::fabs(getContentOffset().x) > kRefillFlingOffset) startFling();
        scheduleOnce([this](float) { updateContainerVisibleState(); }, kVisibleStateDelay,
                     "updateContainerVisibleState");
    }
    _cellsDirty = true;
    scheduleOnce([this](float) { updateCellPostion(false, kSettleSeconds); }, kTouchEndUpdateDelay,
                 "TouchEndCheck_update");
    engine::log("jigsawScrollView : TouchEndCheck end . . . . . ");
}

int jigsawScrollView::onDragOut2InEnd(Touch* touch, Node* node, const Rect& rect) {
    // The cell joins the row before `TouchEndCheck`, so the count compared there already includes
    // it.
    const int slot = onCellAdd(touch, node, rect);
    engine::log("jigsawScrollView : onDragOut2InEnd 01 . . . . . ");
    _cellsDirty = true;
    updateCellPostion(true, kSettleSeconds);
    engine::log("jigsawScrollView : onDragOut2InEnd 02 . . . . . ");
    TouchEndCheck(touch);
    engine::log("jigsawScrollView : onDragOut2InEnd 03 . . . . . ");
    return slot;
}

// ---------------------------------------------------------------------------------------------------------------
// The hint's moves.

bool jigsawScrollView::scrollToPiece(int tag, const std::function<void(float)>& callback) {
    // With no such cell the result is still true, but the callback is never scheduled.
    Node* cell = getCell(tag);
    if (!cell) return true;
    const Vec2 target = getCellPostion(cell);
    const Vec2 third = getIdxPostion(kScrollToPieceSlot);
    const Vec2 last = getIdxPostion(static_cast<int>(_cells.size()) - 1);
    const float visibleWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Aims to bring the piece to the third slot, within the row's ends. With the third slot at
    // 200, the last at 900, content 1000 and screen 400 wide, a piece at 650 gives -450; one at
    // 900 gives -700, held at -600; one at 100 gives 100, held at 0.
    float x = std::min(-(std::min(last.x, target.x) - third.x), 0.0f);
    x = std::max(x, -(getContentSize().width - visibleWidth));
    if (_cells.size() > kScrollToPieceMinCells) setContentOffsetInDuration(Vec2(x, 0), kScrollToPieceSeconds);
    // Scheduled after the same time even when the row is too short to scroll, so the caller's next
    // step still follows.
    if (callback) scheduleOnce(callback, kScrollToPieceSeconds, "scrollToPiece");
    return true;
}

// Rows count before columns: from (6, 4), the tile (0, 4) beats (6, 3), being in the same row.
// Equal distances keep the list's order. The list must not be empty, and it is sorted as a copy.
Vec2 jigsawScrollView::nearestFreeTile(std::vector<Vec2> free, const Vec2& reference) {
    std::stable_sort(free.begin(), free.end(), [&reference](const Vec2& a, const Vec2& b) {
        const float rowA = std::fabs(reference.y - a.y);
        const float rowB = std::fabs(reference.y - b.y);
        if (rowA != rowB) return rowA < rowB;
        return std::fabs(reference.x - a.x) < std::fabs(reference.x - b.x);
    });
    return free.front();
}

bool jigsawScrollView::popACellToJigsawBoard(int tag, CJigsawBoard* board,
                                             const std::function<void(float, bool)>& callback) {
    Node* cell = getCell(tag);
    // A false result means no flight was started and the callback will not run.
    if (!cell || !board || !board->getGameLayer() || !_container) return false;
    CJigsawBoard::TPosList free;
    board->getNoPiecePos(free);
    if (free.empty()) return false;

    // The free tile nearest one tile in from the lower right corner (row 0 is the top).
    const engine::Size mapSize = board->getMapAssisant().getMapSz();
    // On a board of 8 by 6 tiles the reference is (6, 4).
    const Vec2 tile = nearestFreeTile(free, Vec2(mapSize.width - 2, mapSize.height - 2));
    const Vec2 centre = board->getMapAssisant().positionAtAnchor(tile, kTileCentreAnchor);
    const Vec2 world = board->getGameLayer()->convertToWorldSpace(centre);
    // The tile's centre goes from board layer to world to container coordinates, because the cell
    // stays a child of the container while it flies.
    const Vec2 destination = _container->convertToNodeSpace(world);

    cell->setLocalZOrder(kLiftedZOrder);
    // The page may be gone when the flight ends, so it is held weakly and checked; the cell is
    // held strongly, as it is still used after it leaves the list.
    const WeakPtr<jigsawScrollView> page(this);
    const RefPtr<Node> flying(cell);
    auto arrived = [page, flying, world, callback] {
        jigsawScrollView* self = page.get();
        if (!self) return;
        jigsawDragOutResult result;
        if (self->_jigsawDelegate) {
            result = self->_jigsawDelegate->jigsawScrollViewDragOut(self, flying, world, false);
            if (result.placed) {
                // The hint switched the page's touches off; a piece that can merge
                // hands them back.
                if (result.canMerge) self->setTouchEnabled(true);
                // Read on arrival instead of using the `tag` argument, since the row may have been
                // renumbered during the flight.
                const int arrivedTag = flying->getTag();
                self->removeCell(arrivedTag);
                engine::log(
                    "jigsawScrollView : popACellToJigsawBoard 01 remove idx : "
                    "%d . . . . . ",
                    arrivedTag);
                if (flying->getParent() == self->_container) self->dropFromContainer(flying);
                self->refreshCellPostion(true);
            }
        }
        // A refused piece reports no merge and drops any settle time the delegate filled in.
        if (!result.placed) result = jigsawDragOutResult();
        const bool canMerge = result.canMerge;
        if (callback) {
            self->scheduleOnce([callback, canMerge](float) { callback(0.0f, canMerge); },
                               result.settleTime * kSettleWaitFactor, "toRemoveCellAction");
        }
    };
    cell->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kFlyToBoardSeconds, destination), engine::CallFunc::create(arrived)}));
    return true;
}

void jigsawScrollView::testFlyToBoard() {
    if (_jigsawDelegate && !_cells.empty())
        _jigsawDelegate->jigsawScrollViewAutoPlay(this, _cells.front(), Vec2(), true);
}
