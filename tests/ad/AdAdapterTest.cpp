// The plain ad unit against the real Java layer: requests reach the bridge under the unit's key, the request
// time-out, staleness, the failure cool-down, the order of callbacks and listeners.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "adWorth/AdWorthUtils.h"
#include "analytics/KelGoogleAnalytics.h"
#include "engine/core/Clock.h"

namespace tembril::test {
namespace {

using ad::AdAdapter;

// Most tests call the sdkCallback methods directly, which stand for Java's reports and run at
// once. Those that preload need pass() to let answers and time-outs arrive.
class AdAdapterTest : public AdJavaTest {
protected:
    // The one key serves as both key arguments, which is why init shows it twice. The platform
    // matters just for the first call with a key.
    AdAdapter* unit(ad::AdType type, const std::string& key, const std::string& platform = "admob") {
        return ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(type, key, key, platform);
    }
    RecordingListener listener;
};

TEST_F(AdAdapterTest, CreationPicksTheClassOfTheKindAndRegistersWithJava) {
    AdAdapter* plain = unit(100, "inter");
    EXPECT_EQ(plain->state, ad::Inited);
    EXPECT_EQ(plain->getStateString(), "Inited");
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{R"(init("inter", "inter", 100))"}));
    EXPECT_EQ(unit(401, "banner", "facebook")->getStateString(), "Inited");  // the banner state's text
    // Forgets the init calls of the first two units, so that the count below belongs to the house
    // unit.
    clearJavaCalls();
    unit(206, "house", "vorlund");
    EXPECT_EQ(countJavaCalls("init"), 0) << "a house-ad unit registers with the house-ad controller instead";
    EXPECT_EQ(unit(100, "inter", "other"), plain) << "a key keeps its first unit";
}

TEST_F(AdAdapterTest, APreloadWithoutListenerKeepsTheLastOneAndStillArmsTheTimeOut) {
    AdAdapter* inter = unit(100, "inter");
    scriptAdKey("inter", "silence");
    inter->preload(&listener);
    // Passes no listener, yet asks Java again and leaves the first listener in place to hear the
    // outcome.
    inter->preload(nullptr);
    EXPECT_EQ(countJavaCalls("preload(\"inter\")"), 2);
    // With the next step this brackets the limit: nothing at 44.9 s, the time-out by 45.1 s. Two
    // preloads were made but one event arrives, so the second request does not leave a second
    // time-out running.
    pass(44.9);
    EXPECT_TRUE(listener.events.empty());
    pass(0.2);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"timeout:inter"}));
    EXPECT_EQ(inter->state, ad::LoadFailed);
    // A time-out counts as a failure and stamps the moment in whole seconds, hence the cast.
    EXPECT_EQ(inter->lastFailSec, static_cast<int>(engine::Clock::instance().nowSeconds()));
}

TEST_F(AdAdapterTest, AJavaAnswerLoadsTheUnitAndCancelsTheTimeOut) {
    // Without this fact just videos fill, and an interstitial with no script of its own would
    // fail.
    setJavaFact("ads.fill", "all");
    AdAdapter* inter = unit(100, "inter");
    inter->preload(&listener);
    pass(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded:inter"}));
    EXPECT_TRUE(inter->isReady());
    // Well past 45 s, so a time-out still armed would have added a second event.
    pass(60);
    EXPECT_EQ(listener.events.size(), 1u) << "the time-out was cancelled";
}

TEST_F(AdAdapterTest, ALoadErrorReachesTheListenerBeforeItsNewTimeOutIsCancelled) {
    // Asks for another ad from inside the failure callback, as a game controller may do, while the
    // unit is still working through the first error.
    struct Reloader : RecordingListener {
        void onLoadFail(AdAdapter* unit) override {
            RecordingListener::onLoadFail(unit);
            // The second request must stay unanswered. Under the "error" script each reload would
            // fail and start the next one.
            scriptAdKey(unit->adKey, "silence");
            unit->preload(this);
        }
    } reloader;
    AdAdapter* inter = unit(100, "inter");
    scriptAdKey("inter", "error");
    inter->preload(&reloader);
    pass(1);
    EXPECT_EQ(reloader.events, (std::vector<std::string>{"failed:inter"}));
    EXPECT_EQ(countJavaCalls("preload(\"inter\")"), 2);
    // The first error calls the listener, whose reload arms a new time-out, and then cancels the
    // time-out, which by now is the new one. So the silent second request reports nothing even
    // after 60 s, and a listener that reloads here cannot count on a time-out.
    pass(60);
    EXPECT_EQ(reloader.events, (std::vector<std::string>{"failed:inter"})) << "the reload's time-out was cancelled";
    EXPECT_EQ(inter->state, ad::LoadFailed);
}

TEST_F(AdAdapterTest, ALoadedAdGoesStaleAtTheTwentiethWholeMinute) {
    // Loading 59 s into a minute shows that age is counted in clock minutes, not seconds. At 19:59
    // the difference is 19 - 0 = 19 minutes and the ad is fresh; at 20:00 it is 20 and the ad is
    // stale, though just 1141 s have gone by.
    engine::Clock::instance().setFixed(kNoon + 59);
    AdAdapter* inter = unit(100, "inter");
    EXPECT_FALSE(inter->isExpired()) << "a unit that never loaded is never stale";
    inter->sdkCallbackOnAdLoaded();
    engine::Clock::instance().setFixed(kNoon + 19 * 60 + 59);
    EXPECT_TRUE(inter->isReady());
    engine::Clock::instance().setFixed(kNoon + 20 * 60);
    EXPECT_FALSE(inter->isReady());
    EXPECT_EQ(inter->state, ad::Expired);
    // A new load lifts the Expired state and starts the age again.
    inter->sdkCallbackOnAdLoaded();
    EXPECT_TRUE(inter->isReady());
}

TEST_F(AdAdapterTest, OnlyFacebookUnitsWaitAMinuteAfterAFailure) {
    AdAdapter* facebook = unit(101, "fb", "facebook");
    AdAdapter* admob = unit(100, "am");
    EXPECT_TRUE(facebook->isCanLoad()) << "never failed";
    facebook->sdkCallbackOnAdLoadError(true, "x");
    admob->sdkCallbackOnAdLoadError(true, "x");
    EXPECT_TRUE(admob->isCanLoad());
    // Exactly 60 s after the failure is still too early; the wait is over at 61 s. The AdMob unit
    // failed at the same moment and may load at once.
    engine::Clock::instance().setFixed(kNoon + 60);
    EXPECT_FALSE(facebook->isCanLoad());
    engine::Clock::instance().setFixed(kNoon + 61);
    EXPECT_TRUE(facebook->isCanLoad());
}

TEST_F(AdAdapterTest, APangleBidderLoadsWithoutTheCountryThatGatesOtherPangleUnits) {
    EXPECT_TRUE(unit(112, "pangle_bid", "pangle")->isCanLoad());
    EXPECT_TRUE(unit(100, "am")->isCanLoad());
    // The gate depends on the country known to the shared AdWorthUtils, so the refusals are
    // checked just when there is none. With a country set, this part of the test is skipped.
    if (ad::AdWorthUtils::getInstance()->getCountry().empty()) {
        EXPECT_FALSE(unit(111, "pangle", "pangle")->isCanLoad());
        EXPECT_FALSE(unit(405, "smaato", "smaato")->isCanLoad());
    }
}

TEST_F(AdAdapterTest, AVideoRewardThenCloseRunsEachCallbackTheRightNumberOfTimes) {
    AdAdapter* video = unit(300, "video");
    int closedByRegistration = 0, rewarded = 0, closed = 0;
    // Counters are captured by reference and the unit keeps the callbacks, so the reports must all
    // come before the test body ends.
    video->registOnAdClosed([&] { ++closedByRegistration; });
    video->showVideo([&] { ++rewarded; }, [&] { ++closed; });
    // This form of showVideo takes callbacks and no listener, so the listener is put in place by
    // hand to watch the same reports.
    video->videoListener = &listener;
    EXPECT_EQ(countJavaCalls("show(\"video\")"), 1) << "a video has no Java show of its own";
    video->sdkCallbackOnAdShow();
    video->sdkCallbackOnAdVideoAdRewardGot();
    video->sdkCallbackOnAdClosed();
    // A callback registered this way runs twice over this one show, reward and close, while the
    // two given to showVideo run once each. Code hung on it must bear being run again.
    EXPECT_EQ(closedByRegistration, 2);
    EXPECT_EQ(rewarded, 1);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(video->state, ad::Closed);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"videoShown:video", "reward:video", "videoClosed:video"}));
}

TEST_F(AdAdapterTest, InterstitialAndVideoListenersBothHearShowClickAndClose) {
    AdAdapter* inter = unit(100, "inter");
    RecordingListener video;
    inter->show(&listener);
    inter->showVideo(&video);
    // Neither listener is lost by this call, though it still reaches Java as the third show. The
    // unit holds one slot for each kind of listener, and each report goes to both under its own
    // event name.
    inter->show(nullptr);
    EXPECT_EQ(countJavaCalls("show(\"inter\")"), 3);
    inter->sdkCallbackOnAdShow();
    inter->sdkCallbackOnAdClicked();
    inter->sdkCallbackOnAdClosed();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"shown:inter", "clicked:inter", "closed:inter"}));
    EXPECT_EQ(video.events, (std::vector<std::string>{"videoShown:inter", "videoClicked:inter", "videoClosed:inter"}));
}

TEST_F(AdAdapterTest, AShowOfAKindWithoutANameAddsItWithAnEmptyName) {
    // A reference to the shared table itself, not a copy, so erasing code 307 here changes what
    // the unit will look up.
    auto& names = kelAnalytics::KelGoogleAnalytics::getInstance()->getAdTypeNames();
    names.erase(307);
    unit(307, "iron", "ironsource")->sdkCallbackOnAdShow();
    // Stops the test if the entry is missing, since at() would throw on the next line.
    ASSERT_EQ(names.count(307), 1u);
    EXPECT_EQ(names.at(307), "");
}

TEST_F(AdAdapterTest, ClosingTheAppOpenAdClearsItsShowingFlag) {
    ad::AdUtils::shared()->setAppOpenAdsShowing(true);
    unit(100, "inter")->sdkCallbackOnAdClosed();
    // An interstitial's close must leave the flag alone, or the game would believe the app-open ad
    // gone while it is still up.
    EXPECT_TRUE(ad::AdUtils::shared()->isAppOpenAdsShowing());
    unit(500, "open", "admob_open")->sdkCallbackOnAdClosed();
    EXPECT_FALSE(ad::AdUtils::shared()->isAppOpenAdsShowing());
}

TEST_F(AdAdapterTest, ClosingAnyAdGivesTheBannerBack) {
    ad::AdUtilsBanner* banner = ad::AdUtils::shared()->getBannerController();
    ASSERT_NE(banner, nullptr);
    banner->_setHide();
    // Makes sure the banner really is hidden; otherwise the last check would pass without the
    // close having done anything.
    ASSERT_FALSE(banner->isInnerVisible());
    unit(100, "inter")->sdkCallbackOnAdClosed();
    EXPECT_TRUE(banner->isInnerVisible());
}

// The keys are registered as b, a, c but run as a, b, c: the order is that of the keys. A second
// callback under "a" is ignored, so "a2" does not run.
TEST_F(AdAdapterTest, KeyedCallbacksKeepTheFirstAndRunAsTheyStoodWhenTheListStarted) {
    AdAdapter* inter = unit(100, "inter");
    std::vector<std::string> ran;
    inter->registOnAdLoaded("b", [&] {
        ran.push_back("b");
        // Changes the list while it is being run. In this round "c" still runs and "d" does not,
        // because the round works on the list as it stood at its start. The next round shows both
        // changes.
        inter->unregistOnAdLoaded("c");
        inter->registOnAdLoaded("d", [&] { ran.push_back("d"); });
    });
    inter->registOnAdLoaded("a", [&] { ran.push_back("a"); });
    inter->registOnAdLoaded("a", [&] { ran.push_back("a2"); });
    inter->registOnAdLoaded("c", [&] { ran.push_back("c"); });
    inter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
    ran.clear();
    inter->sdkCallbackOnAdLoaded();
    EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "d"}));
    // The result is the number of callbacks removed: 1 for a known key, 0 once it is gone.
    EXPECT_EQ(inter->unregistOnAdLoaded("a"), 1u);
    EXPECT_EQ(inter->unregistOnAdLoaded("a"), 0u);
}

TEST_F(AdAdapterTest, ContinueCancelsTheTimeOutAndRunsLoadFailedCallbacksWithoutChangingState) {
    AdAdapter* inter = unit(100, "inter");
    scriptAdKey("inter", "silence");
    int failed = 0;
    inter->registOnAdLoadFailed("watch", [&] { ++failed; });
    inter->preload(&listener);
    // Ends the wait without an outcome for the listener: the keyed failure callbacks run, but the
    // listener hears nothing, now or after the 45 s, and the state stays what it was before the
    // request.
    inter->sdkCallbackOnSdkAdContinue();
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(inter->state, ad::Inited);
    pass(50);
    EXPECT_TRUE(listener.events.empty());
}

}  // namespace
}  // namespace tembril::test
