// The banner under a house ad: a tap on an icon of the game-over strip opens the full-screen house ad, which hides
// the banner that the banner controller shows; closing the house ad brings the same banner back.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "HouseAdFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JniHelper.h"
#include "engine/widgets/ControlButton.h"
#include "kelream/SceneEntry.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/layer/KelInterstitialAdLayer.h"
#include "sdk/layer/VorlundAdGameOverLayer.h"
#include "support/Frames.h"
#include "ui/GameNodeLoaders.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

// A single run joins two systems: the banner controller, fed by a simulated ad network, and the
// house ad opened from the strip. The banner must be current and the packages unpacked before the
// game-over screen loads, or there is nothing to hide and nothing to tap. Each step is then
// checked twice, in the controller's own state and in the recorded Java calls. Those records are
// cleared before each tap, so a count covers that tap alone.
constexpr const char* kBannerKey = "ab1";

// One banner pool of one simulated unit; no interstitials or videos.
pz::Json bannerOnlyAdObject() {
    std::string error;
    // The unit key ab1 stands in the pool, as the root of the load strategy and as its entry, and
    // again in kBannerKey and the expected Java calls, so it has to change everywhere together.
    // The page finds its pool by the name admob.
    pz::Json object = pz::Json::parse(R"({
  "platform_ids": [],
  "global": {"showGap": 0, "bci": 60},
  "banners": {
    "pools": {"admob": {"ab1": 1}},
    "pools_load_strategy": {"admob": {"root": "ab1", "strategy": {"ab1": {"platform": "admob"}}}},
    "pages": {"banner": {"ctrl": {}, "pools": ["admob"]}}},
  "interstitials": {"pools": {}, "pools_load_strategy": {}, "pages": {}},
  "videos": {"pools": {}, "pools_load_strategy": {}, "pages": {}}
})",
                                      error);
    // ASSERT cannot be used in a function that returns a value, so a parse error is recorded here
    // and the object is returned regardless.
    EXPECT_TRUE(error.empty()) << error;
    return object;
}

// Checks the node itself before its children and returns the first match, or null. The node must
// not be null.
VorlundAdGameOverLayer* findStrip(engine::Node* node) {
    if (auto* strip = dynamic_cast<VorlundAdGameOverLayer*>(node)) return strip;
    for (engine::Node* child : node->getChildren())
        if (VorlundAdGameOverLayer* strip = findStrip(child)) return strip;
    return nullptr;
}

/// Frames with the Java layer's answers delivered, as the host delivers them, until `done` or a minute of game time.
bool playUntil(const std::function<bool()>& done) {
    // 3600 frames of 1/60 s make 60 s.
    constexpr int kFrames = 3600;
    for (int frame = 0; frame < kFrames && !done(); ++frame) {
        engine::java::deliverQueuedCallbacks(1.0 / 60);
        runFrame();
    }
    // Asked once more, so a condition met in the very last frame still counts. As it is evaluated
    // repeatedly, `done` should have no side effects.
    return done();
}

ad::AdUtilsBanner* banners() {
    return ad::AdUtils::shared()->getBannerController();
}

void setDeviceFact(const std::string& name, const std::string& value) {
    engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", name, value);
}

class HouseAdBannerTest : public HouseAdTest {
protected:
    // The device facts are set before the test starts the ad system, so its first load already
    // meets a network that fills banners.
    void SetUp() override {
        HouseAdTest::SetUp();
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        // The simulated networks fill banners too, and the device is online.
        setDeviceFact("ads.fill", "all");
        setDeviceFact("device.network", "1");
        VorlundTool::SetLogMode(true);
    }
};

TEST_F(HouseAdBannerTest, ATapOnAHouseAdHidesTheBannerAndClosingItBringsTheBannerBack) {
    serveOffers({{{"com.example.lumenfall", "11", packageUrl("lumenfall.zip")},
                  {"com.example.orchardia", "12", packageUrl("orchardia.zip")}}});
    VorlundTableViewAdController::getInstance()->init("221");
    VorlundTableViewAdController::getInstance()->firstRequestAd("device-3");
    ASSERT_TRUE(settle([] { return fs::exists(folderOf("orchardia") + "/KelInterstitialAd.stbi"); }));

    ad::AdUtils::shared()->initAdUitls(pz::Json(pz::Json::object{{"ad", bannerOnlyAdObject()}}));
    ASSERT_NE(banners(), nullptr);
    banners()->getPreloader()->preloadAllPool();
    // The fill arrives as a Java callback, so the wait uses playUntil, which delivers those
    // between frames.
    ASSERT_TRUE(playUntil([] { return banners()->getCurrentBanner() != nullptr; })) << "the banner shows";
    // Kept to compare by address at the end: the same adapter must return, not a newly loaded
    // banner with the same key.
    ad::AdAdapter* banner = banners()->getCurrentBanner();
    EXPECT_EQ(banner->adId, kBannerKey);
    // The first showing is recorded as show and the later return as showBanner, so the two counts
    // do not mix.
    EXPECT_EQ(countJavaCalls("show(\"ab1\")"), 1) << "the banner is on screen";

    engine::Node* screen = pz::stb::loadFromSTB("scenes/housead_gameover_demo", nullptr);
    ASSERT_NE(screen, nullptr);
    scene->addChild(screen);
    runFrames(45);
    VorlundAdGameOverLayer* strip = findStrip(screen);
    ASSERT_NE(strip, nullptr);
    // Cell 1, tapped below, exists only when both apps gave an icon.
    ASSERT_EQ(strip->cellCount(), 2);
    clearJavaCalls();
    tap(strip->table()->cellAtIndex(1));
    runFrames(40);
    KelInterstitialAdLayer* layer = KelInterstitialAdLayer::current();
    ASSERT_NE(layer, nullptr) << "the tap opens the house ad";
    EXPECT_FALSE(banners()->isInnerVisible());
    EXPECT_EQ(countJavaCalls("hideBanner(\"ab1\")"), 1) << "the banner leaves the screen";
    // Without a key in the pattern this covers any banner, so none may reappear while the house ad
    // is open.
    EXPECT_EQ(countJavaCalls("showBanner("), 0);

    clearJavaCalls();
    // The layer pointer is used for the last time here; once closed, the ad is checked through
    // current().
    tap(layer->closeButton());
    runFrames(30);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_TRUE(banners()->isInnerVisible());
    EXPECT_EQ(banners()->getCurrentBanner(), banner);
    EXPECT_EQ(countJavaCalls("showBanner(\"ab1\")"), 1) << "the same banner comes back";
}

}  // namespace
}  // namespace tembril::test
