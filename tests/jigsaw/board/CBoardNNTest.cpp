// The multi-tile board: shapes keep their form when they move, the board refers to an entity from each tile
// it covers and holds one reference to it, and moves that would leave the map change nothing.
#include "jigsaw/board/CBoardNN.h"

#include <gtest/gtest.h>

#include "jigsaw/board/TileBoardStage.h"

namespace {

using engine::RefPtr;
using engine::Vec2;
using TPos = CBoardNN::TPos;
using TPosList = CBoardNN::TPosList;

constexpr int kEmpty = tembril::test::kEmptyTile;

// Each test gets a fresh board of 4 columns and 5 rows, so valid tiles run from (0, 0) to (3, 4),
// with row 0 at the top.
class CBoardNNTest : public tembril::test::JigsawStage {
protected:
    RefPtr<CBoardNN> board;

    void SetUp() override {
        JigsawStage::SetUp();
        board = engine::makeRef<CBoardNN>();
        board->initWithMapCfg(tembril::test::tileBoardRecord(4, 5));
    }
    void TearDown() override {
        // The board is dropped before the stage it was built on goes down, the reverse of the
        // order in SetUp.
        board = nullptr;
        JigsawStage::TearDown();
    }
    /// An L of three tiles that only the board holds.
    CEntityNN* putL(int value = 3) {
        // The new entity starts with one reference, insertTile adds the board's, and release()
        // gives up the first. Value and tiles are set before the insert, because the board copies
        // them into its grids. The returned pointer is good only while the board keeps the entity.
        auto* entity = new CEntityNN();
        entity->init();
        entity->setValue(value);
        entity->setPosAndBoard(TPosList{{2, 3}, {2, 4}, {3, 4}}, board.get());
        board->insertTile(entity);
        entity->release();
        return entity;
    }
};

// The reference tile is the leftmost one of the lowest row, here (2, 4). Moving it to (0, 0)
// shifts each tile by (-2, -4), so (2, 3) becomes (0, -1): the entity itself does no range check.
TEST_F(CBoardNNTest, ShapeMovesByItsBottomLeftTile) {
    RefPtr<CEntityNN> entity = CEntityNN::create();
    entity->setPosAndBoard(TPosList{{2, 3}, {2, 4}, {3, 4}}, board.get());
    EXPECT_EQ(entity->getDLTpos(), TPos(2, 4));
    entity->moveToTposes(TPos(0, 0));
    EXPECT_EQ(entity->getTposes(), (TPosList{{0, -1}, {0, 0}, {1, 0}}));
    entity->setPosAndBoard(TPosList{}, board.get());
    EXPECT_EQ(entity->getDLTpos().y, -1);
    EXPECT_EQ(entity->position(entity->getTposes(), AnchorCentre), Vec2());
    entity->setPosAndBoard(TPosList{{0, 0}, {1, 0}}, board.get());
    // The centre is the mean of the tile centres (50, 450) and (150, 450).
    EXPECT_EQ(entity->position(entity->getTposes(), AnchorCentre), Vec2(100, 450));
    entity->setValue(2);
    EXPECT_EQ(entity->serialize(), R"({"poses":[{"x":0,"y":0},{"x":1,"y":0}],"value":2})");
}

TEST_F(CBoardNNTest, EveryCoveredTileRefersToTheEntity) {
    CEntityNN* entity = putL();
    EXPECT_EQ(entity->getReferenceCount(), 1u);
    for (const TPos& t : entity->getTposes()) {
        EXPECT_EQ(board->tileAt(t), entity);
        EXPECT_EQ(board->getMapAssisant().tileGidAt(t), 3);
    }
    // 20 tiles less the 3 of the L.
    EXPECT_EQ(board->blankPosArr(false).size(), 17u);
    board->changeTileValue(entity, 8);
    EXPECT_EQ(board->getMapAssisant().tileGidAt(TPos(3, 4)), 8);
}

// The shape moves by (-2, -3) onto tiles (0, 0), (0, 1) and (1, 1). The board holds the only
// reference, so clearing the old tiles must not free the entity before the new ones are filled.
TEST_F(CBoardNNTest, MovingKeepsTheShapeAndAnEntityOnlyTheBoardHolds) {
    CEntityNN* entity = putL();
    board->moveTileInstant(entity, TPos(0, 1));
    ASSERT_EQ(board->tileAt(TPos(0, 0)), entity);
    EXPECT_EQ(board->tileAt(TPos(0, 1)), entity);
    EXPECT_EQ(board->tileAt(TPos(1, 1)), entity);
    EXPECT_EQ(board->tileAt(TPos(2, 4)), nullptr);
    EXPECT_EQ(board->getMapAssisant().tileGidAt(TPos(2, 4)), kEmpty);
    EXPECT_EQ(entity->getPosition(), entity->position(entity->getTposes(), AnchorCentre));
    EXPECT_EQ(entity->getReferenceCount(), 1u);
    const Vec2 standing = entity->getPosition();
    bool called = false;
    // moveTile updates the grids at once, while the node's position and the callback wait for
    // frames, and none run here.
    board->moveTile(entity, TPos(2, 4), 3, [&] { called = true; });
    EXPECT_EQ(board->tileAt(TPos(3, 4)), entity);
    EXPECT_EQ(entity->getPosition(), standing);
    EXPECT_FALSE(called);
}

TEST_F(CBoardNNTest, MovesThatLeaveTheMapAndStrangersChangeNothing) {
    CEntityNN* entity = putL();
    // Each target pushes some tile over a different edge: (3, 4) puts one at column 4, (0, 0) one
    // at row -1, (-1, 4) one at column -1 and (2, 5) one at row 5.
    for (const TPos& off : TPosList{{3, 4}, {0, 0}, {-1, 4}, {2, 5}}) {
        board->moveTileInstant(entity, off);
        board->moveTile(entity, off, 1);
        EXPECT_EQ(board->tileAt(TPos(2, 3)), entity) << off.x << "," << off.y;
    }
    // The stranger records a tile that belongs to another entity, then no tile at all. removeTile
    // must go by what the slot holds, not by what the entity claims.
    RefPtr<CEntityNN> stranger = CEntityNN::create();
    stranger->setPosAndBoard(TPos(2, 3), board.get());
    board->removeTile(stranger.get());
    stranger->setPosAndBoard(TPosList{}, board.get());
    board->removeTile(stranger.get());
    EXPECT_EQ(board->tileAt(TPos(2, 3)), entity);
    EXPECT_EQ(board->getMapAssisant().tileGidAt(TPos(2, 3)), 3);
}

TEST_F(CBoardNNTest, GravityMovesTheWholeShape) {
    RefPtr<CEntityNN> bar = CEntityNN::create();
    bar->setValue(5);
    bar->setPosAndBoard(TPosList{{0, 0}, {1, 0}}, board.get());
    board->insertTile(bar.get());
    const auto result = board->dealHeavy(DirDown);
    EXPECT_TRUE(result.moved);
    EXPECT_EQ(result.maxSteps, 4);
    EXPECT_EQ(bar->getTposes(), (TPosList{{0, 4}, {1, 4}}));
    // The list has one entry for each covered tile, so the single bar counts twice.
    EXPECT_EQ(board->tilesArr(false).size(), 2u);
    // An L falls until any of its tiles meets the bar, and never overlaps it.
    CEntityNN* l = putL(4);
    board->moveTileInstant(l, TPos(0, 1));
    const auto second = board->dealHeavy(DirDown);
    // The L's lower tiles start in row 1 and the bar lies in row 4, so they stop in row 3 after
    // two steps.
    EXPECT_EQ(second.maxSteps, 2);
    EXPECT_EQ(l->getTposes(), (TPosList{{0, 2}, {0, 3}, {1, 3}}));
    EXPECT_EQ(board->tileAt(TPos(0, 4)), bar.get());
    EXPECT_EQ(board->tileAt(TPos(1, 4)), bar.get());
    board->removeAllTiles();
    EXPECT_TRUE(board->beAllBlankPos());
}

}  // namespace
