// The play-time monitor: 5 s steps in two day systems, what an earlier process left behind, day changes and
// the range queries.
#include "userStats/GameTimeDataMonitor.h"

#include "engine/io/UserDefault.h"
#include "sdk/VorlundFile.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

constexpr const char* kDaysKey = "GameLoginAndPlayTimeVector";
constexpr const char* kDaysKeyUTC = "GameLoginAndPlayTimeVector_UTC";
constexpr const char* kTodayKey = "GameDataTimeMonitorTodayPlayTime";
constexpr const char* kTodayKeyUTC = "GameDataTimeMonitorTodayPlayTime_UTC";

class GameTimeDataMonitorTest : public StatsJavaFixture {
protected:
    static void firstLaunchAt(int64_t second) {
        VorlundFile::getInstance()->setFirstLaunchSec(static_cast<int>(second));
        VorlundFile::getInstance()->setFirstLaunchMin(static_cast<int>(second / 60));
    }
    static void leaveBehind(const std::string& days, int todayCount) {
        engine::UserDefault* store = engine::UserDefault::getInstance();
        store->setStringForKey(kDaysKey, days);
        store->setStringForKey(kDaysKeyUTC, days);
        store->setIntegerForKey(kTodayKey, todayCount);
        store->setIntegerForKey(kTodayKeyUTC, todayCount);
    }
    static std::string stored(const char* key) { return engine::UserDefault::getInstance()->getStringForKey(key); }
    static int storedInt(const char* key) { return engine::UserDefault::getInstance()->getIntegerForKey(key, -1); }
};

TEST_F(GameTimeDataMonitorTest, AFirstLaunchCountsFiveSecondStepsIntoDayZero) {
    firstLaunchAt(kDay0 + 10 * 3600);
    GameTimeDataMonitor* monitor = GameTimeDataMonitor::getInstance();
    EXPECT_EQ(stored(kDaysKey), "[0]");
    EXPECT_EQ(monitor->getTotalLoginDays(), 1);
    EXPECT_EQ(monitor->getTotalLoginDaysUTC(), 1);
    play(60);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(0), 60);
    EXPECT_EQ(monitor->getTodayPlayTimeSecUTC(), 60);
    // Between saves only the running counts reach the store.
    EXPECT_EQ(storedInt(kTodayKey), 60);
    EXPECT_EQ(stored(kDaysKey), "[0]");
    monitor->onApplicationPauseOrLeverStart();
    EXPECT_EQ(stored(kDaysKey), "[60]");
    EXPECT_EQ(stored(kDaysKeyUTC), "[60]");
    EXPECT_EQ(storedInt(kTodayKey), 0);
}

TEST_F(GameTimeDataMonitorTest, ASecondLaunchOfTheDayAddsToWhatTheFirstPlayed) {
    firstLaunchAt(kDay0 - 2 * kDay);
    leaveBehind("[10,0,300]", 0);
    GameTimeDataMonitor* monitor = GameTimeDataMonitor::getInstance();
    play(5);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(2), 305);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(0), 10);
}

struct Leftover {
    const char* name;
    const char* days;
    int count;
    const char* expected;  // the stored launch days after start-up, five days after the first launch
};

void PrintTo(const Leftover& leftover, std::ostream* out) {
    *out << leftover.name;
}

class UnsavedCountTest : public GameTimeDataMonitorTest, public ::testing::WithParamInterface<Leftover> {};

// One start-up per process, so one case per test.
TEST_P(UnsavedCountTest, GoesBackOnTheLastDayThatWasStoredWhenLarger) {
    firstLaunchAt(kDay0 + 10 * 3600 - 5 * kDay);
    leaveBehind(GetParam().days, GetParam().count);
    GameTimeDataMonitor::getInstance();
    EXPECT_EQ(stored(kDaysKey), GetParam().expected);
    EXPECT_EQ(stored(kDaysKeyUTC), GetParam().expected);
    EXPECT_EQ(storedInt(kTodayKey), 0);
    EXPECT_EQ(storedInt(kTodayKeyUTC), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Leftovers, UnsavedCountTest,
    ::testing::Values(
        // A process 3 days ago ended unsaved: its day gets the larger count.
        Leftover{"EarlierDay", "[0,50,120]", 300, "[0,50,300,0,0,0]"},
        Leftover{"SmallerCount", "[0,50,120]", 100, "[0,50,120,0,0,0]"},
        // Counted today after today was stored: today gets it, not the latest earlier day with play time.
        Leftover{"Today", "[0,30,0,0,0,0]", 40, "[0,30,0,0,0,40]"},
        Leftover{"DamagedDays", "[0,3", 40, "[0,0,0,0,0,0]"}),
    [](const ::testing::TestParamInfo<Leftover>& info) { return std::string(info.param.name); });

TEST_F(GameTimeDataMonitorTest, AJumpOfDaysWhileRunningPadsTheArraysAndCountsTheNewDay) {
    firstLaunchAt(kDay0 + 10 * 3600);
    GameTimeDataMonitor* monitor = GameTimeDataMonitor::getInstance();
    play(10);
    engine::Clock::instance().jump(2 * kDay);
    play(10);
    // The change is noticed at the first step after it, which still counts for the old day.
    EXPECT_EQ(monitor->getPlayTimeInDaySec(0), 15);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(1), 0);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(2), 5);
    EXPECT_EQ(monitor->getTotalLoginDays(), 2);
    EXPECT_EQ(monitor->getTotalLoginDaysUTC(), 2);
    // The day change was saved, so the running count now belongs to the last stored day.
    EXPECT_EQ(stored(kDaysKey), "[15,0,0]");
    EXPECT_EQ(storedInt(kTodayKey), 5);
}

TEST_F(GameTimeDataMonitorTest, LaunchDaysAndUTCDaysChangeAtTheirOwnMoments) {
    // First launch at 23:00 UTC: the UTC day turns an hour later, the launch day a day later.
    firstLaunchAt(kDay0 + 23 * 3600);
    setNow(kDay0 + 23 * 3600);
    GameTimeDataMonitor* monitor = GameTimeDataMonitor::getInstance();
    play(3600 + 20);
    monitor->onApplicationPauseOrLeverStart();
    EXPECT_EQ(stored(kDaysKey), "[3620]");
    EXPECT_EQ(stored(kDaysKeyUTC), "[3600,20]");
    EXPECT_EQ(monitor->getTotalLoginDaysUTC(), 2);
    EXPECT_EQ(monitor->getTotalLoginDays(), 1);
}

TEST_F(GameTimeDataMonitorTest, RangeQueriesReadTheLaunchDays) {
    firstLaunchAt(kDay0 + 10 * 3600 - 6 * kDay);
    leaveBehind("[10,0,5,5,5,0,5]", 0);
    GameTimeDataMonitor* monitor = GameTimeDataMonitor::getInstance();
    EXPECT_EQ(monitor->continuousLoginDayBetween(0, 6), 3);
    EXPECT_EQ(monitor->loginDaysBetween(0, 6), 5);
    EXPECT_EQ(monitor->continuousLoginDayBetween(0, 7), -1);
    EXPECT_EQ(monitor->continuousLoginDayBetween(-1, 3), -1);
    EXPECT_EQ(monitor->loginDaysBetween(4, 2), 0);
    EXPECT_EQ(monitor->continuousLoginDayOverTimeBetween(0, 6, 0), 7);
    EXPECT_EQ(monitor->OldDataHandle5DayLoginOver30minNum(2, 4, 0, 2), 5);
    EXPECT_EQ(monitor->getLastLoginDay(), std::make_pair(4, 5));
    EXPECT_EQ(monitor->getPlayTimeInDaySec(-1), -1);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(7), -1);
    monitor->setOneDayPlayTimeSec(2, 31);
    EXPECT_EQ(monitor->getPlayTimeInDaySec(2), 1860);
    monitor->setOneDayPlayTimeSec(9, 31);
    EXPECT_FALSE(monitor->isLoginDay(9));
    EXPECT_TRUE(monitor->isLoginDay(6));
    EXPECT_FALSE(monitor->isLoginDayUTC(1));
}

}  // namespace
}  // namespace tembril::test
