// The user statistics owner: uses, play time, levels, placements and custom values, and the upload with its
// day selection and acknowledgement.
#include "userStats/GTUser.h"

#include <array>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/io/UserDefault.h"
#include "engine/java/JniHelper.h"
#include "sdk/VorlundFile.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

using gtuser2::GTDataDay;
using gtuser2::GTDataUser;
using gtuser2::GTUser;

constexpr int64_t kTenOClock = kDay0 + 10 * 3600;

class GTUserTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        scriptAcceptingServer(gateway, kDay0);
        // The throttle counts from the SDK's first launch, now: every send passes.
        VorlundFile::getInstance()->setFirstLaunchSec(static_cast<int>(kTenOClock));
    }

    static void sampled(bool in) { VorlundFile::getInstance()->setGTStatisticsUser(in); }
    /// A saved record whose first login lies `days` local days back.
    static void savedRecordFrom(int days, const std::string& extra = "") {
        const int64_t first = kTenOClock - static_cast<int64_t>(days) * kDay;
        engine::UserDefault::getInstance()->setStringForKey(
            GTDataUser::kStoreKey, "{\"firstLoginTime\":" + std::to_string(first) + extra + "}");
    }
    static GTUser* user() { return GTUser::getInstance(); }
    static GTDataDay* day(int index) { return user()->getDataUser()->day(index); }
    std::vector<LoopbackGateway::Request> uploads() const { return gateway.requestsTo(kStatsPath); }
    static void network(bool on) {
        engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", std::string("device.network"),
                                                      std::string(on ? "1" : "0"));
    }
};

TEST_F(GTUserTest, AFirstStartCountsOneUseWithNoLevelInterrupted) {
    user()->setup(3);
    ASSERT_NE(day(0), nullptr);
    EXPECT_EQ(day(0)->uses, 1);
    EXPECT_EQ(day(0)->toJsonString(), "1,0,1,0,0,0,0,0,0.000,0,0,N,N,-1*0");
    EXPECT_EQ(user()->getUserTotalUseCount(), 1);
    EXPECT_EQ(user()->getUserGroup(), 3);
}

TEST_F(GTUserTest, OnlyAReturnAfterMoreThanTwoMinutesIsANewUse) {
    user()->setup(1);
    for (const auto& [away, uses] : {std::pair{120, 1}, std::pair{121, 2}, std::pair{30, 2}}) {
        user()->onPause();
        engine::Clock::instance().jump(away);
        user()->onResume();
        EXPECT_EQ(day(0)->uses, uses) << away;
    }
    // Time in the background is no play time.
    EXPECT_EQ(day(0)->playSeconds, 0);
}

TEST_F(GTUserTest, PlayTimeCountsSpansUpToADay) {
    user()->setup(1);
    engine::Clock::instance().jump(30);
    user()->appendDbgInfo("");
    EXPECT_EQ(day(0)->playSeconds, 30);
    engine::Clock::instance().jump(9000);
    user()->appendDbgInfo("");
    engine::Clock::instance().jump(90000);
    user()->appendDbgInfo("");
    EXPECT_EQ(user()->getDataUser()->totalPlaySeconds, 9030);
}

TEST_F(GTUserTest, ALevelsSecondsLeaveOutThePauseAndAnotherLevelsEndLeavesTheListAlone) {
    user()->setup(1);
    user()->addStartLevel(7);
    engine::Clock::instance().jump(10);
    user()->onPause();
    engine::Clock::instance().jump(30);
    user()->onResume();
    engine::Clock::instance().jump(5);
    user()->addWinLevel(7, 40);
    user()->addStartLevel(8);
    user()->addFailLevel(9);
    EXPECT_EQ(day(0)->_levelListToString(), "7*1*15|8*0*0");
    EXPECT_EQ(day(0)->levelsWon, 1);
    EXPECT_EQ(day(0)->levelsFailed, 1);
    // The last started level and its state survive for the next use's interrupted entry.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("user_data_gt_last_startLevel_201", 0), 8);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("user_data_gt_last_startLevel_finishState_201", 9),
              0);
}

TEST_F(GTUserTest, PlacementsCountOnTodayAndTheNetworkDecidesTheNetCounter) {
    user()->setup(1);
    user()->shouldDisplayPlacement("After");
    network(false);
    user()->shouldDisplayPlacement("After");
    user()->cancelDisplayPlacement("After");  // nothing without network
    network(true);
    user()->cancelDisplayPlacement("After");
    user()->hasDisplayPlacement("After", true, "key");
    user()->clickPlacement("After");
    EXPECT_EQ(day(0)->_placementMapToString(), "After*1*1*1*1*1");
    EXPECT_EQ(user()->getDataUser()->totalAdShow, 1);
    EXPECT_EQ(VorlundFile::getInstance()->gASSN(), 2);
}

TEST_F(GTUserTest, CustomValuesSaveAndUploadExceptForEmptyChanges) {
    sampled(true);
    user()->setup(1);
    settle();
    const size_t before = uploads().size();
    user()->customInt(7, 5);
    settle();
    EXPECT_EQ(uploads().size(), before + 1);
    user()->updateCustomIntDic(std::map<int, int>{{3, 0}, {4, 0}});
    settle();
    EXPECT_EQ(uploads().size(), before + 1);
    user()->updateCustomIntDic(std::map<int, int>{{3, 0}, {4, 9}});
    user()->customInt4add(2);
    user()->dbgInfo("it's 'quoted'");
    user()->appendDbgInfo("'!");
    settle();
    GTDataUser* record = user()->getDataUser();
    EXPECT_EQ(record->customIntDic.count(3), 0u);
    EXPECT_EQ(record->customIntDic.at(4), 9);
    EXPECT_EQ(record->customInts[3], 2);
    EXPECT_EQ(record->dbg, "its quoted!");
    const pz::Json saved = pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(GTDataUser::kStoreKey));
    EXPECT_EQ(saved["customInt4"].int_value(), 2);
    EXPECT_EQ(saved["dbg"].string_value(), "its quoted!");
}

TEST_F(GTUserTest, EachCustomIntReachesTheRecordTheStoreAndTheNextUpload) {
    sampled(true);
    user()->setup(1);
    settle();
    struct Step {
        const char* what;
        std::function<void()> call;
        std::array<int, 5> ints;
        bool sent;
    };
    // Custom ints 1 and 2 are kept and saved but not sent, so an upload of the same text as the last accepted
    // one is left out.
    const Step steps[] = {
        {"set 3", [] { user()->setCustomInt3(11); }, {0, 0, 11, 0, 0}, true},
        {"add to 3", [] { user()->customInt3add(4); }, {0, 0, 15, 0, 0}, true},
        {"set 4", [] { user()->setCustomInt4(-2); }, {0, 0, 15, -2, 0}, true},
        {"add to 4", [] { user()->customInt4add(5); }, {0, 0, 15, 3, 0}, true},
        {"set 5", [] { user()->setCustomInt5(7); }, {0, 0, 15, 3, 7}, true},
        {"add to 5", [] { user()->customInt5add(-10); }, {0, 0, 15, 3, -3}, true},
        {"by type 1", [] { user()->customInt(1, 21); }, {21, 0, 15, 3, -3}, false},
        {"by type 2", [] { user()->customInt(2, 22); }, {21, 22, 15, 3, -3}, false},
        {"by type 5", [] { user()->customInt(5, 8); }, {21, 22, 15, 3, 8}, true},
        {"type 0 is none", [] { user()->customInt(0, 99); }, {21, 22, 15, 3, 8}, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const size_t before = uploads().size();
        step.call();
        settle();
        GTDataUser* record = user()->getDataUser();
        const pz::Json saved =
            pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(GTDataUser::kStoreKey));
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(record->customInts[i], step.ints[i]) << i + 1;
            EXPECT_EQ(saved["customInt" + std::to_string(i + 1)].int_value(), step.ints[i]) << i + 1;
        }
        ASSERT_EQ(uploads().size(), before + (step.sent ? 1 : 0));
        const pz::Json payload = statsPayload(uploads().back());
        EXPECT_EQ(payload["ci3"].int_value(), step.ints[2]);
        EXPECT_EQ(payload["ci4"].int_value(), step.ints[3]);
        EXPECT_EQ(payload["ci5"].int_value(), step.ints[4]);
    }

    // A keyed value is stored, replaced by a later one, saved and sent in the dictionary text.
    for (int value : {1, 4}) {
        const size_t before = uploads().size();
        user()->updateCustomIntDic(1003, value);
        settle();
        EXPECT_EQ(user()->getDataUser()->customIntDic.at(1003), value);
        ASSERT_EQ(uploads().size(), before + 1);
        const std::string sent = statsPayload(uploads().back())["dcl"].string_value();
        EXPECT_NE(("|" + sent + "|").find("|1003:" + std::to_string(value) + "|"), std::string::npos) << sent;
        const pz::Json saved =
            pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(GTDataUser::kStoreKey));
        EXPECT_NE(saved["customInts"].string_value().find("1003:" + std::to_string(value)), std::string::npos);
    }
}

TEST_F(GTUserTest, CustomIntsPastTheLastCountedDayChangeNothing) {
    sampled(true);
    savedRecordFrom(800);
    user()->setup(1);
    settle();
    user()->setCustomInt3(5);
    user()->customInt4add(6);
    user()->setCustomInt5(7);
    user()->customInt(1, 8);
    user()->updateCustomIntDic(1003, 9);
    settle();
    EXPECT_TRUE(uploads().empty());
    GTDataUser* record = user()->getDataUser();
    for (const int value : record->customInts)
        EXPECT_EQ(value, 0);
    EXPECT_EQ(record->customIntDic.count(1003), 0u);
}

TEST_F(GTUserTest, ANewInstallUploadsDayZeroWithTheWholePayload) {
    sampled(true);
    VorlundFile::getInstance()->setDeviceId("dev-9");
    user()->setup(2);
    user()->addStartLevel(1);
    settle();
    const std::vector<LoopbackGateway::Request> sent = uploads();
    ASSERT_FALSE(sent.empty());
    const pz::Json payload = statsPayload(sent.back());
    ASSERT_TRUE(payload.is_object());
    EXPECT_EQ(payload.object_items().size(), 35u);
    EXPECT_EQ(payload["days"].object_items().size(), 1u);
    EXPECT_EQ(payload["days"]["0"].string_value(), "1,0,1,1,0,0,0,0,0.000,0,0,1*0*0,N,-1*0");
    EXPECT_EQ(payload["v"].int_value(), 203);
    EXPECT_EQ(payload["up"].int_value(), 2);
    EXPECT_EQ(payload["di"].string_value(), "dev-9");
    EXPECT_EQ(payload["llt"].int_value(), static_cast<int>(kTenOClock));
    EXPECT_EQ(payload["pck"].string_value(), kTestPackage);
    EXPECT_EQ(payload["ruid"].string_value().size(), 50u);
    // Submit counts do not move on the first day: today is never counted.
    for (const int count : user()->getDataUser()->submitCounts)
        ASSERT_EQ(count, 0);
}

TEST_F(GTUserTest, FromDayOneAnAcceptedUploadHoldsTheNextBackForTwoMinutes) {
    sampled(true);
    savedRecordFrom(5);
    user()->setup(1);
    user()->customInt(3, 0);
    settle();
    const size_t first = uploads().size();
    ASSERT_GE(first, 1u);
    engine::Clock::instance().jump(119);
    user()->customInt(3, 1);
    settle();
    EXPECT_EQ(uploads().size(), first);
    engine::Clock::instance().jump(1);
    user()->customInt(3, 2);
    settle();
    EXPECT_EQ(uploads().size(), first + 1);
}

TEST_F(GTUserTest, AFailedOrRefusedUploadMarksNothing) {
    sampled(true);
    savedRecordFrom(2, ",\"0\":\"1,5,1,0,0,0,0,0,0,0,0,N,N,N\"");
    const std::vector<LoopbackGateway::Answer> answers = {LoopbackGateway::status(500), gzipped("{\"status\":0}"),
                                                          gzipped("{\"status\":\"1\"}"),
                                                          LoopbackGateway::ok("<html>busy</html>")};
    gateway.script(kStatsPath, answers);
    user()->setup(1);
    for (size_t i = 0; i < answers.size(); ++i) {
        engine::Clock::instance().jump(200);
        user()->customInt(3, static_cast<int>(i));
        settle();
    }
    EXPECT_EQ(uploads().size(), answers.size());
    EXPECT_EQ(user()->getTodaySendCount(), 0);
    for (const int count : user()->getDataUser()->submitCounts)
        ASSERT_EQ(count, 0);
    // Each try carried the same days: both earlier days with a record and today.
    EXPECT_EQ(statsPayload(uploads().back())["days"].object_items().size(), 2u);
}

TEST_F(GTUserTest, PastDaysAreSentUntilThreeLaterDaysAcceptedThem) {
    sampled(true);
    savedRecordFrom(0);
    user()->setup(1);
    settle();
    for (int later = 1; later <= 3; ++later) {
        engine::Clock::instance().jump(kDay);
        user()->customInt(3, later);
        settle();
        // A second accepted upload of the day does not count again.
        engine::Clock::instance().jump(130);
        user()->customInt(3, later + 10);
        settle();
        EXPECT_EQ(user()->getDataUser()->submitCounts[0], later);
    }
    engine::Clock::instance().jump(kDay);
    user()->customInt(3, 99);
    settle();
    const pz::Json days = statsPayload(uploads().back())["days"];
    EXPECT_TRUE(days["0"].is_null());
    EXPECT_FALSE(days["4"].is_null());
}

TEST_F(GTUserTest, AfterSixAcceptedUploadsOfADayOnlyTodayIsSent) {
    sampled(true);
    savedRecordFrom(1, ",\"0\":\"1,5,1,0,0,0,0,0,0,0,0,N,N,N\"");
    user()->setup(1);
    settle();
    for (int i = 0; i < 7; ++i) {
        engine::Clock::instance().jump(121);
        user()->customInt(3, i);
        settle();
    }
    EXPECT_GE(user()->getTodaySendCount(), 6);
    const pz::Json days = statsPayload(uploads().back())["days"];
    EXPECT_EQ(days.object_items().size(), 1u);
    EXPECT_FALSE(days["1"].is_null());
}

TEST_F(GTUserTest, AnAcknowledgementAfterMidnightMovesNoCounts) {
    sampled(true);
    savedRecordFrom(0);
    LoopbackGateway::Answer slow = gzipped("{\"status\":1}");
    slow.delaySeconds = 0.3;
    gateway.script(kStatsPath, {slow});
    setNow(kDay0 + 2 * kDay - 1);  // 23:59:59 of day index 1
    user()->setup(1);
    user()->customInt(3, 1);
    setNow(kDay0 + 2 * kDay + 1);
    settle();
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(user()->getDataUser()->submitCounts[0], 0);
    EXPECT_EQ(user()->getTodaySendCount(), 0);
}

TEST_F(GTUserTest, ABlacklistedDeviceStopsUploadsButNotCounting) {
    sampled(true);
    VorlundFile::getInstance()->setDeviceId("banned");
    user()->addStatisticsBlacklist("banned");
    user()->setup(1);
    user()->addStartLevel(4);
    settle();
    EXPECT_TRUE(user()->isInStatisticsBlacklist());
    EXPECT_EQ(VorlundFile::getInstance()->getGTStatisticsUserState(), 0);
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(day(0)->levelsStarted, 1);
    // The totals for other readers are still written whenever the throttle lets an attempt through.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("gtu2128919_r_1", -1), 1);
}

TEST_F(GTUserTest, SevenHundredThirtyDaysOnNothingIsCountedAndTheOldSubmitUpdateStaysInTheTable) {
    sampled(true);
    std::string ones;
    for (int i = 0; i < GTDataUser::kDayCount; ++i)
        ones += i == 0 ? "1" : ",1";
    savedRecordFrom(800, ",\"submit\":\"" + ones + "\"");
    user()->setup(1);
    user()->addStartLevel(3);
    settle();
    EXPECT_TRUE(uploads().empty());
    EXPECT_EQ(user()->getUserTotalUseCount(), 0);
    for (const int count : user()->getDataUser()->submitCounts)
        ASSERT_EQ(count, 3);
}

TEST_F(GTUserTest, TwoPropReportsInFlightSettleTheirOwnRecords) {
    sampled(true);
    user()->setup(1);
    // The first report is refused at once; the second, sent before that answer, is accepted later.
    LoopbackGateway::Answer slowAccept = gzipped("{\"status\":1,\"data\":{}}");
    slowAccept.delaySeconds = 0.3;
    gateway.script(kPropsPath, {gzipped("{\"status\":1,\"data\":{\"info\":\"timeout\"}}"), slowAccept});
    user()->updatePropNum(1, 7, 2, 3, {}, 0, 0);
    // The gateway answers in the order requests arrive: the second goes out once the first has arrived, and
    // before any frame can deliver the first's answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (gateway.requestsTo(kPropsPath).empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    ASSERT_EQ(gateway.requestsTo(kPropsPath).size(), 1u);
    user()->updatePropNum(1, 8, 1, 3, {}, 0, 0);
    settle();
    ASSERT_EQ(gateway.requestsTo(kPropsPath).size(), 2u);
    // The refused record waits for the next report; the accepted one does not come back.
    const std::vector<pz::Json> kept = user()->_getUnsendProps();
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0]["pid"].int_value(), 7);
    EXPECT_EQ(kept[0]["ai"].int_value(), 1);
    EXPECT_EQ(user()->getDataUser()->getPropsString(), "7:2|8:1");
}

TEST_F(GTUserTest, APurchaseReportsItsPropsAndListsTheirIndexes) {
    sampled(true);
    user()->setup(1);
    user()->purchase(5, 77, 1.99f, 4, {{9, 1}, {3, 2}}, 0, 0);
    settle();
    const std::vector<LoopbackGateway::Request> purchases = gateway.requestsTo(kPurchasePath);
    ASSERT_EQ(purchases.size(), 1u);
    const std::string scrambled = purchases[0].target.substr(std::string(kPurchasePath).size());
    const pz::Json payload = pz::Json::parse(GameToolNet::getInstance()->decrypt(scrambled));
    const pz::Json& record = payload["props"][0];
    EXPECT_EQ(record["pid"].int_value(), 77);
    EXPECT_EQ(record["ai"].int_value(), 1);
    ASSERT_EQ(record["gais"].array_items().size(), 2u);
    // Props in ascending id: prop 3 took index 1, prop 9 index 2.
    EXPECT_EQ(record["gais"][0].int_value(), 1);
    EXPECT_EQ(record["gais"][1].int_value(), 2);
    EXPECT_EQ(user()->getDataUser()->firstPayLevel, VorlundFile::getInstance()->getMaxLevel());
    EXPECT_EQ(day(0)->payCount, 1);
    EXPECT_EQ(user()->getUserTotalPaySum(), 1.99f);
}

TEST_F(GTUserTest, ANetworkProbeHearsTheReplyOrAFailure) {
    gateway.script("/statistics/www/wwwroot/gateway.php?act=115", {gzipped("pong")});
    std::vector<std::string> heard;
    user()->neworkIsOk([&heard](const std::string& reply) { heard.push_back(reply); });
    settle();
    EXPECT_EQ(heard, std::vector<std::string>{"pong"});
}

}  // namespace
}  // namespace tembril::test
