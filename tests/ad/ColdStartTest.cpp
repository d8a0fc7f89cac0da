// A cold start against the simulated networks of the Java layer, with every kind filling.
#include <string>

#include "MediationFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsVideo.h"
#include "adWorth/AdWorthUtils.h"
#include "engine/java/JniHelper.h"

namespace tembril::test::mediation {
namespace {

// Runs whole passes of the ad layer while the simulated networks answer by themselves, and checks
// the outcome mainly through the recorded Java calls. A test sets its scripts and eCPM values,
// calls configure and then lets game time run: the walks start at about 5 s, bidders are asked for
// prices after the walks, and the auction compares both. The times given to runSeconds add up
// within a test, so changing one shifts every later check.
class ColdStartTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        // Must be set before configure, which otherwise scripts each unit to stay silent and
        // overwrites what the test scripted earlier.
        answering = true;
        setDeviceFact("ads.fill", "all");
    }
    static std::string visibleBanner() {
        return engine::java::JniHelper::callStaticStringMethod("com/facebook/appevents/a/AdUtils", "visibleBanner")
            .value_or("?");
    }
    // Counts by prefix, so a text cut off after the key, as with vi1 below, matches whatever
    // arguments follow.
    static int count(const std::string& prefix) { return static_cast<int>(javaCallsStartingWith(prefix).size()); }
};

TEST_F(ColdStartTest, SetsUpPreloadsLaterFollowsFailNextAndRefreshesTheBanner) {
    ad::AdWorthUtils::getInstance()->setEcpmForAdKey("ab2", 0.8f);
    ad::AdWorthUtils::getInstance()->setEcpmForAdKey("fb1", 0.5f);
    // With ab1 failing and neither banner bidder offering a price, the auction is left with ab2 at
    // 0.8 and fb1 at 0.5.
    setScript("ab1", "error");
    setScript("fbb1", "bid=none");
    setScript("pgb1", "bid=none");
    configure(standardAdObject());
    EXPECT_EQ(count("initPlatformAdpters(0, \"app-admob\")"), 1);
    EXPECT_EQ(count("initPlatformAdpters(12, \"app-pangle\", \"x\")"), 1);
    EXPECT_EQ(count("init(\"ab1\", \"ab1\", 400)"), 1);
    EXPECT_EQ(count("init(\"fbb1\", \"fbb1\", 403)"), 1);
    EXPECT_EQ(count("init(\"vi1\""), 0) << "house units register with the house-ad controller instead";

    runSeconds(4.9);
    EXPECT_EQ(count("preload("), 0);
    // 4.9 + 0.2 = 5.1 s: the roots have been asked by now, but ab2 has to wait until ab1 reports
    // its failure.
    runSeconds(0.2);
    EXPECT_EQ(count("preload(\"ab1\")"), 1);
    EXPECT_EQ(count("preload(\"fb1\")"), 1);
    EXPECT_EQ(count("preload(\"ai1\")"), 1);
    EXPECT_EQ(count("preload(\"av1\")"), 1);
    EXPECT_EQ(count("preload(\"ab2\")"), 0);
    runSeconds(0.6);
    EXPECT_EQ(count("preload(\"ab2\")"), 1) << "the failed root leads to its fail_next";

    double shownAt = 0;
    // Steps of 0.05 s, three frames each, catch the show closely because the refresh checks below
    // count from it; the 5 s bound ends the loop if ab2 never shows.
    while (visibleBanner() != "ab2" && shownAt < 5) {
        runSeconds(0.05);
        shownAt += 0.05;
    }
    EXPECT_EQ(visibleBanner(), "ab2") << "the best banner shows when the first auction ends";
    ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerController();
    ASSERT_EQ(banner->getCurrentBanner(), unit("ab2"));

    // ab2 fails from now on, so the refresh 50 s after the show takes the next best, fb1.
    setScript("ab2", "error");
    runSeconds(45);
    EXPECT_EQ(visibleBanner(), "ab2");
    runSeconds(6);
    EXPECT_EQ(visibleBanner(), "fb1");
    EXPECT_EQ(banner->getLastRefreshPeriod(), 120);
}

TEST_F(ColdStartTest, AuctionTellsTheWinnerAndTheLosersTheirPrices) {
    pz::Json::object adObject = standardAdObject().object_items();
    pz::Json::object interstitials = adObject["interstitials"].object_items();
    interstitials["bidders"] = parse(R"({"facebook": {"fbi1": 0}, "pangle": {"pgi1": 0}})");
    // The map edited above is a copy, so it has to be put back for the new bidders to reach the
    // configuration.
    adObject["interstitials"] = pz::Json(interstitials);
    ad::AdWorthUtils::getInstance()->setEcpmForAdKey("ai1", 2.0f);
    setScript("fbi1", "bid=3");
    setScript("pgi1", "bid=1");
    configure(pz::Json(adObject));
    runSeconds(7);
    // The interstitial kind: fbi1 (3.0) wins over ai1 (eCPM 2.0) and pgi1 (1.0).
    EXPECT_EQ(javaCallsStartingWith("bidNotifyWin(\"fbi1\""), std::vector<std::string>{"bidNotifyWin(\"fbi1\", 2.0)"});
    // The loser hears the winning price, 3.0, while the winner above hears the best price it beat,
    // 2.0 from ai1.
    EXPECT_EQ(javaCallsStartingWith("bidNotifyLoss(\"pgi1\""),
              std::vector<std::string>{"bidNotifyLoss(\"pgi1\", 3.0)"});
    EXPECT_TRUE(javaCallsStartingWith("bidNotifyWin(\"pgi1\"").empty());
    EXPECT_EQ(count("preload(\"fbi1\")"), 1) << "the winner loads its ad";
}

// Nothing waits for ever: the silent unit ends at its 45-second request time-out, the silent bidder at its
// 4-second price time-out, and the pass still reaches its auction.
TEST_F(ColdStartTest, SilentUnitAndSilentBidderEndAtTheirTimeOuts) {
    setScript("av1", "silence");
    setScript("pgv1", "silence");
    configure(standardAdObject());
    ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideoController();
    runSeconds(6);
    EXPECT_TRUE(videos->getPoolMap().at("admob")->getPreloader()->isRunning());
    EXPECT_EQ(count("bidQueryPrice(\"pgv1\")"), 0) << "prices wait for every walk";
    // 6 + 44.5 = 50.5 s, just past the 5 + 45 = 50 s at which av1 gives up and the prices can be
    // asked for.
    runSeconds(44.5);
    EXPECT_FALSE(videos->getPoolMap().at("admob")->getPreloader()->isRunning());
    EXPECT_EQ(count("bidQueryPrice(\"pgv1\")"), 1);
    // 55 s in all, past the price time-out at about 50 + 4 = 54 s.
    runSeconds(4.5);
    EXPECT_EQ(bidder("pgv1")->getState(), ad::HANG_UP);
    EXPECT_FALSE(videos->getAuction()->isAuctioning());
    EXPECT_TRUE(videos->hasVideo("revive")) << "fv1 loaded and serves the page";
}

}  // namespace
}  // namespace tembril::test::mediation
