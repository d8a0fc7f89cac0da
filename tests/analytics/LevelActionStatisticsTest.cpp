// The level-action history on a real "database.db": rows of level plays, the records parked at a pause or after
// a failed insert, the older table layout, and the averages the banner bidders read. Each test runs in a process
// of its own, so what a test writes before its first use of the history is what a new start-up finds.
#include <signal.h>

#include "analytics/AnalyticsSupport.h"
#include "analytics/LevelActionStatistics.h"
#include "analytics/VorlundLevelStatistics.h"
#include "engine/io/UserDefault.h"
#include "support/SdkTestSupport.h"
#include "support/StatsFixture.h"
#include "util/PzStr.h"

namespace tembril::test {
namespace {

constexpr const char* kCreateNew =
    "CREATE TABLE level_action (start_time INTEGER PRIMARY KEY UNIQUE ON CONFLICT ROLLBACK NOT NULL ON CONFLICT "
    "ROLLBACK, end_time INTEGER NOT NULL, level_type INTEGER NOT NULL, level_id INTEGER NOT NULL, end_state INTEGER "
    "NOT NULL, play_time INTEGER NOT NULL)";
constexpr int kStart = 1;
constexpr int kFinish = 2;

void setPending(const std::string& json) {
    engine::UserDefault::getInstance()->setStringForKey(LevelActionStatistics::kPendingKey, json);
}

pz::Json pending() {
    return pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(LevelActionStatistics::kPendingKey));
}

class LevelActionTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        clearJavaCalls();
    }

    /// A level from its start to its end `seconds` later.
    void playLevel(int type, int level, int seconds, int kind = kFinish) {
        LevelActionStatistics* history = LevelActionStatistics::getInstance();
        history->levelActionHandle(type, level, kStart);
        setNow(engine::Clock::instance().nowSeconds() + seconds);
        history->levelActionHandle(type, level, kind);
    }
};

TEST_F(LevelActionTest, EachLevelPlayLeavesOneRowAndOnlyRealLevelsCount) {
    const int start = static_cast<int>(engine::Clock::instance().nowSeconds());
    playLevel(3, 12, 35);
    LevelActionStatistics* history = LevelActionStatistics::getInstance();
    // Levels of 0 and below, and an end with no start, leave nothing.
    history->levelActionHandle(3, 0, kStart);
    history->levelActionHandle(3, -5, kFinish);
    history->levelActionHandle(3, 13, 3);
    const std::vector<LevelAction> rows = tableRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].start_time, start);
    EXPECT_EQ(rows[0].end_time, start + 35);
    EXPECT_EQ(rows[0].level_type, 3);
    EXPECT_EQ(rows[0].level_id, 12);
    EXPECT_EQ(rows[0].end_state, kFinish);
    EXPECT_EQ(rows[0].play_time, 35);
    EXPECT_TRUE(pending().is_null());
    EXPECT_TRUE(sentEvents().empty());
}

TEST_F(LevelActionTest, TheAverageCountsFiftySecondsForEachMissingLevel) {
    LevelActionStatistics* history = LevelActionStatistics::getInstance();
    EXPECT_FLOAT_EQ(history->getLastLevelAverageTime(5), 50);
    // Two that qualify; a pause copy, 20 s of play and level 10000 do not.
    runSql(
        "INSERT INTO level_action VALUES (100, 130, 1, 1, 2, 30);"
        "INSERT INTO level_action VALUES (200, 240, 1, 2, 3, 40);"
        "INSERT INTO level_action VALUES (300, 400, 1, 3, 0, 100);"
        "INSERT INTO level_action VALUES (400, 420, 1, 4, 2, 20);"
        "INSERT INTO level_action VALUES (500, 600, 1, 10000, 2, 100);");
    EXPECT_FLOAT_EQ(history->getLastLevelAverageTime(5), 44);
    EXPECT_FLOAT_EQ(history->getLastFiveLevelAverageTime(), 44);
    const std::vector<LevelAction> newest = history->getLastLevelAction(5);
    ASSERT_EQ(newest.size(), 2u);
    EXPECT_EQ(newest[0].start_time, 200);
    // The cached figure follows each level end.
    runSql("INSERT INTO level_action VALUES (600, 700, 1, 5, 2, 100);");
    EXPECT_FLOAT_EQ(history->getLastFiveLevelAverageTime(), 44);
    playLevel(1, 6, 25);
    EXPECT_FLOAT_EQ(history->getLastFiveLevelAverageTime(), (30 + 40 + 100 + 25 + 50) / 5);
}

TEST_F(LevelActionTest, APauseParksACopyAndTheLevelStillEndsNormally) {
    LevelActionStatistics* history = LevelActionStatistics::getInstance();
    history->onPause();  // no level open
    EXPECT_TRUE(pending().is_null());
    const int start = static_cast<int>(engine::Clock::instance().nowSeconds());
    history->levelActionHandle(2, 7, kStart);
    setNow(start + 50);
    history->onPause();
    const pz::Json parked = pending();
    ASSERT_EQ(parked.array_items().size(), 1u);
    EXPECT_EQ(parked[0]["start_time"].int_value(), start);
    EXPECT_EQ(parked[0]["end_state"].int_value(), 0);
    EXPECT_EQ(parked[0]["play_time"].int_value(), 50);
    EXPECT_EQ(parked[0]["level_type"].int_value(), 2);
    setNow(start + 80);
    history->levelActionHandle(2, 7, kFinish);
    ASSERT_EQ(tableRows().size(), 1u);
    EXPECT_EQ(tableRows()[0].play_time, 80);
}

// What a start-up finds parked: an older element's "type_level" text, an element naming no level, a pause copy
// followed by the end record whose insert had failed, and a copy of a level that was stored after all.
TEST_F(LevelActionTest, AStartUpStoresTheLastParkedCopyOfEachLevel) {
    runSql(kCreateNew);
    runSql("INSERT INTO level_action VALUES (400, 470, 1, 9, 2, 70);");
    setPending(R"([{"start_time":100,"end_time":160,"level_id":"3_12","end_state":0,"play_time":60},)"
               R"({"start_time":200,"end_time":260,"level_id":"12","end_state":0,"play_time":60},)"
               R"({"start_time":300,"end_time":330,"level_type":1,"level_id":5,"end_state":0,"play_time":30},)"
               R"({"start_time":300,"end_time":390,"level_type":1,"level_id":5,"end_state":2,"play_time":90},)"
               R"({"start_time":400,"end_time":430,"level_type":1,"level_id":9,"end_state":0,"play_time":30}])");
    LevelActionStatistics::getInstance();
    const std::vector<LevelAction> rows = tableRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].start_time, 100);
    EXPECT_EQ(rows[0].level_type, 3);
    EXPECT_EQ(rows[0].level_id, 12);
    EXPECT_EQ(rows[0].end_state, 0);
    EXPECT_EQ(rows[1].start_time, 300);
    EXPECT_EQ(rows[1].end_state, 2);
    EXPECT_EQ(rows[1].play_time, 90);
    EXPECT_EQ(rows[2].start_time, 400);
    EXPECT_EQ(rows[2].play_time, 70);
    EXPECT_EQ(pending(), pz::Json(pz::Json::array{}));
    EXPECT_TRUE(sentEvents().empty());
}

TEST_F(LevelActionTest, ADamagedParkedListIsTreatedAsEmpty) {
    setPending("{not json");
    LevelActionStatistics* history = LevelActionStatistics::getInstance();
    EXPECT_TRUE(tableRows().empty());
    const int start = static_cast<int>(engine::Clock::instance().nowSeconds());
    history->levelActionHandle(1, 4, kStart);
    setNow(start + 10);
    history->onPause();
    EXPECT_EQ(pending().array_items().size(), 1u);
}

TEST_F(LevelActionTest, TheOlderLayoutKeepsItsNewestTenFinishedRows) {
    runSql(
        "CREATE TABLE level_action (start_time INTEGER PRIMARY KEY, end_time INTEGER, level TEXT, end_state "
        "INTEGER, play_time INTEGER)");
    std::string rows;
    for (int i = 1; i <= 25; ++i)
        rows += format("INSERT INTO level_action VALUES (%d, %d, '1_%d', 2, 30);", i, i + 30, i);
    // A pause row is never carried over, and a level text without its separator names no level.
    rows += "INSERT INTO level_action VALUES (26, 90, '1_26', 0, 30);";
    rows += "INSERT INTO level_action VALUES (27, 90, 'bad', 2, 30);";
    runSql(rows);
    LevelActionStatistics::getInstance();
    const std::vector<LevelAction> migrated = tableRows();
    ASSERT_EQ(migrated.size(), 9u);
    for (size_t i = 0; i < migrated.size(); ++i) {
        EXPECT_EQ(migrated[i].start_time, static_cast<int>(17 + i));
        EXPECT_EQ(migrated[i].level_type, 1);
        EXPECT_EQ(migrated[i].level_id, static_cast<int>(17 + i));
        EXPECT_EQ(migrated[i].end_state, 2);
    }
    EXPECT_TRUE(sentEvents().empty());
}

TEST_F(LevelActionTest, AFailedInsertParksTheRecordAndIsReported) {
    const int start = static_cast<int>(engine::Clock::instance().nowSeconds());
    playLevel(1, 3, 30);
    // A second play with the same start second hits the table's key.
    setNow(start);
    playLevel(1, 4, 40);
    ASSERT_EQ(tableRows().size(), 1u);
    const pz::Json parked = pending();
    ASSERT_EQ(parked.array_items().size(), 1u);
    EXPECT_EQ(parked[0]["level_id"].int_value(), 4);
    EXPECT_EQ(parked[0]["end_state"].int_value(), kFinish);
    const std::vector<SentEvent> events = sentEvents("ANA_kce_LevelActionStatistics_database_insert_error");
    ASSERT_EQ(events.size(), 1u);
    const pz::Json& params = events[0].params;
    EXPECT_EQ(params["id"].int_value(), 31);
    EXPECT_EQ(params["kelctm_event_name"].string_value(), "LevelActionStatistics_database_insert_error");
    EXPECT_EQ(params["kelctm_errorCode"].string_value(), "19");
    EXPECT_NE(params["kelctm_errorMsg"].string_value().find("UNIQUE"), std::string::npos) << events[0].json;
    EXPECT_EQ(params["kelctm_firstver"].string_value(), std::to_string(kTestAppVersion));
}

// Launches of the app, each a process of its own: a level paused and then killed, and two later runs.
class KilledLevelTest : public StatsLaunchFixture {};

TEST_F(KilledLevelTest, OneRunOfTheKilledLevel) {
    const std::string request = launchRequest();
    if (request.empty()) GTEST_SKIP() << "runs as a launch of TheNextRunStoresTheKilledLevelOnce";
    becomeLaunch();
    setNow(kDay0 + 3600);
    LevelActionStatistics* history = LevelActionStatistics::getInstance();
    if (request == "kill") {
        VorlundLevelStatistics::getInstance()->levelStart_statistics(1, 2);
        setNow(kDay0 + 3600 + 45);
        history->onPause();
        kill(getpid(), SIGKILL);
    }
    // Any later run: the history's first use has stored the parked level, once.
    const std::vector<LevelAction> rows = tableRows();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].level_id, 2);
    EXPECT_EQ(rows[0].end_state, 0);
    EXPECT_EQ(rows[0].play_time, 45);
    EXPECT_EQ(pending(), pz::Json(pz::Json::array{}));
    // A pause copy never enters the averages.
    EXPECT_FLOAT_EQ(history->getLastFiveLevelAverageTime(), 50);
}

TEST_F(KilledLevelTest, TheNextRunStoresTheKilledLevelOnce) {
    const char* kChild = "KilledLevelTest.OneRunOfTheKilledLevel";
    EXPECT_FALSE(launch(kChild, "kill"));
    EXPECT_TRUE(tableRows().empty());
    EXPECT_TRUE(launch(kChild, "next"));
    EXPECT_TRUE(launch(kChild, "after"));
    EXPECT_EQ(tableRows().size(), 1u);
}

}  // namespace
}  // namespace tembril::test
