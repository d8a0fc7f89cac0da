/// One page of the piece tray: a horizontal strip of cells (one-piece groups waiting for the board) that scrolls
/// with deceleration and bounce, pinch-zooms, and lets a finger lift a cell out towards the board or drop a board
/// piece back in between the others. The scrolling is the game's scroll view's; this page adds the map limits, the
/// cell row and the hand-over to its delegate.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/QCScrollView.h"

class CJigsawBoard;
class jigsawScrollView;

/// What the delegate did with a cell that left the page.
struct jigsawDragOutResult {
    bool placed = false;
    /// The new group could merge where it landed.
    bool canMerge = false;
    /// Seconds the new group takes to settle on its tile.
    float settleTime = 0;
};

/// The page's callbacks; every operation has an empty default.
class jigsawScrollViewDelegate {
public:
    virtual ~jigsawScrollViewDelegate() = default;
    virtual void jigsawScrollViewDidScroll(jigsawScrollView* page) { (void)page; }
    virtual void jigsawScrollViewDidZoom(jigsawScrollView* page) { (void)page; }
    /// A touch ended or was cancelled; `result` is the slot a cell was dropped at, or -1.
    virtual void jigsawScrollViewTouchEnd(jigsawScrollView* page, float offsetX, int result) {
        (void)page, (void)offsetX, (void)result;
    }
    virtual void jigsawScrollViewTouchBegan(jigsawScrollView* page) { (void)page; }
    /// A cell left the page at a world point; `below` says it left through the bottom edge.
    virtual jigsawDragOutResult jigsawScrollViewDragOut(jigsawScrollView* page, engine::Node* cell,
                                                        engine::Vec2 worldPoint, bool below) {
        (void)page, (void)cell, (void)worldPoint, (void)below;
        return {};
    }
    virtual void jigsawScrollViewAutoPlay(jigsawScrollView* page, engine::Node* cell, engine::Vec2 point, bool flag) {
        (void)page, (void)cell, (void)point, (void)flag;
    }
};

class jigsawScrollView : public QCScrollView {
public:
    /// Marks "no index" for tags, slots and lookups.
    static constexpr int kNoIndex = -10001;
    /// The row starts this far from the container's left edge.
    static constexpr float kRowStart = 25;
    /// The window width until `setCellSize` reads it.
    static constexpr float kDefaultWindowWidth = 640;
    /// A lift needs an upward move of more than this many points...
    static constexpr float kLiftDistance = 10;
    /// ...within this many degrees of vertical.
    static constexpr float kLiftHalfAngle = 45;
    static constexpr int kLiftedZOrder = 100;
    static constexpr int kCellZOrder = 1;

    static jigsawScrollView* create();
    static jigsawScrollView* create(const engine::Size& viewSize, engine::Node* container = nullptr);
    ~jigsawScrollView() override;

    jigsawScrollViewDelegate* getJigsawDelegate() const { return _jigsawDelegate; }
    void setJigsawDelegate(jigsawScrollViewDelegate* delegate) { _jigsawDelegate = delegate; }

    // Scrolling (the rest is the scroll view's).
    void setDirection(Direction direction) override { engine::ScrollView::setDirection(direction); }
    /// Refused while the map limits forbid the offset (with bounce on).
    void setContentOffset(const engine::Vec2& offset, bool animated = false) override;
    /// Whether the offset runs past the map limits; with both limits at -1 never.
    bool checkIsCanMove(const engine::Vec2& offset) const;
    void setMapMinOffset(float value) { _mapMinOffset = value; }
    void setMapMaxOffset(float value) { _mapMaxOffset = value; }
    virtual float getOutZoomPieceScale() const { return _outZoomPieceScale; }
    virtual void setOutZoomPieceScale(float value) { _outZoomPieceScale = value; }
    void setViewHeightScale(float value) { _viewHeightScale = value; }
    bool isInScrollView(const engine::Vec2& point) const;
    bool isInScrollViewZoom(engine::Touch* touch) const;
    bool isOnScrollViewHorizontalLine(const engine::Vec2& point) const;
    void setSwallowTouches(bool swallow);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // The cell row.
    /// Sets the row's geometry and forgets its cells (their nodes stay in the container).
    void setCellSize(const engine::Size& size, float bandScale, float cellScale, int count);
    /// Appends a cell at the end; `rect` is its piece rectangle before the cell scale.
    void addCell(engine::Node* node, const engine::Rect& rect);
    void addCell(engine::Node* node, const engine::Size& size, const engine::Rect& rect);
    /// Inserts a cell at the insertion slot, flying in from the touch; 0 (and nothing added) outside the page.
    int onCellAdd(engine::Touch* touch, engine::Node* node, const engine::Rect& rect);
    /// A board piece released over the page; returns its slot.
    int onDragOut2InEnd(engine::Touch* touch, engine::Node* node, const engine::Rect& rect);
    /// A board piece dragged over the page opens a gap under the finger.
    void onDragOut2In(engine::Touch* touch);
    engine::Node* removeCell(int tag);
    bool deleteCell(int pieceId, bool bClean);
    void clearCells();
    void updateCellIdx(int slot, bool insert);

    engine::Node* getCell(int tag) const;
    engine::Node* getPostionNode(engine::Touch* touch) const;
    int getPostionIdx(engine::Touch* touch) const;
    bool isInCellTouchRect(engine::Node* cell, engine::Touch* touch) const;
    /// Where a finger picks the cell, in container space.
    engine::Rect getCellTouchBox(engine::Node* cell) const;
    bool isInDragZoom(const engine::Vec2& point) const;
    static bool isWantDragOut(const engine::Vec2& start, const engine::Vec2& point);
    engine::Vec2 realPosInScroll(const engine::Vec2& point) const;

    engine::Vec2 getIdxPostion(int slot) const;
    engine::Vec2 getCellOffsetPostion(engine::Node* cell) const;
    engine::Vec2 getCellPostion(engine::Node* cell) const;
    engine::Size checkContentSize() const;
    float getZoomWidth(int count) const;

    void updateCellPostion(bool animate, float seconds);
    void refreshCellPostion(bool now);
    void updateContainerVisibleState();

    void showSelectItem(engine::Touch* touch);
    void setDragStart(engine::Touch* touch);
    /// True while the touch is handling a piece, so that the page does not scroll.
    bool onDragIn2Out(engine::Touch* touch);
    void onCellMove(engine::Touch* touch);
    /// The drop at a touch end; the slot a lifted cell went back to, or -1.
    int onDragIn2OutEnd(engine::Touch* touch);
    void TouchEndCheck(engine::Touch* touch);

    /// Scrolls the cell with this tag to the third slot and calls back after the scroll.
    bool scrollToPiece(int tag, const std::function<void(float)>& callback);
    /// The free tile that auto-place picks: the nearest to the reference in rows first, then in columns; on a tie
    /// the earlier in the list. The list must not be empty.
    static engine::Vec2 nearestFreeTile(std::vector<engine::Vec2> free, const engine::Vec2& reference);
    /// Flies the cell with this tag to the free tile nearest the board's lower right and hands it to the delegate.
    bool popACellToJigsawBoard(int tag, CJigsawBoard* board, const std::function<void(float, bool)>& callback);

    // Hooks that do nothing (testFlyToBoard asks the delegate to fly the first cell).
    void cancelSelectItem() {}
    void testFlyFromBoard() {}
    void testFlyToBoard();
    void debugDrawDot() {}
    void debugDrawRect() {}

    // State, for the tray and for tests.
    /// The cells in list order.
    std::vector<engine::Node*> getCells() const;
    int getCurMaxTag() const { return _nCurMaxTag; }
    int getDraggedIndex() const { return _draggedIndex; }
    engine::Node* getDraggedCell() const { return _draggedCell.get(); }
    engine::Node* getSelectedCell() const { return _selectedCell.get(); }
    int getInsertionSlot() const { return _insertionSlot; }
    int getHoverSlot() const { return _hoverSlot; }
    float getCellSlotWidth() const { return _cellSlotWidth; }
    float getBandScale() const { return _bandScale; }
    float getCellScale() const { return _cellScale; }
    engine::Rect getCellRect(engine::Node* cell) const;
    bool hasScrolledThisTouch() const { return _scrolledThisTouch; }

    bool initWithViewSize(const engine::Size& viewSize, engine::Node* container = nullptr) override;

protected:
    /// Passes the scroll view's own notices on to the page's delegate.
    class Relay : public QCScrollViewDelegate {
    public:
        explicit Relay(jigsawScrollView* page) : _page(page) {}
        void scrollViewDidScroll(engine::ScrollView* view) override;
        void scrollViewDidZoom(engine::ScrollView* view) override;

    private:
        jigsawScrollView* _page;
    };

    void deaccelerateScrolling(float dt) override;
    /// The part of a touch end that drops a lifted cell; `resetScale` puts the dragged cell back to scale 1 first.
    int dropStep(engine::Touch* touch, bool resetScale);
    /// The touch in container space.
    engine::Vec2 touchInContainer(engine::Touch* touch) const;
    bool isLiftedIndex() const { return _draggedIndex < 0 && _draggedIndex != kNoIndex; }
    bool isListed(engine::Node* node) const;
    void unlink(engine::Node* node);
    /// Drops the node from the container and from the count of placed nodes.
    void dropFromContainer(engine::Node* node);
    engine::Node* liftCell(const engine::Vec2& inContainer, bool justNow);

    Relay _relay{this};
    jigsawScrollViewDelegate* _jigsawDelegate = nullptr;
    float _mapMinOffset = -1;
    float _mapMaxOffset = -1;
    float _outZoomPieceScale = 1;
    float _windowWidth = kDefaultWindowWidth;
    bool _scrolledThisTouch = false;
    float _viewHeightScale = 1;

    // The cell row. The list and the dragged and selected cells hold their nodes, so that a node another owner
    // removes from the container is never read after it is freed.
    std::vector<engine::RefPtr<engine::Node>> _cells;
    int _nCurMaxTag = 0;
    float _cellSlotWidth = 0;
    float _contentHeight = 0;
    float _dragBandHeight = 0;
    float _bandScale = 1;
    float _cellScale = 1;
    int _hoverSlot = kNoIndex;
    int _expectedCount = 0;
    int _draggedIndex = kNoIndex;
    engine::RefPtr<engine::Node> _draggedCell;
    bool _cellsDirty = false;
    engine::Vec2 _dragStart;
    engine::RefPtr<engine::Node> _selectedCell;
    std::map<const engine::Node*, engine::Rect> _cellRects;
    int _insertionSlot = 0;
    float _lastContentWidth = 0;
};
