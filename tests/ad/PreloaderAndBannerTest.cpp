// The preload pass of a kind and the banner controller: timings, no network, stale bidders, refresh, levels.
#include <string>

#include "MediationFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdPreloader.h"
#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsVideo.h"
#include "engine/core/Clock.h"

namespace tembril::test::mediation {
namespace {

using PreloaderTest = MediationTest;

ad::AdUtilsVideo* videos() {
    return ad::AdUtils::shared()->getVideoController();
}

ad::AdUtilsBanner* banners() {
    return ad::AdUtils::shared()->getBannerController();
}

// Two walks gate the price round. av1 loading ends the admob walk and fv1 failing ends the
// facebook one, so a failed walk counts as finished just as a successful one does. Only after both
// does pgv1 leave INIT for REQUETING_PRICE.
TEST_F(PreloaderTest, FirstPassStartsFiveSecondsAfterSetUpAndAsksPricesAfterTheLastWalk) {
    configure(standardAdObject());
    const auto& pools = videos()->getPoolMap();
    // 4.9 s stops just short of the five-second start and the next 0.2 s carries the time to 5.1
    // s, so the pair of checks pins the delay from both sides.
    runSeconds(4.9);
    EXPECT_FALSE(pools.at("admob")->getPreloader()->isRunning());
    runSeconds(0.2);
    EXPECT_TRUE(pools.at("admob")->getPreloader()->isRunning());
    EXPECT_TRUE(pools.at("facebook")->getPreloader()->isRunning());
    loaded("av1");
    runSeconds(0.2);
    EXPECT_EQ(bidder("pgv1")->getState(), ad::INIT) << "one walk still runs";
    failed("fv1");
    runSeconds(0.2);
    EXPECT_EQ(bidder("pgv1")->getState(), ad::REQUETING_PRICE);
    // The price is the last thing the auction waits for, so the bidder goes from REQUETING_PRICE
    // to PRELOADING_AD within this call, with no further frames run.
    priced("pgv1", 0.5f);
    // av1 (eCPM 0 without a table entry) against the bid: the bidder wins and loads.
    EXPECT_EQ(bidder("pgv1")->getState(), ad::PRELOADING_AD);
}

TEST_F(PreloaderTest, WithoutNetworkThePassWaitsThreeMinutes) {
    // The network is switched off before configure, so the first scheduled pass already finds
    // none. It is not switched on again in this test, so the retry at the end starts the walks
    // while the device still reports no network.
    setDeviceFact("device.network", "0");
    configure(standardAdObject());
    ad::AdPreloader* preloader = videos()->getPreloader();
    // A pass asked for by hand before the first scheduled one logs the short message. The one that
    // names three minutes comes from the scheduled pass at five seconds.
    const auto early = adLogOf([&] { preloader->preloadAllPool(); });
    EXPECT_TRUE(contains(early, "AdPreloader[Video]::无网络，等待尝试重新加载"));
    const auto first = adLogOf([] { runSeconds(5.1); });
    EXPECT_TRUE(contains(first, "AdPreloader[Video]::无网络，等待3分钟尝试重新加载"));
    // The first pass ran at 5 s, so its retry is due at 5 + 180 = 185 s. This step ends at 5.1 +
    // 179.8 = 184.9 s, and the next one at 185.1 s.
    runSeconds(179.8);
    EXPECT_FALSE(videos()->getPoolMap().at("admob")->getPreloader()->isRunning());
    runSeconds(0.2);
    EXPECT_TRUE(videos()->getPoolMap().at("admob")->getPreloader()->isRunning()) << "the retry runs the pass";
}

// A pool without a strategy has no preloader; a kind with no walk at all goes straight to the prices.
TEST_F(PreloaderTest, PoolsWithoutAStrategyAreSkipped) {
    // Only the videos section is replaced; the other kinds keep their standard setup. The admob
    // pool still lists av1 but has no strategy entry, while pangle brings one bidder.
    pz::Json::object adObject = standardAdObject().object_items();
    adObject["videos"] = parse(R"({
      "pools": {"admob": {"av1": 1}}, "pools_load_strategy": {},
      "bidders": {"pangle": {"pgv1": 0}}, "pages": {"revive": {"ctrl": {}, "pools": ["admob", "pangle"]}}})");
    configure(pz::Json(adObject));
    // With no walk to wait for, the finished check is true before a pass has begun. That is what
    // lets preloadAllPool reach the price requests at once, without a unit loading or failing
    // first.
    EXPECT_TRUE(videos()->getPreloader()->_isAllPoolPreloadFinish());
    videos()->getPreloader()->preloadAllPool();
    EXPECT_EQ(bidder("pgv1")->getState(), ad::REQUETING_PRICE);
}

// A bidder whose ad went stale unshown kept state 7 for ever, and one busy bidder blocks every price request.
TEST_F(PreloaderTest, StaleReadyBidderIsAskedAgain) {
    configure(standardAdObject());
    ad::AdBidder* pangle = bidder("pgv1");
    // The state is set by hand to skip the price request, so that preloadAd and the load bring the
    // bidder straight to AD_READY.
    pangle->setState(ad::PRICE_READY);
    pangle->preloadAd(videos()->getAuction());
    loaded("pgv1");
    ASSERT_EQ(pangle->getState(), ad::AD_READY);
    videos()->getPreloader()->_requestPriceAll();
    EXPECT_EQ(pangle->getState(), ad::AD_READY) << "a fresh ad keeps its bidder out of the price round";
    // 20 * 60 = 1200 s is enough for the unshown ad to count as stale. The same price round that
    // left the bidder alone a moment ago now takes it back to REQUETING_PRICE.
    engine::Clock::instance().advance(20 * 60);
    videos()->getPreloader()->_requestPriceAll();
    EXPECT_EQ(pangle->getState(), ad::REQUETING_PRICE);
}

TEST_F(PreloaderTest, PoolThatLostFiveAuctionsWalksAgainFromItsRoot) {
    configure(standardAdObject());
    ad::AdPool* admob = videos()->getPoolMap().at("admob");
    ad::AdPool* facebook = videos()->getPoolMap().at("facebook");
    // Counts of 5 and 4 sit on the two sides of the limit. The pool at 5 has its count cleared and
    // its walk started; the pool at 4 keeps both its count and its idle preloader.
    admob->setAuctionFailCount(5);
    facebook->setAuctionFailCount(4);
    videos()->getPreloader()->preload("none");
    EXPECT_EQ(admob->getAuctionFailCount(), 0);
    EXPECT_TRUE(admob->getPreloader()->isRunning());
    EXPECT_EQ(facebook->getAuctionFailCount(), 4);
    EXPECT_FALSE(facebook->getPreloader()->isRunning());
}

// Each banner test starts from the standard configuration, with no banner on screen. A test that
// needs another setup calls configure again, as the last one does.
class BannerTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        configure(standardAdObject());
    }
};

// The wait before a refresh follows the banner on screen: 50 s for ab1, then 120 s once fb1 has
// taken over. The configured 60 s can be read back but drives neither period.
TEST_F(BannerTest, BestBannerShowsWhenTheAuctionEndsAndIsReplacedOnTime) {
    loaded("ab1");
    banners()->getAuction()->doAuction();
    ASSERT_EQ(banners()->getCurrentBanner(), unit("ab1"));
    EXPECT_EQ(banners()->getLastRefreshPeriod(), 50);
    // A second banner becoming ready does not replace the current one. fb1 waits for the tick,
    // which falls between 49.9 s and 50.1 s after the show.
    loaded("fb1");
    runSeconds(49.9);
    EXPECT_EQ(banners()->getCurrentBanner(), unit("ab1"));
    runSeconds(0.2);
    EXPECT_EQ(banners()->getCurrentBanner(), unit("fb1")) << "the refresh takes the other ready banner";
    EXPECT_EQ(banners()->getLastRefreshPeriod(), 120) << "a Facebook banner refreshes every 120 s";
    EXPECT_EQ(banners()->getBannerRefreshTime(), 60) << "the configured interval is only kept";
}

TEST_F(BannerTest, HiddenByAFullScreenLayerUntilItCloses) {
    loaded("ab1");
    banners()->getAuction()->doAuction();
    banners()->_setHide();
    banners()->visibleShow();
    EXPECT_FALSE(javaCallsStartingWith("hideBanner(\"ab1\")").empty());
    // The recorded calls are cleared here so that the count below covers only what closing the
    // layer causes, which is a single showBanner for the same unit.
    clearJavaCalls();
    banners()->_setShow();
    EXPECT_EQ(javaCallsStartingWith("showBanner(\"ab1\")").size(), 1u);
}

// Leaving the in-level banner for a fresh one left the in-level banner on screen for good.
TEST_F(BannerTest, BackFromLevelModeHidesTheInLevelBanner) {
    loaded("ab1");
    banners()->getAuction()->doAuction();
    // fbb1 is a bidder with level-time pricing, which makes it the candidate for the in-level
    // banner. The tests below drive it to ready by hand in the same way.
    ad::AdBidder* facebook = bidder("fbb1");
    ASSERT_TRUE(facebook->levelTimePricing);
    facebook->setState(ad::PRICE_READY);
    facebook->preloadAd(banners()->getAuction());
    loaded("fbb1");
    // With an in-level bidder ready, the level start swaps it in at once and sets ab1 aside as the
    // paused banner, so that a later level start may bring it back.
    banners()->onLevelStartCheckIsShowOnlyInLevelReady();
    ASSERT_EQ(banners()->getCurrentBanner(), unit("fbb1"));
    EXPECT_EQ(banners()->getPausedBanner(), unit("ab1"));

    // The paused banner expires; the next level start has no in-level bidder ready.
    shown("fbb1");
    engine::Clock::instance().advance(20 * 60);
    // ab2 loads after the clock has moved, so it is the fresh banner while ab1 is too old to be
    // resumed. Loaded before the jump, it would have aged by the same 20 minutes.
    loaded("ab2");
    clearJavaCalls();
    banners()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_EQ(javaCallsStartingWith("hideBanner(\"fbb1\")").size(), 1u);
    EXPECT_EQ(banners()->getCurrentBanner(), unit("ab2"));
    EXPECT_EQ(banners()->getPausedBanner(), nullptr);
}

// This differs from the test above in one point: the clock does not jump, so ab1 is still good.
// The controller then resumes the paused unit with showBanner and makes no new show call.
TEST_F(BannerTest, BackFromLevelModeResumesThePausedBannerAndItsTimer) {
    loaded("ab1");
    banners()->getAuction()->doAuction();
    ad::AdBidder* facebook = bidder("fbb1");
    facebook->setState(ad::PRICE_READY);
    facebook->preloadAd(banners()->getAuction());
    loaded("fbb1");
    banners()->onLevelStartCheckIsShowOnlyInLevelReady();
    ASSERT_EQ(banners()->getCurrentBanner(), unit("fbb1"));
    ASSERT_EQ(banners()->getPausedBanner(), unit("ab1"));

    // The in-level banner has shown; at the next level start no in-level bidder is ready and ab1 has not expired.
    shown("fbb1");
    clearJavaCalls();
    const auto log = adLogOf([] { banners()->onLevelStartCheckIsShowOnlyInLevelReady(); });
    EXPECT_TRUE(contains(log, "AdUtils[banner]::恢复banner: ab1"));
    EXPECT_EQ(javaCallsStartingWith("hideBanner(\"fbb1\")").size(), 1u);
    EXPECT_EQ(javaCallsStartingWith("showBanner(\"ab1\")").size(), 1u) << "the paused view is made visible again";
    EXPECT_TRUE(javaCallsStartingWith("show(").empty()) << "nothing new is shown";
    EXPECT_EQ(banners()->getCurrentBanner(), unit("ab1"));
    EXPECT_EQ(banners()->getPausedBanner(), nullptr);
    EXPECT_EQ(dynamic_cast<ad::AdAdapterBanner*>(unit("ab1"))->getBannerState(), ad::BannerShow);

    // The refresh timer runs again: the next tick takes the best ready banner.
    loaded("ab2");
    // 50.2 s passes ab1's 50 s period, counted from the moment it was resumed. A timer left
    // stopped by the pause would keep ab1 on screen and fail the check below.
    runSeconds(50.2);
    EXPECT_NE(banners()->getCurrentBanner(), unit("ab1"));
}

TEST_F(BannerTest, TheGameHidingTheBannerHidesItAndTicksChangeNothingUntilItShowsAgain) {
    loaded("ab1");
    banners()->getAuction()->doAuction();
    ASSERT_EQ(banners()->getCurrentBanner(), unit("ab1"));
    clearJavaCalls();
    const auto log = adLogOf([] { banners()->visibleHide(); });
    EXPECT_TRUE(contains(log, "AdUtils[banner]::[out]set banner visible hide"));
    EXPECT_EQ(javaCallsStartingWith("hideBanner(\"ab1\")").size(), 1u);
    EXPECT_FALSE(banners()->isOuterVisible());
    EXPECT_EQ(banners()->getCurrentBanner(), unit("ab1")) << "the unit stays the current one";

    // Hidden, the refresh ticks neither show nor replace anything.
    loaded("fb1");
    clearJavaCalls();
    // 101 s spans two periods of 50 s, so at least two refresh points pass while hidden, with fb1
    // ready all along.
    runSeconds(101);
    EXPECT_EQ(banners()->getCurrentBanner(), unit("ab1"));
    EXPECT_TRUE(javaCallsStartingWith("show(").empty());
    EXPECT_TRUE(javaCallsStartingWith("showBanner(").empty());

    // A full-screen layer closing does not bring it back while the game keeps it hidden; the game's switch does.
    banners()->_setShow();
    EXPECT_TRUE(javaCallsStartingWith("showBanner(").empty());
    banners()->visibleShow();
    EXPECT_EQ(javaCallsStartingWith("showBanner(\"ab1\")").size(), 1u);
    runSeconds(50.2);
    EXPECT_EQ(banners()->getCurrentBanner(), unit("fb1")) << "visible again, the next tick refreshes";
}

TEST_F(BannerTest, AFailedShowThatABidderPassesOnChangesNothing) {
    loaded("ab1");
    banners()->getAuction()->doAuction();
    ad::AdBidder* facebook = bidder("fbb1");
    facebook->setState(ad::PRICE_READY);
    facebook->preloadAd(banners()->getAuction());
    loaded("fbb1");
    banners()->onLevelStartCheckIsShowOnlyInLevelReady();
    ASSERT_EQ(banners()->getCurrentBanner(), unit("fbb1"));
    clearJavaCalls();
    // The failure is reported to the bidder and not to the controller. The bidder falls back to
    // INIT, while the controller keeps fbb1 as current, ab1 as paused and its first-show flag as
    // it was.
    facebook->onBannerAdShowFailed("no view");
    EXPECT_EQ(facebook->getState(), ad::INIT) << "the bidder takes the report";
    EXPECT_EQ(banners()->getCurrentBanner(), unit("fbb1"));
    EXPECT_EQ(banners()->getPausedBanner(), unit("ab1"));
    EXPECT_FALSE(banners()->isFirstShowPending());
    EXPECT_TRUE(javaCallsStartingWith("").empty()) << "no call reaches the Java layer";
}

// The configuration lists a single page named other, which is not one the banner controller shows
// on. A loaded unit, a finished auction and a level start together still put nothing up, and the
// first show stays pending.
TEST_F(BannerTest, NoBannerPageMeansNoBanner) {
    pz::Json::object adObject = standardAdObject().object_items();
    adObject["banners"] = parse(R"({
      "pools": {"admob": {"ab1": 1}},
      "pools_load_strategy": {"admob": {"root": "ab1", "strategy": {"ab1": {"platform": "admob"}}}},
      "pages": {"other": {"ctrl": {}, "pools": ["admob"]}}})");
    configure(pz::Json(adObject));
    loaded("ab1");
    banners()->getAuction()->doAuction();
    banners()->onLevelStartCheckIsShowOnlyInLevelReady();
    EXPECT_EQ(banners()->getCurrentBanner(), nullptr);
    EXPECT_TRUE(banners()->isFirstShowPending());
}

}  // namespace
}  // namespace tembril::test::mediation
