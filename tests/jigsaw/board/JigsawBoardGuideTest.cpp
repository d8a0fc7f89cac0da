// Pieces that come onto the board by themselves and the help the board gives: appearance waves and their bounds
// (short or damaged orders place what they can, negative indexes nothing), the tutorial's first wave and steps
// (a restored count it cannot have ends it), the hint kernel, autoplay to the end of a level that is not in tray
// style (and nothing in tray style), its log, the finished picture shown whole, and the free tiles the tray asks
// for.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "jigsaw/board/JigsawBoardStage.h"
#include "util/PzStr.h"

namespace {

using tembril::test::GroupTiles;
using tembril::test::JigsawBoardStage;
using TPos = CJigsawBoard::TPos;

constexpr int kShieldTag = 8989;

class JigsawBoardGuideTest : public JigsawBoardStage {
protected:
    void TearDown() override {
        CbCfg::instance()->autoPlayLog = false;
        engine::Clock::instance().reset();
        engine::Clock::instance().clearUtcOffset();
        JigsawBoardStage::TearDown();
    }
    /// A board in waves restored from a document, so that its appearance indexes are the document's.
    void restoreWaves(const std::string& members) {
        writeFile(saveFile(), "{" + members + "}");
        makeBoard(2, JigsawModePlay, JigsawAppearInWaves);
    }
    std::vector<int> piecesOnBoard() const {
        std::vector<int> ids;
        for (CPieceContainer* group : board->getPieceContainerVec())
            for (const auto& entry : group->getOccupyPieces())
                ids.push_back(entry.second);
        std::sort(ids.begin(), ids.end());
        return ids;
    }
    pz::Json savedState() {
        board->saveWhenAppTerminate();
        return readJson(saveFile());
    }
    std::string logFile() const { return engine::FileUtils::getInstance()->getWritablePath() + "/jigsawLog.txt"; }
};

TEST_F(JigsawBoardGuideTest, ATrayStyleLevelOutsideTheTutorialPlacesNoWaves) {
    makeBoard(2);
    board->checkAppearPieces();
    EXPECT_TRUE(board->getPieceContainerVec().empty());
}

TEST_F(JigsawBoardGuideTest, AFreshLevelInWavesPlacesWavesWhileAtMostTwoGroupsLie) {
    makeBoard(2, JigsawModePlay, JigsawAppearInWaves);
    const pz::Json state = savedState();
    const int waves = state["_pieceAppearWaveIdx"].int_value();
    ASSERT_GE(waves, 1);
    int placed = 0;
    for (int w = 0; w < waves; ++w)
        placed += CJigsawBoard::s_pieceAppearWaveSizes[0][size_t(w)];
    EXPECT_EQ(int(piecesOnBoard().size()), placed);
    EXPECT_EQ(state["_pieceAppearOrderIdx"].int_value(), placed);
    EXPECT_TRUE(board->getPieceContainerVec().size() > 2 || waves == 10);
    // The flood order names every tile once.
    std::set<std::pair<int, int>> tiles;
    for (const pz::Json& tile : state["_appearOrder"].array_items())
        tiles.insert({tile["x"].int_value(), tile["y"].int_value()});
    EXPECT_EQ(tiles.size(), size_t(kPieces));
    EXPECT_EQ(state["_appearOrder"].array_items().size(), size_t(kPieces));
}

TEST_F(JigsawBoardGuideTest, WavesPlaceOnlyWhatTheOrderAndTheIndexesAllow) {
    struct Case {
        const char* what;
        std::string members;
        std::vector<int> pieces;
        int waveIdx;
        int orderIdx;
    };
    // (0,7) is piece 1, (1,7) piece 2, (2,7) piece 3; (0,9) lies below the picture.
    const std::string order = R"("_appearOrder": [{"x": 0, "y": 7}, {"x": 1, "y": 7}],)";
    const std::vector<Case> cases = {
        {"an order shorter than the wave",
         order + R"("_pieceAppearWaveIdx": 0, "_pieceAppearOrderIdx": 0)",
         {1, 2},
         10,
         2},
        {"a negative wave", order + R"("_pieceAppearWaveIdx": -1, "_pieceAppearOrderIdx": 0)", {}, -1, 0},
        {"a negative place in the order", order + R"("_pieceAppearWaveIdx": 0, "_pieceAppearOrderIdx": -5)", {}, 0, -5},
        {"a place past the order",
         order + R"("_pieceAppearWaveIdx": 0, "_pieceAppearOrderIdx": 2147483000)",
         {},
         10,
         2},
        {"no wave left", order + R"("_pieceAppearWaveIdx": 10, "_pieceAppearOrderIdx": 0)", {}, 10, 0},
        {"tiles off the picture and a piece already out",
         R"("_board": [{"jid": 3, "pos": {"x": 5, "y": 5}}],
            "_appearOrder": [{"x": 0, "y": 9}, {"x": 2, "y": 7}, {"x": 1, "y": 7}, {"x": -1, "y": 0}],
            "_pieceAppearWaveIdx": 0, "_pieceAppearOrderIdx": 0)",
         {2, 3},
         10,
         4},
        {"tiles far off the picture",
         R"("_appearOrder": [{"x": 0, "y": 2147483647}, {"x": -2147483648, "y": -2147483648}, {"x": 1, "y": 7}],
            "_pieceAppearWaveIdx": 0, "_pieceAppearOrderIdx": 0)",
         {2},
         10,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        restoreWaves(c.members);
        board->checkAppearPieces();
        EXPECT_EQ(piecesOnBoard(), c.pieces);
        const pz::Json state = savedState();
        EXPECT_EQ(state["_pieceAppearWaveIdx"].int_value(), c.waveIdx);
        EXPECT_EQ(state["_pieceAppearOrderIdx"].int_value(), c.orderIdx);
    }
}

TEST_F(JigsawBoardGuideTest, ALevelsAppearanceOrderMayNameIdsOffThePicture) {
    level.appearModes = {{std::numeric_limits<int>::min(), 0, 1, 2, 49, std::numeric_limits<int>::max()}};
    makeBoard(2, JigsawModePlay, JigsawAppearInWaves);
    EXPECT_EQ(piecesOnBoard(), (std::vector<int>{1, 2}));
    const pz::Json order = savedState()["_appearOrder"];
    ASSERT_EQ(order.array_items().size(), 6u);
    // The lowest id lies below the picture, as every id before the first does, and not above it.
    EXPECT_EQ(order[0]["x"].int_value(), -3);
    EXPECT_GT(order[0]["y"].int_value(), kRows);
}

TEST_F(JigsawBoardGuideTest, LateWavesFillTheRowBelowThePictureFirst) {
    // Pieces 1, 3, 5, 13, 15 and 17: no two of them fit together, so none joins on the way.
    const std::string order =
        R"("_appearOrder": [{"x": 0, "y": 7}, {"x": 2, "y": 7}, {"x": 4, "y": 7}, {"x": 0, "y": 5}, {"x": 2, "y": 5},
                            {"x": 4, "y": 5}], "_board": [{"jid": 48, "pos": {"x": 5, "y": 0}}],)";
    const auto rowsOfNewPieces = [&] {
        std::set<int> rows;
        for (CPieceContainer* group : board->getPieceContainerVec())
            for (const auto& [tile, id] : group->getOccupyPieces())
                if (id != 48) rows.insert(int(tile.y));
        return rows;
    };
    restoreWaves(order + R"("_pieceAppearWaveIdx": 5, "_pieceAppearOrderIdx": 0)");  // the wave before the late ones
    board->checkAppearPieces();
    EXPECT_EQ(piecesOnBoard().size(), 7u);
    EXPECT_EQ(rowsOfNewPieces().count(kRows), 0u);

    restoreWaves(order + R"("_pieceAppearWaveIdx": 6, "_pieceAppearOrderIdx": 0)");
    board->checkAppearPieces();
    EXPECT_EQ(piecesOnBoard().size(), 7u);
    EXPECT_EQ(rowsOfNewPieces(), std::set<int>{kRows});
}

TEST_F(JigsawBoardGuideTest, TheTutorialPutsItsFirstWaveOnItsOwnTilesAndPointsAtTheFirstJoin) {
    makeBoard(1);
    ASSERT_TRUE(board->isGuiding());
    const std::set<GroupTiles> firstWave = {{{43, {2, 2}}}, {{31, {5, 3}}}, {{37, {4, 1}}}};
    EXPECT_EQ(groupsOf(board.get()), firstWave);
    frames(3);
    ASSERT_EQ(sceneLayer->guideStarts, std::vector<bool>{true});
    // Piece 37 belongs below piece 43: from (4, 1) to (2, 3). The holes: start, target, the target group's tile,
    // then each tile of the moved group and where it will lie.
    const auto rects = board->getGuideRects2World();
    ASSERT_EQ(rects.size(), 5u);
    const auto centre = [&](const TPos& tile) {
        return board->getGameLayer()->convertToWorldSpace(board->getMapAssisant().positionAtAnchor(tile, AnchorCentre));
    };
    const auto holds = [](const std::vector<engine::Vec2>& rect, const engine::Vec2& p) {
        return p.x > rect[0].x && p.x < rect[1].x && p.y > rect[0].y && p.y < rect[1].y;
    };
    EXPECT_TRUE(holds(rects[0], centre(TPos(4, 1))));
    EXPECT_TRUE(holds(rects[1], centre(TPos(2, 3))));
    EXPECT_TRUE(holds(rects[2], centre(TPos(2, 2))));
    EXPECT_TRUE(holds(rects[3], centre(TPos(4, 1))));
    EXPECT_TRUE(holds(rects[4], centre(TPos(2, 3))));
    // Ten units beyond the tile on each side.
    const float tileWidth = board->getTileSize().width * board->getGameLayer()->getScaleX();
    EXPECT_NEAR(rects[0][1].x - rects[0][0].x, tileWidth + 20 * board->getGameLayer()->getScaleX(), 0.5f);
}

TEST_F(JigsawBoardGuideTest, AnEmptyBoardIsNoMatchForTheTutorialTheHintOrTheAutoplay) {
    writeFile(tembril::test::dataDir() + _JigsawProfileKey(false, 1, -1), R"({"_board": [], "_guideStepLeft": 5})");
    makeBoard(1);
    ASSERT_TRUE(board->isGuiding());
    frames(3);
    EXPECT_FALSE(board->isGuiding());
    EXPECT_EQ(sceneLayer->guideFinishes, 1);
    EXPECT_TRUE(sceneLayer->guideStarts.empty());

    makeBoard(2);
    board->hitOneStepKernal();
    EXPECT_TRUE(sceneLayer->guideStarts.empty());

    // Autoplay in tray style: the cover fades, and no piece ever comes.
    makeBoard(2, JigsawModeAutoPlay);
    board->autoplayStart();
    runUntil([] { return false; }, 3);
    EXPECT_TRUE(board->getPieceContainerVec().empty());
    EXPECT_EQ(sceneLayer->overLayers, 0);
}

TEST_F(JigsawBoardGuideTest, ARestoredTutorialGoesOnOnlyWithAStepCountItCanHave) {
    // Piece 37 fits below piece 43, so a tutorial with steps left points at it.
    const std::string pieces = R"("_board": [{"jid": 43, "pos": {"x": 2, "y": 2}}, {"jid": 31, "pos": {"x": 5, "y": 3}},
                                             {"jid": 37, "pos": {"x": 4, "y": 1}}])";
    for (const auto& [steps, guiding] : std::vector<std::pair<std::string, bool>>{
             {"5", true}, {"7", true}, {"8", false}, {"-1", false}, {"-2147483648", false}}) {
        SCOPED_TRACE(steps);
        writeFile(tembril::test::dataDir() + _JigsawProfileKey(false, 1, -1),
                  "{" + pieces + R"(, "_guideStepLeft": )" + steps + "}");
        makeBoard(1);
        frames(3);
        EXPECT_EQ(board->isGuiding(), guiding);
    }
}

TEST_F(JigsawBoardGuideTest, TheHintPointsAtTheGroupThatFitsTheLargest) {
    makeBoard(2);
    placeShifted({1, 2, 3}, 0, -2);
    board->createPieceContainer(4, TPos(5, 1));
    board->hitOneStepKernal();
    ASSERT_EQ(sceneLayer->guideStarts, std::vector<bool>{true});
    // Start, target, the three tiles of the largest group, then piece 4 now and after the move.
    EXPECT_EQ(board->getGuideRects2World().size(), 7u);
}

TEST_F(JigsawBoardGuideTest, WithNoFitOnTheBoardTheHintFetchesAFittingPieceFromTheTray) {
    makeBoard(2);
    placeShifted({1, 2, 3}, 0, 0);
    openTray({20, 4, 30});
    board->hitOneStepKernal();
    EXPECT_TRUE(sceneLayer->guideStarts.empty());
    // The page scrolls to the cell of piece 4, flies it to a free tile, and the hint then points at where it fits.
    ASSERT_TRUE(runUntil([&] { return !sceneLayer->guideStarts.empty(); }, 5));
    EXPECT_EQ(trayPieces(), (std::vector<int>{20, 30}));
    EXPECT_EQ(piecesOnBoard(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(board->getGuideRects2World().size(), 7u);
}

TEST_F(JigsawBoardGuideTest, AHintWhosePlaceLiesOffTheMapFirstMovesTheLargestGroupHome) {
    makeBoard(2);
    placeShifted({1, 2, 3}, 0, 1);  // the row below the picture: piece 4 would belong off the map
    board->createPieceContainer(4, TPos(5, 1));
    board->hitOneStepKernal();
    EXPECT_NE(sceneLayer->getChildByTag(kShieldTag), nullptr);
    EXPECT_FALSE(sceneLayer->clickAllowed);
    EXPECT_TRUE(sceneLayer->guideStarts.empty());
    ASSERT_TRUE(runUntil([&] { return !sceneLayer->guideStarts.empty(); }, 5));
    EXPECT_EQ(sceneLayer->getChildByTag(kShieldTag), nullptr);
    EXPECT_TRUE(sceneLayer->clickAllowed);
    const std::set<GroupTiles> groups = {{{1, {0, 7}}, {2, {1, 7}}, {3, {2, 7}}}, {{4, {5, 1}}}};
    EXPECT_EQ(groupsOf(board.get()), groups);
}

TEST_F(JigsawBoardGuideTest, AutoplayFinishesALevelInWavesAndLogsItsOrder) {
    engine::Clock::instance().setUtcOffset(0);
    // 5 March 2024, 9:07:01.9: the order is logged when the cover has faded, 1.3 s later.
    engine::Clock::instance().setFixed(1709629621.9);
    makeBoard(2, JigsawModeAutoPlay, JigsawAppearInWaves);
    EXPECT_TRUE(board->getPieceContainerVec().empty());
    board->autoplayStart();
    ASSERT_TRUE(runUntil([&] { return sceneLayer->overLayers == 1; }, 300));
    EXPECT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_EQ(largestGroupSize(board.get()), size_t(kPieces));

    std::istringstream log(engine::FileUtils::getInstance()->getStringFromFile(logFile()));
    std::string rule, date, order, rest;
    ASSERT_TRUE(std::getline(log, rule) && std::getline(log, date) && std::getline(log, order));
    EXPECT_FALSE(std::getline(log, rest));
    EXPECT_EQ(rule, "-------------");
    EXPECT_EQ(date, "2024/3/5 9:7:3");
    const pz::Json logged = pz::Json::parse(order);
    std::vector<int> ids;
    for (const pz::Json& id : logged.array_items())
        ids.push_back(id.int_value());
    std::sort(ids.begin(), ids.end());
    ASSERT_EQ(ids.size(), size_t(kPieces));
    for (int id = 1; id <= kPieces; ++id)
        EXPECT_EQ(ids[size_t(id - 1)], id);
}

TEST_F(JigsawBoardGuideTest, AutoplayWithTheFixedOrderStartsWithItsFirstPiecesAndWritesNoLog) {
    CbCfg::instance()->autoPlayLog = true;
    makeBoard(2, JigsawModeAutoPlay, JigsawAppearInWaves);
    board->autoplayStart();
    ASSERT_TRUE(runUntil([&] { return !piecesOnBoard().empty(); }, 3, 1.0f / 60));
    // The first wave is 38, 37, 39; when two of them happen to land side by side and join, the next wave follows
    // at once, so the board holds a prefix of the fixed order.
    const std::vector<int> pieces = piecesOnBoard();
    ASSERT_GE(pieces.size(), 3u);
    std::vector<int> prefix(CJigsawBoard::s_autoplayPieceOrder.begin(),
                            CJigsawBoard::s_autoplayPieceOrder.begin() + long(pieces.size()));
    std::sort(prefix.begin(), prefix.end());
    EXPECT_EQ(pieces, prefix);
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(logFile()));
}

TEST_F(JigsawBoardGuideTest, AutoplayOnABoardWithoutACoverStartsAtOnce) {
    makeBoard(2);  // play mode: no cover
    board->autoplayStart();
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(logFile()));
    EXPECT_TRUE(board->getPieceContainerVec().empty()) << "tray style, and no autoplay step outside its mode";
}

TEST_F(JigsawBoardGuideTest, TheFinishedDisplayPutsEveryPieceHomeAsOneGroup) {
    makeBoard(2, JigsawModeFinished);
    ASSERT_EQ(board->getPieceContainerVec().size(), 1u);
    EXPECT_EQ(largestGroupSize(board.get()), size_t(kPieces));
    EXPECT_EQ(board->getPieceContainerVec().front()->getTpos(),
              home(board->getPieceContainerVec().front()->getPieceVec().front()->getPieceId()));
}

TEST_F(JigsawBoardGuideTest, FreeTilesAreTheMapTilesNoGroupCovers) {
    makeBoard(2);
    placeShifted({1, 2}, 0, 0);
    board->createPieceContainer(30, TPos(-4, 2));  // off the map: covers no map tile
    CJigsawBoard::TPosList free;
    board->getNoPiecePos(free);
    EXPECT_EQ(free.size(), size_t(kPieces - 2));
    EXPECT_EQ(std::count(free.begin(), free.end(), TPos(0, 7)), 0);
    EXPECT_EQ(free.front(), TPos(0, 0)) << "column by column, each from the top";
    EXPECT_EQ(free[1], TPos(0, 1));

    makeBoard(2, JigsawModeFinished);
    board->getNoPiecePos(free);
    EXPECT_TRUE(free.empty());
}

}  // namespace
