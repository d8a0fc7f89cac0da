// Tile-map geometry and searches: both conversions on every layout, neighbour steps and their inverse, angles,
// sweeps, the value grid's border, region and path searches, and the scan for runs with wild values.
#include "jigsaw/board/CMapAssisant.h"

#include <gtest/gtest.h>

#include "engine/widgets/DrawNode.h"
#include "jigsaw/data/CbCfg.h"
#include "util/UtilStage.h"

namespace {

using engine::Vec2;
using TPos = CMapAssisant::TPos;
using TPosList = CMapAssisant::TPosList;

// Builds a map record with square tiles whose blank value is -1. dir8 switches from the layout's
// plain neighbours to eight.
MapCfgKernal record(int layout, int width, int height, float tile, bool dir8 = false) {
    MapCfgKernal r;
    r.mapWidth = width;
    r.mapHeight = height;
    r.tileWidth = tile;
    r.tileHeight = tile;
    r.defaultValue = -1;
    r.orientation = layout;
    r.flag = dir8;
    // The two offsets are unequal and not zero, so a conversion that forgets or swaps them gives
    // wrong positions.
    r.offsetX = 7;
    r.offsetY = 11;
    return r;
}

class CMapAssisantTest : public tembril::test::UtilStage {
protected:
    // One map object serves a whole test: setUpWithUserMap gives it a new shape and a blank value
    // grid, so loops can call it for each case.
    CMapAssisant map;

    /// A one-row map holding `values`.
    void row(const std::vector<int>& values) {
        map.setUpWithUserMap(record(MapSquare, int(values.size()), 1, 10));
        for (size_t x = 0; x < values.size(); ++x)
            map.setTileGidAt(TPos(float(x), 0), values[x]);
    }
    // Asks for runs of at least three equal values. Tiles holding a skip value or listed in
    // exclude join no run, and a wild value can complete a run of any other value.
    std::vector<TPosList> runs(const std::vector<int>& skip, const TPosList& exclude, const std::vector<int>& wild) {
        return map.sameValueOnOneLine(3, skip, false, exclude, wild);
    }
};

TEST_F(CMapAssisantTest, EveryLayoutFindsTheTileUnderEachTileCentre) {
    for (int layout : {MapSquare, MapHexColumns, MapIsometric, MapHexRows}) {
        map.setUpWithUserMap(record(layout, 5, 4, 100));
        // The loops go one tile past each side of the 5 x 4 map, because both conversions must
        // agree off the map too. Rounding toward zero would fold column -1 onto column 0.
        for (int y = -1; y <= 4; ++y)
            for (int x = -1; x <= 5; ++x) {
                const TPos t{float(x), float(y)};
                EXPECT_EQ(map.tposAt(map.positionAtAnchor(t, AnchorCentre)), t) << "layout " << layout;
            }
    }
}

// Eight rows of 126 make 1008 pixels. Row 0 is the top one, so its centre lies 63 below the upper
// edge, and the offset (7, 11) is added last.
TEST_F(CMapAssisantTest, SquarePositionsCountRowsFromTheTop) {
    map.setUpWithUserMap(record(MapSquare, 6, 8, 126));
    EXPECT_EQ(map.getMapHeightPx(), 1008);
    EXPECT_EQ(map.positionAtAnchor(TPos(0, 0), AnchorCentre), Vec2(63 + 7, 1008 - 63 + 11));
    // Less the offset, x is -7 and must give a negative column; y = 5 in the next call becomes -6
    // and must give a row past the last one.
    const TPos left = map.tposAt(Vec2(0, 500));
    const TPos below = map.tposAt(Vec2(100, 5));
    EXPECT_LT(left.x, 0);
    EXPECT_GE(below.y, 8);
    EXPECT_FALSE(map.beValidLoc(left));
    EXPECT_FALSE(map.beValidLoc(below));
}

// Odd columns sit half a tile lower, so one step down-right keeps the row when it leaves column 0
// but adds one when it leaves column 1. Neighbouring columns overlap by a quarter tile: four
// columns of 100 take 400 - 75 = 325 pixels. With hex rows the same holds for the height, and odd
// rows shift right.
TEST_F(CMapAssisantTest, StaggeredLayoutsShiftOddLinesAndShrinkTheirExtent) {
    map.setUpWithUserMap(record(MapHexColumns, 4, 3, 100));
    EXPECT_EQ(map.positionAt(TPos(1, 0)).y, map.positionAt(TPos(0, 0)).y - 50);
    EXPECT_EQ(map.tposAtTpos(TPos(0, 0), DirDownRight), TPos(1, 0));
    EXPECT_EQ(map.tposAtTpos(TPos(1, 0), DirDownRight), TPos(2, 1));
    EXPECT_EQ(map.getMapWidthPx(), 400 - 300 / 4);
    map.setUpWithUserMap(record(MapHexRows, 4, 3, 100));
    EXPECT_EQ(map.getMapHeightPx(), 300 - 200 / 4);
    EXPECT_EQ(map.positionAt(TPos(0, 1)).x, map.positionAt(TPos(0, 0)).x + 50);
}

// Every tile of the map is tried, border tiles included, so many of the steps end outside it.
// Stepping back and naming the direction must work there as well.
TEST_F(CMapAssisantTest, EachStepOfALayoutIsUndoneByItsOppositeAndNamedBack) {
    struct Case {
        int layout;
        bool dir8;
    };
    for (const Case& c :
         {Case{MapSquare, true}, Case{MapHexColumns, false}, Case{MapIsometric, false}, Case{MapHexRows, false}}) {
        map.setUpWithUserMap(record(c.layout, 4, 4, 100, c.dir8));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                for (eDir d : map.getMapDirArr()) {
                    const TPos t{float(x), float(y)};
                    const TPos n = map.tposAtTpos(t, d);
                    EXPECT_EQ(map.tposAtTpos(n, gDirOp(d)), t) << c.layout << " dir " << d;
                    EXPECT_EQ(map.dirBetweenTpos(t, n), d) << c.layout << " at " << x << "," << y;
                }
    }
}

// A container height alone changes nothing and the record's own offset stands. Once there is a
// width, the offset is (400 - 200) / 2 = 100 and (600 - 200) / 2 = 200, plus extraA and extraB,
// and the 7 and 11 no longer count.
TEST_F(CMapAssisantTest, ContainerCentresTheMapOnlyWhenItHasAWidth) {
    MapCfgKernal r = record(MapSquare, 2, 2, 100);
    r.containerHeight = 600;
    map.setUpWithUserMap(r);
    EXPECT_EQ(map.getMapOffset(), Vec2(7, 11));
    r.containerWidth = 400;
    r.extraA = 5;
    r.extraB = -5;
    map.setUpWithUserMap(r);
    EXPECT_EQ(map.getMapOffset(), Vec2(100 + 5, 200 - 5));
}

// Angles are in degrees, counted from the right toward up, and each direction owns a sector
// centred on it. With four directions the border is at 45, which already counts as up; with eight
// it is at 22.5, so 22 is right and 23 is up-right. Negative angles wrap round. The isometric
// layout names its directions differently: angle 0 is up there.
TEST_F(CMapAssisantTest, AnglesAndDisplacementsGiveDirections) {
    struct Case {
        int layout;
        bool dir8;
        float angle;
        eDir dir;
    };
    const Case cases[] = {
        {MapSquare, false, 44, DirRight},  {MapSquare, false, 45, DirUp},     {MapSquare, false, 180, DirLeft},
        {MapSquare, false, 270, DirDown},  {MapSquare, false, -10, DirRight}, {MapSquare, true, 22, DirRight},
        {MapSquare, true, 23, DirUpRight}, {MapSquare, true, 200, DirLeft},   {MapHexColumns, false, 30, DirUpRight},
        {MapHexColumns, false, 90, DirUp}, {MapHexRows, false, 0, DirRight},  {MapHexRows, false, 200, DirLeft},
        {MapIsometric, false, 0, DirUp},
    };
    for (const Case& c : cases) {
        map.setUpWithUserMap(record(c.layout, 3, 3, 100, c.dir8));
        EXPECT_EQ(map.dirFromVector(CVector{c.angle, 1}), c.dir) << c.layout << " at " << c.angle;
    }
    EXPECT_EQ(dirFromVector(CVector{23, 1}, true), DirUpRight);
    map.setUpWithUserMap(record(MapSquare, 3, 3, 100));
    // The direction runs from the second point to the first.
    EXPECT_EQ(map.dirBetweenPos(Vec2(10, 0), Vec2(0, 0)), DirRight);
    EXPECT_EQ(map.dirBetweenPos(Vec2(0, -10), Vec2(0, 0)), DirDown);
    EXPECT_EQ(map.dirFromDistance(Vec2(130, 0)), DirRight);
    EXPECT_EQ(map.dirFromDistance(Vec2(-5, 0)), DirLeft);
    EXPECT_EQ(map.dirFromDistance(Vec2(999, 999)), DirDownRight);
}

// Tiles that are not neighbours give one of two answers: (4, 2) yields DirNotNeighbour, but (0,
// 2), just as far away on the other side, yields DirInvalid, as the tile itself does. A caller has
// to handle both.
TEST_F(CMapAssisantTest, DirectionBetweenTilesNamesOnlyNeighbours) {
    map.setUpWithUserMap(record(MapSquare, 5, 5, 100));
    const TPos from(2, 2);
    EXPECT_EQ(map.dirBetweenTpos(from, TPos(2, 2)), DirInvalid);
    EXPECT_EQ(map.dirBetweenTpos(from, TPos(4, 2)), DirNotNeighbour);
    EXPECT_EQ(map.dirBetweenTpos(from, TPos(0, 2)), DirInvalid);
    EXPECT_EQ(map.dirBetweenTpos(from, TPos(3, 2)), DirRight);
}

TEST_F(CMapAssisantTest, SweepsFollowTheirBorderAndOptions) {
    map.setUpWithUserMap(record(MapSquare, 3, 2, 10));
    auto sweep = [&](int dir, bool reverse, bool snake, int start, bool onlyStart) {
        TPosList seen;
        // The visitor records the tile and returns false, which keeps the sweep going; true would
        // end it.
        map.travelAtDir(
            dir, [&](const TPos& t, int) { return seen.push_back(t), false; }, reverse, snake, start, onlyStart);
        return seen;
    };
    using L = TPosList;
    // The snake option turns every second line round, so row 1 is walked from right to left.
    EXPECT_EQ(sweep(DirLeft, false, true, 0, false), (L{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {1, 1}, {0, 1}}));
    EXPECT_EQ(sweep(DirLeft, false, false, 0, false), (L{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
    // A sweep from the top border starts at the right-hand column and goes down each one. Reverse,
    // in the next check, takes the start tiles from the left instead.
    EXPECT_EQ(sweep(DirUp, false, false, 0, false), (L{{2, 0}, {2, 1}, {1, 0}, {1, 1}, {0, 0}, {0, 1}}));
    EXPECT_EQ(sweep(DirUp, true, false, 0, true), (L{{0, 0}, {1, 0}, {2, 0}}));
    // The start tiles are (2, 0), (1, 0), (0, 0); beginning at index 1 leaves the last two.
    EXPECT_EQ(sweep(DirUp, false, false, 1, true), (L{{1, 0}, {0, 0}}));
    EXPECT_EQ(sweep(DirDownRight, false, false, 0, false).size(), 6u);
    // The top border has three start tiles, so index 3 is the first one past the end.
    for (int bad : {3, 99})
        EXPECT_TRUE(sweep(DirUp, false, false, bad, false).empty());
    for (int bad : {-1, 8, 9})
        EXPECT_TRUE(sweep(bad, false, false, 0, false).empty()) << bad;
    EXPECT_TRUE(sweep(DirUp, false, false, -1, false).empty());
    int visits = 0;
    map.travelAtDir(DirLeft, [&](const TPos&, int line) { return ++visits, line == 1; });
    EXPECT_EQ(visits, 4);
    TPosList random;
    map.travelRandom([&](const TPos& t) { return random.push_back(t), false; });
    // The order of a random walk is not fixed, so the tiles are sorted into reading order. The
    // comparison then shows that each was met exactly once.
    std::sort(random.begin(), random.end(),
              [](const TPos& a, const TPos& b) { return a.y < b.y || (a.y == b.y && a.x < b.x); });
    EXPECT_EQ(random, (L{{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST_F(CMapAssisantTest, ValueGridOutsideTheMapReadsDefaultAndIgnoresWrites) {
    map.setUpWithUserMap(record(MapSquare, 3, 2, 10));
    map.setTileGidAt(TPos(0, 0), 1);
    // The last tile, at x = -0.5, would become column 0 if it were cut to an integer before the
    // range check.
    for (const TPos& t : TPosList{{-1, 0}, {3, 0}, {0, 2}, {0, -1}, {-0.5f, 0}}) {
        map.setTileGidAt(t, 5);
        EXPECT_EQ(map.tileGidAt(t), -1);
        EXPECT_FALSE(map.canPassAt(t));
    }
    EXPECT_TRUE(map.canPassAt(TPos(0, 0)));
    EXPECT_EQ(map.valueGridText(), "1\t-1\t-1\t\n-1\t-1\t-1\t\n");
    // Both streams are captured, so the grid can be shown to reach standard error and nothing to
    // reach standard output.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    map.dumplayerInfo();
    const std::string errText = testing::internal::GetCapturedStderr();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "standard output carries the host's script answers";
    EXPECT_EQ(errText, "1\t-1\t-1\t\n-1\t-1\t-1\t\n") << "the grid goes to the log";
    for (int bad : {-1, 8, 9}) {
        EXPECT_EQ(map.tileGidAtDir(TPos(1, 0), bad), -1);
        EXPECT_EQ(map.tposAtTpos(TPos(1, 0), bad), TPos(1, 0));
        EXPECT_EQ(map.distanceByDir(bad), Vec2());
    }
    EXPECT_EQ(gDirOp(-1), DirNotNeighbour);
    EXPECT_EQ(gDirOp(10), DirNotNeighbour);
    EXPECT_EQ(gDirOp(DirUpLeft), DirDownRight);
}

TEST_F(CMapAssisantTest, RegionSearchGrowsBreadthFirstAndAvoidsExcludedTiles) {
    map.setUpWithUserMap(record(MapSquare, 3, 3, 10));
    const auto all = [](int, int) { return true; };
    // Neighbours are tried up, right, down, left. The number is not the distance: it fits one more
    // than the list index of the tile from which this one was found. So (2, 2), reached from (2,
    // 1) at index 2, has 3, and (0, 2), reached from (1, 2) at index 3, has 4.
    const std::vector<std::pair<TPos, int>> expected = {{{1, 1}, 0}, {{1, 0}, 1}, {{2, 1}, 1}, {{1, 2}, 1}, {{0, 1}, 1},
                                                        {{2, 0}, 2}, {{0, 0}, 2}, {{2, 2}, 3}, {{0, 2}, 4}};
    EXPECT_EQ(map.searchSameValuePos(TPos(1, 1), {}, all, false), expected);
    // A wall of excluded tiles down the middle column is neither found nor crossed.
    const auto left = map.searchSameValuePos(TPos(0, 0), {{1, 0}, {1, 1}, {1, 2}}, all, true);
    EXPECT_EQ(left.size(), 3u);
    for (const auto& hit : left)
        EXPECT_EQ(hit.first.x, 0);
    // The predicate gets the start tile's value and the candidate's. One tile now differs, and the
    // other eight still connect around it.
    map.setTileGidAt(TPos(0, 1), 4);
    EXPECT_EQ(map.searchSameValuePos(
                     TPos(0, 0), {}, [](int s, int v) { return s == v; }, false)
                  .size(),
              8u);
    EXPECT_TRUE(map.searchSameValuePos(TPos(-1, 0), {}, all, false).empty());
}

// Tiles with value 0 block the way. With (1, 0) and (1, 1) closed, the path goes round through row
// 2; it leaves out the start tile and includes the goal. An empty list can mean that there is no
// way, that the start is off the map, or that start and goal are the same tile.
TEST_F(CMapAssisantTest, PathsCrossOnlyPassableTiles) {
    map.setUpWithUserMap(record(MapSquare, 3, 3, 10));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            map.setTileGidAt(TPos(float(x), float(y)), 1);
    map.setTileGidAt(TPos(1, 0), 0);
    map.setTileGidAt(TPos(1, 1), 0);
    EXPECT_EQ(map.getPathToTpos(TPos(0, 0), TPos(2, 0)), (TPosList{{0, 1}, {0, 2}, {1, 2}, {2, 2}, {2, 1}, {2, 0}}));
    EXPECT_TRUE(map.getPathToTpos(TPos(0, 0), TPos(0, 0)).empty());
    // This closes the last gap in the middle column and cuts the map in two.
    map.setTileGidAt(TPos(1, 2), 0);
    EXPECT_TRUE(map.getPathToTpos(TPos(0, 0), TPos(2, 0)).empty());
    EXPECT_TRUE(map.getPathToTpos(TPos(-1, 0), TPos(0, 0)).empty());
}

// A wild tile counts for the values beside it: in 1 9 2 2 the 9 joins the two 2s, and in 1 1 9 2
// it joins the two 1s. A skipped value or an excluded tile cuts the line, so five 1s with the
// middle one excluded leave two pairs, both too short.
TEST_F(CMapAssisantTest, LineScanFindsRunsWithSharedWildTiles) {
    struct Case {
        std::vector<int> values;
        std::vector<int> skip;
        TPosList exclude;
        std::vector<TPosList> expected;
    };
    const std::vector<int> wild = {9};
    const Case cases[] = {
        {{1, 1, 1, 2, 2}, {}, {}, {{{0, 0}, {1, 0}, {2, 0}}}},
        {{1, 9, 2, 2}, {}, {}, {{{1, 0}, {2, 0}, {3, 0}}}},
        {{1, 1, 9, 2}, {}, {}, {{{0, 0}, {1, 0}, {2, 0}}}},
        {{1, 1, 5, 1, 1}, {5}, {}, {}},
        {{1, 1, 1, 1, 1}, {}, {{2, 0}}, {}},
        // A line that starts with a wild tile: the step back stops at the border.
        {{9, 1, 1}, {}, {}, {{{0, 0}, {1, 0}, {2, 0}}}},
        // ... and at an excluded wild tile, which joins no run.
        {{9, 9, 1, 1}, {}, {{0, 0}}, {{{1, 0}, {2, 0}, {3, 0}}}},
        {{9, 9, 1, 1}, {}, {}, {{{0, 0}, {1, 0}, {2, 0}, {3, 0}}}},
    };
    for (const Case& c : cases) {
        row(c.values);
        EXPECT_EQ(runs(c.skip, c.exclude, wild), c.expected) << c.values.size() << " values, first " << c.values[0];
    }
}

TEST_F(CMapAssisantTest, OutlinesAndTheDebugLayerFollowTheLayout) {
    // Each layout is paired with the number of border segments around one tile; the isometric one
    // yields none.
    for (auto [layout, segments] :
         {std::pair{MapSquare, 4u}, {MapHexColumns, 6u}, {MapHexRows, 6u}, {MapIsometric, 0u}}) {
        map.setUpWithUserMap(record(layout, 2, 2, 100));
        const auto outline = map.getValidDirsAndBoard(TPos(1, 1));
        EXPECT_EQ(outline.first, map.getMapDirArr());
        ASSERT_EQ(outline.second.size(), segments);
        // back() and front() may not be called on an empty list, so the check that the last
        // segment ends where the first begins is left out for the isometric layout.
        if (segments) {
            EXPECT_EQ(outline.second.back()[1], outline.second.front()[0]);
        }
    }
    ASSERT_TRUE(g_release);
    map.setUpWithUserMap(record(MapSquare, 2, 2, 100));
    EXPECT_TRUE(map.getDebugLayer()->isEmpty());
    // The debug layer is filled during setUpWithUserMap and only while g_release is false. The
    // flag is global, so it is put back straight after that call, before anything is checked, to
    // keep other tests from seeing it changed.
    g_release = false;
    map.setUpWithUserMap(record(MapSquare, 2, 2, 100));
    g_release = true;
    EXPECT_FALSE(map.getDebugLayer()->isEmpty());
}

}  // namespace
