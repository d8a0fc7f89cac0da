// The tile board: blank-tile queries, gravity and line pushes as tables, shuffling without losing entities, the
// board's references to its entities, moves and reads off the map, and the drawings on its game layer.
#include "jigsaw/board/CBoard.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/Event.h"
#include "engine/widgets/SpriteBatchNode.h"
#include "jigsaw/board/TileBoardStage.h"

namespace {

using engine::RefPtr;
using engine::Vec2;
using TPos = CBoard::TPos;
using TPosList = CBoard::TPosList;

constexpr int kEmpty = tembril::test::kEmptyTile;
using tembril::test::tileBoardRecord;

// Expected boards are written as text for grid(): one line for each row from the top, a dot for a
// blank tile and otherwise the entity's value. makeBoard can be called again within a test to
// start from an empty board.
class CBoardTest : public tembril::test::TileBoardStage<CBoard> {
protected:
    /// Puts an entity of `value` on a tile; the board's reference becomes its only one.
    CEntity* put(const TPos& tpos, int value = 1) { return tembril::test::putOnBoard<CEntity>(*board, tpos, value); }
    /// Every entity's recorded tile holds it and the value grid mirrors it.
    void expectConsistent() const {
        const auto& map = board->getMapAssisant();
        for (int y = 0; y < map.getMapHeight(); ++y)
            for (int x = 0; x < map.getMapWidth(); ++x) {
                const TPos t{float(x), float(y)};
                CEntity* e = board->tileAt(t);
                // A blank slot must read kEmpty and an occupied one its entity's value, so a move
                // that updates only one of the two grids fails here.
                EXPECT_EQ(map.tileGidAt(t), e ? e->getValue() : kEmpty) << x << "," << y;
            }
    }
};

TEST_F(CBoardTest, EmptyBoardIsAllBlankInReadingOrder) {
    makeBoard(3, 2);
    EXPECT_TRUE(board->hasBlankPos());
    EXPECT_TRUE(board->beAllBlankPos());
    EXPECT_EQ(board->blankPosArr(false), (TPosList{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // The second argument lists tiles to leave out, so with (0, 0) excluded the first blank tile
    // is (1, 0).
    EXPECT_EQ(board->blankPosArr(false, {{0, 0}}).front(), TPos(1, 0));
    // With true only the size is compared, since the order is not fixed.
    EXPECT_EQ(board->blankPosArr(true).size(), 6u);
    EXPECT_TRUE(board->posInfo().entities.empty());
    EXPECT_TRUE(board->getMapAssisant().beValidLoc(board->randomBlankPos()));
}

// When no tile is blank, randomBlankPos() answers (-1, -1), which is off the map, so a caller has
// to check the result before using it as a tile.
TEST_F(CBoardTest, FullBoardHasNoRandomBlankTile) {
    makeBoard(2, 1);
    put({0, 0});
    put({1, 0}, 2);
    EXPECT_FALSE(board->hasBlankPos());
    EXPECT_EQ(board->randomBlankPos(), TPos(-1, -1));
    const auto info = board->posInfo();
    ASSERT_EQ(info.entities.size(), 2u);
    EXPECT_EQ(info.entityTiles, (TPosList{{0, 0}, {1, 0}}));
    EXPECT_EQ(board->tilesArr(false, [](CEntity* e) { return e->getValue() == 2; }).size(), 1u);
}

// The stranger records tile (0, 0) but was never inserted. Removing it must leave both the slot
// and the value of the real occupant as they are.
TEST_F(CBoardTest, RemovingAnEntityThatLostItsSlotChangesNothing) {
    makeBoard(2, 1);
    CEntity* first = put({0, 0}, 3);
    RefPtr<CEntity> stranger = CEntity::create();
    stranger->setPosAndBoard(TPos(0, 0), board.get());
    board->removeTile(stranger.get());
    EXPECT_EQ(board->tileAt(TPos(0, 0)), first);
    EXPECT_EQ(board->getMapAssisant().tileGidAt(TPos(0, 0)), 3);
}

// Entities slide along their own row or column and keep their order in it. For DirDown, column 0
// holds 1 above 4: the 4 already lies at the bottom, the 1 stops on it in row 1, and the 3 and the
// 2 fall to the bottom row, which gives 432.
TEST_F(CBoardTest, GravityPacksEntitiesTowardTheSide) {
    struct Case {
        int dir;
        std::string after;
    };
    // Start:  1.2 / .3. / 4..
    const Case cases[] = {
        {DirDown, "...\n1..\n432\n"},
        {DirUp, "132\n4..\n...\n"},
        {DirLeft, "12.\n3..\n4..\n"},
        {DirRight, ".12\n..3\n..4\n"},
    };
    for (const Case& c : cases) {
        // dealHeavy changes the board, so each direction starts from a newly filled one.
        makeBoard(3, 3);
        put({0, 0}, 1);
        put({2, 0}, 2);
        put({1, 1}, 3);
        put({0, 2}, 4);
        board->dealHeavy(c.dir);
        EXPECT_EQ(grid(), c.after) << "dir " << c.dir;
        expectConsistent();
    }
}

// The entity nearest the side moves first and clears the way for the one behind it. Middle falls
// one tile, from row 2 to 3, and top falls two, from row 0 to 2, so maxSteps is 2. A second call
// finds nothing left to move.
TEST_F(CBoardTest, GravityReportsNearestEntityFirstAndTheLongestFall) {
    makeBoard(1, 4);
    CEntity* top = put({0, 0});
    CEntity* middle = put({0, 2});
    const auto result = board->dealHeavy(DirDown);
    EXPECT_TRUE(result.moved);
    EXPECT_EQ(result.maxSteps, 2);
    EXPECT_EQ(result.movedEntities, (std::vector<CEntity*>{middle, top}));
    EXPECT_EQ(board->tileAt(TPos(0, 3)), middle);
    EXPECT_EQ(board->tileAt(TPos(0, 2)), top);
    EXPECT_FALSE(board->dealHeavy(DirDown).moved);
    // From the bottom tile the search cannot advance: the farthest tile is the start itself, the
    // blocker is the tile just past the border, and the count is 1 rather than 0.
    const auto edge = board->findFarthestPosition(TPos(0, 3), DirDown, TPos(-1, -1));
    EXPECT_EQ(edge.farthest, TPos(0, 3));
    EXPECT_EQ(edge.blocker, TPos(0, 4));
    EXPECT_EQ(edge.count, 1);
}

// The start tiles run (3, 0), (2, 0), (1, 0), (0, 0), and index 1 picks (2, 0). Both entities move
// two columns to reach that column, and column 3 stays blank although nothing stands in it.
TEST_F(CBoardTest, LinePushStopsAtTheFirstStartTileEvenWhenItIsEmpty) {
    makeBoard(4, 2);
    put({0, 0}, 1);
    put({0, 1}, 2);
    // Start tiles of the columns, right to left, from index 1: (2,0) is the stop tile though nothing is there.
    const auto result = board->dealHeavy2(DirUp, 1, false, DirRight);
    EXPECT_TRUE(result.moved);
    EXPECT_EQ(result.maxSteps, 2);
    EXPECT_EQ(grid(), "..1.\n..2.\n");
    expectConsistent();
}

// Six entities on twelve tiles are shuffled with each mix of the two flags. Comparing sets shows
// that none was lost or replaced, whatever tiles they ended on.
TEST_F(CBoardTest, ShuffleKeepsEveryEntityOnTheBoard) {
    for (bool occupiedOnly : {true, false})
        for (bool instant : {true, false}) {
            makeBoard(4, 3);
            std::set<CEntity*> entities;
            for (int i = 0; i < 6; ++i)
                entities.insert(put({float(i % 4), float(i / 4)}, i + 1));
            board->randomBoard(occupiedOnly, instant);
            const auto after = board->tilesArr(false);
            EXPECT_EQ(std::set<CEntity*>(after.begin(), after.end()), entities);
            if (instant) {
                // After an instant shuffle the tile that each entity records must also be the slot
                // that holds it.
                for (CEntity* e : after)
                    EXPECT_EQ(board->tileAt(TPos(float(e->getTileX()), float(e->getTileY()))), e);
                expectConsistent();
            }
        }
}

TEST_F(CBoardTest, BoardHoldsOneReferenceAndGivesUpOverwrittenEntities) {
    makeBoard(2, 1);
    RefPtr<CEntity> first = CEntity::create();
    RefPtr<CEntity> second = CEntity::create();
    // create() leaves a reference that is dropped at the end of the frame. Without this frame each
    // count below would be one higher.
    frames(1);  // the end-of-frame references are gone
    board->insertTile(first.get(), TPos(0, 0));
    // One reference is the test's own and one is the board's.
    EXPECT_EQ(first->getReferenceCount(), 2u);
    // Inserting onto an occupied tile replaces the occupant, and the board must give up its
    // reference to it.
    board->insertTile(second.get(), TPos(0, 0));
    EXPECT_EQ(first->getReferenceCount(), 1u);
    second->setCBoard(board.get());
    board->moveTileInstant(second.get(), TPos(1, 0));
    // A move within the board neither adds a reference nor loses one.
    EXPECT_EQ(second->getReferenceCount(), 2u);
    EXPECT_EQ(second->getPosition(), board->position(TPos(1, 0), AnchorCentre));
    board = nullptr;
    EXPECT_EQ(second->getReferenceCount(), 1u);
}

// Only the board keeps this entity alive, so both kinds of move must hold on to it while the old
// slot is cleared. Otherwise the raw pointer used here would dangle.
TEST_F(CBoardTest, MovingAnEntityOnlyTheBoardHoldsKeepsItAlive) {
    makeBoard(3, 1);
    CEntity* entity = put({0, 0}, 4);
    board->moveTile(entity, TPos(2, 0), 2);
    ASSERT_EQ(board->tileAt(TPos(2, 0)), entity);
    EXPECT_EQ(entity->getValue(), 4);
    entity->moveToInstant(TPos(2, 0));
    board->moveTileInstant(entity, TPos(1, 0));
    ASSERT_EQ(board->tileAt(TPos(1, 0)), entity);
    EXPECT_EQ(entity->getTileX(), 1);
    board->changeTileValue(entity, 6);
    EXPECT_EQ(board->getMapAssisant().tileGidAt(TPos(1, 0)), 6);
    expectConsistent();
}

TEST_F(CBoardTest, MovesAndReadsOffTheMapDoNothing) {
    makeBoard(2, 2);
    CEntity* entity = put({0, 0});
    // One target lies past each side of the 2 x 2 map. Each coordinate needs its own range check:
    // counted row by row, (2, 0) would come out as index 2, which is tile (0, 1).
    for (const TPos& off : TPosList{{-2, 0}, {2, 0}, {0, 2}, {0, -1}}) {
        board->moveTile(entity, off, 1);
        board->moveTileInstant(entity, off);
        EXPECT_EQ(board->tileAt(TPos(0, 0)), entity);
        EXPECT_EQ(board->tileAt(off), nullptr);
        RefPtr<CEntity> other = CEntity::create();
        board->insertTile(other.get(), off);
        EXPECT_EQ(other->getReferenceCount(), 2u);  // its own and the frame's: the board took none
    }
    // These numbers name no direction. The tile lookup answers null, both kinds of push report no
    // move, and the search stays where it began with a count of 1.
    for (int bad : {-1, 8, 9}) {
        EXPECT_EQ(board->tileAtDir(TPos(0, 0), bad), nullptr);
        EXPECT_FALSE(board->dealHeavy(bad).moved);
        EXPECT_FALSE(board->dealHeavy2(DirUp, 0, false, bad).moved);
        EXPECT_EQ(board->findFarthestPosition(TPos(1, 1), bad, TPos(-1, -1)).count, 1);
    }
    int visits = 0;
    // The visitor counts and returns false to go on, so a count of 0 shows that a start index of
    // -1 visits no tile.
    board->eachTile([&](const TPos&, CEntity*, int) { return ++visits, false; }, DirLeft, false, false, -1);
    EXPECT_EQ(visits, 0);
    // A search that starts off the map stays there, even though its next tile, (0, 1), would be
    // valid.
    EXPECT_EQ(board->findFarthestPosition(TPos(-1, 1), DirRight, TPos(-1, -1)).farthest, TPos(-1, 1));
    expectConsistent();
}

TEST_F(CBoardTest, ValueStatisticsAndSerialisedEntities) {
    makeBoard(3, 2);
    auto& map = board->getMapAssisant();
    // The values go straight into the map and no entity is made, so the statistics come from the
    // value grid alone. With (1, 1) left out, two tiles hold 5 and three of the six are blank.
    for (const TPos& t : TPosList{{2, 0}, {0, 1}, {1, 1}})
        map.setTileGidAt(t, 5);
    const auto stat = board->gidStatInfo({{1, 1}});
    EXPECT_EQ(stat.at(5), (TPosList{{2, 0}, {0, 1}}));
    EXPECT_EQ(stat.at(kEmpty).size(), 3u);
    RefPtr<CEntity> entity = CEntity::create();
    // Tile (2, 3) is outside this 3 x 2 board. The entity records and serialises it all the same,
    // because only the board checks ranges.
    entity->setPosAndBoard(TPos(2, 3), board.get());
    entity->setValue(7);
    EXPECT_EQ(entity->serialize(), R"({"pos":{"x":2,"y":3},"value":7})");
}

TEST_F(CBoardTest, GameLayerScalesToItsContainer) {
    struct Case {
        int mode;
        float expected;
    };
    // With a margin of 10 on each side the 200-pixel map needs 220. The height then allows 440 /
    // 220 = 2 and the width 800 / 220, about 3.64. Mode 1 takes the width's factor and the other
    // modes tried, 7 among them, give 2.
    MapCfgKernal r = tileBoardRecord(2, 2);  // 200 x 200 pixels
    r.containerWidth = 800;
    r.containerHeight = 440;
    for (const Case& c : {Case{0, 2}, Case{1, 800.f / 220}, Case{2, 2}, Case{7, 2}}) {
        board = engine::makeRef<CBoard>();
        board->initWithMapCfg(r);
        // All cases share one layer, which still has the scale set by the case before, so the new
        // scale must not build on the old one.
        board->setGameLayer(layer.get(), false, false);
        EXPECT_FLOAT_EQ(board->autoScaleGameLayer(c.mode, 10), c.expected) << c.mode;
        EXPECT_FLOAT_EQ(layer->getScale(), c.expected);
    }
}

TEST_F(CBoardTest, BackgroundsCoverBlankTilesAndLeaveWithTheBoard) {
    writeRgba("tile.png", std::vector<uint8_t>(4 * 4 * 4, 255), 4, 4);
    makeBoard(3, 2, true);
    put({1, 0});
    engine::SpriteBatchNode* batch = board->createBkSprites("tile.png", "tile.png", nullptr, 1);
    ASSERT_NE(batch, nullptr);
    // One of the six tiles is occupied, which leaves five backgrounds.
    EXPECT_EQ(batch->getChildrenCount(), 5u);
    std::vector<int> parities;
    engine::SpriteBatchNode* cross = board->createBkSpritesCross(
        "tile.png", {"tile.png", ""}, [&](engine::Sprite*, const TPos&, int i) { parities.push_back(i); }, 1);
    ASSERT_NE(cross, nullptr);
    // The tiles with an even x + y are (0, 0), (2, 0) and (1, 1), all of them blank, and the
    // callback gets index 0 for each of the three.
    EXPECT_EQ(parities, std::vector<int>(3, 0));
    // A list with a single picture name is refused with null.
    EXPECT_EQ(board->createBkSpritesCross("tile.png", {"tile.png"}, nullptr, 1), nullptr);
    const size_t children = layer->getChildrenCount();
    EXPECT_EQ(board->createBoardBk("", 0, false, 0), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), children);
    engine::Node* bk = board->createBoardBk("tile.png", 90, false, 0);
    ASSERT_NE(bk, nullptr);
    // The map is 300 x 200 pixels, so its centre is (150, 100).
    EXPECT_EQ(bk->getPosition(), Vec2(150, 100));
    EXPECT_EQ(bk->getLocalZOrder(), -10);
    board = nullptr;
    // The board takes its own drawings off the layer when it goes. The entity was never added as a
    // child, so nothing remains.
    EXPECT_EQ(layer->getChildrenCount(), 0u);
}

TEST_F(CBoardTest, RemovingAllTilesTakesEntitiesOffTheLayer) {
    makeBoard(2, 2);
    CEntity* entity = put({1, 1});
    layer->addChild(entity);
    // The board and the layer each hold a reference and both are given up here, so the entity
    // pointer must not be used afterwards.
    board->removeAllTiles();
    EXPECT_EQ(layer->getChildrenCount(), 0u);
    EXPECT_TRUE(board->beAllBlankPos());
    expectConsistent();
}

TEST_F(CBoardTest, TouchFindsTheTileUnderItInTheMovedAndScaledLayer) {
    makeBoard(3, 2);
    CEntity* entity = put({2, 1});
    layer->setPosition(20, 30);
    layer->setScale(0.5f);
    frames(1);
    RefPtr<engine::Touch> touch = engine::makeRef<engine::Touch>();
    // The centre of tile (2, 1) is (250, 50) in the layer: (145, 55) in the scene, 800 - 55 from the view's top.
    touch->setTouchInfo(0, 145, kHeight - 55);
    const auto hit = board->touchAt(touch.get());
    EXPECT_EQ(hit.first, TPos(2, 1));
    EXPECT_EQ(hit.second, entity);
    // In the layer this is x = (15 - 20) / 0.5 = -10, just left of column 0, so there is no tile
    // to find.
    touch->setTouchInfo(0, 15, kHeight - 55);
    EXPECT_EQ(board->touchAt(touch.get()).second, nullptr);
}

}  // namespace
