// The multi-tile board's walks over every tile: the tile and value lists, the random picks, a touch on the
// game layer, line pushes that carry each shape once, and a shuffle that moves each entity once.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Event.h"
#include "jigsaw/board/CBoardNN.h"
#include "jigsaw/board/TileBoardStage.h"

namespace {

using engine::RefPtr;
using TPos = CBoardNN::TPos;
using TPosList = CBoardNN::TPosList;

constexpr int kEmpty = tembril::test::kEmptyTile;

class CBoardNNMovesTest : public tembril::test::TileBoardStage<CBoardNN> {
protected:
    /// An entity over `tiles` that only the board holds.
    CEntityNN* put(const TPosList& tiles, int value) {
        return tembril::test::putOnBoard<CEntityNN>(*board, tiles, value);
    }
    /// Every tile of every entity holds it, the value grid mirrors the entity grid, and no tile is left
    /// pointing at an entity that has moved elsewhere.
    void expectConsistent() const {
        const auto& map = board->getMapAssisant();
        for (int y = 0; y < map.getMapHeight(); ++y)
            for (int x = 0; x < map.getMapWidth(); ++x) {
                const TPos t{float(x), float(y)};
                CEntityNN* e = board->tileAt(t);
                EXPECT_EQ(map.tileGidAt(t), e ? e->getValue() : kEmpty) << x << "," << y;
                if (!e) continue;
                const TPosList& own = e->getTposes();
                EXPECT_NE(std::find(own.begin(), own.end(), t), own.end()) << "stale tile " << x << "," << y;
            }
    }
};

TEST_F(CBoardNNMovesTest, TileListsValueListsAndRandomPicksSeeEveryCoveredTile) {
    makeBoard(3, 2);
    // Empty: every tile blank, in reading order, and no entities.
    CBoardNN::PosInfo info = board->posInfo();
    EXPECT_EQ(info.all, (TPosList{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    EXPECT_EQ(info.blank, info.all);
    EXPECT_TRUE(info.entities.empty());
    EXPECT_EQ(board->gidStatInfo().at(kEmpty).size(), 6u);

    CEntityNN* bar = put({{0, 0}, {1, 0}}, 5);
    CEntityNN* single = put({{2, 1}}, 5);
    info = board->posInfo();
    EXPECT_EQ(info.entities, (std::vector<CEntityNN*>{bar, bar, single}));
    EXPECT_EQ(info.entityTiles, (TPosList{{0, 0}, {1, 0}, {2, 1}}));
    EXPECT_EQ(info.blank, (TPosList{{2, 0}, {0, 1}, {1, 1}}));

    const std::map<int, TPosList> values = board->gidStatInfo({{1, 0}});
    EXPECT_EQ(values.at(5), (TPosList{{0, 0}, {2, 1}}));
    EXPECT_EQ(values.at(kEmpty), (TPosList{{2, 0}, {0, 1}, {1, 1}}));

    // The random walk meets each tile once, with the entity that covers it.
    std::map<std::pair<int, int>, CEntityNN*> met;
    board->randomEachTile([&](const TPos& t, CEntityNN* e) {
        EXPECT_TRUE(met.emplace(std::make_pair(int(t.x), int(t.y)), e).second);
        return false;
    });
    ASSERT_EQ(met.size(), 6u);
    EXPECT_EQ((met[{1, 0}]), bar);
    EXPECT_EQ((met[{2, 1}]), single);
    int visited = 0;
    board->randomEachTile([&](const TPos&, CEntityNN*) { return ++visited == 2; });
    EXPECT_EQ(visited, 2) << "a visitor that answers true ends the walk";

    const std::set<std::pair<int, int>> blank{{2, 0}, {0, 1}, {1, 1}};
    for (int i = 0; i < 30; ++i) {
        const TPos pick = board->randomBlankPos();
        EXPECT_EQ(blank.count({int(pick.x), int(pick.y)}), 1u) << pick.x << "," << pick.y;
    }
    put({{2, 0}, {0, 1}, {1, 1}}, 2);
    EXPECT_EQ(board->randomBlankPos(), TPos(-1, -1));
    EXPECT_FALSE(board->hasBlankPos());
}

TEST_F(CBoardNNMovesTest, ATouchFindsTheShapeFromAnyOfItsTiles) {
    makeBoard(3, 2);
    CEntityNN* bar = put({{1, 1}, {2, 1}}, 4);
    layer->setPosition(20, 30);
    layer->setScale(0.5f);
    frames(1);
    RefPtr<engine::Touch> touch = engine::makeRef<engine::Touch>();
    struct Case {
        float x, y;
        TPos tile;
        CEntityNN* entity;
    };
    // Tile (x, y) has its centre at (100 x + 50, 150 - 100 y) in the layer, halved and moved by (20, 30).
    const Case cases[] = {{95, 55, {1, 1}, bar}, {145, 55, {2, 1}, bar}, {45, 55, {0, 1}, nullptr}};
    for (const Case& c : cases) {
        touch->setTouchInfo(0, c.x, kHeight - c.y);
        const auto hit = board->touchAt(touch.get());
        EXPECT_EQ(hit.first, c.tile) << c.x;
        EXPECT_EQ(hit.second, c.entity) << c.x;
    }
    touch->setTouchInfo(0, 5, kHeight - 55);
    EXPECT_EQ(board->touchAt(touch.get()).second, nullptr);
}

TEST_F(CBoardNNMovesTest, ALinePushCarriesEachShapeOnceAndStopsAtTheStopTile) {
    makeBoard(4, 4);
    // A bar down column 0 and a single under it; the start tiles run along the top row from the right, so (3, 0)
    // is the stop tile and the push goes right up to it.
    CEntityNN* bar = put({{0, 0}, {0, 1}}, 1);
    CEntityNN* single = put({{0, 3}}, 2);
    const auto result = board->dealHeavy2(DirUp, 0, false, DirRight);
    EXPECT_TRUE(result.moved);
    EXPECT_EQ(result.maxSteps, 3);
    EXPECT_EQ(grid(), "...1\n...1\n....\n...2\n");
    EXPECT_EQ(bar->getTposes(), (TPosList{{3, 0}, {3, 1}}));
    EXPECT_EQ(single->getTposes(), (TPosList{{3, 3}}));
    expectConsistent();
    EXPECT_EQ(bar->getReferenceCount(), 1u);
    EXPECT_EQ(single->getReferenceCount(), 1u);

    // A start tile that is not free to move, or the stop tile itself, moves nothing.
    makeBoard(4, 2);
    put({{2, 0}, {3, 0}}, 3);
    const auto blocked = board->dealHeavy2(DirUp, 0, false, DirRight);
    EXPECT_FALSE(blocked.moved);
    EXPECT_EQ(grid(), "..33\n....\n");
}

TEST_F(CBoardNNMovesTest, AShuffleMovesEachEntityOnceAndKeepsTheGridWhole) {
    for (bool occupiedOnly : {true, false}) {
        SCOPED_TRACE(occupiedOnly);
        makeBoard(4, 3);
        std::set<CEntityNN*> entities;
        for (int i = 0; i < 6; ++i)
            entities.insert(put({{float(i % 4), float(i / 4)}}, i + 1));
        board->randomBoard(occupiedOnly, true);
        const std::vector<CEntityNN*> after = board->tilesArr(false);
        EXPECT_EQ(after.size(), 6u);
        EXPECT_EQ(std::set<CEntityNN*>(after.begin(), after.end()), entities);
        for (CEntityNN* e : entities) {
            EXPECT_EQ(e->getReferenceCount(), 1u);
            EXPECT_EQ(e->getPosition(), e->position(e->getTposes(), AnchorCentre));
        }
        expectConsistent();
    }
    // Not instant: only the bookkeeping moves, each node stays where it stood.
    makeBoard(4, 3);
    CEntityNN* a = put({{0, 0}}, 1);
    CEntityNN* b = put({{1, 0}}, 2);
    a->setPosition(7, 8);
    b->setPosition(9, 10);
    board->randomBoard(false, false);
    EXPECT_EQ(a->getPosition(), engine::Vec2(7, 8));
    EXPECT_EQ(b->getPosition(), engine::Vec2(9, 10));
    EXPECT_EQ(board->tilesArr(false).size(), 2u);
    expectConsistent();
}

}  // namespace
