// The banner unit's own state, which decides its readiness, and the house-ad unit, which answers from the
// house-ad controller and must never leave a controller waiting.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdAdapterVorlund.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "engine/core/Clock.h"

namespace tembril::test {
namespace {

// Units come from the factory, as in the game, so each test drives the class that the factory
// picks for a type code. The tests then feed the unit the SDK callbacks by hand or move the clock.
class AdAdapterBannerTest : public AdJavaTest {
protected:
    // The key doubles as the second key argument. The cast gives null if the factory builds some
    // other class for code 400, which the first test checks before it uses the unit.
    ad::AdAdapterBanner* banner(const std::string& key = "banner") {
        return dynamic_cast<ad::AdAdapterBanner*>(
            ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(400, key, key, "admob"));
    }
    ad::AdAdapterVorlund* house(const std::string& key = "house") {
        return dynamic_cast<ad::AdAdapterVorlund*>(
            ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(206, key, key, "vorlund"));
    }
    // A member rather than a local, so it is still alive while TearDown runs, whatever unit still
    // points to it.
    RecordingListener listener;
};

TEST_F(AdAdapterBannerTest, APausedBannerIsReadyAndABannerOnScreenIsNot) {
    ad::AdAdapterBanner* unit = banner();
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->isReady());
    unit->sdkCallbackOnAdLoaded();
    EXPECT_EQ(unit->getStateString(), "Loaded");
    EXPECT_TRUE(unit->isReady());
    // Showing takes the readiness away: a banner on screen cannot be shown a second time. Pausing
    // gives it back, because a hidden banner can return without a new load.
    unit->showBanner(&listener);
    EXPECT_FALSE(unit->isReady());
    unit->pauseBanner();
    EXPECT_EQ(unit->getStateString(), "ShowPause");
    EXPECT_TRUE(unit->isReady());
    unit->resumeBanner();
    EXPECT_FALSE(unit->isReady());
    unit->sdkCallbackOnAdLoadError(false, "x");
    EXPECT_EQ(unit->getStateString(), "Error");
    EXPECT_FALSE(unit->isReady());
    // Pause and resume go to hideBanner and showBanner, so the resumed banner does not go through
    // a second show. No preload appears, since the load was reported by hand.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{R"(init("banner", "banner", 400))", R"(show("banner"))",
                                                     R"(hideBanner("banner"))", R"(showBanner("banner"))"}));
}

TEST_F(AdAdapterBannerTest, ABannerLoadedTwentyMinutesAgoIsNotReadyWhateverItsState) {
    ad::AdAdapterBanner* unit = banner();
    unit->sdkCallbackOnAdLoaded();
    unit->pauseBanner();
    // That is 1200 s. A paused banner would be ready at any earlier moment, so the refusal below
    // can come from its age alone.
    engine::Clock::instance().setFixed(kNoon + 20 * 60);
    EXPECT_FALSE(unit->isReady());
    // Read after isReady on purpose: it is the one call on the unit since the clock moved, so it
    // is the call that marks the unit as stale.
    EXPECT_EQ(unit->state, ad::Expired);
}

TEST_F(AdAdapterBannerTest, OnlyTheListenerFormOfPreloadArmsTheTimeOut) {
    ad::AdAdapterBanner* unit = banner();
    // Silence keeps the simulated network from answering, so a time-out is the one thing that
    // could reach the listener.
    scriptAdKey("banner", "silence");
    // Set by hand because preload() takes no listener. Without it the empty event list after 50 s
    // would prove nothing about the time-out.
    unit->preloadListener = &listener;
    unit->preload();
    EXPECT_EQ(unit->getStateString(), "Loading");
    pass(50);
    EXPECT_TRUE(listener.events.empty());
    unit->sdkCallbackOnAdLoaded();
    // Drops whatever the load just reported, so that the last check sees the time-out by itself.
    listener.events.clear();
    unit->preload(&listener);
    EXPECT_EQ(unit->getStateString(), "Loaded") << "the listener form leaves the banner state alone";
    // Just over the 45 s that a request may take.
    pass(46);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"timeout:banner"}));
}

TEST_F(AdAdapterBannerTest, AShowReachesOnlyTheListenerOfTheLastShowBanner) {
    ad::AdAdapterBanner* unit = banner();
    unit->showBanner(&listener);
    unit->sdkCallbackOnAdShow();
    EXPECT_EQ(listener.events, (std::vector<std::string>{"bannerShown:banner"}));
    // A null listener replaces the former one here, so the next show report reaches nobody. The
    // plain unit's show(nullptr) differs: it keeps the listener it had.
    unit->showBanner(nullptr);
    unit->sdkCallbackOnAdShow();
    EXPECT_EQ(listener.events.size(), 1u);
}

TEST_F(AdAdapterBannerTest, AHouseUnitWithoutResourcesAnswersNoFillAtOnce) {
    ad::AdAdapterVorlund* unit = house();
    ASSERT_NE(unit, nullptr);
    unit->preload(&listener);
    // Checked without letting a frame pass: the answer comes from inside preload itself, while the
    // simulated Java networks answer in a later frame.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:house"}));
    EXPECT_FALSE(unit->isReady());
    EXPECT_EQ(unit->state, ad::LoadFailed);
    pass(50);
    EXPECT_EQ(listener.events.size(), 1u) << "the time-out never fires";
    // Its placement reads its stored items and the device id from the Java store, and calls nothing else.
    EXPECT_EQ(countJavaCalls("") - countJavaCalls("getStringForKey"), 0) << "a house unit never calls Java";
}

TEST_F(AdAdapterBannerTest, AHouseShowWithNothingToOpenFailsAtOnceAndIsNotReadyAgain) {
    ad::AdAdapterVorlund* unit = house();
    unit->ready = true;  // as after a preload that found an item whose resources have gone since
    unit->show(&listener);
    EXPECT_EQ(listener.events,
              (std::vector<std::string>{std::string("showFailed:") + ad::AdAdapterVorlund::kNothingToShowMessage}));
    // The failed show has used up the readiness that was set by hand, so a controller that asks
    // again will not pick this unit and fail in a loop.
    EXPECT_FALSE(unit->isReady());
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isNativeAdShowing);
}

TEST_F(AdAdapterBannerTest, HouseAdsSwitchedOffRefuseTheShowWithTheirMessage) {
    ad::AdAdapterVorlund* unit = house();
    unit->ready = true;
    ad::AdUtils::shared()->setVorlundAdActivate(false);
    unit->show(&listener);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"showFailed:Vorlund was set not to show"}));
    // The switch is looked at before the readiness is spent, unlike the show that finds nothing to
    // open.
    EXPECT_TRUE(unit->isReady()) << "a refused show leaves the unit as it was";
    unit->show(nullptr);  // no listener to tell
    EXPECT_EQ(listener.events.size(), 1u);
}

TEST_F(AdAdapterBannerTest, AHouseUnitAskedForARewardedVideoCancelsTheRewardAtOnce) {
    ad::AdAdapterVorlund* unit = house();
    // Ready on purpose, so that the cancellation cannot be put down to a missing ad.
    unit->ready = true;
    unit->showVideo(&listener);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"rewardCanceled:house"}));
    EXPECT_FALSE(unit->isReady());
    EXPECT_EQ(countJavaCalls("show"), 0);
}

TEST_F(AdAdapterBannerTest, AReadyHouseUnitDoesNotGoStale) {
    ad::AdAdapterVorlund* unit = house();
    // Gives the unit a load to age from. One hour is three times the age at which other units go
    // stale, and the readiness set by hand still holds.
    unit->sdkCallbackOnAdLoaded();
    unit->ready = true;
    engine::Clock::instance().setFixed(kNoon + 3600);
    EXPECT_TRUE(unit->isReady());
}

}  // namespace
}  // namespace tembril::test
