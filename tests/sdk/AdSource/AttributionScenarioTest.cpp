// Install attribution across two launches: an organic referrer, then the maker's server, then the conversion
// API's priced campaign while a value event is in flight. The best source wins, the servers read every text
// whole, and the next launch asks only for the install broadcast again.
#include <gtest/gtest.h>

#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdMobEvents.h"
#include "sdk/AdSource/AdSourceData.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/AttributionTestSupport.h"
#include "sdk/VorlundPlatform.h"
#include "support/AdWorthFixture.h"

namespace tembril::test {
namespace {

using namespace adsource;

// Plays a first run and a restart as separate launches against one scripted gateway, then checks
// what the servers received. The launch tests set the facts the Java layer answers with and check
// the state inside the game; the scenario test scripts the replies, starts the launches by name
// and reads the recorded requests. Sources arrive from weakest to strongest, so each takeover can
// be seen. The restart depends on what the first run stored, so the order of the two launches
// matters.
constexpr const char* kCampaign = "1美国_a_b_c@3_d_e&2_f@g&h_i";
/// The server's channel holds what a URL must not carry bare.
constexpr const char* kServerChannel = "net&co #1";

AdSourceData* data() {
    return AdSourceData::getInstance();
}

// Its tests carry the DISABLED_ prefix, which keeps GoogleTest from running them by default; on
// their own they would lack the scripted replies.
class AttributionLaunch : public AdWorthLaunch {
protected:
    void SetUp() override {
        AdWorthLaunch::SetUp();
        connectSettingsStore();
    }
};

TEST_F(AttributionLaunch, DISABLED_FirstRun) {
    // The facts must be in place before requestAllSource(), since the Java layer's answers come
    // from them. Here the deep link is absent and the referrer is organic.
    setFact("attribution.deepLink", "null");
    setFact("attribution.referrer", "utm_source=google-play&utm_medium=organic");
    setFact("attribution.advertisingId", "ad-1");
    AdSourceUtils* controller = AdSourceUtils::getInstance();
    controller->requestAllSource();
    // The server's answer is awaited last; the two local sources are expected to be finished by
    // then.
    ASSERT_TRUE(framesUntil([] { return data()->isSourceRequestFinished(S2S); }));
    EXPECT_TRUE(data()->isSourceRequestFinished(FACEBOOK_API));
    EXPECT_TRUE(data()->isSourceRequestFinished(GOOGLE_REFERRER));
    EXPECT_EQ(data()->getSource(GOOGLE_REFERRER)->channel, "google-play");
    EXPECT_EQ(controller->getCurrentChannel(), kServerChannel) << "the server outranks the organic referrer";
    EXPECT_EQ(controller->getCurrentCountry(), "DE");
    // One call for the organic referrer, the first source to hold, and one for the server that
    // replaces it (2 over 1). The absent deep link causes none.
    EXPECT_EQ(countJavaCalls("sendUserRetain"), 2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(AdSourceUtils::kInstallTimeKey), 1699000000);

    // The first open's time lookup answers late; a value event starts and ends meanwhile.
    controller->callGoogleS2SAPI();
    // Started while the first open is unfinished, this event must not be taken for it: the
    // callback count below is one, although two events were started.
    SendGoogleEvent("tok", "lnk", nullptr, S2SEVENT_SESSION_START);
    ASSERT_TRUE(framesUntil([] { return data()->isSourceRequestFinished(GOOGLE_S2S_API); }));
    EXPECT_EQ(controller->googleS2SCallbackCount, 1);
    // The conversion source ranks 4, above the server's 2. The campaign name is kept whole as the
    // sub-channel, and the country and price checked below are not separate fields in the scripted
    // reply.
    EXPECT_EQ(controller->getCurrentChannel(), "GoogleS2S");
    EXPECT_EQ(controller->getCurrentSubChannelFrom(), kCampaign);
    EXPECT_EQ(controller->getCurrentCountry(), "US");
    EXPECT_FLOAT_EQ(controller->getCurrentPrice(), 6.0f);
    ASSERT_TRUE(framesUntil([] { return data()->isIgnoreS2SRequestSent(); })) << "the ignore request was answered";

    // The snapshot cannot go out without this date. Setting it only now, with every source in,
    // lets the single upload carry them all.
    VorlundPlatform::getInstance()->setLongForKey("ReturnServerLoginDate2", 20231114);
    controller->sendLogs();
    ASSERT_TRUE(framesUntil([] { return data()->isLogSynched(); }));
    // Whichever lookup answered late, the value event's request goes out too.
    ASSERT_TRUE(framesUntil([] { return AdMobNetWork::getInstance("", "")->pendingCount() == 0; }));
    settle();
}

TEST_F(AttributionLaunch, DISABLED_Restart) {
    setFact("attribution.advertisingId", "ad-1");
    useConversionApi();
    clearJavaCalls();
    AdSourceUtils* controller = AdSourceUtils::getInstance();
    // Read before anything is requested, so the channel can only come from what the first run
    // stored.
    EXPECT_EQ(controller->getCurrentChannel(), "GoogleS2S") << "the winner was kept";
    controller->requestAllSource();
    play(3);
    std::vector<std::string> asked;
    // The recorded calls include their arguments, so they are matched by how they begin; calls
    // unrelated to the sources are left out.
    for (const std::string& call : javaCalls())
        for (const char* source : {"callFacebookApi_strata", "callGoogleReferrerApi", "requestGoogleReferrerBroadcast"})
            if (call.rfind(source, 0) == 0) asked.push_back(call);
    // Comparing the whole list shows both that the broadcast is asked once and that the deep link
    // and the referrer API are not asked again.
    EXPECT_EQ(asked, std::vector<std::string>{"requestGoogleReferrerBroadcast()"});
    EXPECT_EQ(controller->googleS2SCallbackCount, 0);
}

class AttributionScenario : public AdWorthLaunchFixture {};

TEST_F(AttributionScenario, TheBestSourceWinsTheServersReadItWholeAndARestartAsksOnlyForTheBroadcast) {
    // The channel is pasted into the JSON text unescaped, which works because it contains no quote
    // or backslash.
    gateway.script(kServerPath, {LoopbackGateway::ok(std::string(R"({"status":1,"data":[")") + kServerChannel +
                                                     R"(","pid7","cr","DE","0.8","cmp","rec","game","1699000000"]})")});
    LoopbackGateway::Answer late = LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000000})");
    // Only the first time lookup is held back, by 0.4 seconds; the second is answered at once and
    // can overtake it.
    late.delaySeconds = 0.4;
    gateway.script(kTimePath, {late, LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000001})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok(std::string(R"({"ad_events":[{"campaign_name":")") +
                                                         kCampaign + R"(","external_customer_id":42}]})")});
    gateway.script(kIgnorePath, {LoopbackGateway::ok(R"({"status":1})")});
    gateway.script(kSnapshotPath, {LoopbackGateway::ok(R"({"status":1})")});
    // The result is kept and asserted only after the requests are printed, because a failed
    // ASSERT_TRUE leaves the test and the list would be lost.
    const bool firstRun = launch("AttributionLaunch", "FirstRun");
    for (const auto& r : gateway.requests())
        printf("DEBUG %s\n", r.target.c_str());
    ASSERT_TRUE(firstRun);

    const auto server = gateway.requestsTo(kServerPath);
    ASSERT_EQ(server.size(), 1u);
    // The value of "ud" is copied from the request itself, so this checks that it is present and
    // that there are no other keys, not what it contains.
    EXPECT_EQ(payloadOf(server[0]).dump(),
              R"({"ia":"ad-1","pn":"org.example.puzzle","ud":")" + payloadOf(server[0])["ud"].string_value() + "\"}");
    EXPECT_EQ(gateway.requestsTo(kConversionPath).size(), 2u) << "the first open and the value event";

    const auto ignore = gateway.requestsTo(kIgnorePath);
    ASSERT_EQ(ignore.size(), 1u);
    // The "&", the space and the "#" in the channel must survive the URL. Sent bare, the "&" would
    // end the parameter and the "#" would start a fragment.
    EXPECT_EQ(payloadOf(ignore[0]).dump(),
              std::string(R"({"cn":")") + kServerChannel + R"(","ia":"ad-1","pn":"org.example.puzzle"})");
    // The separator after the payload has to stay a bare "&", so escaping may apply to the values
    // but not to the whole query.
    EXPECT_NE(ignore[0].target.find("]&test=1"), std::string::npos);

    const auto snapshot = gateway.requestsTo(kSnapshotPath);
    ASSERT_EQ(snapshot.size(), 1u);
    const pz::Json fields = payloadOf(snapshot[0])["i"];
    ASSERT_EQ(fields.array_items().size(), 30u) << snapshot[0].target;
    EXPECT_EQ(fields[0].int_value(), 20231114);
    EXPECT_EQ(fields[2].string_value(), "ad-1");
    // Positions 3 to 7 describe the best source, while 16 to 20 keep the server's record although
    // it lost.
    EXPECT_EQ(fields[3].string_value(), "GoogleS2S");
    EXPECT_EQ(fields[4].string_value(), kCampaign) << "the campaign name arrives with its \"&\"";
    // The customer id is a number in the conversion reply but text in the snapshot.
    EXPECT_EQ(fields[5].string_value(), "42");
    EXPECT_EQ(fields[6].string_value(), "US");
    EXPECT_DOUBLE_EQ(fields[7].number_value(), 6.0);
    EXPECT_EQ(fields[16].string_value(), kServerChannel);
    EXPECT_EQ(fields[17].string_value(), "pid7");
    EXPECT_EQ(fields[19].string_value(), "DE");
    // Compared as a float because prices are held as floats: 0.8 changes slightly when widened to
    // a double, while 6.0 above is exact.
    EXPECT_FLOAT_EQ(static_cast<float>(fields[20].number_value()), 0.8f);
    EXPECT_EQ(payloadOf(snapshot[0])["p"].string_value(), "org.example.puzzle");

    // Remembers how many requests the first run made, so that the loop looks only at those of the
    // restart.
    const size_t before = gateway.requestCount();
    // The clock moves on by 86400 seconds, one day, so the finished sources must hold beyond the
    // day of the install.
    ASSERT_TRUE(launch("AttributionLaunch", "Restart", kStart + 86400));
    const auto all = gateway.requests();
    for (size_t i = before; i < all.size(); ++i) {
        EXPECT_EQ(all[i].target.find("/adtrack/"), std::string::npos) << all[i].target;
        EXPECT_EQ(all[i].target.find(kTimePath), std::string::npos) << all[i].target;
        EXPECT_EQ(all[i].target.find(kConversionPath), std::string::npos) << all[i].target;
    }
}

}  // namespace
}  // namespace tembril::test
