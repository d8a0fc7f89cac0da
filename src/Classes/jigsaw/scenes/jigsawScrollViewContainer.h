/// The piece tray of a jigsaw level: the node at the bottom of the level scene that owns the tray pages (one for all
/// pieces, or the category pages), fills them with one cell per piece not on the board, puts a piece lifted out of a
/// page on the board as a new group, takes board pieces back, and reports a category that one group has completed.
#pragma once

#include <map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "jigsaw/scenes/jigsawScrollView.h"

class CJigsawBoard;
class CJigsawGameLayer;
class CPieceContainer;
class jigsawContainerKitDelegate;

class jigsawScrollViewContainer : public engine::Node, public jigsawScrollViewDelegate {
public:
    /// Page sets of `creatSubView`.
    static constexpr int kCornerPages = 4;
    static constexpr int kAllPages = 6;
    /// Seconds from a touch end to the completion check.
    static constexpr float kTouchEndCheckDelay = 0.2f;

    static jigsawScrollViewContainer* create();

    /// Builds the pages of a page set at a position, replacing any earlier pages.
    void creatSubView(int type, const engine::Vec2& position);
    /// Shows the page of a category and gives it the touches; the others are hidden.
    void setCurrentSubView(int index);
    jigsawScrollView* getCurrentSubView() const { return _currentPage.get(); }
    int getCurrentSubViewIndex() const { return _currentIndex; }
    jigsawScrollView* getSubView(int index) const;
    const std::map<int, engine::RefPtr<jigsawScrollView>>& getSubViews() const { return _pages; }

    void setJigsawBoard(CJigsawBoard* board, CJigsawGameLayer* scene);
    CJigsawBoard* getJigsawBoard() const { return _board; }
    void setDelegate(jigsawContainerKitDelegate* delegate) { _kitDelegate = delegate; }
    jigsawContainerKitDelegate* getKitDelegate() const { return _kitDelegate; }

    void setViewCellSize(const engine::Size& size, float bandScale, float cellScale, int count);
    void setOutZoomPieceScale(float scale);
    /// Puts a piece into every page of its categories; an id outside the board makes nothing.
    void addCell(int pieceId, const engine::Size& size);
    void deleteCell(int pieceId, bool bClean);
    void clearCells();
    /// The current page's cells in list order.
    std::vector<engine::Node*> getCurCells() const;
    bool isInViewZoom(engine::Touch* touch) const;
    void onDragOut2In(engine::Touch* touch);
    /// A board piece released over the tray goes back into its pages at the finger.
    void onDragOut2InEnd(engine::Touch* touch, int pieceId);
    void refreshCellPostion();
    CPieceContainer* createPcToScrollView(int pieceId) const;
    bool isTestBoardContainsId(int pieceId) const;

    /// Schedules the completion check; the scene calls it at the end of every board touch too.
    void onTouchEnd();
    void doTouchEnd();
    void checkSubScrollViewCompleted();
    const std::vector<int>& getCompletedCategories() const { return _completed; }

    /// Whether a saved tray order can be taken as it is: every unplaced id exactly once and nothing else.
    static bool isTrayOrderOf(const std::vector<int>& order, const std::vector<int>& unplacedIds);

    // Hooks that do nothing.
    void onTouchBegan(bool flag) { (void)flag; }
    void checkSubScrollViewNotPieceAndCanNotPut() {}
    void testFlyToBoard() {}
    void testFlyFromBoard() {}
    void testSortPieces() {}
    void initEnd() { checkSubScrollViewNotPieceAndCanNotPut(); }

    // The page's callbacks.
    jigsawDragOutResult jigsawScrollViewDragOut(jigsawScrollView* page, engine::Node* cell, engine::Vec2 worldPoint,
                                                bool below) override;
    void jigsawScrollViewTouchEnd(jigsawScrollView* page, float offsetX, int result) override;

private:
    /// The categories of a piece that have a page, ascending.
    std::vector<int> pagesOfPiece(int pieceId) const;

    std::map<int, engine::RefPtr<jigsawScrollView>> _pages;
    int _currentIndex = 0;
    /// Held, since a rebuild of the pages leaves it in place until the next `setCurrentSubView`.
    engine::RefPtr<jigsawScrollView> _currentPage;
    CJigsawBoard* _board = nullptr;
    CJigsawGameLayer* _scene = nullptr;
    jigsawContainerKitDelegate* _kitDelegate = nullptr;
    std::vector<int> _completed;
};
