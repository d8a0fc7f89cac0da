// The A/B record before and at start-up: the one-time best-score reset, the stored random draw, the build's group and
// switches, and the remote refresh of the group.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppJava.h"
#include "app/BuildSettings.h"
#include "app/TembrilABTest.h"
#include "engine/core/Clock.h"
#include "engine/java/JniHelper.h"
#include "gemGame/rules/GameData.h"

namespace tembril::test {
namespace {

// First versions on either side of the best-score reset: in the tests below 12 keeps its score and
// 5 loses it.
constexpr int kNewInstall = 12;
constexpr int kOldInstall = 5;

/// The profile as the next start would read it.
std::unique_ptr<GameData> storedProfile() {
    // A second object is filled from storage, so a value changed in memory but not saved does not
    // show in it. It takes the shared profile's key before reading.
    auto stored = std::make_unique<GameData>();
    stored->setMainDataKey(GameData::SharedData()->getMainDataKey());
    stored->readFile();
    return stored;
}

// ASSERT_TRUE returns from this helper alone: if the load fails, nothing is installed and the
// calling test runs on.
void installSettings(const std::vector<std::pair<std::string, std::string>>& overrides) {
    std::string error;
    const auto settings = BuildSettings::load("", overrides, error);
    ASSERT_TRUE(settings) << error;
    BuildSettings::install(*settings);
}

class ABTest : public AppJavaTest {
protected:
    void start(int firstVersion, const std::map<std::string, std::string>& facts = {}) {
        ASSERT_TRUE(startAppJvm(firstVersion, facts));
        // A fixed seed makes the group draw repeatable from run to run.
        engine::Seeds::instance().setSeed(3);
    }
};

TEST_F(ABTest, AFreshInstallDrawsAndSavesAGroupButPlaysTheBuildsGroup) {
    start(kNewInstall);
    GameData* data = GameData::SharedData();
    data->bestScore = 500;
    g_TBTest.initABTest();
    // The check is marked as done even when the install is new enough to keep its score.
    EXPECT_EQ(data->bestScoreChecked, 1);
    EXPECT_EQ(data->bestScore, 500);
    EXPECT_GE(data->playGroup, 1);
    EXPECT_LE(data->playGroup, 3);
    // The test itself never saves, so a match here shows that initABTest wrote the draw to
    // storage.
    EXPECT_EQ(storedProfile()->playGroup, data->playGroup);
    // The draw and the group in play are separate values: the profile may hold 1, 2 or 3, while
    // the record plays the build's 1.
    EXPECT_EQ(g_TBTest.getGTUserGroup(), 1);
    EXPECT_TRUE(g_TBTest.show2Score());
    EXPECT_FALSE(g_TBTest.is5ScoreType());
    EXPECT_FALSE(g_TBTest.isNewNextLineType());
    EXPECT_FALSE(g_TBTest.hasJigsaw());
    EXPECT_FALSE(g_TBTest.hasRank());
    EXPECT_FALSE(g_TBTest.rankForHighScore());
    EXPECT_TRUE(g_TBTest.isOrbelJewelStyle());
    EXPECT_EQ(g_cst.leaderboard, kDefaultLeaderboard);
}

TEST_F(ABTest, BeforeStartUpTheGroupIsZeroAndTheSecondScoreHidden) {
    start(kNewInstall);
    // A local record is used because earlier tests may already have run initABTest on the global
    // one.
    TembrilABTest record;  // as the program's record is when it loads
    EXPECT_EQ(record.getGTUserGroup(), 0);
    EXPECT_FALSE(record.show2Score());
    EXPECT_TRUE(record.is5ScoreType());
    EXPECT_FALSE(record.isNewNextLineType());
    record.initABTest();
    EXPECT_EQ(record.getGTUserGroup(), 1);
    EXPECT_TRUE(record.show2Score());
}

TEST_F(ABTest, AnInstallOlderThanVersionEightLosesItsBestScoreOnce) {
    start(kOldInstall);
    GameData* data = GameData::SharedData();
    data->bestScore = 900;
    g_TBTest.initABTest();
    EXPECT_EQ(data->bestScore, 0);
    EXPECT_EQ(data->bestScoreChecked, 1);
    // With bestScoreChecked at 1 the next start-up spares the score, though the first version is
    // still 5: 900 became 0, but 300 stays 300.
    data->bestScore = 300;
    data->saveFile();
    g_TBTest.initABTest();
    EXPECT_EQ(data->bestScore, 300);
    EXPECT_EQ(storedProfile()->bestScoreChecked, 1);
}

TEST_F(ABTest, AStoredGroupIsNeitherRedrawnNorSaved) {
    start(kNewInstall);
    GameData* data = GameData::SharedData();
    // A non-zero group counts as drawn. It is set in memory without a save, so the zeros read from
    // storage below prove that initABTest wrote nothing.
    data->playGroup = 2;
    g_TBTest.initABTest();
    EXPECT_EQ(data->playGroup, 2);
    EXPECT_EQ(storedProfile()->playGroup, 0);
    EXPECT_EQ(storedProfile()->bestScoreChecked, 0);
}

TEST_F(ABTest, EveryGroupAndSwitchComesFromTheBuild) {
    // byStage is the answer expected from is5ScoreType, rated the one from isNewNextLineType;
    // group 1 expects neither.
    struct Case {
        const char* group;
        bool byStage;
        bool rated;
    };
    start(kNewInstall);
    for (const Case& c : {Case{"1", false, false}, Case{"2", true, false}, Case{"3", false, true}}) {
        installSettings({{"ab.group", c.group}, {"ab.jigsaw", "1"}, {"ab.rank", "1"}, {"ids.leaderboard", "board-7"}});
        // Start-up runs again after each install, and the build's group wins even when the profile
        // already holds a drawn one.
        g_TBTest.initABTest();
        EXPECT_EQ(g_TBTest.getGTUserGroup(), std::stoi(c.group));
        EXPECT_EQ(g_TBTest.is5ScoreType(), c.byStage) << c.group;
        EXPECT_EQ(g_TBTest.isNewNextLineType(), c.rated) << c.group;
        EXPECT_TRUE(g_TBTest.hasJigsaw());
        EXPECT_TRUE(g_TBTest.hasRank());
        EXPECT_EQ(g_cst.leaderboard, "board-7");
    }
}

TEST(ABTestRules, AGroupOutsideOneToThreeScoresByStage) {
    TembrilABTest test;
    // Group 2 is the regular by-stage group; 0, 4 and -1 must fall back to the same scoring.
    for (int group : {0, 2, 4, -1}) {
        test.playGroup = group;
        EXPECT_TRUE(test.is5ScoreType()) << group;
        EXPECT_FALSE(test.isNewNextLineType()) << group;
    }
}

TEST_F(ABTest, ARemoteGroupAboveZeroIsPlayedAndStored) {
    start(kNewInstall, {{"remote.userGroup", "3"}});
    g_TBTest.initABTest();
    // The refresh comes after initABTest, which would otherwise put the build's group back over
    // the remote 3.
    g_TBTest.refreshUserGroupByFBRemoteConfig();
    EXPECT_TRUE(g_TBTest.isNewNextLineType());
    EXPECT_EQ(GameData::SharedData()->playGroup, 3);
    EXPECT_EQ(storedProfile()->playGroup, 3);
}

TEST_F(ABTest, ARemoteGroupOfZeroOrLessChangesNothing) {
    for (const char* value : {"0", "-1"}) {
        start(kNewInstall, {{"remote.userGroup", value}});
        // The value is also set through Java, so each pass does not rest on start alone to replace
        // the previous one.
        engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", std::string("remote.userGroup"),
                                                      std::string(value));
        GameData* data = GameData::SharedData();
        // The profile and the record get different groups, 2 and 1, so a refresh that touched
        // either would show; storage stays at 0 because nothing is saved.
        data->playGroup = 2;
        g_TBTest.playGroup = 1;
        g_TBTest.refreshUserGroupByFBRemoteConfig();
        EXPECT_EQ(g_TBTest.getGTUserGroup(), 1) << value;
        EXPECT_EQ(data->playGroup, 2) << value;
        EXPECT_EQ(storedProfile()->playGroup, 0) << value;
    }
}

// Without the fixture this test starts no Java machine. It sets the global record's group itself,
// as another test may have left a different one.
TEST(ABTestRemote, WithoutTheJavaLayerTheGroupStays) {
    g_TBTest.playGroup = 1;
    g_TBTest.refreshUserGroupByFBRemoteConfig();
    EXPECT_EQ(g_TBTest.getGTUserGroup(), 1);
    EXPECT_EQ(GameData::SharedData()->playGroup, 0);
}

}  // namespace
}  // namespace tembril::test
