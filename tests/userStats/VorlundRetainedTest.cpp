// The retention record and its requests: return marks, spare slots, logins and seconds per day, the
// server-date request, the daily report, the full record and the events that steer it.
#include "userStats/VorlundRetained.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "support/StatsFixture.h"
#include "userStats/ServerSendController.h"

namespace tembril::test {
namespace {

constexpr int kFirstDay = static_cast<int>(kDay0 / kDay);
constexpr int64_t kServerDate = 1600000000;

class VorlundRetainedTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        VorlundFile::getInstance()->setFirstLaunchSec(static_cast<int>(kDay0 + 10 * 3600));
    }
    static VorlundRetained* record() { return VorlundRetained::getInstance(); }
    static void onDay(int day, int hour = 10) { setNow(kDay0 + static_cast<int64_t>(day) * kDay + hour * 3600); }
    static std::string stored(const std::string& key) { return VorlundPlatform::getInstance()->getStringForKey(key); }
    static void dispatch(const std::string& name, const std::string& text) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, std::string(text));
    }
};

TEST_F(VorlundRetainedTest, AReturnSetsTheBitOfItsIntervalDayAndDay320AndLaterShareTheLast) {
    record()->init();
    EXPECT_EQ(record()->getClientLoginDay(), kFirstDay);
    record()->createReturnArray();  // day 0 marks nothing
    EXPECT_EQ(stored("KELReturnArray"), "0,0,0,0,0,0,0,0,0,0");
    struct Case {
        int day;
        int word;
        uint32_t bit;
    };
    for (const Case& c : {Case{1, 0, 1u}, Case{32, 0, 1u << 31}, Case{33, 1, 1u}, Case{500, 9, 1u << 31}}) {
        onDay(c.day);
        record()->createReturnArray();
        EXPECT_TRUE(record()->getReturnWord(c.word) & c.bit) << c.day;
    }
    EXPECT_EQ(record()->getLastIntervalLoginDay(), 320);
    EXPECT_EQ(stored("KELReturnArray"), "-2147483647,1,0,0,0,0,0,0,0,-2147483648");
    onDay(600);
    record()->createReturnArray();
    EXPECT_EQ(stored("KELReturnArray"), "-2147483647,1,0,0,0,0,0,0,0,-2147483648");
}

TEST_F(VorlundRetainedTest, AnEmptyArrayIsReloadedFromTheStoreUpToTheLastWordEvenPastDay320) {
    record()->init();
    VorlundPlatform::getInstance()->setStringForKey("KELReturnArray", "0,0,0,0,0,0,0,0,0,5");
    record()->freshReturnArray(40);  // words 0 and 1 are zero in memory, so the store is read again
    EXPECT_EQ(record()->getReturnWord(9), 5u);
    record()->initReturnArray();
    VorlundPlatform::getInstance()->setStringForKey("KELReturnArray", "0,7,0,0,0,0,0,0,0,0");
    record()->freshReturnArray(400);  // a word is set: kept, and the scan stops at the last word
    EXPECT_EQ(record()->getReturnWord(1), 0u);
    EXPECT_EQ(record()->getReturnWord(9), 5u);
}

TEST_F(VorlundRetainedTest, SpareSlotsAndTheLevelTypeMakeAFullSendDueOnlyWhenTheyChange) {
    VorlundPlatform::getInstance()->setStringForKey("KELIntSpare", "1,2,3,4");
    VorlundPlatform::getInstance()->setStringForKey("KELStringSpare", "[\"a\",5,\"c\"]");
    record()->init();
    for (int i = 0; i < VorlundRetained::kIntSpares; ++i)
        EXPECT_EQ(record()->getIntSpare(i), 0);
    EXPECT_EQ(record()->getStringSpare(0), "a");
    EXPECT_EQ(record()->getStringSpare(1), "");
    EXPECT_EQ(record()->getIntSpare(7), -1);
    record()->setSendDay();
    record()->setIntSpare(2, 0);
    record()->setIntSpare(5, 9);
    record()->setLevelType(record()->getLevelType());
    EXPECT_FALSE(record()->isIntervalSendDayFinished());
    VorlundPlatform::getInstance()->setReturnIntSpareListForIndex(2, -7);
    EXPECT_EQ(stored("KELIntSpare"), "0,0,-7,0,0");
    EXPECT_TRUE(record()->isIntervalSendDayFinished());
    record()->setSendDay();
    VorlundPlatform::getInstance()->setReturnLevelType(record()->getLevelType() + 1);
    EXPECT_TRUE(record()->isIntervalSendDayFinished());
    record()->setSendDay();
    record()->setStringSpare(3, "x&y");
    EXPECT_EQ(stored("KELStringSpare"), "[\"a\",\"\",\"c\",\"x&y\"]");
    EXPECT_TRUE(record()->isIntervalSendDayFinished());
}

TEST_F(VorlundRetainedTest, AFreshInstallAsksTheServerDateThenSendsTheWholeRecord) {
    scriptAcceptingServer(gateway, kServerDate);
    record()->init();
    record()->applicationOnResume();
    settle();
    EXPECT_EQ(record()->getLastLoginDay(), kFirstDay);
    EXPECT_EQ(record()->getLoginNumForDay(kFirstDay), 1);
    EXPECT_TRUE(gateway.requestsTo(kDailyPath).empty());
    EXPECT_EQ(gateway.requestsTo(kServerDatePath).size(), 1u);
    EXPECT_EQ(record()->getServerLoginDate(), kServerDate);
    const std::vector<LoopbackGateway::Request> posts = retentionPosts(gateway);
    ASSERT_EQ(posts.size(), 1u);
    // Only the JSON travels encoded.
    EXPECT_EQ(posts[0].body.find('{'), std::string::npos);
    const pz::Json items = retentionItems(posts[0]);
    ASSERT_EQ(items.array_items().size(), 76u);
    EXPECT_EQ(items[0].string_value().size(), 50u);
    EXPECT_EQ(items[1].number_value(), static_cast<double>(kServerDate));
    EXPECT_EQ(items[14].string_value(), "desktop");
    EXPECT_EQ(items[71].int_value(), 4096);
    EXPECT_EQ(items[75].int_value(), 1);
    // Acknowledged: the device facts are not sent again and today is done.
    EXPECT_TRUE(record()->isSendDeviceInfoFinished());
    EXPECT_FALSE(record()->isIntervalSendDayFinished());
    // No device identifier was delivered, so its flag waits for one.
    EXPECT_EQ(items[20].string_value(), VorlundFile::getInstance()->getDeviceId());
    EXPECT_EQ(record()->isSendGoogleIdFinished(), !items[20].string_value().empty());
    const pz::Json again = record()->makeRecordArray();
    ASSERT_EQ(again.array_items().size(), 76u);
    for (int i = 14; i <= 18; ++i)
        EXPECT_EQ(again[static_cast<size_t>(i)].string_value(), "") << i;
}

TEST_F(VorlundRetainedTest, LoginsNeedTwoMinutesAwayAndAStayCountsOnTheDayOfThePause) {
    scriptAcceptingServer(gateway, kServerDate);
    onDay(0, 23);
    record()->init();
    record()->applicationOnResume();
    settle();
    engine::Clock::instance().jump(50 * 60);  // to 23:50
    record()->applicationOnPause();
    engine::Clock::instance().jump(100);
    record()->applicationOnResume();
    EXPECT_EQ(record()->getLoginNumForDay(kFirstDay), 1);
    record()->applicationOnPause();
    engine::Clock::instance().jump(121);
    record()->applicationOnResume();
    EXPECT_EQ(record()->getLoginNumForDay(kFirstDay), 2);
    engine::Clock::instance().jump(30 * 60 - 221);  // to 00:20 of the next day
    record()->applicationOnPause();
    EXPECT_EQ(record()->getUseSecForDay(kFirstDay + 1), 30 * 60 - 221);
    EXPECT_EQ(record()->getUseSecForDay(kFirstDay), 3000);
}

TEST_F(VorlundRetainedTest, TheDailyReportGoesOnANewDayOnceTheServerDateIsKnown) {
    scriptAcceptingServer(gateway, kServerDate);
    record()->init();
    record()->applicationOnResume();
    settle();
    onDay(1);
    record()->applicationOnPause();
    record()->applicationOnResume();
    settle();
    const std::vector<LoopbackGateway::Request> daily = gateway.requestsTo(kDailyPath);
    ASSERT_EQ(daily.size(), 1u);
    const std::string prefix = std::string(kDailyPath) + "&data=[";
    ASSERT_EQ(daily[0].target.rfind(prefix, 0), 0u) << daily[0].target;
    const std::string data = daily[0].target.substr(prefix.size());
    EXPECT_EQ(data.substr(data.size() - 8), "]&test=1");
    const pz::Json payload = pz::Json::parse(data.substr(0, data.size() - 8));
    EXPECT_EQ(payload["i"][0].int_value(), kFirstDay + 1);
    EXPECT_EQ(payload["i"][1].number_value(), static_cast<double>(kServerDate));
    EXPECT_EQ(payload["i"][3].int_value(), 1);
    EXPECT_EQ(payload["p"].string_value(), kTestPackage);
    EXPECT_EQ(record()->getLastLoginDay(), kFirstDay + 1);
}

TEST_F(VorlundRetainedTest, TheNetworkEventRefreshesTheServerCopyWithoutMarkingTheDay) {
    scriptAcceptingServer(gateway, kServerDate);
    record()->putServerLoginDate(kServerDate);
    record()->init();
    dispatch("NetworkOnChange", "0");
    settle();
    EXPECT_TRUE(retentionPosts(gateway).empty());
    dispatch("NetworkOnChange", "1");
    settle();
    EXPECT_EQ(retentionPosts(gateway).size(), 1u);
    EXPECT_TRUE(record()->isIntervalSendDayFinished());
    ServerSendController::getInstance()->resetAllOnPause();
    dispatch("handSendRequest", "");
    settle();
    EXPECT_EQ(retentionPosts(gateway).size(), 2u);
    EXPECT_FALSE(record()->isIntervalSendDayFinished());
    dispatch("NetworkOnChange", "1");  // nothing due
    dispatch("resetSendDay", "");
    EXPECT_TRUE(record()->isIntervalSendDayFinished());
}

TEST_F(VorlundRetainedTest, FromDayThreeTheThrottleSpacesFullSends) {
    scriptAcceptingServer(gateway, kServerDate);
    record()->putServerLoginDate(kServerDate);
    record()->init();
    for (const auto& [day, sends] : {std::pair{1, 2u}, std::pair{4, 1u}}) {
        ServerSendController::getInstance()->resetAllOnPause();
        onDay(day);
        const size_t before = retentionPosts(gateway).size();
        for (int trigger = 0; trigger < 2; ++trigger) {
            VorlundPlatform::getInstance()->handSendReturnRequest();
            settle();
            engine::Clock::instance().jump(100);
        }
        EXPECT_EQ(retentionPosts(gateway).size() - before, sends) << day;
    }
}

}  // namespace
}  // namespace tembril::test
