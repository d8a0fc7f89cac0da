// The house full-screen ad shown by the interstitial controller, as the game asks for one: the house unit is
// the only filled interstitial, and the game's callback runs once whether the ad closes or fails to open.
#include <gtest/gtest.h>

#include <filesystem>

#include "HouseAdFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdAdapterVorlund.h"
#include "ad/AdPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "engine/core/Director.h"
#include "engine/widgets/ControlButton.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/layer/KelInterstitialAdLayer.h"
#include "support/Frames.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kHouseKey = "vi1";
constexpr const char* kPage = "After";

// One interstitial pool holding the house unit, and a page without a gap between shows.
pz::Json houseOnlyAdObject() {
    std::string error;
    pz::Json object = pz::Json::parse(R"({
  "platform_ids": [],
  "global": {"showGap": 0, "bci": 60},
  "banners": {"pools": {}, "pools_load_strategy": {}, "pages": {}},
  "videos": {"pools": {}, "pools_load_strategy": {}, "pages": {}},
  "interstitials": {
    "pools": {"vorlund": {"vi1": 1}},
    "pools_load_strategy": {"vorlund": {"root": "vi1", "strategy": {"vi1": {"platform": "vorlund"}}}},
    "pages": {"After": {"ctrl": {"msg": 0}, "pools": ["vorlund"]}}}
})",
                                      error);
    EXPECT_TRUE(error.empty()) << error;
    return object;
}

class MediatedHouseAdTest : public HouseAdTest {
protected:
    /// Configures the facade once the gateway answers the house unit's placement with `offers`, and waits
    /// until the unit holds an ad and the controller counts it ready.
    void configureWith(const std::vector<Offer>& offers, const std::string& folder) {
        serveOffers({offers});
        VorlundFile::getInstance()->setDeviceId("device-9");
        ad::AdUtils::shared()->initAdUitls(pz::Json(pz::Json::object{{"ad", houseOnlyAdObject()}}));
        ASSERT_TRUE(ad::AdUtils::shared()->isConfigured());
        ASSERT_NE(house(), nullptr);
        ASSERT_TRUE(settle(
            [&] { return static_cast<ad::AdAdapterVorlund*>(house())->isHasAd() && fs::exists(folderOf(folder)); }));
        ASSERT_TRUE(becomesReady());
    }
    static ad::AdAdapter* house() { return ad::AdAdapterFactory::getInstance()->getAdapter(kHouseKey); }
    static ad::AdUtilsInterstitial* interstitials() { return ad::AdUtils::shared()->getInterstitialController(); }
    static bool becomesReady() {
        interstitials()->getPreloader()->preloadAllPool();
        return settle([] { return interstitials()->isReady(kPage); });
    }
    int calledBack = 0;
};

TEST_F(MediatedHouseAdTest, TheGamesCallbackRunsOnceWhenTheHouseAdCloses) {
    configureWith({{"com.example.lumenfall", "21", packageUrl("lumenfall.zip")}}, "lumenfall");
    interstitials()->show(kPage, [this] { ++calledBack; });
    runFrames(12);
    KelInterstitialAdLayer* layer = KelInterstitialAdLayer::current();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(interstitials()->isShowing());
    EXPECT_EQ(calledBack, 0);

    tap(layer->closeButton());
    tap(layer->closeButton());
    runFrames(30);
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_FALSE(interstitials()->isShowing());
    EXPECT_FALSE(ad::AdUtils::shared()->getAdShowing());
    EXPECT_FALSE(interstitials()->hasPendingCallback());
}

TEST_F(MediatedHouseAdTest, ACorruptLayoutCallsBackOnceAndTheNextInterstitialShows) {
    configureWith({{"com.example.corrupt", "31", packageUrl("corrupt.zip")}}, "corrupt");
    interstitials()->show(kPage, [this] { ++calledBack; });
    runFrames(12);
    EXPECT_EQ(calledBack, 1);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_FALSE(interstitials()->isShowing());
    EXPECT_FALSE(ad::AdUtils::shared()->getAdShowing());
    EXPECT_FALSE(KelAdLayerController::getInstance()->isBusy());

    // The placement's next answer brings a sound package; the same unit shows it.
    const std::string offers = VorlundTool::getInstance()->encrypt(
        R"([{"productId":"com.example.lumenfall","adsId":"32","Path":")" + packageUrl("lumenfall.zip") + R"("}])");
    VorlundAdController::getInstance()->getVorlundInterstitialAd(kHouseKey)->onRequestAnswer(
        pz::Json(pz::Json::object{{"status", 1}, {"data", offers}}).dump());
    ASSERT_TRUE(settle([] { return fs::exists(folderOf("lumenfall") + "/KelInterstitialAd.stbi"); }));
    ASSERT_TRUE(becomesReady());

    int nextCalledBack = 0;
    interstitials()->show(kPage, [&] { ++nextCalledBack; });
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    tap(KelInterstitialAdLayer::current()->closeButton());
    runFrames(30);
    EXPECT_EQ(nextCalledBack, 1);
    EXPECT_EQ(calledBack, 1);
    EXPECT_FALSE(interstitials()->isShowing());
}

}  // namespace
}  // namespace tembril::test
