// The Java ad bridge both ways: the calls into Java, the natives the Java side reports through, and the
// simulated networks, whose answers reach the game in later frames.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdPlatformUtils.h"
#include "engine/java/HostNatives.h"
#include "engine/java/JniHelper.h"
#include "sdk/Tool/VorlundTool.h"

namespace tembril::test {
namespace {

using engine::java::JniHelper;

// Written with slashes, as JNI names classes. The exported symbols carry the same name with
// underscores.
constexpr const char* kNativesClass = "com/facebook/appevents/a/AdJniHelper";

/// Records what the simulated networks ask of the host.
class AdBridgeTest : public AdJavaTest {
protected:
    // The hooks belong to the whole process and the lambdas hold this fixture, so TearDown has to
    // take them out again while the fixture still exists.
    void SetUp() override {
        AdJavaTest::SetUp();
        engine::java::HostHooks& hooks = engine::java::hostHooks();
        hooks.showPlaceholder = [this](const engine::java::Placeholder& placeholder) {
            // Gives texts such as "show ad.fullscreen 'Ad · inter' full closing in 3.000000". The
            // six decimals come from std::to_string. A placeholder that does not close by itself
            // has no time, so a banner's line ends after its label.
            host.push_back("show " + placeholder.id + " '" + placeholder.label + "'" +
                           (placeholder.fullScreen ? " full" : "") +
                           (placeholder.closesIn > 0 ? " closing in " + std::to_string(placeholder.closesIn) : ""));
        };
        hooks.removePlaceholder = [this](const std::string& id) { host.push_back("remove " + id); };
        hooks.enterBackground = [this] { host.push_back("background"); };
        hooks.enterForeground = [this] { host.push_back("foreground"); };
    }
    void TearDown() override {
        // Done before the base class tears down, so that nothing it stops or closes calls into
        // this test's log.
        engine::java::hostHooks() = {};
        AdJavaTest::TearDown();
    }
    ad::AdAdapter* unit(ad::AdType type, const std::string& key) {
        return ad::AdAdapterFactory::getInstance()->getOrCreateAdapter(type, key, key, "admob");
    }

    // One log for all hooks, so the tests can check the order between placeholders and the app's
    // way to the background and back.
    std::vector<std::string> host;
    RecordingListener listener;
};

// The C++ names and the Java names differ in places: showVideo and showBanner both arrive as show,
// while visibleShowBanner and visibleHideBanner arrive as showBanner and hideBanner. Swapping the
// two kinds of banner call would start a new show where a hidden banner should come back.
TEST_F(AdBridgeTest, EveryCallReachesItsJavaMethodWithItsArguments) {
    using ad::AdPlatformUtils;
    AdPlatformUtils::initPlatformAdpters(0, "app-1");
    AdPlatformUtils::initPlatformAdpters(12, "app-2", "extra");
    AdPlatformUtils::preInit_vungle("a", "b");
    AdPlatformUtils::showVideo("k");
    AdPlatformUtils::showBanner("k");
    AdPlatformUtils::visibleShowBanner("k");
    AdPlatformUtils::visibleHideBanner("k");
    AdPlatformUtils::showWithAlpha("k", 0.5f);
    AdPlatformUtils::nativeAdShow("k");
    AdPlatformUtils::nativeAdClicked("k");
    AdPlatformUtils::nativeAdClosed("k");
    AdPlatformUtils::nativeAdChoiceClicked("k");
    // Like 0.5 and 2.5, this value is exact in binary, so the recorded text has no rounding
    // digits.
    AdPlatformUtils::bidNotifyWin("k", 1.25f);
    AdPlatformUtils::bidNotifyLoss("k", 2.5f);
    AdPlatformUtils::destructCallback("k");
    AdPlatformUtils::setNativeMediaViewFrame(1, 2, 3, 4);
    // No unit was created under this key. The questions must come back with false or empty text
    // and still be recorded as calls.
    EXPECT_FALSE(AdPlatformUtils::isReady("k"));
    EXPECT_EQ(AdPlatformUtils::getNativeAdContent("k"), "");
    EXPECT_EQ(AdPlatformUtils::getFacebookAdCacheDir(), "");
    // The order is part of the check. The list has one entry more than there are calls above: a
    // show stands between showWithAlpha and nativeAdShow.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{R"(initPlatformAdpters(0, "app-1"))",
                                                     R"(initPlatformAdpters(12, "app-2", "extra"))",
                                                     R"(preInit_vungle("a", "b"))",
                                                     R"(show("k"))",
                                                     R"(show("k"))",
                                                     R"(showBanner("k"))",
                                                     R"(hideBanner("k"))",
                                                     R"(showWithAlpha("k", 0.5))",
                                                     R"(show("k"))",
                                                     R"(nativeAdShow("k"))",
                                                     R"(nativeAdClicked("k"))",
                                                     R"(nativeAdClosed("k"))",
                                                     R"(nativeAdChoiceClicked("k"))",
                                                     R"(bidNotifyWin("k", 1.25))",
                                                     R"(bidNotifyLoss("k", 2.5))",
                                                     R"(destructCallback("k"))",
                                                     R"(setNativeMediaViewFrame(1, 2, 3, 4))",
                                                     R"(isReady("k"))",
                                                     R"(getNativeAdContent("k"))",
                                                     R"(getFacebookAdCacheDir())"}));
}

// Java finds natives by symbol name at run time, so a renamed, mangled or hidden function would
// still build and fail at its first call. This test finds it earlier.
TEST_F(AdBridgeTest, AllThirteenNativesAreExported) {
    for (const char* name :
         {"nativeOnPauseGameByAd", "nativeOnAdStartLoading", "nativeOnAdLoaded", "nativeOnAdLoadError",
          "nativeOnChangeLoadedState2Failed", "onSdkAdContinue", "nativeOnAdShow", "nativeOnAdClicked",
          "nativeOnAdClosed", "nativeOnVideoAdRewardGot", "nativeCallbackOnPriceReady", "nativeCallbackOnPriceError",
          "nativeCallbackOnFacebookGotEncryptCPM"}) {
        // JNI's naming scheme: "Java_", then the class with underscores for slashes, then the
        // method.
        const std::string symbol = std::string("Java_com_facebook_appevents_a_AdJniHelper_") + name;
        // RTLD_DEFAULT searches what the running process exports, so a function that is compiled
        // in but not exported counts as missing.
        EXPECT_NE(dlsym(RTLD_DEFAULT, symbol.c_str()), nullptr) << symbol;
    }
}

TEST_F(AdBridgeTest, NativesReachTheUnitsOwnOverridesAndPassTheirArguments) {
    ad::AdAdapterBanner* banner = dynamic_cast<ad::AdAdapterBanner*>(unit(400, "banner"));
    ad::AdAdapter* inter = unit(100, "inter");
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeOnAdLoaded", "banner");
    // The banner keeps a state of its own beside the common one. Both must move, which happens
    // just when the native calls the banner's override through the base pointer.
    EXPECT_EQ(banner->getStateString(), "Loaded");
    EXPECT_EQ(banner->state, ad::LoadSuccessed);
    // Set directly, so that no request goes out and no simulated answer mixes with the error sent
    // below.
    inter->preloadListener = &listener;
    VorlundTool::SetLogMode(true);
    ::testing::internal::CaptureStderr();
    // The Chinese text checks that strings beyond ASCII cross from Java to C++ and into the log
    // unharmed.
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeOnAdLoadError", "inter", false, "x 你好");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("广告加载失败：inter, x 你好"), std::string::npos) << log;
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:inter"}));
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeOnChangeLoadedState2Failed", "banner");
    EXPECT_EQ(banner->state, ad::LoadFailed);
}

// Java may report for a key the game has no unit for. Each native has to look the key up and give
// up quietly, since using a null unit would crash the process.
TEST_F(AdBridgeTest, ANativeForAnUnknownKeyIsLoggedAndDropped) {
    VorlundTool::SetLogMode(true);
    ::testing::internal::CaptureStderr();
    for (const char* name :
         {"nativeOnAdStartLoading", "nativeOnAdLoaded", "nativeOnAdShow", "nativeOnAdClicked", "nativeOnAdClosed",
          "nativeOnVideoAdRewardGot", "onSdkAdContinue", "nativeOnChangeLoadedState2Failed"}) {
        JniHelper::callStaticVoidMethod(kNativesClass, name, "nobody");
    }
    // These natives take more than a key, so they cannot go through the loop.
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeOnAdLoadError", "nobody", true, "x");
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeCallbackOnPriceReady", "nobody", 1.0f);
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeCallbackOnPriceError", "nobody", "x");
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeCallbackOnFacebookGotEncryptCPM", "nobody", "x");
    const std::string log = ::testing::internal::GetCapturedStderr();
    // One sample for the lookups among units and one for those among bidders; the message names
    // the native and the key.
    EXPECT_NE(log.find("nativeOnAdShow: no ad unit for key \"nobody\""), std::string::npos) << log;
    EXPECT_NE(log.find("nativeCallbackOnPriceError: no bidder for key \"nobody\""), std::string::npos) << log;
}

TEST_F(AdBridgeTest, AnAdThatPausesTheGameSuppressesTheNextResumeAd) {
    ASSERT_TRUE(ad::AdConditionGameResume::shared()->isResumeCanShow());
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeOnPauseGameByAd");
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isResumeCanShow());
    // The suppression holds for one return to the game: this resume uses it up and the next may
    // show an ad again.
    ad::AdConditionGameResume::shared()->onResume();
    EXPECT_TRUE(ad::AdConditionGameResume::shared()->isResumeCanShow());
}

TEST_F(AdBridgeTest, PriceNativesReachTheBidder) {
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getOrCreateAdapter(1, "facebook", "fb_bid");
    // An empty callback is allowed; the price answer below must not try to run it. No time passes
    // in this test, so the natives called by hand are the ones that answer.
    bidder->requestPrice(nullptr);
    // Sent before the price, so the last check also shows that the price answer does not wipe the
    // encrypted value.
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeCallbackOnFacebookGotEncryptCPM", "fb_bid", "secret");
    JniHelper::callStaticVoidMethod(kNativesClass, "nativeCallbackOnPriceReady", "fb_bid", 2.5f);
    EXPECT_EQ(bidder->state, ad::PRICE_READY);
    EXPECT_FLOAT_EQ(bidder->price, 2.5f);
    EXPECT_EQ(bidder->encryptCPM, "secret");
}

TEST_F(AdBridgeTest, WithVideoFillOnlyAVideoLoadsAndItsRewardComesBeforeItsClose) {
    ad::AdAdapter* inter = unit(100, "inter");
    ad::AdAdapter* video = unit(300, "video");
    // The test sets no fill, so the default applies: the interstitial is refused and the video
    // loads.
    inter->preload(&listener);
    video->preload(&listener);
    EXPECT_TRUE(listener.events.empty()) << "answers come in a later frame";
    pass(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:inter", "loaded:video"}));
    listener.events.clear();
    video->showVideo(&listener);
    EXPECT_EQ(host, (std::vector<std::string>{"show ad.fullscreen 'Video ad · video' full closing in 2.000000"}));
    // Long enough for the placeholder's 2 s to run out. The reward must come before the close,
    // because a game that sees the close first would take the video for one broken off.
    pass(3);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"videoShown:video", "reward:video", "videoClosed:video"}));
    EXPECT_EQ(host.back(), "remove ad.fullscreen");
    EXPECT_EQ(video->state, ad::Closed);
}

TEST_F(AdBridgeTest, AFullScreenShowOfNothingLoadedStillCloses) {
    ad::AdAdapter* inter = unit(100, "inter");
    inter->show(&listener);
    pass(1);
    // A close without a show before it, and no placeholder on the host. A game that waits for the
    // close to go on is not left hanging.
    EXPECT_EQ(listener.events, (std::vector<std::string>{"closed:inter"}));
    EXPECT_TRUE(host.empty());
}

TEST_F(AdBridgeTest, AClickedAdTakesTheAppToTheBackgroundAndBack) {
    setJavaFact("ads.fill", "all");
    ad::AdAdapter* inter = unit(100, "inter");
    // The script adds a click to the fill, and the click is what sends the app away.
    scriptAdKey("inter", "fill click time=2");
    inter->preload(nullptr);
    pass(1);
    inter->show(&listener);
    pass(5);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"shown:inter", "clicked:inter", "closed:inter"}));
    // The app comes back before the ad is removed, so the close reaches a game that is in the
    // foreground again.
    EXPECT_EQ(host, (std::vector<std::string>{"show ad.fullscreen 'Ad · inter' full closing in 3.000000", "background",
                                              "foreground", "remove ad.fullscreen"}));
    // This fixture's foreground hook just writes to the log, so nothing has called onResume and
    // the suppression is still waiting for it.
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isResumeCanShow()) << "the ad sent the app away";
}

TEST_F(AdBridgeTest, WithAllFillABannerShowsAsAStripThatCanBeHiddenAndShownAgain) {
    setJavaFact("ads.fill", "all");
    ad::AdAdapter* banner = unit(400, "banner");
    banner->preload();
    pass(1);
    ASSERT_TRUE(banner->isReady());
    banner->showBanner(&listener);
    pass(0.1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"bannerShown:banner"}));
    // Hiding takes the strip off the host and resuming puts the same one back, under the same id
    // and with no closing time.
    banner->pauseBanner();
    banner->resumeBanner();
    EXPECT_EQ(host, (std::vector<std::string>{"show ad.banner 'Ad · banner'", "remove ad.banner",
                                              "show ad.banner 'Ad · banner'"}));
}

TEST_F(AdBridgeTest, WithNoFillNothingLoadsAndNoBidderBids) {
    // Refuses videos as well, which the default would fill.
    setJavaFact("ads.fill", "none");
    ad::AdAdapter* video = unit(300, "video");
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getOrCreateAdapter(2, "pangle", "pangle_bid");
    video->preload(&listener);
    // The refusal arrives with no callback to run, and the bidder must still leave the waiting
    // state.
    bidder->requestPrice(nullptr);
    pass(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"failed:video"}));
    EXPECT_EQ(bidder->state, ad::REQUEST_PRICE_ERROR);
}

TEST_F(AdBridgeTest, SilentNetworksAnswerOnlyTheKeysThatHaveAScript) {
    setJavaFact("ads.fill", "silence");
    ad::AdAdapter* quiet = unit(300, "quiet");
    ad::AdAdapter* scripted = unit(300, "scripted");
    scriptAdKey("scripted", "fill");
    quiet->preload(&listener);
    scripted->preload(&listener);
    // Under silence even a show brings no close, unlike the show of an unloaded ad under the
    // default fill. The one event left belongs to the key whose script overrides the general
    // setting.
    quiet->show(&listener);
    pass(1);
    EXPECT_EQ(listener.events, (std::vector<std::string>{"loaded:scripted"}));
}

}  // namespace
}  // namespace tembril::test
