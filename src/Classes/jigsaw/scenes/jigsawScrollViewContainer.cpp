/// The piece tray: its pages by category, the cells it makes for pieces, the hand-over of a lifted cell to the
/// board as a new group, the return of board pieces, and the completion check of a category.
#include "jigsaw/scenes/jigsawScrollViewContainer.h"

#include <algorithm>
#include <new>

#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/jigsawContainerKitDelegate.h"

using engine::Node;
using engine::RefPtr;
using engine::Size;
using engine::Touch;
using engine::Vec2;

namespace {
constexpr int kShownZOrder = 10;
constexpr int kHiddenZOrder = 1;
constexpr int kFirstCornerPage = 2;
constexpr int kLastPage = 5;
const char* const kTouchEndKey = "doTouchEnd_A";
}  // namespace

// The tray is returned autoreleased, so the caller has to add it to a parent or retain it to keep
// it.
jigsawScrollViewContainer* jigsawScrollViewContainer::create() {
    auto* tray = new (std::nothrow) jigsawScrollViewContainer();
    if (!tray) return nullptr;
    if (!tray->init()) {
        delete tray;
        return nullptr;
    }
    tray->autorelease();
    return tray;
}

// ---------------------------------------------------------------------------------------------------------------
// Pages.

void jigsawScrollViewContainer::creatSubView(int type, const Vec2& position) {
    // The pages leave the scene first, since clearing the map just gives up the tray's references
    // to them.
    for (auto& [index, page] : _pages)
        page->removeFromParent();
    _pages.clear();
    int first = 0;
    int last = 0;
    // `kCornerPages` makes pages 2 to 5 and `kAllPages` pages 0 to 5; another type makes page 0
    // alone.
    if (type == kCornerPages) {
        first = kFirstCornerPage;
        last = kLastPage;
    } else if (type == kAllPages) {
        last = kLastPage;
    }
    for (int index = first; index <= last; ++index) {
        jigsawScrollView* page = jigsawScrollView::create();
        // A page that could not be made leaves its index out of the map, so the map holds no null
        // page.
        if (!page) continue;
        page->setJigsawDelegate(this);
        page->setDirection(engine::ScrollView::Direction::HORIZONTAL);
        page->setClippingToBounds(false);
        page->setPosition(position);
        addChild(page);
        page->clearCells();
        page->setOutZoomPieceScale(1.0f);
        _pages[index] = page;
    }
}

// Shows one page and hides the others. An index without a page hides them all and leaves
// `_currentIndex` and `_currentPage` as they were. After `creatSubView` this has to run before the
// calls that work on the current page.
void jigsawScrollViewContainer::setCurrentSubView(int index) {
    for (auto& [pageIndex, page] : _pages) {
        if (pageIndex == index) {
            page->setVisible(true);
            page->setLocalZOrder(kShownZOrder);
            _currentIndex = index;
            _currentPage = page;
            page->setTouchEnabled(true);
        } else {
            // A hidden page refuses touches; its listener is left as it is.
            page->setVisible(false);
            page->setLocalZOrder(kHiddenZOrder);
        }
    }
}

jigsawScrollView* jigsawScrollViewContainer::getSubView(int index) const {
    const auto found = _pages.find(index);
    return found == _pages.end() ? nullptr : found->second.get();
}

std::vector<int> jigsawScrollViewContainer::pagesOfPiece(int pieceId) const {
    std::vector<int> pages;
    for (int category : jigsawData::getInstance()->pieceInWhichDir(pieceId)) {
        // Categories without a page are dropped, so callers can index `_pages` with the result
        // without creating an empty entry.
        if (_pages.count(category)) pages.push_back(category);
    }
    // `unique` removes neighbouring duplicates, so it needs the sorted list. With pages 0 to 5,
    // categories 3, 0, 3, 7 become 0, 3, and the piece gets one cell on each of these pages.
    std::sort(pages.begin(), pages.end());
    pages.erase(std::unique(pages.begin(), pages.end()), pages.end());
    return pages;
}

// ---------------------------------------------------------------------------------------------------------------
// The board and the cells.

void jigsawScrollViewContainer::setJigsawBoard(CJigsawBoard* board, CJigsawGameLayer* scene) {
    _board = board;
    _scene = scene;
}

void jigsawScrollViewContainer::setViewCellSize(const Size& size, float bandScale, float cellScale, int count) {
    for (auto& [index, page] : _pages)
        page->setCellSize(size, bandScale, cellScale, count);
}

void jigsawScrollViewContainer::setOutZoomPieceScale(float scale) {
    if (_currentPage) _currentPage->setOutZoomPieceScale(scale);
}

CPieceContainer* jigsawScrollViewContainer::createPcToScrollView(int pieceId) const {
    if (!_board) return nullptr;
    const Size grid = _board->getBoardSize();
    // Piece ids start at 1, so a 6 by 4 board accepts 1 to 24.
    if (pieceId < 1 || pieceId > static_cast<int>(grid.width * grid.height)) return nullptr;
    auto* group = new (std::nothrow) CPieceContainer(pieceId, Vec2(0, 0), _board);
    if (!group) return nullptr;
    // Nothing owns the group yet: a page has to take it before the autorelease pool is emptied.
    group->autorelease();
    group->setPosition(Vec2(0, 0));
    return group;
}

void jigsawScrollViewContainer::addCell(int pieceId, const Size& size) {
    // With several pages, the piece gets a cell on each page of its categories. A single page
    // takes every piece without asking for categories, but it must have been made current first.
    if (_pages.size() > 1) {
        for (int index : pagesOfPiece(pieceId)) {
            // Each page needs a group of its own, because a node can have one parent at a time.
            CPieceContainer* cell = createPcToScrollView(pieceId);
            if (!cell) return;
            _pages[index]->addCell(cell, size, cell->getPieceRect());
        }
    } else if (_currentPage) {
        if (CPieceContainer* cell = createPcToScrollView(pieceId)) {
            _currentPage->addCell(cell, size, cell->getPieceRect());
        }
    }
}

void jigsawScrollViewContainer::deleteCell(int pieceId, bool bClean) {
    // Asks each page, as copies of the piece may lie on several; a page without it changes no
    // cell.
    for (auto& [index, page] : _pages)
        page->deleteCell(pieceId, bClean);
}

void jigsawScrollViewContainer::clearCells() {
    for (auto& [index, page] : _pages)
        page->clearCells();
    // Forgetting the completed categories lets them be reported again in the next round.
    _completed.clear();
}

std::vector<Node*> jigsawScrollViewContainer::getCurCells() const {
    return _currentPage ? _currentPage->getCells() : std::vector<Node*>();
}

bool jigsawScrollViewContainer::isInViewZoom(Touch* touch) const {
    return _currentPage && _currentPage->isInScrollViewZoom(touch);
}

void jigsawScrollViewContainer::onDragOut2In(Touch* touch) {
    if (_currentPage) _currentPage->onDragOut2In(touch);
}

void jigsawScrollViewContainer::onDragOut2InEnd(Touch* touch, int pieceId) {
    if (!_pages.empty()) {
        // Hidden pages get their copy as well, so that the piece is there when the player switches
        // category.
        for (int index : pagesOfPiece(pieceId)) {
            CPieceContainer* cell = createPcToScrollView(pieceId);
            if (!cell) return;
            _pages[index]->onDragOut2InEnd(touch, cell, cell->getPieceRect());
        }
    } else if (_currentPage) {
        if (CPieceContainer* cell = createPcToScrollView(pieceId)) {
            _currentPage->onDragOut2InEnd(touch, cell, cell->getPieceRect());
        }
    }
}

void jigsawScrollViewContainer::refreshCellPostion() {
    // Passes false, so the cells are set in place after the page's delay and not animated.
    if (_currentPage) _currentPage->refreshCellPostion(false);
}

bool jigsawScrollViewContainer::isTestBoardContainsId(int pieceId) const {
    if (!_board) return false;
    for (CPieceContainer* group : _board->getPieceContainerVec()) {
        // Merged groups hold several pieces, so each piece has to be compared and not just the
        // first.
        for (CPiece* piece : group->getPieceVec()) {
            if (piece->getPieceId() == pieceId) return true;
        }
    }
    return false;
}

// Tells whether `order` is a rearrangement of the unplaced ids. For ids 1, 2, 3 the order 3, 1, 2
// passes and 1, 1, 2 fails. Ids with a repeat, such as 1, 1, fail even against the same list. The
// sorting is done on copies, so the caller's order is kept.
bool jigsawScrollViewContainer::isTrayOrderOf(const std::vector<int>& order, const std::vector<int>& unplacedIds) {
    if (order.size() != unplacedIds.size()) return false;
    std::vector<int> sortedOrder = order;
    std::vector<int> sortedIds = unplacedIds;
    std::sort(sortedOrder.begin(), sortedOrder.end());
    std::sort(sortedIds.begin(), sortedIds.end());
    // Equal sorted lists of distinct ids: each unplaced id exactly once.
    return sortedOrder == sortedIds && std::adjacent_find(sortedIds.begin(), sortedIds.end()) == sortedIds.end();
}

// ---------------------------------------------------------------------------------------------------------------
// The pages' callbacks.

jigsawDragOutResult jigsawScrollViewContainer::jigsawScrollViewDragOut(jigsawScrollView*, Node* cell, Vec2 worldPoint,
                                                                       bool) {
    // Each early return below hands this back with `placed` still false, which tells the page that
    // the board did not take the cell.
    jigsawDragOutResult result;
    auto* group = dynamic_cast<CPieceContainer*>(cell);
    if (!group || !_board || group->getPieceVec().empty()) return result;
    const int pieceId = std::abs(group->getPieceVec().front()->getPieceId());
    // Keeps the cell alive while the other pages let go of their copies.
    const RefPtr<Node> keep(cell);
    // Takes the piece off the lists of all pages, but hides the nodes and leaves them in their
    // containers, since the page may still be handling the touch that lifted this one.
    deleteCell(pieceId, false);
    // The board must not get a second group for a piece it already holds. By now the tray copies
    // are gone from the lists, whatever the answer.
    if (!_board || isTestBoardContainsId(pieceId)) return result;
    Node* layer = _board->getGameLayer();
    if (!layer) return result;
    // The tile lookup and the new group work with points in the game layer's space, not the
    // world's.
    const Vec2 point = layer->convertToNodeSpace(worldPoint);
    const Vec2 tile = _board->getMapAssisant().tposAt(point);
    bool canMerge = false;
    // The call returns the seconds the group takes to settle and reports through its last argument
    // whether it can merge.
    result.settleTime = _board->createPieceContainer(pieceId, tile, point, &canMerge);
    result.placed = true;
    result.canMerge = canMerge;
    return result;
}

void jigsawScrollViewContainer::jigsawScrollViewTouchEnd(jigsawScrollView*, float, int) {
    onTouchEnd();
}

void jigsawScrollViewContainer::onTouchEnd() {
    // The checks wait for `kTouchEndCheckDelay`, so they look at the board after the drop has been
    // handled and not in the middle of it.
    scheduleOnce([this](float) { doTouchEnd(); }, kTouchEndCheckDelay, kTouchEndKey);
}

void jigsawScrollViewContainer::doTouchEnd() {
    // Tested when the timer fires, because the board or the pages may have changed since the touch
    // ended.
    if (!_board || _pages.empty()) return;
    checkSubScrollViewNotPieceAndCanNotPut();
    checkSubScrollViewCompleted();
}

void jigsawScrollViewContainer::checkSubScrollViewCompleted() {
    // Categories are tracked just while `Split_Pieces_Dir_26` is on.
    if (!_board || _pages.empty() || !Split_Pieces_Dir_26) return;
    const jigsawData* data = jigsawData::getInstance();
    const int need = data->pieceCountInDir(_currentIndex);
    bool complete = false;
    // A category is complete when one group holds all its pieces. Pieces spread over two groups do
    // not count, even if together they make up the whole category.
    for (CPieceContainer* group : _board->getPieceContainerVec()) {
        const auto pieces = group->getPieceVec();
        const int count = static_cast<int>(pieces.size());
        // A group smaller than the category cannot contain it, so its pieces need no look-up.
        if (count < need) continue;
        const int outside = static_cast<int>(std::count_if(pieces.begin(), pieces.end(), [&](const CPiece* piece) {
            return !data->isPieceInRightDir(piece->getPieceId(), _currentIndex);
        }));
        // The same as asking for at least `need` pieces from the category, so foreign pieces
        // joined to the group do no harm. With a need of 10 and a group of 14, 4 outside pieces
        // leave 10 and complete it, while 5 leave 9 and do not.
        if (outside <= count - need) {
            complete = true;
            break;
        }
    }
    if (!complete || std::find(_completed.begin(), _completed.end(), _currentIndex) != _completed.end()) return;
    // Recorded before the delegate is called, so that a check started from the callback does not
    // report the category twice.
    _completed.push_back(_currentIndex);
    if (_kitDelegate) _kitDelegate->jigsawSubScrollViewCompleted(_currentIndex);
}
