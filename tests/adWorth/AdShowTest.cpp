// What one ad show books: totals per key and in all, the value-event and revenue sums, and a won Facebook
// bid's price record for the log server.
#include <gtest/gtest.h>

#include "ad/AdBidder.h"
#include "ad/AdTypes.h"
#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthUtils.h"
#include "adWorth/UnityEventManager.h"
#include "engine/io/UserDefault.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthDataUtils;
using ad::AdWorthUtils;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// The value table is stored before a test first asks AdWorthUtils for a worth. It prices
// admob_inter_1 at 4.5 and admob_banner_1 at 0.5; other keys used below have no entry in it.
class AdShowTest : public AdWorthJavaFixture {
protected:
    void SetUp() override {
        AdWorthJavaFixture::SetUp();
        store()->setStringForKey(AdWorthUtils::kIpCountryKey, "US");
        store()->setStringForKey(AdWorthUtils::kServerTableKey, R"({"admob_inter_1":4.5,"admob_banner_1":0.5})");
    }
};

// Two shows at 4.5 and one of an unpriced key give 4.5 + 4.5 + 0 = 9.0 over three shows. The
// unknown key raises the show count without adding worth, and the event and revenue sums reach the
// same 9.0.
TEST_F(AdShowTest, EveryShowAddsItsEcpmToTheTotalsTheEventWorthAndTheRevenueSum) {
    // This comes before the first show, in the tests that read unsendWorth(0), so that the sum
    // read at the end covers exactly the shows made here.
    ad::AdWorthEventDataUtils::getInstance()->initialLastRecordWorth(0);
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    worth->hasDisplayPlacement("admob_inter_1", ad::kAdTypeAdmobInterstitial, "AdType_Interstitial_Admob");
    worth->hasDisplayPlacement("admob_inter_1", ad::kAdTypeAdmobInterstitial, "AdType_Interstitial_Admob");
    worth->hasDisplayPlacement("nobody_knows", 999, "");

    AdWorthDataUtils* totals = AdWorthDataUtils::getInstance();
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorth(), 9.0f);
    EXPECT_EQ(totals->getUserTotalAdShow(), 3);
    EXPECT_EQ(totals->getUserTotalAdShowForKey("nobody_knows"), 1);
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorthForAdKey("nobody_knows"), 0);
    EXPECT_FLOAT_EQ(ad::AdWorthEventDataUtils::getInstance()->unsendWorth(0), 9.0f);
    EXPECT_FLOAT_EQ(UnityEventManager::GetUnityEventManager()->accumulatedEcpm(), 9.0f);
    // The totals must also have reached the store by now, with nothing called to save them. The
    // per-key counts are kept there as one JSON object.
    EXPECT_FLOAT_EQ(store()->getFloatForKey(AdWorthDataUtils::kTotalWorthKey), 9.0f);
    EXPECT_EQ(store()->getIntegerForKey(AdWorthDataUtils::kTotalShowKey), 3);
    const pz::Json shows = pz::Json::parse(store()->getStringForKey(AdWorthDataUtils::kShowMapKey));
    EXPECT_EQ(shows["admob_inter_1"].int_value(), 2);
}

TEST_F(AdShowTest, AKeyReadBeforeItsFirstShowIsStoredWithZeroAtTheNextShow) {
    AdWorthDataUtils* totals = AdWorthDataUtils::getInstance();
    // Reading a key that has no total answers 0 and also leaves an entry for it in memory. The
    // next show, though of another key, writes the whole map and so stores that entry too.
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorthForAdKey("never_shown"), 0);
    AdWorthUtils::getInstance()->hasDisplayPlacement("admob_banner_1", ad::kAdTypeAdmobBanner, "");
    const pz::Json worthMap = pz::Json::parse(store()->getStringForKey(AdWorthDataUtils::kWorthMapKey));
    // Checking for a number tells a stored zero from a key that is absent, which comparing the
    // value with 0 might not.
    EXPECT_TRUE(worthMap["never_shown"].is_number());
    EXPECT_DOUBLE_EQ(worthMap["admob_banner_1"].number_value(), 0.5);
}

TEST_F(AdShowTest, AUnitMarkedUnusableThatStillShowsIsWorthNothing) {
    // The floors mark a unit -999 after it may already have loaded; its show counts but adds no value.
    ad::AdWorthEventDataUtils::getInstance()->initialLastRecordWorth(0);
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    // The mark is set by hand. Booked as an ordinary value, one show would pull the sums down to
    // -999; each of them must stay at 0 while the show count still rises to 1.
    worth->setEcpmForAdKey("smaato_banner_1", -999);
    worth->hasDisplayPlacement("smaato_banner_1", ad::kAdTypeSmaatoBanner, "");
    AdWorthDataUtils* totals = AdWorthDataUtils::getInstance();
    EXPECT_EQ(totals->getUserTotalAdShow(), 1);
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorth(), 0);
    EXPECT_FLOAT_EQ(totals->getUserTotalAdWorthForAdKey("smaato_banner_1"), 0);
    EXPECT_FLOAT_EQ(ad::AdWorthEventDataUtils::getInstance()->unsendWorth(0), 0);
    EXPECT_FLOAT_EQ(UnityEventManager::GetUnityEventManager()->accumulatedEcpm(), 0);
}

TEST_F(AdShowTest, AWonFacebookBidSendsItsEncryptedPriceOnceAndOtherShowsSendNone) {
    // The answer is prepared before the first show, since the show itself triggers the request.
    gateway.script(kPriceLogPath, {LoopbackGateway::ok("ok")});
    ad::AdBidder* facebook =
        ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::kAdShowTypeInterstitial, "facebook", "fb_bid");
    ad::AdBidder* silent =
        ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::kAdShowTypeInterstitial, "facebook", "fb_quiet");
    ad::AdBidder* pangle =
        ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::kAdShowTypeInterstitial, "pangle", "pg_bid");
    ASSERT_TRUE(facebook && silent && pangle);
    // A record needs both a Facebook bidder and an encrypted price. fb_bid has both, fb_quiet
    // lacks the price and pg_bid has a price but another network, so three shows lead to one
    // request.
    facebook->encryptCPM = "ENC-PRICE";
    // fb_bid is not in the value table, so its worth of 6.25 can come only from this price.
    facebook->setStatisticPrice(6.25f);
    pangle->encryptCPM = "not facebook";
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    worth->hasDisplayPlacement("fb_bid", ad::kAdTypeFacebookInterstitialBidder, "");
    worth->hasDisplayPlacement("fb_quiet", ad::kAdTypeFacebookInterstitialBidder, "");
    worth->hasDisplayPlacement("pg_bid", ad::kAdTypePangleInterstitialBidder, "");
    // The request travels over the loopback gateway, so frames have to run until it has arrived
    // before the requests are counted.
    settle();

    EXPECT_FLOAT_EQ(AdWorthDataUtils::getInstance()->getUserTotalAdWorthForAdKey("fb_bid"), 6.25f);
    const auto posts = gateway.requestsTo(kPriceLogPath);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].method, "POST");
    const pz::Json record = pz::Json::parse(posts[0].body);
    EXPECT_EQ(record["cpm"].string_value(), "ENC-PRICE");
    EXPECT_EQ(record["pkg"].string_value(), kTestPackage);
    // The fixture fixes the clock at kStart and settling adds no game time, so the timestamp can
    // be compared exactly. The uuid differs in that only its length of 50 is checked.
    EXPECT_EQ(record["local_time"].int_value(), kStart);
    EXPECT_EQ(record["uuid"].string_value().size(), 50u);
}

TEST_F(AdShowTest, TheTimingOfABannerIsBannerAndOfAnUnknownKeyUnknown) {
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    // Creating the bidder under the banner type is what ties fb_b to a timing. A key that was not
    // created answers Unknown.
    ad::AdBidderFactory::getInstance()->getOrCreateAdapter(ad::kAdShowTypeBanner, "facebook", "fb_b");
    EXPECT_EQ(worth->getAdShowTimingString("fb_b"), "banner");
    EXPECT_EQ(worth->getAdShowTimingString("nobody_knows"), "Unknown");
}

}  // namespace
}  // namespace tembril::test
