// The piece tray over a real board, through the engine's dispatcher: the tray holds every piece not on the board
// once; a cell lifted out onto the board becomes a group there; a board piece dropped on the tray comes back at
// the slot under the finger; the hint's auto-place flies a cell to the free tile nearest the lower right; two
// fingers, one on the board and one on the tray, at once; the shape display of a dragged group; the completion of
// a category.
#include <algorithm>
#include <random>
#include <set>

#include "jigsaw/board/JigsawPlayStage.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/jigsawContainerKitDelegate.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/jigsawShapeDisplayContoller.h"

namespace tembril::test {
namespace {

using engine::Node;
using engine::Size;
using engine::Vec2;
using TPos = engine::Vec2;

struct Kit : jigsawContainerKitDelegate {
    void jigsawSubScrollViewCompleted(int category) override { completed.push_back(category); }
    std::vector<int> completed;
};

class TrayTest : public JigsawPlayStage {
protected:
    static constexpr int kLevel48 = 2;
    static constexpr int kSizeType = 0;
    static constexpr float kTrayPieceScale = 0.6f;
    static constexpr float kTrayY = 95;

    void TearDown() override {
        Split_Pieces_Dir_26 = false;
        if (tray) tray->removeFromParent();
        tray = nullptr;
        JigsawPlayStage::TearDown();
    }

    /// The level scene's tray set-up: the pages, the board, the cell size and one cell per piece not on the board.
    jigsawScrollViewContainer* openTray(int pageType = 1, int shown = 0) {
        tray = jigsawScrollViewContainer::create();
        tray->setPosition(Vec2(0, kTrayY));
        levelScene->layer->addChild(tray.get());
        tray->creatSubView(pageType, Vec2(0, 0));
        tray->setCurrentSubView(shown);
        tray->setDelegate(&kit);
        tray->setJigsawBoard(board.get(), nullptr);
        tray->clearCells();
        tray->setOutZoomPieceScale(1.0f);
        const Size base = jigsawCfgArr[kSizeType].pieceFrameSize;
        const Size grid = board->getBoardSize();
        pieces = int(grid.width * grid.height);
        jigsawData::getInstance()->setBoardSize(int(grid.height), int(grid.width));
        const Size cell(base.width * board->getBoardScale() * kTrayPieceScale,
                        base.height * board->getBoardScale() * kTrayPieceScale);
        tray->setViewCellSize(base, board->getBoardScale(), kTrayPieceScale, pieces);
        for (int id = 1; id <= pieces; ++id)
            tray->addCell(id, cell);
        tray->initEnd();
        return tray.get();
    }
    jigsawScrollView* page() const { return tray->getCurrentSubView(); }
    static int pieceOf(Node* cell) {
        auto* group = dynamic_cast<CPieceContainer*>(cell);
        return group ? group->getPieceVec().front()->getPieceId() : 0;
    }
    std::vector<int> trayIds() const {
        std::vector<int> ids;
        for (Node* cell : tray->getCurCells())
            ids.push_back(pieceOf(cell));
        return ids;
    }
    /// The world point where a finger picks the cell of a slot.
    Vec2 cellPoint(int slot) const {
        Node* cell = page()->getCell(slot);
        if (!cell) return Vec2();
        const engine::Rect box = page()->getCellTouchBox(cell);
        return page()->getContainer()->convertToWorldSpace(Vec2(box.getMidX(), box.getMidY()));
    }
    /// Every piece lies either in the tray or on the board, once.
    void expectEachPieceOnce() const {
        std::multiset<int> seen;
        for (int id : trayIds())
            seen.insert(id);
        for (CPieceContainer* group : board->getPieceContainerVec())
            for (CPiece* piece : group->getPieceVec())
                seen.insert(piece->getPieceId());
        for (int id = 1; id <= pieces; ++id)
            EXPECT_EQ(seen.count(id), 1u) << "piece " << id;
        EXPECT_EQ(int(seen.size()), pieces);
    }
    /// A finger lifts the cell of a slot and carries it, a frame a move, to a world point.
    void carryCell(int slot, const Vec2& to, int id = 0, bool release = true) {
        const Vec2 from = cellPoint(slot);
        down(id, from);
        frames(1);
        move(id, from + Vec2(0, 30));
        frames(1);
        constexpr int kSteps = 4;
        for (int i = 1; i <= kSteps; ++i) {
            move(id, from + Vec2(0, 30) + (to - from - Vec2(0, 30)) * (float(i) / kSteps));
            frames(1);
        }
        if (!release) return;
        up(id, to);
        play(0.5f);
    }
    TPos home(int id) const { return board->getPieceShouldPutVec(id); }

    Kit kit;
    engine::RefPtr<jigsawScrollViewContainer> tray;
    int pieces = 0;
};

TEST_F(TrayTest, TheTrayHoldsEveryPieceOnceAndSkipsIdsOutsideThePicture) {
    openBoard(level(kSizeType), kLevel48);
    openTray();
    ASSERT_EQ(pieces, 48);
    std::vector<int> expected(48);
    for (int i = 0; i < 48; ++i)
        expected[size_t(i)] = i + 1;
    EXPECT_EQ(trayIds(), expected);
    const Size cell(1, 1);
    tray->addCell(0, cell);
    tray->addCell(49, cell);
    EXPECT_EQ(tray->getCurCells().size(), 48u);
    // The row starts 25 points in; cells follow one another by their own widths.
    Node* first = page()->getCell(0);
    Node* second = page()->getCell(1);
    EXPECT_NEAR(second->getPositionX() - first->getPositionX(), page()->getCellRect(first).size.width, 1e-3);
}

TEST_F(TrayTest, ACellLiftedOutOntoTheBoardBecomesAGroupOnTheTileUnderTheFinger) {
    openBoard(level(kSizeType), kLevel48);
    openTray();
    const int id = pieceOf(page()->getCell(3));
    const TPos target = home(id);
    carryCell(3, tilePoint(target));
    CPieceContainer* group = groupOf(id);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->getTpos(), target);
    EXPECT_EQ(tray->getCurCells().size(), 47u);
    const std::vector<int> left = trayIds();
    EXPECT_EQ(std::count(left.begin(), left.end(), id), 0);
    EXPECT_EQ(page()->getCurMaxTag(), 47);
    expectEachPieceOnce();
}

TEST_F(TrayTest, ACornerPieceLiftedFromOnePageLeavesEveryPageItWasOn) {
    openBoard(level(kSizeType), kLevel48);
    openTray(jigsawScrollViewContainer::kAllPages, 0);
    auto pagesHolding = [this](int id) {
        std::vector<int> holding;
        for (const auto& [category, subView] : tray->getSubViews()) {
            for (Node* cell : subView->getCells())
                if (pieceOf(cell) == id) holding.push_back(category);
        }
        return holding;
    };
    // Piece 1 is the picture's bottom left corner: all, edge and one corner page.
    const std::vector<int> holding = pagesHolding(1);
    ASSERT_EQ(holding.size(), 3u);
    EXPECT_EQ(holding[0], 0);
    EXPECT_EQ(holding[1], 1);
    ASSERT_EQ(pieceOf(page()->getCell(0)), 1);
    carryCell(0, tilePoint(home(1)));
    ASSERT_NE(groupOf(1), nullptr);
    EXPECT_TRUE(pagesHolding(1).empty());
    EXPECT_EQ(board->getPieceContainerVec().size(), 1u);
}

TEST_F(TrayTest, ABoardPieceDroppedOnTheTrayComesBackAtTheSlotUnderTheFinger) {
    openBoard(level(kSizeType), kLevel48);
    openTray();
    const int id = pieceOf(page()->getCell(0));
    carryCell(0, tilePoint(home(id)));
    ASSERT_NE(groupOf(id), nullptr);
    frames(30);

    // The level scene's routing of a one-piece group dragged from the board over the tray and released there.
    const Vec2 from = tilePoint(home(id));
    const Vec2 over = cellPoint(2);
    down(0, from);
    frames(1);
    ASSERT_NE(board->getCurDragContainer(), nullptr);
    for (int i = 1; i <= 4; ++i) {
        move(0, from + (over - from) * (float(i) / 4));
        if (tray->isInViewZoom(fingers[0])) tray->onDragOut2In(fingers[0]);
        frames(1);
    }
    ASSERT_TRUE(tray->isInViewZoom(fingers[0]));
    board->removeCurDragContainer();
    tray->onDragOut2InEnd(fingers[0], id);
    cancel(0, over);
    play(0.5f);

    EXPECT_EQ(groupOf(id), nullptr);
    ASSERT_EQ(tray->getCurCells().size(), 48u);
    EXPECT_EQ(pieceOf(page()->getCell(2)), id);
    expectEachPieceOnce();
}

TEST_F(TrayTest, AutoPlaceFliesACellToTheFreeTileNearestTheLowerRight) {
    openBoard(level(kSizeType), kLevel48);
    openTray();
    EXPECT_FALSE(page()->popACellToJigsawBoard(99, board.get(), nullptr)) << "no cell of that tag";
    const int id = pieceOf(page()->getCell(4));
    int calls = 0;
    bool merged = true;
    ASSERT_TRUE(page()->popACellToJigsawBoard(4, board.get(), [&](float, bool canMerge) {
        ++calls;
        merged = canMerge;
    }));
    play(0.2f);
    EXPECT_EQ(groupOf(id), nullptr) << "still flying";
    play(0.6f);
    CPieceContainer* group = groupOf(id);
    ASSERT_NE(group, nullptr);
    const Size map = board->getMapAssisant().getMapSz();
    // Every tile was free: the reference tile itself, one in from the lower right corner.
    EXPECT_EQ(group->getTpos(), TPos(map.width - 2, map.height - 2));
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(merged);
    EXPECT_EQ(tray->getCurCells().size(), 47u);
    EXPECT_EQ(page()->getCell(4) ? pieceOf(page()->getCell(4)) : 0, id + 1) << "the row closed up";
    expectEachPieceOnce();
}

TEST_F(TrayTest, TwoFingersOnTheBoardAndTheTrayAtOnceLoseNoPiece) {
    openBoard(level(kSizeType), kLevel48);
    openTray();
    const int placed = pieceOf(page()->getCell(0));
    carryCell(0, tilePoint(home(placed)));
    frames(30);

    // Finger 0 drags the board piece; finger 1 lifts a tray cell and carries it onto the board meanwhile.
    const Vec2 boardFrom = tilePoint(home(placed));
    down(0, boardFrom);
    frames(1);
    ASSERT_NE(board->getCurDragContainer(), nullptr);
    const int lifted = pieceOf(page()->getCell(2));
    const Vec2 target = tilePoint(home(lifted));
    carryCell(2, target, 1, false);
    move(0, boardFrom + Vec2(40, 40));
    frames(1);
    up(1, target);
    frames(1);
    move(0, boardFrom + Vec2(60, 60));
    up(0, boardFrom + Vec2(60, 60));
    play(0.6f);
    EXPECT_NE(groupOf(lifted), nullptr);
    EXPECT_NE(groupOf(placed), nullptr);
    expectEachPieceOnce();

    // A restart of the tray while a finger holds a lifted cell: the finger lets go of nothing.
    const size_t groups = board->getPieceContainerVec().size();
    carryCell(1, tilePoint(home(pieceOf(page()->getCell(1)))), 1, false);
    tray->clearCells();
    move(1, target + Vec2(10, 10));
    up(1, target + Vec2(10, 10));
    play(0.5f);
    EXPECT_TRUE(tray->getCurCells().empty());
    EXPECT_EQ(board->getPieceContainerVec().size(), groups);
}

// Three fingers at once, their steps interleaved at random: one lifts tray cells onto the board, one drags board
// pieces (back onto the tray now and then, by the scene's drop), one scrolls the tray; now and then the tray is
// refilled under them. When every finger is lifted and the moves have settled, no piece is lost or doubled.
// Under AddressSanitizer this also shows that no finger keeps a freed cell.
TEST_F(TrayTest, ThreeFingersAtRandomOverTheBoardAndTheTrayLoseAndDoubleNoPiece) {
    openBoard(level(kSizeType), kLevel48);
    openTray();
    std::mt19937 random(20261229);
    auto uniform = [&random](float low, float high) {
        return std::uniform_real_distribution<float>(low, high)(random);
    };
    enum Finger { kLifter = 0, kBoardDragger = 1, kScroller = 2 };
    std::map<int, std::vector<Vec2>> gestures;  // the points still to visit; the last one is the release
    std::map<int, Vec2> at;
    const float rowY = cellPoint(0).y;

    auto start = [&](int id) {
        Vec2 from, to;
        if (id == kLifter) {
            from = Vec2(uniform(40, 600), rowY);
            to = Vec2(uniform(140, 500), uniform(400, 900));
        } else if (id == kBoardDragger) {
            const auto groups = board->getPieceContainerVec();
            if (groups.empty()) return;
            CPieceContainer* group = groups[size_t(random() % groups.size())];
            from = board->getGameLayer()->convertToWorldSpace(group->getPosition());
            to = random() % 2 ? Vec2(uniform(40, 600), rowY) : Vec2(uniform(140, 500), uniform(400, 900));
        } else {
            from = Vec2(uniform(100, 540), rowY);
            to = from + Vec2(uniform(-300, 300), 0);
        }
        down(id, from);
        at[id] = from;
        std::vector<Vec2> path;
        if (id == kLifter) path.push_back(from + Vec2(0, 30));
        for (int i = 1; i <= 4; ++i)
            path.push_back(from + (to - from) * (float(i) / 4));
        gestures[id] = path;
    };
    auto release = [&](int id) {
        const Vec2 point = at[id];
        gestures.erase(id);
        CPieceContainer* dragged = board->getCurDragContainer();
        // The scene's drop: a one-piece board group released over the tray goes back into it.
        if (id == kBoardDragger && dragged && dragged->pieceCount() == 1 && tray->isInViewZoom(fingers[id])) {
            const int piece = dragged->getPieceVec().front()->getPieceId();
            board->removeCurDragContainer();
            tray->onDragOut2InEnd(fingers[id], piece);
            cancel(id, point);
        } else {
            up(id, point);
        }
    };
    size_t mostOnBoard = 0;
    for (int step = 0; step < 600; ++step) {
        mostOnBoard = std::max(mostOnBoard, size_t(pieces) - tray->getCurCells().size());
        // The scroller comes by now and then with a whole quick flick, while no cell is lifted: the tray takes one
        // finger at a time, and any finger's release there drops a lifted cell back into the row.
        const int roll = int(random() % 20);
        int id = roll < 11 ? kLifter : roll < 18 ? kBoardDragger : kScroller;
        if (id == kScroller && gestures.count(kLifter)) id = kLifter;
        if (id == kScroller) {
            start(id);
            while (!gestures[id].empty()) {
                at[id] = gestures[id].front();
                gestures[id].erase(gestures[id].begin());
                move(id, at[id]);
                frames(1);
            }
            release(id);
        } else if (!gestures.count(id)) {
            start(id);
        } else if (gestures[id].empty()) {
            release(id);
        } else {
            at[id] = gestures[id].front();
            gestures[id].erase(gestures[id].begin());
            move(id, at[id]);
        }
        if (step % 150 == 149) {
            // A refill of the tray while fingers may hold cells, once the pieces on their way have landed.
            play(0.3f);
            tray->clearCells();
            const Size base = jigsawCfgArr[kSizeType].pieceFrameSize;
            tray->setViewCellSize(base, board->getBoardScale(), kTrayPieceScale, pieces);
            for (int pieceId = 1; pieceId <= pieces; ++pieceId) {
                if (!groupOf(pieceId)) tray->addCell(pieceId, base);
            }
        }
        frames(1);
    }
    while (!gestures.empty())
        release(gestures.begin()->first);
    play(1.5f);
    EXPECT_GE(mostOnBoard, 3u) << "the fingers did put pieces on the board";
    expectEachPieceOnce();
}

TEST_F(TrayTest, TheShapeDisplayShowsOneMergedCopyOfTheDraggedGroup) {
    openBoard(level(kSizeType), kLevel48);
    auto display = engine::RefPtr<jigsawShapeDisplayContoller>(jigsawShapeDisplayContoller::create());
    levelScene->layer->addChild(display.get());
    // Without a board or a drag the display does nothing.
    display->setTouchPiecesVisible(false);
    display->setJigsawBoard(board.get());
    display->setTouchPiecesVisible(false);
    EXPECT_EQ(display->getShape(), nullptr);

    for (int id : {1, 2, 3})
        board->createPieceContainer(id, home(id));
    CPieceContainer* group = groupOf(1);
    ASSERT_NE(group, nullptr);
    ASSERT_EQ(group->pieceCount(), 3u);
    display->setScrollViewZoomScale(PlayScene::kViewScale);

    const Vec2 at = tilePoint(home(2));
    down(0, at);
    frames(1);
    ASSERT_EQ(board->getCurDragContainer(), group);
    display->onTouchBegan(fingers[0]);
    CPieceContainer* shape = display->getShape();
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->pieceCount(), 3u);
    EXPECT_FLOAT_EQ(shape->getScale(), PlayScene::kViewScale * board->getBoardScale());

    move(0, at + Vec2(30, 30));
    display->onTouchMoved(fingers[0]);
    EXPECT_FALSE(group->isVisible());
    EXPECT_TRUE(shape->isVisible());
    // A second finger shows the real group.
    display->setTouchPiecesVisible(false);
    EXPECT_TRUE(group->isVisible());
    EXPECT_FALSE(shape->isVisible());
    up(0, at + Vec2(30, 30));
    display->onTouchEnded(fingers[0]);
    EXPECT_EQ(display->getShape(), nullptr);
    display->setTouchPiecesVisible(true);
    // Unbound (the scene releases its board), the display does nothing with a drag.
    display->setJigsawBoard(nullptr);
    down(0, at);
    display->onTouchBegan(fingers[0]);
    display->onTouchMoved(fingers[0]);
    display->setTouchPiecesVisible(false);
    EXPECT_EQ(display->getShape(), nullptr);
    up(0, at);
    display->onTouchEnded(fingers[0]);
    play(0.3f);
}

TEST_F(TrayTest, ACategoryIsReportedOnceWhenOneGroupHoldsAllOfItsPieces) {
    openBoard(level(kSizeType), kLevel48);
    Split_Pieces_Dir_26 = true;
    openTray(jigsawScrollViewContainer::kCornerPages, 2);
    const jigsawData* data = jigsawData::getInstance();
    // Each piece is a cell of exactly one corner page.
    for (int id = 1; id <= pieces; ++id) {
        int pages = 0;
        for (int category = 2; category <= 5; ++category) {
            for (Node* cell : tray->getSubView(category)->getCells())
                pages += pieceOf(cell) == id;
        }
        EXPECT_EQ(pages, 1) << id;
    }
    std::vector<int> corner;
    for (int id = 1; id <= pieces; ++id)
        if (data->isPieceInRightDir(id, 2)) corner.push_back(id);
    ASSERT_EQ(int(corner.size()), data->pieceCountInDir(2));
    for (size_t i = 0; i + 1 < corner.size(); ++i)
        board->createPieceContainer(corner[i], home(corner[i]));
    tray->onTouchEnd();
    play(0.3f);
    EXPECT_TRUE(kit.completed.empty()) << "one piece still missing";
    board->createPieceContainer(corner.back(), home(corner.back()));
    tray->onTouchEnd();
    play(0.3f);
    tray->onTouchEnd();
    play(0.3f);
    EXPECT_EQ(kit.completed, (std::vector<int>{2}));
    tray->clearCells();
    tray->onTouchEnd();
    play(0.3f);
    EXPECT_EQ(kit.completed, (std::vector<int>{2, 2})) << "a new fill reports again";

    Split_Pieces_Dir_26 = false;
    tray->clearCells();
    tray->onTouchEnd();
    play(0.3f);
    EXPECT_EQ(kit.completed.size(), 2u) << "never with the switch off";
}

}  // namespace
}  // namespace tembril::test
