// Whole runs: launches over a week, a server that is down and comes back, and an install that is not sampled.
#include <limits>

#include "engine/io/UserDefault.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "support/StatsFixture.h"
#include "userStats/GTUser.h"
#include "userStats/GameTimeDataMonitor.h"
#include "userStats/ServerSendController.h"
#include "userStats/VorlundRetained.h"

namespace tembril::test {
namespace {

using gtuser2::GTUser;

constexpr int64_t kServerDate = 1600000000;

/// A level as the SDK's level hooks and the level statistics report it, with `seconds` of play.
template <class Fixture>
void playLevel(Fixture& fixture, int level, double seconds) {
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    GTUser::getInstance()->addStartLevel(level);
    fixture.play(seconds);
    GTUser::getInstance()->addWinLevel(level, 10);
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
}

struct Launch {
    int day;
    int hour;
    int played;
    bool paused;  // false: the process is killed after its level
};

// The first launch at 00:30 UTC, so that launch days and UTC days hold the same hours.
constexpr int64_t kFirstLaunch = kDay0 + 1800;
constexpr const char* kChildTest = "LaunchTest.OneLaunchOfTheWeek";
const Launch kLaunches[] = {
    {0, 1, 40, true}, {1, 9, 60, false}, {1, 15, 90, true}, {3, 10, 20, true}, {7, 10, 20, true}};

class LaunchTest : public StatsLaunchFixture {
public:
    using StatsFixture::play;

protected:
    /// One launch: start-up, a level, and the background unless the process is killed.
    void runLaunch(const Launch& l) {
        setNow(l.day == 0 ? kFirstLaunch : kDay0 + static_cast<int64_t>(l.day) * kDay + l.hour * 3600);
        if (l.day == 0) VorlundFile::getInstance()->setGTStatisticsUser(true);
        startServices(1);
        ASSERT_TRUE(settleUntil([] { return !VorlundRetained::getInstance()->isIntervalSendDayFinished(); }));
        // The throttle: free on the first three days, then 300 s after an acknowledged send.
        EXPECT_EQ(ServerSendController::getInstance()->isSendCheckOk(ServerSendController::SERVER_TYPE_RETAINED),
                  l.day < 3)
            << "day " << l.day;
        const int accepted = GTUser::getInstance()->getTodaySendCount();
        playLevel(*this, l.day + 1, l.played);
        ASSERT_TRUE(settleUntil([accepted] { return GTUser::getInstance()->getTodaySendCount() > accepted; }));
        EXPECT_EQ(ServerSendController::getInstance()->isSendCheckOk(ServerSendController::SERVER_TYPE_GT_USER),
                  l.day < 3)
            << "day " << l.day;
        if (l.day == 3) {
            // Day 1's play time is the sum of both of its launches, in both records.
            EXPECT_EQ(GameTimeDataMonitor::getInstance()->getPlayTimeInDaySec(1), 150);
            EXPECT_EQ(GTUser::getInstance()->getDataUser()->day(1)->playSeconds, 150);
            EXPECT_EQ(GTUser::getInstance()->getDataUser()->day(1)->uses, 2);
        }
        if (l.day == 7) {
            // Returns on interval days 1, 3 and 7.
            EXPECT_EQ(VorlundRetained::getInstance()->getReturnWord(0), (1u << 0) | (1u << 2) | (1u << 6));
            EXPECT_EQ(VorlundRetained::getInstance()->getLastIntervalLoginDay(), 7);
        }
        if (l.paused) {
            pauseServices();
            settle();
        }
    }
};

// Run by the next test, one process per launch; in an ordinary run it has nothing to do.
TEST_F(LaunchTest, OneLaunchOfTheWeek) {
    const std::string request = launchRequest();
    if (request.empty()) GTEST_SKIP() << "runs as a launch of LaunchesOnDaysZeroOneTwiceThreeAndSeven";
    becomeLaunch();
    runLaunch(kLaunches[std::stoi(request)]);
}

TEST_F(LaunchTest, LaunchesOnDaysZeroOneTwiceThreeAndSeven) {
    scriptAcceptingServer(gateway, kServerDate);
    std::vector<size_t> posts;
    for (size_t i = 0; i < std::size(kLaunches); ++i) {
        const size_t before = retentionPosts(gateway).size();
        EXPECT_TRUE(launch(kChildTest, std::to_string(i)))
            << "the launch on day " << kLaunches[i].day << " at " << kLaunches[i].hour << ":00";
        posts.push_back(retentionPosts(gateway).size() - before);
    }
    // The same steps send fewer full records once the throttle holds them back.
    EXPECT_LT(posts[3], posts[2]);
    EXPECT_LT(posts[4], posts[2]);
    // Day 1's figures reach the server in the last upload, since only two later days have accepted them.
    const std::vector<LoopbackGateway::Request> uploads = gateway.requestsTo(kStatsPath);
    ASSERT_FALSE(uploads.empty());
    const pz::Json days = statsPayload(uploads.back())["days"];
    EXPECT_EQ(days["1"].string_value().rfind("1,150,2,2,2,", 0), 0u) << days["1"].string_value();
    EXPECT_TRUE(days["7"].is_string());
}

class ServerTest : public StatsJavaFixture {
public:
    using StatsFixture::play;
};

TEST_F(ServerTest, WithEveryRequestFailingTheGamePlaysOnAndTheUnsentDaysGoOutWhenTheServerReturns) {
    // Failures of every kind: errors, pages instead of JSON, and JSON of the wrong types.
    for (const char* path : {kStatsPath, kPropsPath, kPurchasePath})
        gateway.script(path, {LoopbackGateway::status(500, "<html>down</html>"), LoopbackGateway::ok("<html>")});
    gateway.script(kServerDatePath, {LoopbackGateway::ok("{\"data\":\"1600000000\"}"), LoopbackGateway::status(502)});
    gateway.script(kDailyPath, {LoopbackGateway::ok("{\"status\":\"1\"}")});
    gateway.script(kRetentionPath, {LoopbackGateway::ok("<html>maintenance</html>"), LoopbackGateway::status(500)});
    VorlundFile::getInstance()->setGTStatisticsUser(true);
    startServices(1);
    for (int day = 0; day < 3; ++day) {
        if (day > 0) {
            pauseServices();
            engine::Clock::instance().jump(kDay);
            resumeServices();
        }
        playLevel(*this, day + 1, 30);
        GTUser::getInstance()->purchase(1, 2, static_cast<float>(1e99), day + 1, {{7, 1}}, 0, 0);
        play(30);  // resends run out
    }
    GTUser* user = GTUser::getInstance();
    VorlundRetained* record = VorlundRetained::getInstance();
    EXPECT_EQ(user->getUserTotalUseDays(), 3);
    EXPECT_EQ(user->getTodaySendCount(), 0);
    for (const int count : user->getDataUser()->submitCounts)
        ASSERT_EQ(count, 0);
    EXPECT_EQ(record->getServerLoginDate(), 0);
    EXPECT_TRUE(record->isIntervalSendDayFinished());
    EXPECT_FALSE(record->isSendDeviceInfoFinished());
    EXPECT_EQ(engine::UserDefault::getInstance()->getFloatForKey("gtu2128919_r_3", 0), 2147483.647f);
    const size_t keptProps =
        pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey("user_data_gt_unsendList_prop_202"))
            .array_items()
            .size();
    EXPECT_EQ(keptProps, 3u);

    scriptAcceptingServer(gateway, kServerDate);
    pauseServices();
    engine::Clock::instance().jump(kDay);
    resumeServices();
    settle();
    playLevel(*this, 4, 30);
    const std::vector<LoopbackGateway::Request> uploads = gateway.requestsTo(kStatsPath);
    const pz::Json days = statsPayload(uploads.back())["days"];
    for (const char* day : {"0", "1", "2", "3"})
        EXPECT_TRUE(days[day].is_string()) << day;
    EXPECT_EQ(user->getDataUser()->submitCounts[0], 1);
    EXPECT_EQ(record->getServerLoginDate(), kServerDate);
    EXPECT_FALSE(record->isIntervalSendDayFinished());
    EXPECT_TRUE(record->isSendDeviceInfoFinished());
    // The next prop report carries the kept records along and, accepted, clears them.
    user->updatePropNum(1, 7, 1, 4, {}, 0, 0);
    settle();
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("user_data_gt_unsendList_prop_202"), "");
}

TEST_F(ServerTest, AnUnsampledUserSendsNoStatisticsButStillSendsRetention) {
    scriptAcceptingServer(gateway, kServerDate);
    VorlundFile::getInstance()->setGTStatisticsUser(false);
    startServices(1);
    settle();
    playLevel(*this, 1, 20);
    GTUser::getInstance()->purchase(1, 2, 0.99f, 1, {{7, 1}}, 0, 0);
    pauseServices();
    settle();
    EXPECT_TRUE(gateway.requestsTo("/statistics/").empty());
    EXPECT_EQ(gateway.requestsTo(kServerDatePath).size(), 1u);
    EXPECT_FALSE(retentionPosts(gateway).empty());
    // Counting goes on all the same.
    EXPECT_EQ(GTUser::getInstance()->getDataUser()->day(0)->levelsWon, 1);
    EXPECT_EQ(GTUser::getInstance()->getUserTotalPayCount(), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey("user_data_gt_unsendList_prop_202"), "");
}

}  // namespace
}  // namespace tembril::test
