// Conversion events over the loopback gateway: the time lookup and its fallback, the conversion URL, and each
// event's result reaching its own callback.
#include <gtest/gtest.h>

#include "engine/io/UserDefault.h"
#include "sdk/AdSource/AdMobEvents.h"
#include "sdk/AdSource/IDFATool.h"
#include "support/AdWorthFixture.h"

namespace tembril::test {
namespace {

// Sends conversion events against scripted answers of a loopback gateway and checks both the
// requests that go out and the results that come back. An event first looks up the time on one
// path, turns to a second path if that fails, and then posts its conversion with everything in the
// query string. The reply is turned into a result for the event's callback. Nothing completes
// until frames are run, so each test scripts the paths, sends, settles and only then looks at the
// gateway and the recorded results.
constexpr const char* kTimePath = "/api/ip";
constexpr const char* kFallbackPath = "/adtrack/www/wwwroot/getip.php";
constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";

// At file level because the callbacks are plain functions and cannot capture a test's locals.
std::vector<std::string> firstHeard, secondHeard;

// Gives the type number, a space, then subchannel and error run together: "0 spring" for an
// attributed event, "1 " for an unattributed one, "2 [err 5]: ip time" for a failure.
std::string describe(AdMobResponseEvent* result) {
    return std::to_string(result->GetResultType()) + " " + result->GetSubchannel() + result->GetErrorMsg();
}
void hearFirst(AdMobResponseEvent* result) {
    firstHeard.push_back(describe(result));
}
void hearSecond(AdMobResponseEvent* result) {
    secondHeard.push_back(describe(result));
}

class AdMobNetWorkTest : public AdWorthJavaFixture {
protected:
    void SetUp() override {
        AdWorthJavaFixture::SetUp();
        // An event waits while no identifier is stored, so one is put in place before any test
        // sends.
        engine::UserDefault::getInstance()->setStringForKey(IDFATool::kIdentifierKey, "ad-9");
    }
    static std::string query(const LoopbackGateway::Request& request) {
        // Without a '?', find returns npos, npos + 1 wraps to 0, and the whole target comes back.
        return request.target.substr(request.target.find('?') + 1);
    }
    /// Settles until that many conversion requests have arrived, or for a few seconds.
    void settleUntilConversions(size_t count) {
        // The bound keeps a missing request from hanging the test. The loop can therefore end
        // short, and callers have to check the count themselves.
        for (int round = 0; round < 100 && gateway.requestsTo(kConversionPath).size() < count; ++round)
            settle();
        // A request that has arrived is not yet answered; this last round lets its reply reach the
        // callback.
        settle();
    }
    AdMobNetWork* client() { return AdMobNetWork::getInstance("tok", "lnk"); }
};

TEST_F(AdMobNetWorkTest, AFirstOpenGoesOutWithTheLookedUpTimeAndAnEmptyBody) {
    gateway.script(kTimePath, {LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000000})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok(R"({"ad_events":[],"errors":[],"attributed":false})")});
    SendFirstOpenEvent("tok", "lnk", hearFirst);
    // The lookup may already be on the wire (the HTTP worker sends it at once); its result comes in a later frame.
    EXPECT_TRUE(firstHeard.empty()) << "nothing is heard before a frame";
    settle();
    const auto sent = gateway.requestsTo(kConversionPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].body, "");
    // Compared whole, so the order of the parameters counts too. The lookup supplies the whole
    // seconds, 1700000000, and .123456 follows them.
    EXPECT_EQ(query(sent[0]),
              "dev_token=tok&link_id=lnk&app_event_type=first_open&rdid=ad-9&id_type=advertisingid"
              "&lat=0&app_version=12&os_version=33&sdk_version=12&timestamp=1700000000.123456");
    // The trailing space belongs to describe(); an unattributed result has neither subchannel nor
    // error to put after it.
    EXPECT_EQ(firstHeard, std::vector<std::string>{"1 "});
    EXPECT_EQ(client()->pendingCount(), 0u);
}

TEST_F(AdMobNetWorkTest, PurchaseAndCustomEventsUseTheirTemplates) {
    gateway.script(kTimePath, {LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000000})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok("{}")});
    SendGoogleEventInAppPurchase("tok", "lnk", nullptr, 0.5f);
    // Settling between the two sends fixes which request is sent[0] and which is sent[1].
    settle();
    SendCustomEvent("tok", "lnk", "level_20", nullptr);
    settle();
    const auto sent = gateway.requestsTo(kConversionPath);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_NE(query(sent[0]).find("&app_event_type=in_app_purchase&"), std::string::npos);
    // The expected ending is 31 characters long, 13 for the value and 18 for the currency. It also
    // pins the price to four decimals: 0.5 goes out as 0.5000.
    EXPECT_EQ(query(sent[0]).substr(query(sent[0]).size() - 31), "&value=0.5000&currency_code=USD");
    // The double ampersand is part of the match, so a change to that template shows up here.
    EXPECT_NE(query(sent[1]).find("link_id=lnk&&app_event_type=custom&app_event_name=level_20&rdid="),
              std::string::npos);
}

TEST_F(AdMobNetWorkTest, ALongEventNameGoesOutWhole) {
    gateway.script(kTimePath, {LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000000})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok("{}")});
    // Long enough to overrun a modest fixed-size buffer. The checks include the parameters after
    // the name and the timestamp, so a cut anywhere in between is noticed.
    const std::string name(500, 'n');
    SendCustomEvent("tok", "lnk", name, nullptr);
    settle();
    const auto sent = gateway.requestsTo(kConversionPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].target.find("&app_event_name=" + name + "&rdid=ad-9&"), std::string::npos);
    EXPECT_NE(sent[0].target.find("&timestamp=1700000000.123456"), std::string::npos);
}

TEST_F(AdMobNetWorkTest, TheFallbackLookupServesWhenThePublicOneFailsOrAnswersNoJson) {
    // The first event meets the 503 and the second the HTML page; the single fallback answer
    // serves both.
    gateway.script(kTimePath, {LoopbackGateway::status(503), LoopbackGateway::ok("<html>busy</html>")});
    gateway.script(kFallbackPath, {LoopbackGateway::ok(R"({"ip":"5.6.7.8","time":1700000001})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok("{}")});
    SendFirstOpenEvent("tok", "lnk", hearFirst);
    settle();
    SendFirstOpenEvent("tok", "lnk", hearSecond);
    settle();
    const auto sent = gateway.requestsTo(kConversionPath);
    ASSERT_EQ(sent.size(), 2u) << "an error page is a failed lookup, not the end of the event";
    for (const auto& request : sent)
        EXPECT_NE(request.target.find("timestamp=1700000001.123456"), std::string::npos);
    // Error 7 comes from the conversion reply "{}", which has no event list. It shows that the
    // event got past its failed lookup.
    EXPECT_EQ(firstHeard, std::vector<std::string>{"2 [err 7]:{}"});
    EXPECT_EQ(secondHeard, std::vector<std::string>{"2 [err 7]:{}"});
}

TEST_F(AdMobNetWorkTest, BothLookupsFailingEndTheEventWithOneErrorAndNoRequest) {
    gateway.script(kTimePath, {LoopbackGateway::status(500)});
    gateway.script(kFallbackPath, {LoopbackGateway::ok("not json")});
    SendFirstOpenEvent("tok", "lnk", hearFirst);
    settle();
    // Comparing the whole vector also proves that the callback ran exactly once, although two
    // lookups failed.
    EXPECT_EQ(firstHeard, std::vector<std::string>{"2 [err 5]: ip time"});
    EXPECT_TRUE(gateway.requestsTo(kConversionPath).empty());
    EXPECT_EQ(client()->pendingCount(), 0u) << "a failed event leaves the map";
}

TEST_F(AdMobNetWorkTest, EachEventInFlightHearsItsOwnResult) {
    // The first open's lookup answers late; a value event with no callback starts meanwhile and ends first.
    gateway.script(kTimePath, {[] {
                                   auto late = LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000000})");
                                   // Late enough for the second event to overtake the first, which
                                   // is the overlap this test needs.
                                   late.delaySeconds = 0.3;
                                   return late;
                               }(),
                               LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000002})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok(R"({"ad_events":[{"campaign_name":"spring"}]})")});
    SendFirstOpenEvent("tok", "lnk", hearFirst);
    SendGoogleEvent("tok", "lnk", nullptr, S2SEVENT_SESSION_START);
    // One settle may be over before the delayed lookup answers, so this waits for both requests to
    // arrive.
    settleUntilConversions(2);
    ASSERT_EQ(gateway.requestsTo(kConversionPath).size(), 2u);
    EXPECT_EQ(firstHeard, std::vector<std::string>{"0 spring"}) << "the first open's callback was kept";

    // The same pair in the opposite order: now the event without a callback is sent first, and it
    // must not swallow or redirect the other's result.
    SendGoogleEvent("tok", "lnk", nullptr, S2SEVENT_SESSION_START);
    SendFirstOpenEvent("tok", "lnk", hearSecond);
    settle();
    EXPECT_EQ(secondHeard.size(), 1u);
    EXPECT_EQ(firstHeard.size(), 1u) << "no result reaches another event's callback";
}

TEST_F(AdMobNetWorkTest, AnUnknownIdentifierHoldsTheEventUntilItIsStored) {
    engine::UserDefault::getInstance()->setStringForKey(IDFATool::kIdentifierKey, "");
    gateway.script(kTimePath, {LoopbackGateway::ok(R"({"client_ip":"1.2.3.4","unixtime":1700000000})")});
    gateway.script(kConversionPath, {LoopbackGateway::ok("{}")});
    SendFirstOpenEvent("tok", "lnk", hearFirst);
    play(4);
    // Counts requests to every path, so the event is held before its time lookup and not just
    // before the conversion.
    EXPECT_EQ(gateway.requestCount(), 0u);
    engine::UserDefault::getInstance()->setStringForKey(IDFATool::kIdentifierKey, "ad-late");
    // One second has to cover noticing the identifier, the lookup and the conversion request.
    play(1);
    const auto sent = gateway.requestsTo(kConversionPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].target.find("&rdid=ad-late&"), std::string::npos);
}

}  // namespace
}  // namespace tembril::test
