// Bidders against the simulated networks: price answers and their time-outs, the auction's verdict, the preload
// after a win, the parking for 120 s and the relay of show reports.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"

namespace tembril::test {
namespace {

using ad::AdBidder;

// A bidder wraps an ad unit with the same key. Scripts set for that key decide both its price
// answer and its load, and pass() lets the answers and the time-outs come due.
class AdBidderTest : public AdJavaTest {
protected:
    // Kind and network together choose the ad code of the unit behind the bidder, for example 112
    // for a Pangle interstitial.
    AdBidder* bidder(const std::string& network, ad::AdShowType kind, const std::string& key) {
        return ad::AdBidderFactory::getInstance()->getOrCreateAdapter(kind, network, key);
    }
    /// Asks for a price and lets the answer arrive; returns how often the callback ran meanwhile. The bidder
    /// keeps the callback, so it counts into a member that outlives the call.
    int priced(AdBidder* target, double seconds = 1) {
        // The difference is returned, not the total, so the helper can be used several times in
        // one test.
        const int before = priceCalls;
        target->requestPrice([this] { ++priceCalls; });
        pass(seconds);
        return priceCalls - before;
    }
    RecordingListener listener;
    int priceCalls = 0;
};

TEST_F(AdBidderTest, APriceAnswerMakesTheBidderReadyAndRunsTheCallbackOnce) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeInterstitial, "pangle_bid");
    EXPECT_EQ(pangle->adapter->adType, 112);
    scriptAdKey("pangle_bid", "bid=1.5");
    EXPECT_EQ(priced(pangle), 1);
    EXPECT_EQ(pangle->state, ad::PRICE_READY);
    EXPECT_FLOAT_EQ(pangle->price, 1.5f);
    // With no separate statistic price set, the bid itself is returned.
    EXPECT_FLOAT_EQ(pangle->getStatisticPrice(), 1.5f);
    EXPECT_EQ(countJavaCalls(R"(bidQueryPrice("pangle_bid"))"), 1);
}

TEST_F(AdBidderTest, NoBidIsAnErrorWithPriceZeroAndNoLossIsReported) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeInterstitial, "pangle_bid");
    scriptAdKey("pangle_bid", "bid=none");
    // A refusal runs the callback too, so the auction does not have to wait for the time-out.
    EXPECT_EQ(priced(pangle), 1);
    EXPECT_EQ(pangle->state, ad::REQUEST_PRICE_ERROR);
    EXPECT_FLOAT_EQ(pangle->price, 0);
    // A price of 0 counts as no bid and does not make the bidder ready.
    pangle->nativeCallbackOnPriceReady(0);
    EXPECT_EQ(pangle->state, ad::REQUEST_PRICE_ERROR);
    // The price passed is not 0, so it is the bidder's state that stops this report.
    pangle->notifyLoss(2);
    EXPECT_EQ(countJavaCalls("bidNotifyLoss"), 0);
}

TEST_F(AdBidderTest, ASilentBidderIsParkedAtFourSecondsAndALateAnswerRunsNoSecondCallback) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeVideo, "pangle_bid");
    scriptAdKey("pangle_bid", "silence");
    int calls = 0;
    pangle->requestPrice([&calls] { ++calls; });
    // With the next step this brackets the 4 s limit, at 3.9 s and 4.1 s.
    pass(3.9);
    EXPECT_EQ(calls, 0);
    pass(0.2);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pangle->state, ad::HANG_UP);
    EXPECT_FLOAT_EQ(pangle->price, 0);
    // The late price is still taken and the bidder can be used again, but the auction was already
    // told at 4 s and must not be told twice.
    pangle->nativeCallbackOnPriceReady(2.5f);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pangle->state, ad::PRICE_READY);
    // Longer than the 120 s of parking. A parking timer still running would reset the bidder to
    // INIT and drop its bid in Java.
    pass(130);
    EXPECT_EQ(pangle->state, ad::PRICE_READY) << "the late answer ended the parking";
    EXPECT_EQ(countJavaCalls("destructCallback"), 0);
}

TEST_F(AdBidderTest, TheParkingEndsAfterTwoMinutesAndTellsJavaToDropTheBid) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeVideo, "pangle_bid");
    scriptAdKey("pangle_bid", "silence");
    EXPECT_EQ(priced(pangle, 5), 1);
    ASSERT_EQ(pangle->state, ad::HANG_UP);
    int refused = 0;
    pangle->requestPrice([&refused] { ++refused; });
    // The clock of this test stood at 5 s, so this ends at 123.9 s and the next step at 124.2 s,
    // on either side of the end of the parking.
    pass(118.9);  // parked at 4 s, so until 124 s
    EXPECT_EQ(pangle->state, ad::HANG_UP);
    pass(0.3);
    EXPECT_EQ(pangle->state, ad::INIT);
    EXPECT_EQ(refused, 0) << "a parked bidder drops the request";
    EXPECT_EQ(countJavaCalls(R"(destructCallback("pangle_bid"))"), 1);
}

TEST_F(AdBidderTest, TheVerdictIsPassedOnOnlyFromPriceReady) {
    AdBidder* winner = bidder("pangle", ad::kAdShowTypeInterstitial, "winner");
    AdBidder* loser = bidder("facebook", ad::kAdShowTypeInterstitial, "loser");
    scriptAdKey("winner", "bid=2");
    scriptAdKey("loser", "bid=1");
    priced(winner);
    priced(loser);
    loser->notifyLoss(0);
    EXPECT_EQ(loser->state, ad::PRICE_READY) << "a loss at price 0 is not reported";
    // Each side is told the other's price: the loser hears the 2 that beat it, the winner the 1 it
    // had to beat.
    loser->notifyLoss(2);
    winner->notifyWin(1);
    // Dropped, because the first call has moved the bidder to AUCTION_WIN. Java must hear of a win
    // once.
    winner->notifyWin(1);
    EXPECT_EQ(loser->state, ad::AUCTION_LOSS);
    EXPECT_EQ(winner->state, ad::AUCTION_WIN);
    EXPECT_EQ(countJavaCalls(R"(bidNotifyWin("winner", 1.0))"), 1);
    EXPECT_EQ(countJavaCalls(R"(bidNotifyLoss("loser", 2.0))"), 1);
    EXPECT_EQ(loser->encryptCPM, "enc:loser") << "a Facebook bidder also delivers its encrypted price";
}

TEST_F(AdBidderTest, ABusyBidderRefusesAPriceRequestWithoutCallingBack) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeInterstitial, "pangle_bid");
    // The state is set by hand to reach each busy state without playing a whole auction. A refused
    // request gives no callback, so a caller must check isPreloadingOrReady first if it waits for
    // one.
    for (int busy : {ad::PRICE_READY, ad::AUCTION_WIN, ad::PRELOADING_AD, ad::AD_READY, ad::HANG_UP}) {
        pangle->state = busy;
        EXPECT_TRUE(pangle->isPreloadingOrReady());
        EXPECT_EQ(priced(pangle), 0) << busy;
        EXPECT_EQ(pangle->state, busy);
    }
    EXPECT_EQ(countJavaCalls("bidQueryPrice"), 0);
}

TEST_F(AdBidderTest, AWinnerLoadsItsAdAndTellsTheAuctionOnce) {
    setJavaFact("ads.fill", "all");
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeInterstitial, "pangle_bid");
    // Called straight from INIT: loading does not insist on a won auction.
    pangle->preloadAd(&listener);
    EXPECT_EQ(pangle->state, ad::PRELOADING_AD);
    pass(1);
    EXPECT_EQ(pangle->state, ad::AD_READY);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"bidderPreloadFinish"}));
    // Takes the test past the 6 s limit for a load, whose time-out must not report a second
    // finish.
    pass(10);
    EXPECT_EQ(listener.events.size(), 1u);
}

TEST_F(AdBidderTest, ALoadSlowerThanSixSecondsParksTheBidderAndItsLateResultEndsTheParking) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeInterstitial, "pangle_bid");
    // The fill arrives 2 s after the limit. At 6.1 s the bidder is parked and the auction told; at
    // 8.1 s the ad is there after all and the bidder becomes ready, without telling the listener
    // again.
    scriptAdKey("pangle_bid", "fill delay=8");
    pangle->preloadAd(&listener);
    pass(6.1);
    EXPECT_EQ(pangle->state, ad::HANG_UP);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"bidderPreloadFinish"}));
    pass(2);
    EXPECT_EQ(pangle->state, ad::AD_READY);
    EXPECT_EQ(listener.events.size(), 1u) << "the listener is not told twice";
    // Outlasts the 120 s of parking, whose end would otherwise throw the loaded ad away.
    pass(130);
    EXPECT_EQ(pangle->state, ad::AD_READY);
}

TEST_F(AdBidderTest, ShowReportsAreRelayedAndFreeTheBidder) {
    AdBidder* pangle = bidder("pangle", ad::kAdShowTypeInterstitial, "pangle_bid");
    pangle->state = ad::AD_READY;
    pangle->showAd(&listener);
    EXPECT_EQ(countJavaCalls(R"(show("pangle_bid"))"), 1);
    // The report goes to the unit, and the bidder, which listens to it, passes it on. The bidder
    // is free from the show onwards, not from the close, yet the close still reaches the listener.
    pangle->adapter->sdkCallbackOnAdShow();
    EXPECT_EQ(pangle->state, ad::INIT);
    pangle->adapter->sdkCallbackOnAdClosed();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"shown:pangle_bid", "closed:pangle_bid"}));

    AdBidder* criteo = bidder("criteo", ad::kAdShowTypeBanner, "criteo_bid");
    criteo->showBanner(&listener);
    EXPECT_EQ(countJavaCalls(R"(show("criteo_bid"))"), 0) << "code 402 is no banner unit, so nothing shows";
}

TEST_F(AdBidderTest, BannerBidsAreRankedPerFiftySeconds) {
    AdBidder* facebookBanner = bidder("facebook", ad::kAdShowTypeBanner, "fb_banner");
    AdBidder* facebookInter = bidder("facebook", ad::kAdShowTypeInterstitial, "fb_inter");
    AdBidder* pangleBanner = bidder("pangle", ad::kAdShowTypeBanner, "pangle_banner");
    for (AdBidder* each : {facebookBanner, facebookInter, pangleBanner})
        each->price = 1.2f;
    // The Facebook banner's 1.2 comes down to five twelfths, 0.5. The Facebook interstitial and
    // the Pangle banner keep their price, so both network and kind must match for the conversion.
    EXPECT_FLOAT_EQ(facebookBanner->getConvertedPrice(), 0.5f);
    EXPECT_FLOAT_EQ(facebookInter->getConvertedPrice(), 1.2f);
    EXPECT_FLOAT_EQ(pangleBanner->getConvertedPrice(), 1.2f);
    // Priced by the level history, whose five missing levels count 50 s each.
    facebookBanner->levelTimePricing = true;
    // Five levels at 50 s each average 50 s, which is the unit of the ranking, so 1.2 stays 1.2.
    EXPECT_FLOAT_EQ(facebookBanner->getConvertedPrice(), 1.2f);
    // Once set, this value takes the place of the bid in statistics.
    facebookBanner->statisticPrice = 0.7f;
    EXPECT_FLOAT_EQ(facebookBanner->getStatisticPrice(), 0.7f);
}

TEST_F(AdBidderTest, AKeyKeepsItsFirstBidder) {
    AdBidder* first = bidder("pangle", ad::kAdShowTypeInterstitial, "shared");
    // Kind and network are ignored for a known key, so asking with other values gives back the
    // Pangle interstitial bidder.
    EXPECT_EQ(bidder("facebook", ad::kAdShowTypeVideo, "shared"), first);
    EXPECT_EQ(ad::AdBidderFactory::getInstance()->getBidder("shared"), first);
    // A plain lookup: an unknown key gives null and creates nothing.
    EXPECT_EQ(ad::AdBidderFactory::getInstance()->getBidder("other"), nullptr);
    EXPECT_EQ(first->getStateString(), "INIT");
}

}  // namespace
}  // namespace tembril::test
