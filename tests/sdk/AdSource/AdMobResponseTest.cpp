// The conversion endpoint's answers and the results they become.
#include <gtest/gtest.h>

#include <optional>

#include "sdk/AdSource/AdMobNetWork.h"

namespace tembril::test {
namespace {

/// The one result a callback heard.
struct Heard {
    // Counted rather than flagged, so that a callback called twice is noticed as well.
    int count = 0;
    std::string channel, subchannel, material, country, error;
    // No test expects a price or type of -1, so a field that was never filled in stands out.
    float price = -1;
    int type = -1;
};
// Shared by all tests because the callback is a plain function with no argument for a test's own
// data.
Heard heard;

void hear(AdMobResponseEvent* result) {
    ++heard.count;
    heard.channel = result->GetChannel();
    heard.subchannel = result->GetSubchannel();
    heard.material = result->GetMaterial();
    heard.country = result->GetCountry();
    heard.price = result->GetPrice();
    heard.type = result->GetResultType();
    heard.error = result->GetErrorMsg();
}

// Clears `heard` first, so nothing is left from an earlier call. The caller gets a copy, while
// `heard` itself keeps the latest result and can still be read after the call.
Heard parse(long status, const std::string& body, bool replied = true) {
    heard = Heard();
    ParseS2SResponseBody(hear, replied, status, body);
    EXPECT_EQ(heard.count, 1) << body;
    return heard;
}

// `id` is pasted in without quotes, so a caller can pass a number, an exponent form or, with its
// own quotes, a string. Neither argument is escaped.
std::string oneEvent(const std::string& campaign, const std::string& id = "1234567890") {
    return R"({"ad_events":[{"campaign_name":")" + campaign + R"(","external_customer_id":)" + id + "}]}";
}

TEST(AdMobResponse, FailuresBecomeErrorResultsWithTheirMessages) {
    // The rows run from the outside of a reply inwards: status, JSON, the event list, an empty
    // list, the first entry, its campaign name. An empty list is an error if "attributed" is true,
    // if "errors" has an entry, or if "attributed" is the string "false" instead of the boolean.
    // Error 2 is the one that carries no text after its colon.
    const struct {
        long status;
        std::string body;
        std::string error;
    } cases[] = {
        {500, "oops", "[err 4]:oops"},
        {200, "<html>", "[err 3]: no Response data"},
        {200, R"({"ad_events":{}})", R"([err 7]:{"ad_events":{}})"},
        {200, R"({"ad_events":[],"attributed":true})", R"([err 6]:{"ad_events":[],"attributed":true})"},
        {200, R"({"ad_events":[],"errors":["x"],"attributed":false})",
         R"([err 6]:{"ad_events":[],"errors":["x"],"attributed":false})"},
        {200, R"({"ad_events":[],"attributed":"false"})", R"([err 6]:{"ad_events":[],"attributed":"false"})"},
        {200, R"({"ad_events":[3]})", R"([err 1]:{"ad_events":[3]})"},
        {200, R"({"ad_events":[{"campaign_name":""}]})", "[err 2]:"},
        {200, R"({"ad_events":[{"campaign_name":7}]})", "[err 2]:"},
    };
    for (const auto& c : cases) {
        const Heard result = parse(c.status, c.body);
        EXPECT_EQ(result.type, S2SRESULT_ERROR) << c.body;
        EXPECT_EQ(result.error, c.error);
        // The joined string is empty only if all three parts are.
        EXPECT_EQ(result.channel + result.subchannel + result.country, "");
    }
    // With no reply at all the result is the same error as for a bad status, here with an empty
    // body after the colon.
    EXPECT_EQ(parse(0, "", false).error, "[err 4]:");
}

TEST(AdMobResponse, AnUnattributedInstallIsNoError) {
    const Heard result = parse(200, R"({"ad_events":[],"errors":[],"attributed":false})");
    EXPECT_EQ(result.type, S2SRESULT_NOT_ATTRIBUTED);
    EXPECT_EQ(result.error + result.channel, "");
    EXPECT_EQ(result.price, 0);
}

TEST(AdMobResponse, APricedCampaignNameGivesCountryAndPrice) {
    // The price is the number after the first '@' times the one after the first '&', 3 * 2 = 6.
    // The later "@g" and "&h" do not disturb it, and 美国 in the first piece gives the country.
    const Heard result = parse(200, oneEvent("1美国_a_b_c@3_d_e&2_f@g&h_i"));
    EXPECT_EQ(result.type, S2SRESULT_ATTRIBUTED);
    EXPECT_EQ(result.channel, "GoogleS2S");
    EXPECT_EQ(result.subchannel, "1美国_a_b_c@3_d_e&2_f@g&h_i");
    EXPECT_EQ(result.material, "1234567890");
    EXPECT_EQ(result.country, "US");
    EXPECT_FLOAT_EQ(result.price, 6.0f);

    EXPECT_EQ(parse(200, oneEvent("x火星_a_b_c@3_d_e&2_f@g&h_i")).country, "") << "a name not in the table";
    // Reads the result of the call just above: an unknown country leaves the price intact.
    EXPECT_FLOAT_EQ(heard.price, 6.0f);
    EXPECT_EQ(parse(200, oneEvent("x捷克_a_b_c@1_d_e&1_f@g&h_i")).country, "CS") << "the first row wins";
    EXPECT_EQ(parse(200, oneEvent("1美国__a_b_c@@3_d_e&2_f@g&h_i")).country, "US") << "empty pieces are dropped";
}

TEST(AdMobResponse, AnyOtherCampaignNameIsAttributedWithoutPrice) {
    const Heard result = parse(200, oneEvent("summer_sale"));
    EXPECT_EQ(result.type, S2SRESULT_ATTRIBUTED);
    EXPECT_EQ(result.subchannel, "summer_sale");
    // The reply does contain a customer id, but it becomes the material only for a priced name.
    EXPECT_EQ(result.material + result.country, "");
    EXPECT_EQ(result.price, 0);
}

TEST(AdMobResponse, HugePricesAndIdsDoNoHarm) {
    EXPECT_EQ(parse(200, oneEvent("1美国_a_b_c@1e30_d_e&1e30_f@g&h_i")).price, 0) << "an overflowing product";
    EXPECT_EQ(parse(200, oneEvent("1美国_a_b_c@1e99_d_e&2_f@g&h_i")).price, 0);
    // Ids beyond the signed 64-bit range stop at its limits, and an id given as a string counts as
    // 0.
    EXPECT_EQ(parse(200, oneEvent("1美国_a_b_c@3_d_e&2_f@g&h_i", "1e300")).material, "9223372036854775807");
    EXPECT_EQ(parse(200, oneEvent("1美国_a_b_c@3_d_e&2_f@g&h_i", "-1e300")).material, "-9223372036854775808");
    EXPECT_EQ(parse(200, oneEvent("1美国_a_b_c@3_d_e&2_f@g&h_i", "\"12\"")).material, "0");
}

TEST(AdMobResponse, ANullCallbackHearsNothing) {
    // Reset by hand because parse() always passes a callback. One successful and one failing reply
    // cover both ways to a result.
    heard = Heard();
    ParseS2SResponseBody(nullptr, true, 200, oneEvent("summer_sale"));
    ParseS2SResponseBody(nullptr, true, 500, "x");
    EXPECT_EQ(heard.count, 0);
}

TEST(AdMobRequest, EventsTakeTheirTypesDefaultName) {
    EXPECT_EQ(AdMobRequestEvent(1, nullptr).GetEventName(), "first_open");
    EXPECT_EQ(AdMobRequestEvent(8, nullptr).GetEventName(), "ecommerce_purchase");
    EXPECT_EQ(AdMobRequestEvent(9, nullptr).GetEventName(), "");
    EXPECT_EQ(AdMobRequestEvent(2, "mine").GetEventName(), "mine");
    AdMobRequestEvent event(9, "level_20");
    // Changing the type replaces even a name the caller chose, if the new type has a default.
    event.SetEventType(6);
    EXPECT_EQ(event.GetEventName(), "session_start");
    // Type 9 has no default name, so the old one stays, and setting a null name leaves it alone
    // too.
    event.SetEventType(9);
    event.SetEventName(nullptr);
    EXPECT_EQ(event.GetEventName(), "session_start");
}

}  // namespace
}  // namespace tembril::test
