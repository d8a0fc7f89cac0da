// The jigsaw board played by touches through the engine's dispatcher: pieces from the tray are dragged home,
// groups merge and cascade, a part of twelve with a corner at home locks, one group of every piece wins; drops
// snap into the visible band; a second finger takes nothing; a group taken off during its move frees the input and
// leaves the tutorial; a dragged group is never absorbed; broken parts are skipped; a restart destroys the old board
// first.
#include <algorithm>
#include <random>

#include "JigsawPlayStage.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/jigsawData.h"

namespace tembril::test {
namespace {

using TPos = engine::Vec2;

class JigsawBoardPlayTest : public JigsawPlayStage {
protected:
    static constexpr int kLevel48 = 2;
    static constexpr int kLevel12 = 2 + 2 * 10000;
    // A tile beside the picture where a piece from the tray is put down before it is dragged.
    const TPos kPark48{6, 10};
    const TPos kPark12{-1, 4};

    /// A piece from the tray at the parking tile, dragged by a finger to a tile; the finger holds it off the
    /// corner that lies away from the picture.
    void bringPiece(int id, const TPos& park, const TPos& to) {
        board->createPieceContainer(id, park);
        drag(park, to, 0, true, engine::Vec2(park.x < 0 ? -20.0f : 20.0f, -20));
    }
    TPos home(int id) const { return board->getPieceShouldPutVec(id); }
    /// The stored progress of a level at a difficulty.
    static int progress(const jigsawLevelCfg& cfg, size_t difficulty) {
        std::vector<int> values;
        jigsawData::getInstance()->readLevelDiffData(cfg.resName, values);
        return values[difficulty];
    }
};

TEST_F(JigsawBoardPlayTest, GroupsMergeAndLockAtTwelveWithACornerAtHome) {
    const jigsawLevelCfg cfg = level(0);
    openBoard(cfg, kLevel48);
    bringPiece(1, kPark48, home(1));
    bringPiece(2, kPark48, home(2));
    EXPECT_EQ(progress(cfg, 0), 2) << "one merge of 48 pieces";
    for (int id = 3; id <= 11; ++id)
        bringPiece(id, kPark48, home(id));
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    CPieceContainer* part = groupOf(1);
    ASSERT_EQ(part->pieceCount(), 11u);
    EXPECT_FALSE(part->getLocked()) << "eleven pieces never lock";
    EXPECT_EQ(board->getMergedCnt(), 10);

    bringPiece(12, kPark48, home(12));
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_EQ(part->pieceCount(), 12u);
    EXPECT_TRUE(part->getLocked());
    EXPECT_EQ(part->getZorder(), CPieceContainer::kLockedZorder);
    EXPECT_FALSE(board->beFinishedCurLvl());
    // A locked part cannot be picked up again.
    down(0, tilePoint(home(1)));
    frames(1);
    EXPECT_EQ(board->getCurDragContainer(), nullptr);
    up(0, tilePoint(home(1)));

    // Twelve pieces away from home hold no corner there and stay loose.
    for (int id = 13; id <= 24; ++id)
        bringPiece(id, kPark48, home(id) + TPos(1, -3));
    CPieceContainer* loose = groupOf(13);
    ASSERT_EQ(loose->pieceCount(), 12u);
    EXPECT_FALSE(loose->getLocked());
}

TEST_F(JigsawBoardPlayTest, PiecesDraggedInAnyOrderCascadeIntoOneGroupThatWins) {
    const jigsawLevelCfg cfg = level(2);
    openBoard(cfg, kLevel12);
    // Four corners of the two bottom and top rows lie apart; 2 and 8 each join two of them, 5 joins the two halves.
    struct Step {
        int piece;
        size_t groups;
    };
    const Step steps[] = {{1, 1}, {3, 2}, {7, 3}, {9, 4}, {2, 3}, {8, 2}, {5, 1}};
    for (const Step& step : steps) {
        bringPiece(step.piece, kPark12, home(step.piece));
        EXPECT_EQ(board->getPieceContainerVec().size(), step.groups) << "after piece " << step.piece;
    }
    EXPECT_EQ(groupOf(5)->pieceCount(), 7u);
    std::vector<int> rest = {4, 6, 10, 11, 12};
    std::mt19937 random(7);
    std::shuffle(rest.begin(), rest.end(), random);
    for (size_t i = 0; i + 1 < rest.size(); ++i)
        bringPiece(rest[i], kPark12, home(rest[i]));
    EXPECT_EQ(levelScene->overLayers, 0);
    EXPECT_FALSE(board->beFinishedCurLvl());

    bringPiece(rest.back(), kPark12, home(rest.back()));
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_EQ(board->getCreatedContainerVec().size(), 1u);
    EXPECT_EQ(board->getMergedCnt(), 11);
    EXPECT_EQ(board->getMergedPieceIds().size(), 12u);
    EXPECT_TRUE(board->beFinishedCurLvl());
    EXPECT_GE(levelScene->completionPreloads, 1);
    EXPECT_EQ(levelScene->restores, 1);
    EXPECT_EQ(CDataCenter::instance()->_finishedJigsawDic[std::to_string(kLevel12)], 1);
    EXPECT_EQ(progress(cfg, 2), 100);
    // The win panel follows a tenth of a second later, behind a shield that then goes again.
    play(0.2f);
    EXPECT_EQ(levelScene->overLayers, 1);
    EXPECT_TRUE(levelScene->touchFlag);
    EXPECT_EQ(levelScene->layer->getChildByTag(pz::node::kTouchShieldTag), nullptr);
}

TEST_F(JigsawBoardPlayTest, OneGroupOfEveryPieceWinsWhereverItLies) {
    openBoard(level(2), kLevel12);
    for (int id = 1; id <= 12; ++id)
        board->createPieceContainer(id, home(id) + TPos(1, -1));
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_FALSE(groupOf(1)->getLocked());
    EXPECT_TRUE(board->beFinishedCurLvl());
    EXPECT_FALSE(levelScene->touchFlag);
    EXPECT_NE(levelScene->layer->getChildByTag(pz::node::kTouchShieldTag), nullptr);
    play(0.2f);
    EXPECT_EQ(levelScene->overLayers, 1);
}

TEST_F(JigsawBoardPlayTest, FlyInsStartedDuringAMoveTakeATenthOfASecondLonger) {
    openBoard(level(0), kLevel48);
    const engine::Vec2 from = board->position(TPos(0, 9), AnchorCentre);
    EXPECT_FLOAT_EQ(board->createPieceContainer(40, TPos(0, 9), from), 0.1f);
    EXPECT_FLOAT_EQ(board->createPieceContainer(20, TPos(2, 9), from + engine::Vec2(200, 0)), 0.2f);
    EXPECT_FALSE(board->isInputEnabled());
    play(0.3f);
    EXPECT_TRUE(board->isInputEnabled());
    EXPECT_EQ(board->getPieceContainerVec().size(), 2u);
    EXPECT_EQ(groupOf(40)->getTpos(), TPos(0, 9));
    // A fly-in started when nothing moves takes a tenth again.
    EXPECT_FLOAT_EQ(board->createPieceContainer(30, TPos(4, 9), board->position(TPos(4, 9), AnchorCentre)), 0.1f);
}

TEST_F(JigsawBoardPlayTest, ADropSnapsToTheNearestFullyVisibleTile) {
    openBoard(level(0), kLevel48);
    struct Drop {
        engine::Vec2 world;
        TPos landing;
    };
    // The view shows columns -2..6 and rows -2..10 whole: the screen's sides, the tray band (tray cell + 100
    // points from the bottom) and the top bar cut the others.
    const Drop drops[] = {{{635, 600}, {6, 4}}, {{5, 600}, {-2, 4}}, {{300, 150}, {2, 10}}, {{300, 1130}, {2, -2}}};
    int id = 1;
    for (const Drop& d : drops) {
        id += 11;
        board->createPieceContainer(id, kPark48);
        CPieceContainer* group = groupOf(id);
        const engine::Vec2 from = tilePoint(kPark48);
        down(0, from);
        frames(1);
        move(0, (from + d.world) * 0.5f);
        frames(1);
        move(0, d.world);
        frames(1);
        up(0, d.world);
        play(0.2f);
        EXPECT_EQ(group->getTpos(), d.landing) << d.world.x << "," << d.world.y;
        EXPECT_EQ(group->getPosition(), board->position(d.landing, AnchorCentre));
    }
}

TEST_F(JigsawBoardPlayTest, ASecondFingerNeitherPicksNorMovesNorDropsTheGroup) {
    openBoard(level(0), kLevel48);
    board->createPieceContainer(1, kPark48);
    board->createPieceContainer(20, TPos(3, 9));
    CPieceContainer* first = groupOf(1);
    drag(kPark48, TPos(5, 9), 0, false);
    ASSERT_EQ(board->getCurDragContainer(), first);
    const engine::Vec2 held = first->getPosition();

    down(1, tilePoint(TPos(3, 9)));
    frames(1);
    EXPECT_EQ(board->getCurDragContainer(), first);
    move(1, tilePoint(TPos(3, 5)));
    frames(1);
    EXPECT_EQ(first->getPosition(), held);
    // The level scene's all-at-once routing hands the board the one finger an event carries, claimed or not.
    board->onTouchMoved(fingers[1].get());
    EXPECT_EQ(first->getPosition(), held) << "the other finger moved the group";
    up(1, tilePoint(TPos(3, 5)));
    board->onTouchEnded(fingers[1].get());
    board->onTouchCancelled(fingers[1].get());
    play(0.2f);
    EXPECT_EQ(board->getCurDragContainer(), first) << "the other finger's end dropped the group";
    EXPECT_EQ(groupOf(20)->getTpos(), TPos(3, 9));

    up(0, tilePoint(TPos(5, 9)));
    play(0.2f);
    EXPECT_EQ(board->getCurDragContainer(), nullptr);
    EXPECT_EQ(first->getTpos(), TPos(5, 9));
}

TEST_F(JigsawBoardPlayTest, AGroupStillBeingDraggedIsNotAbsorbedByAPieceLandingBesideIt) {
    openBoard(level(0), kLevel48);
    board->createPieceContainer(1, home(1));
    CPieceContainer* dragged = groupOf(1);
    drag(home(1), home(1) + TPos(2, 1), 0, false);
    ASSERT_EQ(board->getCurDragContainer(), dragged);
    // Piece 7 belongs above piece 1: landing there, it would absorb the dragged group (its row is the smaller).
    const float duration = board->createPieceContainer(7, home(7), board->position(home(7), AnchorCentre));
    EXPECT_GT(duration, 0);
    play(0.3f);
    EXPECT_EQ(board->getPieceContainerVec().size(), 2u);
    EXPECT_EQ(board->getCurDragContainer(), dragged);
    EXPECT_EQ(groupOf(1), dragged);

    move(0, tilePoint(home(1)));
    frames(1);
    up(0, tilePoint(home(1)));
    play(0.2f);
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_EQ(groupOf(7)->pieceCount(), 2u);
}

// A second finger flies a tray piece in while the first still drags a group; the first finger's touch then ends
// over the tray (or is cancelled) while the fly-in holds the input: the drag still ends, the group back at its start.
TEST_F(JigsawBoardPlayTest, ADragEndedWhileAPieceFliesInPutsTheGroupBackAndTheBoardTakesTouchesAgain) {
    openBoard(level(0), kLevel48);
    board->createPieceContainer(1, kPark48);
    play(0.2f);
    CPieceContainer* dragged = groupOf(1);
    const engine::Vec2 start = dragged->getPosition();
    drag(kPark48, TPos(5, 4), 0, false);
    ASSERT_EQ(board->getCurDragContainer(), dragged);
    EXPECT_GT(board->createPieceContainer(30, TPos(3, 9), board->position(TPos(0, 9), AnchorCentre)), 0);
    ASSERT_FALSE(board->isInputEnabled());
    cancel(0, tilePoint(TPos(5, 4)));
    frames(1);
    EXPECT_EQ(board->getCurDragContainer(), nullptr);
    EXPECT_EQ(dragged->getPosition(), start);
    play(0.3f);
    EXPECT_TRUE(board->isInputEnabled());
    drag(kPark48, TPos(5, 4), 0, false);
    EXPECT_EQ(board->getCurDragContainer(), dragged) << "the board took no touch after the drag";
    up(0, tilePoint(TPos(5, 4)));
    play(0.2f);
    EXPECT_EQ(dragged->getTpos(), TPos(5, 4));
}

TEST_F(JigsawBoardPlayTest, AGroupTakenOffDuringItsMoveLeavesBothListsAndFreesTheInput) {
    openBoard(level(0), kLevel48);
    struct Case {
        bool dropped;
        int piece, other;
        TPos park, parkOther, toOther;
    };
    const Case cases[] = {{true, 1, 30, kPark48, {1, 10}, {3, 10}}, {false, 2, 40, {6, -2}, {1, -2}, {3, -2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dropped ? "during its drop" : "during its return");
        board->createPieceContainer(c.piece, c.park);
        board->createPieceContainer(c.other, c.parkOther);
        engine::WeakPtr<CPieceContainer> taken = groupOf(c.piece);
        drag(c.park, TPos(5, 4), 0, false);
        if (c.dropped)
            up(0, tilePoint(TPos(5, 4)));
        else
            cancel(0, tilePoint(TPos(5, 4)));
        frames(1);
        ASSERT_FALSE(board->isInputEnabled());
        // The tray takes the piece back while it still slides.
        board->removeCurDragContainer();
        EXPECT_TRUE(board->isInputEnabled());
        EXPECT_EQ(board->getCurDragContainer(), nullptr);
        for (const auto& list : {board->getPieceContainerVec(), board->getCreatedContainerVec()})
            EXPECT_EQ(std::count(list.begin(), list.end(), taken.get()), 0);
        play(0.5f);
        EXPECT_FALSE(taken) << "the removed group stayed alive";

        drag(c.parkOther, c.toOther, 0, false);
        EXPECT_EQ(board->getCurDragContainer(), groupOf(c.other));
        up(0, tilePoint(c.toOther));
        play(0.2f);
        EXPECT_EQ(groupOf(c.other)->getTpos(), c.toOther);
    }
}

TEST_F(JigsawBoardPlayTest, BrokenPartsAreSkippedAndTheBoardStillPlays) {
    struct Case {
        const char* what;
        int sizeType;
        bool cut;
        bool topHeight;
        bool boardWidth;
    };
    const Case cases[] = {
        {"no_piece_frames", 0, false, true, true},
        {"big_grid_without_piece_frames", 3, false, true, true},
        {"no_nTopHeight", 0, true, false, true},
        {"board_node_of_no_width", 0, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        levelScene->withTopHeight = c.topHeight;
        levelScene->board->setContentSize(c.boardWidth ? engine::Size(640, 900) : engine::Size(0, 0));
        const jigsawLevelCfg cfg = level(c.sizeType, c.cut, c.what);
        openBoard(cfg, kLevel48 + c.sizeType * 10000);
        EXPECT_GT(board->getBoardScale(), 0);
        board->createPieceContainer(1, TPos(0, 0));
        board->createPieceContainer(2, TPos(1, 0));
        ASSERT_EQ(board->getPieceContainerVec().size(), 1u) << "pieces that fit still merge";
        CPiece* piece = groupOf(1)->getPieceVec().front();
        EXPECT_NE(piece->getPieceSprite(), nullptr);
        EXPECT_GT(piece->getPieceScale(), 0);
        if (!c.cut) {
            EXPECT_EQ(piece->getPieceScale(), 1);
        }
        // A drop far above lands on a tile below the top of the window.
        const CJigsawBoard::DropTarget drop = board->gameLayerPos2TposAndOffset(engine::Vec2(0, 100000));
        EXPECT_LT(board->getGameLayer()->convertToWorldSpace(drop.target).y, kPlayHeight);
        board->removeFromParent();
        board = nullptr;
        frames(1);
        EXPECT_EQ(levelScene->board->getChildrenCount(), 0u);
        // As the level scene does when the level is left.
        dealRleaseJigsawPieces(cfg);
        flushPendingJigsawReleases();
        levelScene->withTopHeight = true;
    }
}

TEST_F(JigsawBoardPlayTest, ARestartDestroysTheOldBoardBeforeTheNewOneIsBuilt) {
    const jigsawLevelCfg cfg = level(0);
    openBoard(cfg, kLevel48);
    board->createPieceContainer(1, TPos(0, 0));
    engine::WeakPtr<CJigsawBoard> old = board.get();
    engine::WeakPtr<CPieceContainer> oldGroup = groupOf(1);
    ASSERT_GT(levelScene->board->getChildrenCount(), 0u);

    // The level scene takes the old board out and lets it go.
    board->removeFromParent();
    board = nullptr;
    frames(1);
    EXPECT_FALSE(old);
    EXPECT_FALSE(oldGroup);
    EXPECT_EQ(levelScene->board->getChildrenCount(), 0u);

    openBoard(cfg, kLevel48, true);
    EXPECT_TRUE(board->getPieceContainerVec().empty());
    for (engine::Node* child : levelScene->board->getChildren())
        EXPECT_EQ(dynamic_cast<CPieceContainer*>(child), nullptr);
}

TEST_F(JigsawBoardPlayTest, TheTutorialForgetsAGroupTakenBackIntoTheTray) {
    // Level 1 runs the tutorial: its first wave puts pieces 43, 31 and 37 apart, and the first step asks for 37.
    openBoard(level(0), 1);
    frames(2);
    ASSERT_TRUE(board->isGuiding());
    ASSERT_GE(levelScene->guideStarts.size(), 1u);
    CPieceContainer* asked = groupOf(37);
    ASSERT_NE(asked, nullptr);
    EXPECT_FALSE(board->setCurrentPieceContainer(groupOf(31))) << "only the tutorial's group may be taken";
    ASSERT_TRUE(board->setCurrentPieceContainer(asked));
    board->removeCurDragContainer();
    EXPECT_EQ(groupOf(37), nullptr);
    // What is left to show: where the hand starts and points, and the target group's tile.
    EXPECT_EQ(board->getGuideRects2World().size(), 3u);
}

}  // namespace
}  // namespace tembril::test
