// The jigsaw profile and the set-up around it: what a fresh install stores, which older entry wins, a profile of
// another version, the opening of pictures with carried pieces (also from a damaged count), finished states and
// the unfinished count, and the quotas and wall layout that the start-up completes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "jigsaw/PzGallery.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawStage.h"
#include "jigsaw/data/JigsawStart.h"
#include "util/Json.h"

namespace {

using tembril::test::dataDir;

// Parses the text saved under the key in UserDefault, so a check through it shows what was written
// to storage and not just what the profile object holds in memory.
pz::Json stored(const std::string& key) {
    return pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(key.c_str()));
}

// Plants an entry as an earlier run would have left it. Tests call it before they ask for the
// profile, because the load has to find the text already there.
void store(const std::string& key, const std::string& text) {
    engine::UserDefault::getInstance()->setStringForKey(key.c_str(), text);
    engine::UserDefault::getInstance()->flush();
}

/// A built-in list of `count` levels in the data folder, which is the first search path.
void writeList(int count) {
    // Entries are joined with a comma before each one except the first: a count of 2 gives
    // ["p0",...],["p1",...], and 0 would leave an empty list.
    std::string items;
    for (int i = 0; i < count; ++i)
        items += std::string(i ? "," : "") + "[\"p" + std::to_string(i) + "\",\"m.mp3\",\"f.png\"]";
    // A failed ASSERT_TRUE returns from this helper alone; the calling test runs on, with the
    // failure recorded.
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile("{\"version\":\"1\",\"list\":[" + items + "]}",
                                                                    dataDir() + "list.json"));
}

class JigsawProfileTest : public tembril::test::JigsawStage {};

TEST_F(JigsawProfileTest, AFreshInstallStoresTheDefaultsWithTheFirstPictureOpen) {
    CDataCenter* profile = CDataCenter::instance();
    EXPECT_EQ(profile->getSaveKey(), "block_gameCfg");
    const pz::Json saved = stored("block_gameCfg");
    EXPECT_EQ(saved["ver"].string_value(), "1.1");
    EXPECT_EQ(saved["_openedJigsawCnt"].int_value(), 1);
    EXPECT_EQ(saved["_coins"].int_value(), 10);
    EXPECT_EQ(saved["_curPlayCd"].int_value(), -1);
    // These three values are compared as serialized text, so a change of element order or of a
    // key's spelling fails here too.
    EXPECT_EQ(saved["_boughtCdsArr"].dump(), "[0]");
    EXPECT_EQ(saved["_openModeIdxDic"].dump(), "{\"0\":1}");
    EXPECT_EQ(saved["_lvlsPlaying"].dump(), "{\"level_othl8_normal\":1}");
    // Pins the number of saved members: a field added to or dropped from the stored profile has to
    // change this count as well.
    EXPECT_EQ(saved.object_items().size(), 20u);
    ASSERT_NE(profile->getCurModeCfg(), nullptr);
    EXPECT_EQ(profile->getCurModeCfg()->boardType, 3);
}

TEST_F(JigsawProfileTest, TheOlderEntryWithMoreOpenPicturesIsUsedAndATieTakesTheSecond) {
    store("block_gameCfg21", R"({"ver":"1.1","_openedJigsawCnt":8})");
    store("block_gameCfg31", R"({"ver":"1.1","_openedJigsawCnt":8})");
    // Both entries hold 8 open pictures, so the tie goes to block_gameCfg31.
    EXPECT_EQ(CDataCenter::instance()->getSaveKey(), "block_gameCfg31");
    // Now 9 beats 8 and the choice turns to block_gameCfg21 within the same test, so the first
    // call does not fix the key for later ones.
    store("block_gameCfg21", R"({"ver":"1.1","_openedJigsawCnt":9,"_jigsawPiecesLeft":4})");
    EXPECT_EQ(CDataCenter::instance()->getSaveKey(), "block_gameCfg21");
}

TEST_F(JigsawProfileTest, AProfileOfAnotherVersionLoadsNothingAndIsReplaced) {
    store("block_gameCfg", R"({"ver":"1.0","_openedJigsawCnt":5,"_coins":99})");
    CDataCenter* profile = CDataCenter::instance();
    EXPECT_EQ(profile->_openedJigsawCnt, 1);
    // The stored 99 coins are dropped together with the open count: an entry with another version
    // contributes no value, and the fresh defaults are saved over it.
    EXPECT_EQ(profile->_coins, 10);
    EXPECT_EQ(stored("block_gameCfg")["ver"].string_value(), "1.1");
}

TEST_F(JigsawProfileTest, ADamagedProfileStartsLikeNoneAndKeepsItsOtherValues) {
    // A negative count would index the quotas before their start; a level key that is no number must not throw.
    store("block_gameCfg",
          R"({"ver":"1.1","_openedJigsawCnt":-7,"_jigsawPiecesLeft":3,"_finishedJigsawDic":{"x":1,"2":1}})");
    CDataCenter* profile = CDataCenter::instance();
    // The count of -7 becomes 1 as on a fresh install, while the 3 carried pieces from the same
    // entry survive.
    EXPECT_EQ(profile->_openedJigsawCnt, 1);
    EXPECT_EQ(profile->_jigsawPiecesLeft, 3);
    g_data = profile;
    // One open picture less the two entries with state 1 gives -1; the result is not held at zero.
    EXPECT_EQ(PzGallery::getData_UnfinishedJigsawCnt(), -1);
    std::vector<int> opened;
    profile->dealPieceLeftAutoMultiOpenJigsaws(opened);  // no set-up: no level, nothing opens
    EXPECT_TRUE(opened.empty());
}

TEST_F(JigsawProfileTest, CarriedPiecesOpenPicturesUntilOneCostsMore) {
    writeList(8);
    store("block_gameCfg", R"({"ver":"1.1","_openedJigsawCnt":1,"_jigsawPiecesLeft":25})");
    CDataCenter* profile = CDataCenter::instance();
    g_data = profile;
    g_bCfg = CbCfg::instance();
    g_bCfg->useOnlineList = 0;
    g_bCfg->lvlsCnt = 8;
    g_bCfg->lvlOpenPieces = {5, 10, 15, 15, 15};
    std::vector<int> opened;
    profile->dealPieceLeftAutoMultiOpenJigsaws(opened);
    // The quota is looked up by the current open count. With 1 open the next picture costs
    // lvlOpenPieces[1] = 10, which leaves 15; with 2 open it costs lvlOpenPieces[2] = 15, which
    // leaves 0. The list begins with the count before the first opening, so two openings give
    // three entries.
    EXPECT_EQ(opened, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(profile->_openedJigsawCnt, 3);
    EXPECT_EQ(profile->_jigsawPiecesLeft, 0);
    // The call saves its own result; the test asks for no separate save.
    EXPECT_EQ(stored("block_gameCfg")["_openedJigsawCnt"].int_value(), 3);

    // With all 8 levels open there is nothing left to open, and a lookup by this count would lie
    // past the five quotas. The list then stays empty, without even the starting count.
    profile->_openedJigsawCnt = 8;
    opened.clear();
    profile->dealPieceLeftAutoMultiOpenJigsaws(opened);
    EXPECT_TRUE(opened.empty());
}

TEST_F(JigsawProfileTest, FinishedStatesKeepTheEverFinishedRecordAndCountByFirstEntry) {
    CDataCenter* profile = CDataCenter::instance();
    g_data = profile;
    // State 0 must leave no ever-finished record, not even one with the value 0, hence the check
    // by count, since operator[] would insert the key.
    profile->setJigsawState(5, 0, false);
    EXPECT_EQ(profile->_everFinishedJigsawDic.count("5"), 0u);
    profile->setJigsawState(5, 1, false);
    EXPECT_EQ(profile->_everFinishedJigsawDic["5"], 1);
    EXPECT_EQ(stored("block_gameCfg")["_everFinishedJigsawDic"]["5"].int_value(), 1);

    // "10003" sorts before "3", so level 3 counts as unfinished.
    profile->_finishedJigsawDic = {{"3", 1}, {"10003", 0}};
    profile->_openedJigsawCnt = 4;
    EXPECT_EQ(PzGallery::getData_UnfinishedJigsawCnt(), 4);
    profile->_finishedJigsawDic = {{"3", 1}, {"4", 1}};
    // Both entries count this time: 4 open less 2 finished gives 2.
    EXPECT_EQ(PzGallery::getData_UnfinishedJigsawCnt(), 2);
}

TEST_F(JigsawProfileTest, OpeningAPictureRequestsThePackagesAroundIt) {
    CDataCenter* profile = CDataCenter::instance();
    g_data = profile;
    g_bCfg = CbCfg::instance();
    g_bCfg->useOnlineList = 0;
    // Kept equal to the size of g_levelsCfgArr below, so that a level index within the count has a
    // configuration.
    g_bCfg->lvlsCnt = 14;
    g_levelsCfgArr.assign(14, jigsawLevelCfg());
    for (size_t i = 0; i < g_levelsCfgArr.size(); ++i) {
        // Present folders answer at once, without a transfer.
        g_levelsCfgArr[i].resName = "lv" + std::to_string(i) + "_pieces48";
        g_levelsCfgArr[i].zipUrl = "http://127.0.0.1:1/none.zip";
        ASSERT_TRUE(engine::FileUtils::getInstance()->createDirectory(dataDir() + g_levelsCfgArr[i].resName));
    }
    g_levelsCfgArr[5].downloaded = true;  // flagged: no request
    std::vector<int> indexes;
    // The lambda writes to the local indexes by reference, so the listener has to be removed
    // before the test ends. An ASSERT inside it leaves the lambda, not the test.
    auto* listener =
        director->getEventDispatcher()->addCustomEventListener("JigsawDownloading", [&](engine::EventCustom* event) {
            const pz::Json* payload = event->payload<pz::Json>();
            ASSERT_NE(payload, nullptr);
            EXPECT_EQ((*payload)["method"].string_value(), "by_ai");
            EXPECT_EQ((*payload)["status"].int_value(), 1);
            indexes.push_back((*payload)["jigsawIdx"].int_value());
        });
    profile->setOpenedJigsawCnt(3);
    director->getEventDispatcher()->removeEventListener(listener);
    // With 3 open the range runs from index 2 to 11 in rising order; 5 is missing because it is
    // flagged as downloaded. The events arrive during the setter call, as no frame is run in
    // between.
    EXPECT_EQ(indexes, (std::vector<int>{2, 3, 4, 6, 7, 8, 9, 10, 11}));
    EXPECT_TRUE(profile->hasDownloaded(11));
    // The folder of level 12 exists as well, so the answer follows the requests made and not what
    // lies on disk.
    EXPECT_FALSE(profile->hasDownloaded(12));
}

TEST_F(JigsawProfileTest, ScoreFunctionsFollowTheirFormulas) {
    EXPECT_EQ(getPerLineAddScoreByCnt(3), 20);
    EXPECT_EQ(getLevelScore(0), 0);
    EXPECT_EQ(getLevelScore(1), 80);
    EXPECT_EQ(getLevelScore(2), 180);
    // The score is a running total: level 2 adds 100 to the 80 of level 1, and level 10 adds 380
    // to level 9.
    EXPECT_EQ(getLevelScore(10), getLevelScore(9) + 300 + 40 + 40);
}

// Each parameter pairs a level count with the quota list expected after the start-up.
class JigsawQuotaTest : public tembril::test::JigsawStage,
                        public ::testing::WithParamInterface<std::pair<int, std::vector<int>>> {};

TEST_P(JigsawQuotaTest, TheStartUpCompletesTheQuotasFromTheLevelCount) {
    // The list has to be on disk before startGame, which takes the level count from it.
    writeList(GetParam().first);
    EXPECT_EQ(startGame(), 0);
    EXPECT_EQ(g_bCfg->lvlsCnt, GetParam().first);
    EXPECT_EQ(g_bCfg->lvlOpenPieces, GetParam().second);
    EXPECT_EQ(g_data->getLocalJigsawCnt(), GetParam().first);
    EXPECT_EQ(PzGallery::getCfg_jigsaw_lvlsCnt(), GetParam().first);
    EXPECT_EQ(PzGallery::getCfg_jigsaw_dicePieces(), 7);
    // The default style takes the jewel wall; every grid knows its sheets and its place in the picture.
    EXPECT_EQ(g_bCfg->wallSceneFmt, "gem_jigsawMapWall_%d.kelream");
    EXPECT_EQ(g_bCfg->wallSectionWidths, std::vector<int>{854});
    EXPECT_FALSE(shouldBuildWall());
    EXPECT_EQ(jigsawCfgArr[2].sheetNames.back(), "3_4_pJigsaw");
    // Tile columns are counted from this offset, so grid 1 starts 2 points in from the left side
    // of the picture and grid 2 at the side itself.
    EXPECT_EQ(jigsawCfgArr[1].pieceOffset, engine::Vec2(2, 0));
    EXPECT_EQ(jigsawCfgArr[2].pieceOffset, engine::Vec2(0, 0));
    // A second set-up finds the list long enough.
    initStyle();
    // Without that check a repeated set-up would put another 0 in front or append more quotas.
    EXPECT_EQ(g_bCfg->lvlOpenPieces, GetParam().second);
}

// Three levels keep the five basic quotas uncut. Six levels get a 0 in front, which makes six
// entries, and eight levels get two more 15s at the end to reach eight.
INSTANTIATE_TEST_SUITE_P(Lists, JigsawQuotaTest,
                         ::testing::Values(std::make_pair(3, std::vector<int>{5, 10, 15, 15, 15}),
                                           std::make_pair(6, std::vector<int>{0, 5, 10, 15, 15, 15}),
                                           std::make_pair(8, std::vector<int>{0, 5, 10, 15, 15, 15, 15, 15})));

TEST(JigsawPredicates, WorkWithoutSetUp) {
    EXPECT_FALSE(beAdCanShould());
    EXPECT_TRUE(beKBWall());
    EXPECT_FALSE(beKBWallFloorBlank());
    EXPECT_FALSE(shouldBuildWall());
    // A fresh profile already has one open picture, so 0 is the answer when no profile is set.
    EXPECT_EQ(PzGallery::getData_OpenedJigsawCnt(), 0);
}

// A path given as it was added used to miss the engine's full folders, and a removal set the full list back, so a
// path added afterwards came after the bundle root.
TEST(JigsawSearchPaths, APathIsRemovedHoweverItWasWrittenAndTheBundleRootStaysLast) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string bundle = files->getBundleRoot();
    const std::string data = dataDir();
    files->setSearchPaths({"res", "levels/extra/", data});
    removeSearchPath("levels/extra");
    // The relative "res" comes back as a full folder with a closing slash, and the bundle root is
    // appended although it was not passed in.
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{bundle + "res/", data, bundle}));
    removeSearchPath(bundle + "res");
    // Removing a path that is not in the list changes nothing.
    removeSearchPath("nowhere/");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{data, bundle}));
    files->addSearchPath("later");
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{data, bundle + "later/", bundle}));
}

}  // namespace
