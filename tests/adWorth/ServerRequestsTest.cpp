// What the maker's servers see of the ad value code over one start and a few shows, with the ad layer set up
// from the bundled configuration; and that an app without the ad SDK asks nothing.
#include <gtest/gtest.h>

#include <fstream>

#include "ad/AdBidder.h"
#include "ad/AdTypes.h"
#include "ad/AdUtils.h"
#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthRequestController.h"
#include "adWorth/AdWorthUtils.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/AdWorthFixture.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthUtils;

void configureAdsFromTheBundle() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile("ad.json");
    const pz::Json bundled = pz::Json::parse(text);
    // A failed ASSERT leaves this helper but not the calling test, which then goes on without an
    // ad layer. The macro also requires the helper to return void.
    ASSERT_TRUE(bundled["ad"].is_object());
    ad::AdUtils::shared()->initAdUitls(pz::Json(pz::Json::object{{"ad", bundled["ad"]}}));
}

class ServerRequestsTest : public AdWorthJavaFixture {};

TEST_F(ServerRequestsTest, TheServerSeesTheCountryTableAndFloorRequestsAndThePriceRecord) {
    gateway.script(kCountryPath, {LoopbackGateway::ok("GB")});
    gateway.script(kEcpmPath, {LoopbackGateway::ok(R"({"inter":{"admob_inter_2":3.3}})")});
    gateway.script(kFloorPath, {LoopbackGateway::ok(engine::base64::encode(R"({"banner":0.4})"))});
    gateway.script(kPriceLogPath, {LoopbackGateway::ok("ok")});
    // The answers are scripted before the ad layer and the table exist, since creating the table
    // already starts the country lookup.
    configureAdsFromTheBundle();
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    // The country has to arrive before the level start: the GB answer sets off the table request,
    // and the floor request carries the country in its query. Without this wait the level start
    // would find no country and ask nothing.
    settle();
    ad::AdWorthRequestController::getInstance()->onLevelStart(1);
    settle();
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder("facebook_inter_bid_1");
    ASSERT_NE(bidder, nullptr);
    // The encrypted text, not the numeric price, is what the price record carries as cpm. The
    // number 4.0 goes into the user's total worth instead, so the two are checked separately.
    bidder->encryptCPM = "fb-encrypted";
    bidder->setStatisticPrice(4.0f);
    // Reporting the placement as displayed is the step that books the show and sends the price
    // record.
    worth->hasDisplayPlacement("facebook_inter_bid_1", ad::kAdTypeFacebookInterstitialBidder, "");
    settle();

    const std::string package = kTestPackage;
    ASSERT_EQ(gateway.requestsTo(kCountryPath).size(), 1u);
    ASSERT_EQ(gateway.requestsTo(kEcpmPath).size(), 1u);
    EXPECT_EQ(gateway.requestsTo(kEcpmPath)[0].target,
              std::string(kEcpmPath) + "?packagename=" + package + "&country=GB");
    ASSERT_EQ(gateway.requestsTo(kFloorPath).size(), 1u);
    EXPECT_EQ(gateway.requestsTo(kFloorPath)[0].target, std::string(kFloorPath) + "?country=GB&packagename=" + package);
    ASSERT_EQ(gateway.requestsTo(kPriceLogPath).size(), 1u);
    EXPECT_EQ(pz::Json::parse(gateway.requestsTo(kPriceLogPath)[0].body)["cpm"].string_value(), "fb-encrypted");
    // The banner floor went to the first unit of the requesting platform's pool, which this configuration
    // lacks; the server's table and the built-in one value the rest.
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_inter_2"), 3.3f);
    // The server's answer names admob_inter_2 alone, so this key keeps its built-in value.
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_inter_1"), 5.85f);
    // One display at a statistic price of 4 makes up the whole total.
    EXPECT_FLOAT_EQ(ad::AdWorthDataUtils::getInstance()->getUserTotalAdWorth(), 4.0f);
    EXPECT_EQ(worth->getAdShowTimingString("admob_banner_1"), "banner");
}

TEST_F(ServerRequestsTest, TheWaterfallKeyBelowABidIsTheHighestStrictlyBelowIt) {
    // Country and prices go into the store first, so they are in effect as soon as the table is
    // created and the test needs no server answer.
    engine::UserDefault::getInstance()->setStringForKey(AdWorthUtils::kIpCountryKey, "US");
    engine::UserDefault::getInstance()->setStringForKey(
        AdWorthUtils::kServerTableKey, R"({"admob_inter_1":4.9,"admob_inter_2":4.0,"facebook_inter_1":5.0})");
    configureAdsFromTheBundle();
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder("facebook_inter_bid_1");
    ASSERT_NE(bidder, nullptr);
    bidder->price = 5.0f;
    // At a bid of 5.0, facebook_inter_1 is worth exactly the bid and drops out, which leaves
    // admob_inter_1 at 4.9. At 4.0 the same rule drops admob_inter_2.
    EXPECT_EQ(worth->getAdKeyPriceLessThanBidder("facebook_inter_bid_1"), "admob_inter_1");
    bidder->price = 4.0f;
    EXPECT_EQ(worth->getAdKeyPriceLessThanBidder("facebook_inter_bid_1"), "vorlund_inter_1") << "valued 1 (built-in)";
    bidder->price = 0.5f;
    // When nothing is valued below the bid, the bidder's own key comes back, so the caller still
    // gets a usable key rather than an empty one. A key that is no bidder is returned unchanged
    // too.
    EXPECT_EQ(worth->getAdKeyPriceLessThanBidder("facebook_inter_bid_1"), "facebook_inter_bid_1");
    EXPECT_EQ(worth->getAdKeyPriceLessThanBidder("admob_inter_1"), "admob_inter_1");
    // A pangle bidder has no waterfall to compare with.
    EXPECT_EQ(worth->getAdKeyPriceLessThanBidder("pangle_inter_bid_1"), "pangle_inter_bid_1");
}

TEST_F(ServerRequestsTest, WithoutTheAdSdkTheCountryStaysUnknownAndNothingIsAsked) {
    { std::ofstream(dataDir() + "app.txt") << "[ad]\nisUseAdSdk = false\n"; }
    // The data directory is listed ahead of the assets, so the app.txt just written is the one
    // that takes effect.
    engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
    // A country is stored on purpose: the empty result below then comes from the switched-off SDK
    // and not from a lack of sources.
    engine::UserDefault::getInstance()->setStringForKey(AdWorthUtils::kIpCountryKey, "US");
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    // Even a direct call for the table sends nothing.
    worth->readEcpmFromServer();
    settle();
    EXPECT_EQ(worth->getCountry(), "");
    EXPECT_TRUE(worth->getEcpmTable().empty());
    EXPECT_EQ(gateway.requestCount(), 0u);
    // The bidder is made by hand because no ad configuration is loaded in this test.
    ad::AdBidder* bidder =
        ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::kAdShowTypeVideo, "pangle", "bid_video");
    bidder->price = 2.5f;  // a bidder that is not Facebook's is valued at its bid
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("bid_video"), 2.5f);
    // A key without a bidder depends on the table, which is empty here, so it is worth 0.
    EXPECT_FLOAT_EQ(worth->getEcpmForAdKey("admob_inter_1"), 0);
}

}  // namespace
}  // namespace tembril::test
