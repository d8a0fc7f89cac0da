// The house full-screen ad through the mediation's house-ad unit: show, click, the strip's item switch and the
// close, each heard once; a damaged layout, a layout without its closing timeline, and a scene that takes the
// ad away.
#include <gtest/gtest.h>

#include <filesystem>

#include "HouseAdFixture.h"
#include "ad/AdAdapterVorlund.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdTypes.h"
#include "ad/AdUtils.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/widgets/ControlButton.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/layer/KelInterstitialAdLayer.h"
#include "sdk/layer/VorlundTableViewLayer.h"
#include "support/Frames.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

// Both members outlive TearDown, since gtest destroys the fixture only after it. A show result
// that arrives during the last frames therefore still finds its unit and its counter.
class FullScreenTest : public HouseAdTest {
protected:
    /// A house-ad unit for the key, whose placement answers with `offers`, with its packages unpacked.
    ad::AdAdapterVorlund* unitWith(const std::string& key, const std::vector<Offer>& offers) {
        // The answer is scripted and the device id set before the unit is created, so that even
        // its earliest request meets both. Calling unitWith again replaces the script, which is
        // how a second unit gets offers of its own.
        serveOffers({offers});
        VorlundFile::getInstance()->setDeviceId("device-9");
        auto* unit =
            static_cast<ad::AdAdapterVorlund*>(ad::AdAdapter::create(ad::kAdTypeVorlund, key, "3" + key, "vorlund"));
        units.emplace_back(unit);
        // EXPECT rather than ASSERT, because gtest's fatal assertions cannot be used in a function
        // that returns a value. After a timeout the test goes on with a unit that has no ad.
        EXPECT_TRUE(settle([&] { return unit->isHasAd(); }));
        return unit;
    }
    std::vector<engine::RefPtr<ad::AdAdapter>> units;
    ShowCounter heard;
};

TEST_F(FullScreenTest, ShowClickSwitchAndCloseAreEachHeardOnceAndTheSearchPathsComeBack) {
    // Kept in both forms, resolved and as set, because a restore could bring back the same
    // resolved list while having changed the entries behind it.
    const std::vector<std::string> pathsBefore = engine::FileUtils::getInstance()->getSearchPaths();
    const std::vector<std::string> entriesBefore = engine::FileUtils::getInstance()->getSearchPathsAsSet();
    ad::AdAdapterVorlund* unit = unitWith("k", {{"com.example.lumenfall", "21", packageUrl("lumenfall.zip")},
                                                {"com.example.orchardia", "22", packageUrl("orchardia.zip")}});
    // The unit having an ad does not show that both packages are unpacked, and the strip checked
    // below needs the second app as well.
    ASSERT_TRUE(settle([] { return fs::exists(folderOf("orchardia")); }));
    unit->show(&heard);
    runFrames(12);
    KelInterstitialAdLayer* layer = KelInterstitialAdLayer::current();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getParent(), scene.get());
    EXPECT_EQ(heard.shown, 1);
    // A find result of 0 means "starts with". Either package may be on screen, so only the shared
    // house-ad prefix is checked.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front().find(folderOf("")), 0u);
    ASSERT_TRUE(settle([&] { return payloads(kRecordAct).size() == 1; }));
    EXPECT_NE(payloads(kRecordAct)[0].find(R"("cmd":"Impressions")"), std::string::npos);

    // The strip lists the other app, and the shown one too when it is not its folder's first item.
    const int shownIndex = KelAdLayerController::getInstance()->getCurAdIndex();
    // Which item comes up is not fixed by the test, so the expectations below are derived from the
    // index and product actually shown.
    VorlundAd* ad = KelAdLayerController::getInstance()->getVorlundAd();
    const std::string shownProduct = ad->getProductId(shownIndex);
    ASSERT_NE(layer->tablePlace(), nullptr);
    ASSERT_EQ(layer->tablePlace()->getChildrenCount(), 1u);
    auto* strip = dynamic_cast<VorlundTableViewLayer*>(layer->tablePlace()->getChildren().at(0));
    ASSERT_NE(strip, nullptr);
    // The checks count two items for each package: 0 and 1 are lumenfall, 2 and 3 orchardia. With
    // item 2 shown the strip has one cell, for lumenfall; with item 3 it has two, as orchardia is
    // listed too.
    EXPECT_EQ(strip->cellCount(), shownIndex % 2 == 0 ? 1 : 2);
    runFrames(30);
    screenshot("housead_layer.png");

    tap(layer->downloadButton());
    // Read straight after the tap with no frame in between, so the click has to be reported from
    // within the touch itself.
    EXPECT_EQ(heard.clicked, 1);
    EXPECT_EQ(countJavaCalls("showMarketForVorlund"), 1);
    ASSERT_TRUE(settle([&] { return !gateway.requestsTo(kTracking).empty(); }));
    // The separators on both sides make this a match of the whole parameter value, not of a
    // product id that merely begins the same way.
    EXPECT_NE(gateway.requestsTo(kTracking)[0].target.find("&pn=" + shownProduct + "&"), std::string::npos);

    // Touching the other app's icon switches to it: the first layer goes without a close.
    int otherCell = -1;
    // Cell positions and item indexes are different numbers. The loop finds the cell by product,
    // passing over the shown app's own cell where there is one; -1 means no other app was listed,
    // and the assertion below stops the test before it is used as an index.
    for (size_t i = 0; i < strip->entries().size(); ++i)
        if (ad->getProductId(strip->entries()[i].index) != shownProduct) otherCell = static_cast<int>(i);
    ASSERT_GE(otherCell, 0);
    // Copied before the touch, because the switch takes away the first layer and the strip with
    // it.
    const int otherIndex = strip->entries()[otherCell].index;
    // Calls the strip's touch handler directly, so this step does not depend on where the cell
    // lies on screen.
    strip->tableCellTouched(strip->table(), strip->table()->cellAtIndex(otherCell));
    runFrames(12);
    KelInterstitialAdLayer* second = KelInterstitialAdLayer::current();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, layer);
    // The same listener hears the second show, while the switch must not look like a close to the
    // unit, whose show is still going on.
    EXPECT_EQ(heard.shown, 2);
    EXPECT_EQ(heard.closed, 0);
    EXPECT_EQ(KelAdLayerController::getInstance()->getCurAdIndex(), otherIndex);
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front().find(
                  folderOf(otherIndex < 2 ? "lumenfall" : "orchardia")),
              0u);

    tap(second->closeButton());
    // The second tap lands while the first one's close is still under way; the count below must
    // stay at one. The 30 frames then give the closing timeline time to end.
    tap(second->closeButton());
    runFrames(30);
    EXPECT_EQ(heard.closed, 1);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_FALSE(KelAdLayerController::getInstance()->isBusy());
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(), pathsBefore);
    // The entries come back as they were set, not pinned to their resolved folders with the bundle root among them.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPathsAsSet(), entriesBefore);
    // Two layers were shown, yet the Java side is told once, for the show as a whole.
    EXPECT_EQ(countJavaCalls("setCanShowAdXall"), 1);
}

TEST_F(FullScreenTest, AClickReportsTheAppOnScreenEvenAfterANewAnswerReplacedTheList) {
    ad::AdAdapterVorlund* unit = unitWith("k", {{"com.example.lumenfall", "21", packageUrl("lumenfall.zip")}});
    unit->show(&heard);
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    const std::string other =
        VorlundTool::getInstance()->encrypt(R"([{"productId":"com.example.other","adsId":"99","Path":"http://h/"}])");
    // Hands the answer to the placement directly while the layer is open. Its list now names only
    // the other app, so a click that looked its item up again would report adsId 99 instead of 21.
    VorlundAdController::getInstance()->getVorlundInterstitialAd("k")->onRequestAnswer(
        pz::Json(pz::Json::object{{"status", 1}, {"data", other}}).dump());
    tap(KelInterstitialAdLayer::current()->downloadButton());
    ASSERT_TRUE(settle([&] { return !gateway.requestsTo(kTracking).empty(); }));
    const std::string tracking = gateway.requestsTo(kTracking)[0].target;
    EXPECT_NE(tracking.find("&adsId=21&pn=com.example.lumenfall&"), std::string::npos) << tracking;
    // Also keeps the loop below from passing merely because it found no call to look at.
    EXPECT_EQ(countJavaCalls("showMarketForVorlund"), 1);
    for (const std::string& call : javaCalls()) {
        if (call.rfind("showMarketForVorlund", 0) == 0) {
            EXPECT_NE(call.find("com.example.lumenfall"), std::string::npos) << call;
        }
    }
}

TEST_F(FullScreenTest, BackKeyLeavesTheAdOpenAndTheGameNeverSeesIt) {
    ad::AdAdapterVorlund* unit = unitWith("k", {{"com.example.lumenfall", "21", packageUrl("lumenfall.zip")}});
    unit->show(&heard);
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    int gameHeard = 0;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [&](engine::EventKeyboard::KeyCode, engine::Event*) { ++gameHeard; };
    // The listener is bound to the scene, the ad layer's parent, so it would hear the key if the
    // layer let it through.
    scene->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene.get());
    // The false marks a release rather than a press, which is the event the listener above counts.
    engine::EventKeyboard back(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchEvent(&back);
    runFrames(5);
    EXPECT_EQ(gameHeard, 0);
    EXPECT_NE(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_EQ(heard.closed, 0);
}

TEST_F(FullScreenTest, ACorruptLayoutIsReportedAsAFailedShowAndTheNextAdShows) {
    // unitWith still sees an ad here: the package downloads and unpacks like any other, and the
    // damage shows only when its layout is loaded.
    ad::AdAdapterVorlund* broken = unitWith("a", {{"com.example.corrupt", "31", packageUrl("corrupt.zip")}});
    broken->show(&heard);
    runFrames(12);
    EXPECT_EQ(heard.failed, 1);
    EXPECT_EQ(heard.shown, 0);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_FALSE(KelAdLayerController::getInstance()->isBusy());
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isNativeAdShowing);
    // The failed show must also take back the package's search path, or later lookups would go
    // through the corrupt folder first.
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths().front().find(folderOf("corrupt")), std::string::npos);

    // A counter of its own keeps the two shows apart, so the last check can tell that the failed
    // show never received a close as well.
    ShowCounter next;
    ad::AdAdapterVorlund* good = unitWith("b", {{"com.example.lumenfall", "32", packageUrl("lumenfall.zip")}});
    good->show(&next);
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    tap(KelInterstitialAdLayer::current()->closeButton());
    runFrames(30);
    EXPECT_EQ(next.shown, 1);
    EXPECT_EQ(next.closed, 1);
    EXPECT_EQ(heard.closed, 0);
}

TEST_F(FullScreenTest, ALayoutWithoutItsClosingTimelineClosesAtOnce) {
    ad::AdAdapterVorlund* unit = unitWith("k", {{"com.example.noclose", "41", packageUrl("noclose.zip")}});
    unit->show(&heard);
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    tap(KelInterstitialAdLayer::current()->closeButton());
    // No frames run between the tap and these checks. With no timeline whose end could finish the
    // close, it has to complete within the touch.
    EXPECT_EQ(heard.closed, 1);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
}

TEST_F(FullScreenTest, ASceneThatTakesTheAdAwayStillClosesItOnce) {
    ad::AdAdapterVorlund* unit = unitWith("k", {{"com.example.lumenfall", "21", packageUrl("lumenfall.zip")}});
    unit->show(&heard);
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    // The fixture's `scene` still holds the old scene, so the close must come from the layer
    // leaving the stage and cannot wait for the scene to be destroyed.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    runFrames(5);
    EXPECT_EQ(heard.closed, 1);
    EXPECT_FALSE(KelAdLayerController::getInstance()->isBusy());
}

TEST_F(FullScreenTest, ANewRequestClosesTheAdItDisplaces) {
    ad::AdAdapterVorlund* unit = unitWith("k", {{"com.example.lumenfall", "21", packageUrl("lumenfall.zip")}});
    unit->show(&heard);
    runFrames(12);
    ASSERT_EQ(heard.shown, 1);
    // A request without a unit takes over: the unit hears its close first.
    auto* interstitial = VorlundAdController::getInstance()->getVorlundInterstitialAd("k");
    // The null last argument means no unit listens to this show. The displaced unit's close is
    // checked before any frame runs, so it has to be delivered within this call.
    KelAdLayerController::getInstance()->openInterstitialAdLayer(VorlundAdTypeInterstitial, interstitial, 0, nullptr);
    EXPECT_EQ(heard.closed, 1);
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    // The displaced ad's close must not leave this flag cleared while its successor is on screen;
    // it falls only when the second ad closes.
    EXPECT_TRUE(ad::AdConditionGameResume::shared()->isNativeAdShowing);
    tap(KelInterstitialAdLayer::current()->closeButton());
    runFrames(30);
    EXPECT_FALSE(ad::AdConditionGameResume::shared()->isNativeAdShowing);
    // Still one: the close of the second ad is not passed on to the unit that was displaced.
    EXPECT_EQ(heard.closed, 1);

    // Nothing a null placement, or an index past the list, can open.
    KelAdLayerController::getInstance()->openInterstitialAdLayer(VorlundAdTypeInterstitial, nullptr, 0, nullptr);
    KelAdLayerController::getInstance()->openTableViewAdLayer(7);
    // Checked at once, without running frames, so a refused request must not leave the controller
    // busy even for a moment.
    EXPECT_FALSE(KelAdLayerController::getInstance()->isBusy());
}

}  // namespace
}  // namespace tembril::test
