// The auction: ranking, the verdicts and the prices they carry, the statistic price of a Facebook winner.
#include <string>

#include "MediationFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "adWorth/AdWorthUtils.h"

namespace tembril::test::mediation {
namespace {

// Interstitial unit u1 against a Facebook bidder fa and a Pangle bidder pa; u2 has no strategy entry.
constexpr const char* kInterstitials = R"({
  "pools": {"admob": {"u1": 1, "u2": 2}},
  "pools_load_strategy": {"admob": {"root": "u1", "strategy": {"u1": {"platform": "admob"}}}},
  "bidders": {"facebook": {"fa": 0}, "pangle": {"pa": 0}},
  "pages": {"After": {"ctrl": {}, "pools": ["admob", "facebook", "pangle"]}}})";

class AuctionTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        useInterstitials(kInterstitials);
    }
    void useInterstitials(const char* text) {
        pz::Json::object adObject = standardAdObject().object_items();
        adObject["interstitials"] = parse(text);
        configure(pz::Json(adObject));
    }
    static ad::AdAuction* auction() { return ad::AdUtils::shared()->getInterstitialController()->getAuction(); }
    static void setEcpm(const std::string& key, float ecpm) {
        ad::AdWorthUtils::getInstance()->setEcpmForAdKey(key, ecpm);
    }
};

TEST_F(AuctionTest, PoolKeyWithoutAUnitTakesNoPart) {
    EXPECT_EQ(unit("u2"), nullptr);
    const auto entries = auction()->getBiddables();
    ASSERT_EQ(entries.size(), 3u);  // u1, then the bidders in network order
    EXPECT_EQ(entries[0].adapter, unit("u1"));
    EXPECT_EQ(entries[1].bidder, bidder("fa"));
    EXPECT_EQ(entries[2].bidder, bidder("pa"));
}

TEST_F(AuctionTest, WinnerHearsTheRunnerUpAndLosersTheTopPrice) {
    setEcpm("u1", 2.0f);
    loaded("u1");
    priced("fa", 3.0f);
    priced("pa", 1.0f);
    auction()->doAuction();
    EXPECT_EQ(bidder("fa")->getState(), ad::PRELOADING_AD);
    EXPECT_EQ(bidder("pa")->getState(), ad::INIT);
    EXPECT_TRUE(auction()->isAuctioning()) << "the auction waits for the winner's load";
    const auto log = adLogOf([] { auction()->doAuction(); });
    EXPECT_TRUE(contains(log, "正在比价中，不可重复执行"));
    // The Facebook winner is booked at the eCPM of the entry closest to its price: u1 (1.0 away, pa 2.0).
    EXPECT_FLOAT_EQ(bidder("fa")->statisticPrice, 2.0f);
    loaded("fa");
    EXPECT_EQ(bidder("fa")->getState(), ad::AD_READY);
    EXPECT_FALSE(auction()->isAuctioning());
}

TEST_F(AuctionTest, ReadyUnitAboveEveryBidderEndsTheAuctionAtOnce) {
    setEcpm("u1", 2.5f);
    loaded("u1");
    priced("pa", 2.0f);
    auction()->doAuction();
    EXPECT_FALSE(auction()->isAuctioning());
    EXPECT_EQ(bidder("pa")->getState(), ad::INIT);
}

// Other entries of the same code and house ads are left out; with none left the winner's own price is booked.
TEST_F(AuctionTest, LoneFacebookWinnerIsBookedAtItsOwnConvertedPrice) {
    useInterstitials(R"({
      "pools": {"vorlund": {"h1": 1}},
      "pools_load_strategy": {"vorlund": {"root": "h1", "strategy": {"h1": {"platform": "vorlund"}}}},
      "bidders": {"facebook": {"fb": 0}},
      "pages": {"After": {"ctrl": {}, "pools": ["vorlund", "facebook"]}}})");
    priced("fb", 1.25f);
    auction()->doAuction();
    EXPECT_EQ(bidder("fb")->getState(), ad::PRELOADING_AD);
    EXPECT_FLOAT_EQ(bidder("fb")->statisticPrice, 1.25f);
}

TEST_F(AuctionTest, EqualRanksKeepTheirListOrder) {
    std::vector<ad::AdBiddable> list{
        {1.0f, unit("u1"), false, nullptr}, {2.0f, nullptr, false, nullptr}, {1.0f, nullptr, false, nullptr}};
    ad::AdAuction::sortPrice(list);
    EXPECT_FLOAT_EQ(list[0].price, 2.0f);
    EXPECT_EQ(list[1].adapter, unit("u1"));
    EXPECT_EQ(list[2].adapter, nullptr);
}

TEST_F(AuctionTest, EndOfTheBannerAuctionOffersTheFirstBanner) {
    ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerController();
    loaded("ab1");
    banner->getAuction()->doAuction();
    EXPECT_EQ(banner->getCurrentBanner(), unit("ab1"));
    EXPECT_FALSE(banner->isFirstShowPending());
}

}  // namespace
}  // namespace tembril::test::mediation
