// The interstitial and rewarded-video controllers: refusals, callbacks, reports and their statistics.
#include <string>
#include <vector>

#include "MediationFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdPool.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "engine/core/Clock.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"

namespace tembril::test::mediation {
namespace {

// Callbacks are observed through heard, which keeps their names in the order they ran. Comparing
// the whole list therefore also catches a callback that runs twice, too early or not at all.
class InterstitialTest : public MediationTest {
protected:
    void SetUp() override {
        MediationTest::SetUp();
        configure(standardAdObject());
    }
    static ad::AdUtilsInterstitial* interstitials() { return ad::AdUtils::shared()->getInterstitialController(); }
    // The name is copied into the callback, but the fixture is reached through this, so a callback
    // must not run after its test has ended.
    std::function<void()> note(const std::string& name) {
        return [this, name] { heard.push_back(name); };
    }
    std::vector<std::string> heard;
};

// The resume ad asks with an empty callback; refused, it used to wipe the callback of the ad on screen.
TEST_F(InterstitialTest, RefusedRequestKeepsThePendingCallbackUnlessItBringsOne) {
    loaded("ai1");
    interstitials()->show("After", note("A"));
    ASSERT_TRUE(interstitials()->isShowing());
    shown("ai1");
    // This request is refused because ai1 is on screen. It brings no callback, so A stays in place
    // and runs at the close.
    interstitials()->show("back", nullptr);
    closed("ai1");
    EXPECT_EQ(heard, std::vector<std::string>{"A"});

    loaded("ai2");
    // 31 s is longer than the 30 s gap that a later test measures on the page Before.
    engine::Clock::instance().advance(31);
    interstitials()->show("After", note("B"));
    interstitials()->show("After", note("C"));  // refused, but its callback replaces B's
    closed("ai2");
    // The callback is used up by the first close, so a repeated close report adds nothing to
    // heard.
    closed("ai2");
    EXPECT_EQ(heard, (std::vector<std::string>{"A", "C"}));
}

// "Run, then clear" wiped the callback of a show started from inside the callback.
TEST_F(InterstitialTest, CallbackMayStartTheNextShow) {
    loaded("ai1");
    loaded("ai2");
    // The page lanuch has no gap between shows, so the nested request can commit immediately after
    // the first ad closes. It does so while the first callback is still running.
    interstitials()->show("lanuch", [this] {
        heard.push_back("first");
        interstitials()->show("lanuch", note("second"));
    });
    closed("ai1");
    EXPECT_TRUE(interstitials()->isShowing()) << "the second show committed";
    closed("ai2");
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
}

TEST_F(InterstitialTest, RequestInsideTheGapIsRefusedAndCallsBackAtOnce) {
    loaded("ai1");
    interstitials()->show("Before", note("shown"));
    closed("ai1");
    loaded("ai2");
    // The gap is 30 s: at 29 s the page Before is refused, and the single second added at the end
    // makes it ready again.
    engine::Clock::instance().advance(29);
    const auto log = adLogOf([&] { interstitials()->show("Before", note("refused")); });
    EXPECT_TRUE(contains(log, "AdPage:Before条件不满足"));
    EXPECT_EQ(heard, (std::vector<std::string>{"shown", "refused"}));
    EXPECT_FALSE(interstitials()->isShowing());
    EXPECT_FALSE(ad::AdUtils::shared()->getAdShowing());
    EXPECT_TRUE(interstitials()->isReady("lanuch")) << "a page without a gap is not held back";
    engine::Clock::instance().advance(1);
    EXPECT_TRUE(interstitials()->isReady("Before"));
}

// The page passes its checks here, so the request commits before it finds no ready unit. It then
// runs the callback as a failure, starts a preload pass and keeps After as the page name.
TEST_F(InterstitialTest, CommittedShowWithoutAReadyUnitFailsAndPreloads) {
    const auto log = adLogOf([&] { interstitials()->show("After", note("failed")); });
    EXPECT_EQ(heard, std::vector<std::string>{"failed"});
    EXPECT_TRUE(contains(log, "load error: no ready adapter"));
    EXPECT_TRUE(contains(log, "AdPreloader[interstitial]::全部广告开始请求"));
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "After");
}

TEST_F(InterstitialTest, UnknownOrDisabledPagesShowNothing) {
    loaded("ai1");
    EXPECT_FALSE(interstitials()->isReady("Nowhere"));
    interstitials()->show("Nowhere", note("unknown"));
    EXPECT_EQ(heard, std::vector<std::string>{"unknown"}) << "an unknown page fails its checks";
    EXPECT_EQ(interstitials()->getCurrentShowingPageName(), "Unknown");

    // A disabled page is handled differently from an unknown one: its callback is dropped without
    // running, which is why heard still holds only the first name.
    interstitials()->disableAdPage("After");
    EXPECT_FALSE(interstitials()->isReady("After"));
    interstitials()->show("After", note("disabled"));
    EXPECT_EQ(heard, std::vector<std::string>{"unknown"});
    EXPECT_FALSE(interstitials()->isShowing());
}

TEST_F(InterstitialTest, ShowingAUnitCountsItsPoolsAuctionsAndItsClicks) {
    loaded("ai1");
    // One auction settles both counts. admob supplied the shown unit and stays at 0, while vorlund
    // lost and goes to 1.
    interstitials()->show("After", nullptr);
    const auto& pools = interstitials()->getPoolMap();
    EXPECT_EQ(pools.at("admob")->getAuctionFailCount(), 0);
    EXPECT_EQ(pools.at("vorlund")->getAuctionFailCount(), 1);
    shown("ai1");
    EXPECT_EQ(VorlundFile::getInstance()->getTotalAdShowNum(), 1);
    clicked("ai1");
    // The time between click and close decides whether a click is valid, so the clock must move
    // between the two reports.
    engine::Clock::instance().advance(5);
    closed("ai1");
    EXPECT_EQ(VorlundFile::getInstance()->getTotalInterstitialAdClickNum_admob(), 1);
    EXPECT_EQ(VorlundFile::getInstance()->getTotalInterstitialAdValidClickNum(), 1) << "closed 5 s after the click";
}

// Video tests reuse the interstitial fixture for its configuration, note and heard.
class VideoTest : public InterstitialTest {
protected:
    static ad::AdUtilsVideo* videos() { return ad::AdUtils::shared()->getVideoController(); }
};

TEST_F(VideoTest, RewardRunsAtTheRewardAndCloseAtTheClose) {
    loaded("av1");
    ASSERT_TRUE(videos()->hasVideo("revive"));
    videos()->showVideo("revive", note("reward"), note("close"));
    shown("av1");
    loaded("fv1");
    // A video request made during a video loses both its callbacks and leaves the running ones
    // alone. An interstitial request refused in the same situation would have put its own callback
    // in place.
    videos()->showVideo("revive", note("other reward"), note("other close"));  // dropped: a video is up
    rewarded("av1");
    EXPECT_EQ(heard, std::vector<std::string>{"reward"});
    closed("av1");
    closed("av1");
    EXPECT_EQ(heard, (std::vector<std::string>{"reward", "close"}));
    EXPECT_FALSE(ad::AdUtils::shared()->getAdShowingVideo());
}

TEST_F(VideoTest, CloseWithoutRewardRunsOnlyTheClose) {
    loaded("fv1");
    videos()->showVideo("revive", note("reward"), note("close"));
    // No reward report came before this close, so the reward callback is discarded unrun.
    closed("fv1");
    EXPECT_EQ(heard, std::vector<std::string>{"close"});
}

// With nothing shown, the click stamp of an earlier ad used to be counted as another valid click.
TEST_F(VideoTest, ShowWithoutAReadyUnitClosesAtOnceAndCountsNoClick) {
    // The stamp stands for a click on an earlier ad. Ten seconds later a close that looked only at
    // the stamp could count it, so the counter is read before the request and must be unchanged
    // after it.
    VorlundTool::getInstance()->setStartTime("StatisticsAdClickedTimeSec");
    engine::Clock::instance().advance(10);
    const int validClicks = VorlundFile::getInstance()->getTotalInterstitialAdValidClickNum();
    EXPECT_FALSE(videos()->hasVideo("revive"));
    videos()->showVideo("revive", note("reward"), note("close"));
    EXPECT_EQ(heard, std::vector<std::string>{"close"});
    EXPECT_FALSE(videos()->isShowing());
    EXPECT_EQ(VorlundFile::getInstance()->getTotalInterstitialAdValidClickNum(), validClicks);
}

// An unknown page ends like a missing unit: only the close callback runs, and it runs before
// showVideo returns.
TEST_F(VideoTest, UnknownPageCancelsAtOnce) {
    const auto log = adLogOf([&] { videos()->showVideo("nowhere", note("reward"), note("close")); });
    EXPECT_EQ(heard, std::vector<std::string>{"close"});
    EXPECT_TRUE(contains(log, "奖励视频被取消"));
}

}  // namespace
}  // namespace tembril::test::mediation
