// The saved state of a jigsaw level: a board rebuilt from its file has the same groups on the same tiles and the
// stored counters, a merge count past the picture cut to it; a file that cannot belong to the picture (a piece not
// of it, or far off the map) starts the level afresh; members of the wrong kind keep their defaults; nothing is
// written outside play or during the tutorial; a picture completed while it is rebuilt saves without asking for a
// tray that does not exist yet.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jigsaw/board/JigsawBoardStage.h"
#include "jigsaw/data/jigsawData.h"

namespace {

using tembril::test::JigsawBoardStage;

// Board state goes through a JSON file here: a test writes that file or lets a board save it,
// builds a board of code 2 over it, and compares the groups, the counters and the next save.
// makeBoard lets go of the old board before it creates the new one, so expected groups are copied
// into plain values first. saveFile() is keyed to code 2, and a board of another code needs its
// own path. jigsawData outlives the boards, so tests that check the level state set it to 0 before
// they build.
class JigsawBoardStateTest : public JigsawBoardStage {
protected:
    /// A board of four groups: five pieces, two, one, and one lying off the map.
    void buildFourGroups() {
        // The shifts keep the groups apart. For example, piece 1 goes from its home (0, 7) to (0,
        // 6), piece 20 from (1, 4) to (3, 4), and piece 48 from (5, 0) to (2, 0).
        makeBoard(2);
        placeShifted({1, 2, 3, 7, 8}, 0, -1);
        placeShifted({20, 26}, 2, 0);
        placeShifted({48}, -3, 0);
        board->createPieceContainer(30, CJigsawBoard::TPos(-2, 9));
    }
    // Works on a copy of the members, so the given document stays as it was and calls can be
    // nested to change several members.
    static pz::Json withMember(const pz::Json& document, const std::string& key, const pz::Json& value) {
        pz::Json::object members = document.object_items();
        members[key] = value;
        return pz::Json(members);
    }
    // Entries are pasted in as raw text, so a case can hold ones that a board would not save.
    static std::string boardOf(const std::string& pieces) { return R"({"over": false, "_board": [)" + pieces + "]}"; }
    int levelState() const { return jigsawData::getInstance()->getDiffLevelState(2, 0); }
};

TEST_F(JigsawBoardStateTest, ASavedBoardComesBackWithTheSameGroupsAndCounters) {
    buildFourGroups();
    const auto groups = groupsOf(board.get());
    ASSERT_EQ(groups.size(), 4u);
    board->saveWhenAppTerminate();
    const pz::Json saved = readJson(saveFile());
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["_board"].array_items().size(), 9u);
    EXPECT_FALSE(saved["over"].bool_value());
    // Tray style, but the scene has no tray page: an empty tray, and the scene is not asked.
    EXPECT_TRUE(saved["_piecesAllInBottomOrder"].is_array());
    EXPECT_TRUE(saved["_piecesAllInBottomOrder"].array_items().empty());
    EXPECT_EQ(sceneLayer->profileReads, 0);

    // The stored count wins over the merges that rebuilding makes.
    writeFile(saveFile(), withMember(withMember(saved, "_mergedCnt", 17), "_pieceAppearWaveIdx", 3).dump());
    makeBoard(2);
    EXPECT_EQ(groupsOf(board.get()), groups);
    EXPECT_EQ(board->getMergedCnt(), 17);
    board->saveWhenAppTerminate();
    const pz::Json again = readJson(saveFile());
    // The wave index is checked through a second save, which shows that it was both read and
    // written back.
    EXPECT_EQ(again["_pieceAppearWaveIdx"].int_value(), 3);
    EXPECT_EQ(again["_board"].array_items().size(), 9u);
}

TEST_F(JigsawBoardStateTest, ATrayStyleBoardSavesTheTrayOrderOfTheScene) {
    makeBoard(2);
    // The tray needs the board's scale, and makeBoard drops any open tray, so it is opened after
    // the board is built. The ids are out of numeric order, so a sorted list would not match.
    openTray({17, 3, 29});
    sceneLayer->trayIds = {17, 3, 29};
    board->saveWhenAppTerminate();
    EXPECT_EQ(readJson(saveFile())["_piecesAllInBottomOrder"].dump(), "[17,3,29]");
    EXPECT_EQ(sceneLayer->profileReads, 1);

    makeBoard(2, JigsawModePlay, JigsawAppearInWaves);
    board->saveWhenAppTerminate();
    EXPECT_EQ(readJson(saveFile())["_piecesAllInBottomOrder"].dump(), "[]") << "not in tray style";
}

TEST_F(JigsawBoardStateTest, AFileThatCannotBelongToThePictureStartsTheLevelAfresh) {
    // One bad entry refuses the whole file, even after a good one. The reach is counted in
    // pictures: the last column 5 plus three widths of 6 gives 23, so x 24 is one tile too far.
    // The two extreme tiles are the limits of a 32-bit int, where careless arithmetic would
    // overflow.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"not JSON", "{\"_board\": [{\"jid\": 4"},
        {"no object", "[1, 2]"},
        {"an entry that is no object", boardOf("7")},
        {"id 0", boardOf(R"({"jid": 0, "pos": {"x": 1, "y": 1}})")},
        {"id past the picture", boardOf(R"({"jid": 49, "pos": {"x": 1, "y": 1}})")},
        {"negative id", boardOf(R"({"jid": -7, "pos": {"x": 1, "y": 1}})")},
        {"a piece twice", boardOf(R"({"jid": 5, "pos": {"x": 4, "y": 7}}, {"jid": 5, "pos": {"x": 2, "y": 2}})")},
        {"a good piece, then a bad one",
         boardOf(R"({"jid": 5, "pos": {"x": 4, "y": 7}}, {"jid": 100, "pos": {"x": 2, "y": 2}})")},
        {"completed", R"({"over": true, "_board": [{"jid": 5, "pos": {"x": 4, "y": 7}}]})"},
        // A group may reach past the map, but no farther than three pictures.
        {"a tile far below the picture", boardOf(R"({"jid": 5, "pos": {"x": 4, "y": 2147483647}})")},
        {"a tile far to the left", boardOf(R"({"jid": 5, "pos": {"x": -2147483648, "y": 7}})")},
        {"a tile just past the reach",
         boardOf(R"({"jid": 5, "pos": {"x": 4, "y": 7}}, {"jid": 6, "pos": {"x": 24, "y": 7}})")},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Without this reset, the 1 left by the previous case would satisfy the check below.
        jigsawData::getInstance()->setDiffLevelState(2, 0, 0);
        writeFile(saveFile(), text);
        makeBoard(2);
        EXPECT_TRUE(board->getPieceContainerVec().empty());
        EXPECT_EQ(levelState(), 1) << "the level-begin report of a fresh start";
        EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(saveFile()), text) << "kept until a save";
    }
}

TEST_F(JigsawBoardStateTest, PiecesOffTheMapAreRestoredWhereTheyLay) {
    // Pieces 5 and 6 are neighbours in the picture and must join even off the map. Piece 40 lies
    // at the limit that is still accepted: three widths to the left is x -18, and three heights
    // below the last row is y 7 + 24 = 31.
    writeFile(saveFile(), boardOf(R"({"jid": 5, "pos": {"x": -3, "y": 11}}, {"jid": 6, "pos": {"x": -2, "y": 11}},
                                     {"jid": 40, "pos": {"x": -18, "y": 31}})"));
    jigsawData::getInstance()->setDiffLevelState(2, 0, 0);
    makeBoard(2);
    const std::set<tembril::test::GroupTiles> expected = {{{5, {-3, 11}}, {6, {-2, 11}}}, {{40, {-18, 31}}}};
    EXPECT_EQ(groupsOf(board.get()), expected);
    EXPECT_EQ(levelState(), 0) << "a restored level sends no level-begin report";
}

TEST_F(JigsawBoardStateTest, AStoredMergeCountPastThePictureIsCutAndItsProgressStaysAPercentage) {
    // One more merge on top of the stored number would overflow an int, so the cut has to come
    // before any counting.
    writeFile(saveFile(), R"({"_board": [{"jid": 1, "pos": {"x": 0, "y": 7}}], "_mergedCnt": 2147483647})");
    makeBoard(2);
    EXPECT_EQ(board->getMergedCnt(), kPieces - 1);
    // Piece 2 lands at (1, 7), right beside the restored piece 1 at (0, 7). That join takes the
    // count from 47 to 48, and the stored progress is 100.
    placeShifted({2}, 0, 0);
    ASSERT_EQ(largestGroupSize(board.get()), 2u);
    EXPECT_EQ(board->getMergedCnt(), kPieces);
    std::vector<int> values;
    jigsawData::getInstance()->readLevelDiffData(kLevelName, values);
    EXPECT_EQ(values, (std::vector<int>{100, 0, 0, 0}));
}

TEST_F(JigsawBoardStateTest, ARestartIgnoresTheFileUntilItsFirstSave) {
    const std::string text = boardOf(R"({"jid": 5, "pos": {"x": 4, "y": 7}})");
    writeFile(saveFile(), text);
    makeBoard(2, JigsawModePlay, JigsawAppearInTray, true);
    EXPECT_TRUE(board->getPieceContainerVec().empty());
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(saveFile()), text);
    board->saveWhenAppTerminate();
    EXPECT_TRUE(readJson(saveFile())["_board"].array_items().empty());
}

TEST_F(JigsawBoardStateTest, MembersOfTheWrongKindKeepTheirDefaultsAndTheOthersPassThrough) {
    // Each member has a wrong kind: a string for a number, a number for a flag, an object for a
    // list.
    writeFile(saveFile(),
              R"({"_board": [], "_videoLooked": "3", "_guideSMBP": 1, "_piecesAllInBottomOrder": {"a": 1}})");
    makeBoard(2);
    EXPECT_TRUE(board->getPidsInBottom().empty());
    board->saveWhenAppTerminate();
    pz::Json saved = readJson(saveFile());
    EXPECT_EQ(saved["_videoLooked"], pz::Json(0));
    EXPECT_EQ(saved["_guideSMBP"], pz::Json(false));

    // There is no _board member at all, yet the other members are still taken over. The x of 2.5
    // comes back as 2.
    writeFile(saveFile(), R"({"_videoLooked": 3, "_guideSMBP": true, "_piecesAllInBottomOrder": [17, 3, 29],
                              "_appearOrder": [{"x": 2.5, "y": 5}, {"x": 2, "y": 4}], "_pieceAppearOrderIdx": 1})");
    makeBoard(2);
    EXPECT_EQ(board->getPidsInBottom(), (std::vector<int>{17, 3, 29}));
    board->saveWhenAppTerminate();
    saved = readJson(saveFile());
    EXPECT_EQ(saved["_videoLooked"], pz::Json(3));
    EXPECT_EQ(saved["_guideSMBP"], pz::Json(true));
    EXPECT_EQ(saved["_pieceAppearOrderIdx"], pz::Json(1));
    EXPECT_EQ(saved["_appearOrder"].dump(), R"([{"x":2,"y":5},{"x":2,"y":4}])") << "whole tiles, read as integers";
}

TEST_F(JigsawBoardStateTest, NothingIsWrittenDuringTheTutorialOrOutsidePlay) {
    const std::string tutorialFile = tembril::test::dataDir() + _JigsawProfileKey(false, 1, -1);
    makeBoard(1);
    // Makes sure the board really is in the tutorial, as the missing file would otherwise prove
    // nothing about it.
    ASSERT_TRUE(board->isGuiding());
    board->saveWhenAppTerminate();
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(tutorialFile));

    for (eGameJigsawMode mode : {JigsawModeFinished, JigsawModeAutoPlay}) {
        makeBoard(2, mode);
        board->saveWhenAppTerminate();
        EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(saveFile())) << mode;
    }
}

TEST_F(JigsawBoardStateTest, APictureCompletedWhileRebuiltSavesAsOverWithoutAskingForTheTray) {
    std::string pieces;
    // Each piece gets its home tile, from id 1 at (0, 7) through id 7 at (0, 6) to id 48 at (5,
    // 0). boardOf marks the level as not over, so completion has to come from the joins made while
    // rebuilding.
    for (int id = 1; id <= kPieces; ++id) {
        const CJigsawBoard::TPos tile = home(id);
        pieces += (id > 1 ? "," : "") + std::string(R"({"jid": )") + std::to_string(id) + R"(, "pos": {"x": )" +
                  std::to_string(int(tile.x)) + R"(, "y": )" + std::to_string(int(tile.y)) + "}}";
    }
    writeFile(saveFile(), boardOf(pieces));
    makeBoard(2);
    EXPECT_TRUE(board->beFinishedCurLvl());
    EXPECT_EQ(sceneLayer->profileReads, 0);
    // No save is requested here; the file was rewritten while the board was being built.
    const pz::Json saved = readJson(saveFile());
    EXPECT_TRUE(saved["over"].bool_value());
    EXPECT_TRUE(saved["_piecesAllInBottomOrder"].is_array());
    // The end layer needs running frames, so up to a second of game time is allowed for it.
    EXPECT_TRUE(runUntil([&] { return sceneLayer->overLayers == 1; }, 1));

    // The file now says over, which alone keeps its 48 good pieces from being restored.
    makeBoard(2);
    EXPECT_TRUE(board->getPieceContainerVec().empty()) << "a completed level is never restored";
}

}  // namespace
