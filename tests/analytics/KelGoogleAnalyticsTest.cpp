// The analytics event log against the real Java layer: the registration event, the common fields and the
// counter, the blacklist, each event's parameters and the guarded events. Each test runs in a process of its
// own, so its first use of the log is an install's first.
#include <cmath>
#include <limits>

#include "analytics/AnalyticsSupport.h"
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/VorlundLevelStatistics.h"
#include "app/BuildSettings.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"
#include "support/SdkTestSupport.h"
#include "support/StatsFixture.h"
#include "support/TestEnvironment.h"
#include "userStats/DeviceIdUtils.h"

namespace tembril::test {
namespace {

using kelAnalytics::KelGoogleAnalytics;

// Base of the tests that read the events out of the recorded Java calls. Every helper that takes
// events clears the records behind it, so each step of a test sees only its own.
class AnalyticsTest : public StatsJavaFixture {
protected:
    void SetUp() override {
        StatsJavaFixture::SetUp();
        // The base set-up may leave Java calls behind; they must not count as the test's.
        clearJavaCalls();
    }

    /// The log, with the records of its creation cleared.
    static KelGoogleAnalytics* analytics() {
        // The first fetch sends the registration event, which takes number 1. Tests that look at
        // that event call getInstance() themselves instead of this helper.
        KelGoogleAnalytics* log = KelGoogleAnalytics::getInstance();
        clearJavaCalls();
        return log;
    }

    /// The parameters of the only event sent since the last clear.
    static pz::Json onlyEvent(const std::string& name) {
        const std::vector<SentEvent> events = sentEvents();
        EXPECT_EQ(events.size(), 1u);
        // The count above is an EXPECT, so the test runs on after a mismatch; without this return
        // an empty list would be indexed.
        if (events.empty()) return {};
        EXPECT_EQ(events[0].name, name);
        // Makes the next call see only what is sent after this one, so a test can alternate
        // between sending and checking.
        clearJavaCalls();
        return events[0].params;
    }
};

// The keys come in the order of the object's own map, which is alphabetical, so an expected list
// has to be written that way.
std::vector<std::string> keysOf(const pz::Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.object_items())
        keys.push_back(key);
    return keys;
}

TEST_F(AnalyticsTest, TheFirstUseRegistersTheInstallOnceAndNumbersEveryEvent) {
    KelGoogleAnalytics* log = KelGoogleAnalytics::getInstance();
    const std::vector<SentEvent> registration = sentEvents();
    ASSERT_EQ(registration.size(), 1u);
    EXPECT_EQ(registration[0].name, "ANA_kRegistUser");
    const pz::Json& first = registration[0].params;
    EXPECT_EQ(first["first_ver"].int_value(), kTestAppVersion);
    EXPECT_EQ(first["id"].int_value(), 1);
    EXPECT_EQ(first["idx"].int_value(), 1);
    // The group is still 0 because the SDK has not been started; the launch test below sees it
    // change to 1.
    EXPECT_EQ(first["group"].int_value(), 0);
    EXPECT_EQ(first["user_id"].string_value().size(), 50u);
    // The user id goes to the Java analytics after the registration.
    const std::vector<std::string> calls = javaCalls();
    // The first event record is compared with the last record that sets this user id. Both begin
    // at the list's length, which is no valid position.
    size_t sent = calls.size(), named = calls.size();
    for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].rfind("SendGoogleAnalyticsEventLog", 0) == 0) sent = std::min(sent, i);
        if (calls[i].rfind("SetGoogleAnalyticsUserID(\"" + first["user_id"].string_value(), 0) == 0) named = i;
    }
    EXPECT_LT(sent, named);
    // This stored flag keeps the next launch from registering again.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(KelGoogleAnalytics::kRegisteredKey));

    clearJavaCalls();
    log->onLevelStart(7);
    const std::vector<SentEvent> start = sentEvents();
    ASSERT_EQ(start.size(), 1u);
    EXPECT_EQ(start[0].name, "ANA_kLevelStart");
    // The whole key list is compared, so a common field that is added or dropped fails here. Only
    // level_id comes from the event itself.
    EXPECT_EQ(keysOf(start[0].params),
              (std::vector<std::string>{"group", "id", "idx", "level_id", "local_time", "time", "user_id", "ver"}));
    // The registration took number 1, and the counter runs on across event kinds.
    EXPECT_EQ(start[0].params["idx"].int_value(), 2);
    EXPECT_EQ(start[0].params["level_id"].int_value(), 7);
    // The time is in whole seconds, and local_time below is the same moment written out: ten hours
    // after the start of the day.
    EXPECT_EQ(start[0].params["time"].int_value(), kDay0 + 10 * 3600);
    EXPECT_EQ(start[0].params["local_time"].string_value(), "2023-11-14 10:00:00");
    EXPECT_EQ(start[0].params["ver"].int_value(), kTestAppVersion);
    // The counter is kept in the store as well, which lets a later launch continue the numbering.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(KelGoogleAnalytics::kLogIndexKey), 2);
}

TEST_F(AnalyticsTest, AnInstallFromAnEarlierVersionSendsTheUpdateEventInstead) {
    // Must be set before the log is created, since creation decides between registration and
    // update. A first version other than the running one makes it an update.
    VorlundPlatform::getInstance()->setIntForKey("StatisticsFirstVersionCode", 9);
    KelGoogleAnalytics::getInstance();
    const pz::Json params = onlyEvent("ANA_kUpdateUser");
    EXPECT_EQ(params["first_ver"].int_value(), 9);
    EXPECT_EQ(params["id"].int_value(), 12);
}

TEST_F(AnalyticsTest, AnUnknownKindAndACallersCommonFieldGoOutAsGiven) {
    KelGoogleAnalytics* log = analytics();
    // The common fields fill in only keys that the caller has not set, so this text takes the
    // place of the usual number.
    KelGoogleAnalytics::Params params{{"time", "caller's"}};
    // A number without a name of its own is sent as ANA_kUnknown but keeps its id.
    log->addOtherEventInfoAndSend(static_cast<kelAnalytics::ANA_LOG_EVENT_TYPE>(50), params);
    const pz::Json sent = onlyEvent("ANA_kUnknown");
    EXPECT_EQ(sent["id"].int_value(), 50);
    EXPECT_EQ(sent["time"].string_value(), "caller's");
}

TEST_F(AnalyticsTest, ABlacklistedDeviceSendsOnlyTheRegistration) {
    // The device id and the list are in place before the log is created, so the block holds from
    // the start, and still the registration goes out.
    engine::UserDefault::getInstance()->setStringForKey(DeviceIdUtils::kStoreKey, "listed-device");
    KelGoogleAnalytics::addAnalyticsBlacklist("other-device");
    // The second entry is added to the first and does not replace it; one match is enough.
    KelGoogleAnalytics::addAnalyticsBlacklist("listed-device");
    KelGoogleAnalytics* log = KelGoogleAnalytics::getInstance();
    EXPECT_EQ(sentEvents("ANA_kRegistUser").size(), 1u);
    EXPECT_TRUE(log->isBlocked());
    clearJavaCalls();
    log->onLevelStart(1);
    log->onAdWorthCountryGot("DE");
    EXPECT_TRUE(sentEvents().empty());
    // Still the registration's number: a blocked event uses none up.
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(KelGoogleAnalytics::kLogIndexKey), 1);
    // The guarded value is stored all the same.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(KelGoogleAnalytics::kCountryKey), "DE");
}

TEST_F(AnalyticsTest, LevelAndAdEventsCarryTheirParameters) {
    KelGoogleAnalytics* log = analytics();
    log->onLevelEnd(12, KelGoogleAnalytics::ANA_LEVEL_END_WIN, 35, 40);
    pz::Json sent = onlyEvent("ANA_kLevelEnd");
    EXPECT_EQ(sent["moves"].int_value(), 40);
    EXPECT_EQ(sent["level_time"].int_value(), 35);
    log->onLevelEnd(12, KelGoogleAnalytics::ANA_LEVEL_END_FAIL, 35, 40);
    sent = onlyEvent("ANA_kLevelEnd");
    // The caller passes 40 moves here too, but they are sent only with a win.
    EXPECT_TRUE(sent["moves"].is_null());
    EXPECT_EQ(sent["end_type"].int_value(), 2);

    log->onAdShouldShow(2, "After", 0);
    sent = onlyEvent("ANA_kAdShouldShow");
    EXPECT_EQ(sent["timing"].string_value(), "After");
    log->onFacebookBannerBid(100, -3);
    // A negative time is passed on as it is, not raised to 0.
    EXPECT_EQ(onlyEvent("ANA_kOnFacebookBannerBid")["last_lvl_time"].int_value(), -3);
    EXPECT_EQ(log->getAdTypeNames().size(), 31u);
    // The names are found by the ad type's number; 403 is the same pair that the shows in the next
    // test send.
    EXPECT_EQ(log->getAdTypeNames()[403], "AdType_Banner_Facebook_Bid");
}

// The eCPM and the price travel as thousandths; a huge or broken figure saturates instead of overflowing.
TEST_F(AnalyticsTest, ScaledFiguresSaturate) {
    KelGoogleAnalytics* log = analytics();
    // Converting a float outside the range of int is undefined in C++, so such figures need a
    // fixed result: 1.5 gives 1500, 0.0004 is 0.4 thousandths and gives 0, 1e30 and minus infinity
    // give the ends of the range, and NaN gives 0.
    const struct {
        float value;
        int sent;
    } cases[] = {{1.5f, 1500},
                 {0.0004f, 0},
                 {1e30f, std::numeric_limits<int>::max()},
                 {-std::numeric_limits<float>::infinity(), std::numeric_limits<int>::min()},
                 {std::nanf(""), 0}};
    for (const auto& c : cases) {
        log->onAdShow("key", c.value, 403, "AdType_Banner_Facebook_Bid", "", "banner", "enc");
        const pz::Json shown = onlyEvent("ANA_kAdShow");
        EXPECT_EQ(shown["ecpm"].int_value(), c.sent) << c.value;
        // The figure has to travel as an integer; int_value alone would also accept a number with
        // a fraction.
        EXPECT_TRUE(shown["ecpm"].is_integer());
        // The price goes through the same scaling, so each case is checked on both events.
        log->onAdSourceGot("api", "ch", "from", "creative", "US", c.value, "cid", "");
        EXPECT_EQ(onlyEvent("ANA_kAdSourceGot")["price"].int_value(), c.sent) << c.value;
    }
}

TEST_F(AnalyticsTest, TheSubChannelIsCutToNinetyEightBytesOnACharacterBoundary) {
    KelGoogleAnalytics* log = analytics();
    const std::string chinese = "渠道";  // 3 bytes a character
    std::string campaign;
    // Each round adds two characters, 6 bytes, so the text ends at exactly 120 bytes after 20
    // rounds.
    while (campaign.size() < 120)
        campaign += chinese;
    // The limit counts bytes, and a text of exactly 98 stays whole. The leading "x" in the last
    // case shifts the boundaries: 1 + 32 * 3 = 97 is the last one within the limit.
    const struct {
        std::string from;
        std::string sent;
    } cases[] = {{std::string(120, 'a'), std::string(98, 'a')},
                 {std::string(98, 'b'), std::string(98, 'b')},
                 // 98 falls inside the 33rd character: the cut moves back to 96 bytes.
                 {campaign, campaign.substr(0, 96)},
                 {"x" + campaign, ("x" + campaign).substr(0, 97)}};
    for (const auto& c : cases) {
        log->onAdSourceGot("api", "ch", c.from, "creative", "US", 0.5f, "cid", "link");
        const pz::Json sent = onlyEvent("ANA_kAdSourceGot");
        EXPECT_EQ(sent["sub_channel_from"].string_value(), c.sent);
        EXPECT_EQ(sent["fb_deeplink"].string_value(), "link");
    }
}

TEST_F(AnalyticsTest, GuardedEventsGoOutOnlyForANewValue) {
    KelGoogleAnalytics* log = analytics();
    log->onAdWorthCountryGot("FR");
    // The country is compared with the stored one, so the repeat is dropped.
    log->onAdWorthCountryGot("FR");
    EXPECT_EQ(sentEvents("ANA_kUpdateCountry").size(), 1u);
    clearJavaCalls();
    // An empty country is not held back by the comparison: both calls send an event.
    log->onAdWorthCountryGot("");
    log->onAdWorthCountryGot("");
    EXPECT_EQ(sentEvents("ANA_kUpdateCountry").size(), 2u);
    clearJavaCalls();

    log->onGotIPAndServerTime("10.0.0.1", 5);
    // Only the address decides. The new server time alone sends nothing, so three calls make two
    // events.
    log->onGotIPAndServerTime("10.0.0.1", 6);
    log->onGotIPAndServerTime("10.0.0.2", 7);
    EXPECT_EQ(sentEvents("ANA_kGotIP").size(), 2u);
    clearJavaCalls();

    // Unlike an empty country, an empty identifier is never reported.
    log->onGotUserIDFA("");
    EXPECT_TRUE(sentEvents().empty());
    log->onGotUserIDFA("idfa-1");
    log->onGotUserIDFA("idfa-1");
    EXPECT_EQ(sentEvents("ANA_kGotUserIDFA").size(), 1u);
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(KelGoogleAnalytics::kIdfaKey), "idfa-1");
}

TEST_F(AnalyticsTest, APauseReportsTheWholeSecondsSinceTheLastResumeOrPause) {
    KelGoogleAnalytics* log = analytics();
    // The clock is fixed by hand, so the differences below are exact and do not depend on how fast
    // the test runs.
    engine::Clock::instance().setFixed(kDay0 + 100.0);
    log->onAppResume();
    EXPECT_TRUE(onlyEvent("ANA_kAppOnResume")["session_time"].is_null());
    engine::Clock::instance().setFixed(kDay0 + 102.999);
    log->onAppPause();
    // 2.999 seconds have passed, and the fraction is cut off, not rounded.
    EXPECT_EQ(onlyEvent("ANA_kAppOnPause")["session_time"].int_value(), 2);
    engine::Clock::instance().setFixed(kDay0 + 110.0);
    log->onAppPause();
    // The first pause has moved the starting point: 110 - 102.999 = 7.001 gives 7. Counted from
    // the resume it would be 10.
    EXPECT_EQ(onlyEvent("ANA_kAppOnPause")["session_time"].int_value(), 7);
}

TEST_F(AnalyticsTest, ACustomEventPrefixesItsNameAndKeys) {
    KelGoogleAnalytics* log = analytics();
    // Both the event's name and the caller's keys get a prefix, which keeps them apart from the
    // common fields: "where" is sent as "kelctm_where".
    log->onKelANACustomEvent("tapped", std::map<std::string, std::string>{{"where", "menu"}, {"firstver", "x"}});
    pz::Json sent = onlyEvent("ANA_kce_tapped");
    EXPECT_EQ(sent["id"].int_value(), 31);
    EXPECT_EQ(sent["kelctm_event_name"].string_value(), "tapped");
    EXPECT_EQ(sent["kelctm_where"].string_value(), "menu");
    // The app's version replaces the caller's "x" under this key. It is text here because this
    // overload carries strings.
    EXPECT_EQ(sent["kelctm_firstver"].string_value(), std::to_string(kTestAppVersion));
    // For event_name it is the other way round: the caller's value wins over the default. The Json
    // overload also keeps its type, so 4 stays a number.
    log->onKelANACustomEvent("tapped", std::map<std::string, pz::Json>{{"event_name", 4}});
    sent = onlyEvent("ANA_kce_tapped");
    EXPECT_EQ(sent["kelctm_event_name"].int_value(), 4);
}

TEST_F(AnalyticsTest, ValueAndPurchaseEvents) {
    KelGoogleAnalytics* log = analytics();
    log->onKelAnalyticsEventPurchase(kelAnalytics::ANA_kKelGeneralEvent_HV, 0.25f);
    pz::Json sent = onlyEvent("ANA_kKelGeneralEvent_HV");
    // 0.25 has an exact binary form, so it passes from float to double unchanged.
    EXPECT_DOUBLE_EQ(sent["kel_ad_purchase"].number_value(), 0.25);
    EXPECT_EQ(sent["currency"].string_value(), "USD");
    log->onKelAnalyticsEventNoParam(kelAnalytics::ANA_kKelGeneralEvent_5Mins);
    EXPECT_EQ(onlyEvent("ANA_kKelGeneralEvent_5Mins")["event_type_int"].int_value(), 48);
    // Without an event kind the overload sends the plain "purchase" event, with an id of its own.
    log->onKelAnalyticsEventPurchase(1.0f);
    EXPECT_EQ(onlyEvent("purchase")["id"].int_value(), 41);

    log->getReward(2, 9, {});
    // An empty reward list leaves the field out instead of sending an empty object.
    EXPECT_TRUE(onlyEvent("ANA_kGetReward")["items"].is_null());
    log->getReward(2, 9, {{10, 1}, {9, 3}});
    // The items travel as JSON text inside a string field, so they need a second parse.
    const std::string items = onlyEvent("ANA_kGetReward")["items"].string_value();
    EXPECT_EQ(pz::Json::parse(items), pz::Json(pz::Json::object{{"10", 1}, {"9", 3}}));
    // Parsed objects compare equal in any order, so the order is checked on the text itself: 10
    // stands before 9, which is not numeric order.
    EXPECT_LT(items.find("\"10\""), items.find("\"9\""));
}

// Launches of the app with the SDK's real start-up, each a process of its own.
class AnalyticsLaunchTest : public StatsLaunchFixture {};

// One test body serves both launches; the request tells which one this process is. In an ordinary
// run there is no request, and the test skips itself.
TEST_F(AnalyticsLaunchTest, OneLaunch) {
    const std::string request = launchRequest();
    if (request.empty()) GTEST_SKIP() << "runs as a launch of TheRegistrationAndTheLevelZeroStartComeOnce";
    becomeLaunch();
    engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    // Read before the log exists, because creating it may already send an event and raise the
    // number.
    const int numberBefore = engine::UserDefault::getInstance()->getIntegerForKey(KelGoogleAnalytics::kLogIndexKey);
    // The game's start sequence makes the log before it starts the SDK.
    KelGoogleAnalytics::getInstance();
    VorlundDelegate delegate;
    VorlundSdk::getInstance()->init(&delegate, 1, 1);
    // The game's first level of the run; the counter goes on from the last run's.
    VorlundLevelStatistics::getInstance()->levelStart_statistics(1, 1);
    // The records are read only after this, so that events still on their way when the calls above
    // return are included.
    settle();
    const std::vector<SentEvent> events = sentEvents();
    ASSERT_FALSE(events.empty());
    int levelZeroStarts = 0;
    for (const SentEvent& event : events)
        if (event.name == "ANA_kLevelStart" && event.params["level_id"].int_value() == 0) ++levelZeroStarts;
    // The first event of a run takes the number after the last run's; on a new install that is 0 +
    // 1.
    EXPECT_EQ(events[0].params["idx"].int_value(), numberBefore + 1);
    if (request == "first") {
        EXPECT_EQ(events[0].name, "ANA_kRegistUser");
        // The registration goes out before init() has set the group, so it still carries 0.
        EXPECT_EQ(events[0].params["group"].int_value(), 0);
        EXPECT_EQ(levelZeroStarts, 1);
    } else {
        EXPECT_TRUE(sentEvents("ANA_kRegistUser").empty());
        EXPECT_TRUE(sentEvents("ANA_kUpdateUser").empty());
        EXPECT_EQ(levelZeroStarts, 0);
        // The first launch sent at least its registration and the level-zero start, so the stored
        // counter must be past 1.
        EXPECT_GT(numberBefore, 1);
    }
    // After the start-up the events carry its group.
    EXPECT_EQ(events.back().params["group"].int_value(), 1);
}

TEST_F(AnalyticsLaunchTest, TheRegistrationAndTheLevelZeroStartComeOnce) {
    const char* kChild = "AnalyticsLaunchTest.OneLaunch";
    EXPECT_TRUE(launch(kChild, "first"));
    // Has to follow the "first" launch, since it checks against what that one stored: no second
    // registration, no update event and no second level-zero start.
    EXPECT_TRUE(launch(kChild, "again"));
}

}  // namespace
}  // namespace tembril::test
