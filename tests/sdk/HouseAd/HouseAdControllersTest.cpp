// The house-ad controllers: interstitials by key with the fallback key "0", the requests once the Java layer
// delivers the device id, the rotation of an interstitial's current item over complete and broken folders,
// and the map icon's controller with and without its placement.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "HouseAdFixture.h"
#include "engine/java/JniHelper.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/layer/KelInterstitialAdLayer.h"
#include "support/Frames.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

class HouseAdControllersTest : public HouseAdTest {
protected:
    /// The placement ids of the item requests the gateway received.
    std::multiset<std::string> requestedPlacements() const {
        std::multiset<std::string> ids;
        for (const std::string& text : payloads(kPlacementAct))
            ids.insert(pz::Json::parse(text)["placementId"].string_value());
        return ids;
    }
    /// The Java layer is asked for the device id and delivers it ("test-device") in its next frame.
    static void deliverDeviceId() {
        VorlundPlatform::getInstance()->requestDeviceId();
        engine::java::JniHelper::callStaticIntMethod("tembril/host/Host", "deliver", 1.0 / 60);
    }
    /// The folder named in an item's description, without the house-ad root.
    static std::string folderIn(const pz::Json& description) {
        const std::string path = description[0].string_value();
        return path.substr(path.find_last_of('/') + 1);
    }
    void serveTwoApps() {
        serveOffers({{{"com.example.lumenfall", "11", packageUrl("lumenfall.zip")},
                      {"com.example.orchardia", "12", packageUrl("orchardia.zip")}}});
    }
    static bool bothUnpacked() {
        return fs::exists(folderOf("lumenfall") + "/KelInterstitialAd.stbi") &&
               fs::exists(folderOf("orchardia") + "/KelInterstitialAd.stbi");
    }
};

TEST_F(HouseAdControllersTest, AKeyFallsBackToKeyZeroAndWithoutEitherEverythingIsEmpty) {
    VorlundAdController* controller = VorlundAdController::getInstance();
    controller->addAdInit("5", "35");
    VorlundInterstitialAd* five = controller->getVorlundInterstitialAd("5");
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(controller->getVorlundInterstitialAd("7"), nullptr);
    EXPECT_TRUE(controller->getValidAdResData("7").is_null());
    EXPECT_FALSE(controller->isHasAd("7"));
    controller->showAdForPosition("7");
    controller->clickAdForPosition("7");
    controller->closeAdForPosition("7");
    EXPECT_EQ(countJavaCalls("showMarketForVorlund"), 0);
    KelAdLayerController::getInstance()->openCallbackAdLayer("7");
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);

    // A second registration under a key keeps the first interstitial; "0" answers for every unknown key.
    controller->addAdInit("5", "99");
    EXPECT_EQ(controller->getVorlundInterstitialAd("5"), five);
    EXPECT_EQ(five->getAdPlacementId(), "35");
    controller->init({{"0", "30"}});
    VorlundInterstitialAd* fallback = controller->getVorlundInterstitialAd("0");
    ASSERT_NE(fallback, nullptr);
    EXPECT_NE(fallback, five);
    EXPECT_EQ(controller->getVorlundInterstitialAd("7"), fallback);
    EXPECT_EQ(controller->getVorlundInterstitialAd(""), fallback);
    EXPECT_EQ(controller->getVorlundInterstitialAd("5"), five);
    runFrames(10);
    EXPECT_TRUE(requestedPlacements().empty()) << "no device id yet, nothing is requested";
}

TEST_F(HouseAdControllersTest, TheDeliveredDeviceIdRequestsEveryPlacementOnceAndAnEmptyOneNothing) {
    serveOffers({{}});
    VorlundAdController* controller = VorlundAdController::getInstance();
    controller->init({{"0", "30"}, {"5", "35"}});
    controller->firstRequestAdMap("");
    runFrames(10);
    EXPECT_EQ(VorlundFile::getInstance()->getDeviceId(), "");
    EXPECT_TRUE(requestedPlacements().empty());

    // The icon controller has no placement, so it takes nothing from the delivery and sends nothing.
    deliverDeviceId();
    EXPECT_EQ(VorlundFile::getInstance()->getDeviceId(), "test-device");
    ASSERT_TRUE(settle([&] { return requestedPlacements().size() == 2; }));
    EXPECT_EQ(requestedPlacements(), (std::multiset<std::string>{"30", "35"}));
    for (const std::string& text : payloads(kPlacementAct))
        EXPECT_EQ(pz::Json::parse(text)["DeviceID"], "test-device");

    // With the id stored, a new key is requested as it registers, and a repeated key is not.
    controller->addAdInit("9", "39");
    controller->addAdInit("5", "35");
    ASSERT_TRUE(settle([&] { return requestedPlacements().size() == 3; }));
    controller->requestAdMap();
    ASSERT_TRUE(settle([&] { return requestedPlacements().size() == 6; }));
    EXPECT_EQ(requestedPlacements(), (std::multiset<std::string>{"30", "30", "35", "35", "39", "39"}));
}

TEST_F(HouseAdControllersTest, AnInterstitialShowsEachItemInTurnAndPassesOverBrokenFolders) {
    serveTwoApps();
    VorlundFile::getInstance()->setDeviceId("device-4");
    VorlundAdController* controller = VorlundAdController::getInstance();
    controller->addAdInit("k", "41");
    VorlundInterstitialAd* ad = controller->getVorlundInterstitialAd("k");
    ASSERT_TRUE(settle([&] { return bothUnpacked() && ad->getAdMaxNum() == 4 && !ad->getValidAdResData().is_null(); }));

    // Items A, A, B, B: a close after each show moves on by one and wraps after the last.
    std::vector<std::string> shown;
    for (int show = 0; show < 5; ++show) {
        ASSERT_TRUE(controller->isHasAd("k"));
        shown.push_back(folderIn(controller->getValidAdResData("k")));
        EXPECT_EQ(ad->getCurShowAdIndex(), show % 4);
        controller->closeAdForPosition("k");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"lumenfall", "lumenfall", "orchardia", "orchardia", "lumenfall"}));
    EXPECT_EQ(ad->getCurShowAdIndex(), 1);

    // A folder that lost its full-screen layout is removed when it is looked at; the search goes on to B.
    fs::remove(folderOf("lumenfall") + "/KelInterstitialAd.stbi");
    const pz::Json next = ad->getValidAdResData();
    ASSERT_FALSE(next.is_null());
    EXPECT_EQ(folderIn(next), "orchardia");
    EXPECT_EQ(ad->getCurShowAdIndex(), 2);
    EXPECT_FALSE(fs::exists(folderOf("lumenfall")));

    // Shown and clicked: the item on screen is the one reported and opened in the store.
    const size_t reportsBefore = payloads(kRecordAct).size();
    controller->showAdForPosition("k");
    controller->clickAdForPosition("k");
    ASSERT_TRUE(settle([&] { return payloads(kRecordAct).size() == reportsBefore + 2; }));
    EXPECT_EQ(countJavaCalls("showMarketForVorlund"), 1);
    for (const std::string& call : javaCalls()) {
        if (call.rfind("showMarketForVorlund", 0) == 0) {
            EXPECT_NE(call.find("com.example.orchardia"), std::string::npos) << call;
        }
    }

    // Without any folder every item is tried once: null, and the current item has moved on past each miss.
    fs::remove_all(folderOf("orchardia"));
    EXPECT_TRUE(ad->getValidAdResData().is_null());
    EXPECT_EQ(ad->getCurShowAdIndex(), 1);
    EXPECT_FALSE(controller->isHasAd("k"));
}

TEST_F(HouseAdControllersTest, TwoItemsThatNeverDownloadedGiveNothingAndEndOnTheSecond) {
    gateway.script("/pkg/gone.zip", {LoopbackGateway::status(404)});
    serveOffers({{{"com.example.gone", "51", gateway.host() + "/pkg/gone.zip"}}});
    VorlundFile::getInstance()->setDeviceId("device-5");
    VorlundAdController::getInstance()->addAdInit("g", "51");
    VorlundInterstitialAd* ad = VorlundAdController::getInstance()->getVorlundInterstitialAd("g");
    ASSERT_TRUE(settle([&] { return ad->getAdMaxNum() == 2 && !gateway.requestsTo("/pkg/gone.zip").empty(); }));
    runFrames(10);
    EXPECT_TRUE(ad->getValidAdResData().is_null());
    EXPECT_EQ(ad->getCurShowAdIndex(), 1);
    KelAdLayerController::getInstance()->openCallbackAdLayer("g");
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
}

TEST_F(HouseAdControllersTest, TheMapIconWithoutItsPlacementFindsNothingAndWithItRotatesOverIcons) {
    VorlundIconAdController* icons = VorlundIconAdController::getInstance();
    EXPECT_EQ(icons->getVorlundAd(), nullptr);
    EXPECT_EQ(icons->getNextIconPath().index, -1);
    EXPECT_EQ(icons->getCurShowAdIndex(), -1);
    EXPECT_TRUE(icons->getAdResData().is_null());
    icons->showAd();
    icons->clickAd();
    icons->closeAd();
    icons->firstRequestAd("device-6");
    EXPECT_EQ(VorlundFile::getInstance()->getDeviceId(), "") << "a controller without a placement keeps no id";
    KelAdLayerController::getInstance()->openIconAdLayer();
    runFrames(5);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_EQ(countJavaCalls("showMarketForVorlund"), 0);

    // Set up while an id is stored: one request at once, a second when the id arrives again.
    serveTwoApps();
    VorlundFile::getInstance()->setDeviceId("device-6");
    icons->init("61");
    icons->firstRequestAd("device-6");
    ASSERT_TRUE(settle([&] { return bothUnpacked() && icons->getVorlundAd()->getAdMaxNum() == 4; }));
    EXPECT_EQ(requestedPlacements(), (std::multiset<std::string>{"61", "61"}));

    // From -1 the first icon tried is item 0; each call moves on and wraps.
    std::vector<int> order;
    for (int i = 0; i < 5; ++i)
        order.push_back(icons->getNextIconPath().index);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 0}));
    EXPECT_EQ(folderIn(icons->getAdResData()), "lumenfall");
    const IconStbiPathData second = icons->getNextIconPath();
    EXPECT_EQ(second.layoutPath, folderOf("lumenfall") + "/lumenfall_adIcon.stbi");
    EXPECT_EQ(second.spriteSheetPath, folderOf("lumenfall") + "/lumenfall_adIcon.plist");

    // Items without icon files are passed over; with none left the index ends where the search ended.
    fs::remove(folderOf("orchardia") + "/orchardia_adIcon.stbi");
    EXPECT_EQ(icons->getNextIconPath().index, 0);
    fs::remove_all(folderOf("lumenfall"));
    EXPECT_EQ(icons->getNextIconPath().index, -1);

    // Set up again: the rotation starts over, and the map icon's item opens as a full-screen ad of kind 1.
    icons->init("61");
    EXPECT_EQ(icons->getCurShowAdIndex(), -1);
    icons->clickAd();
    EXPECT_EQ(countJavaCalls("showMarketForVorlund"), 0) << "no icon taken yet";
    ASSERT_TRUE(settle([&] { return bothUnpacked() && icons->getVorlundAd()->getAdMaxNum() == 4; }));
    EXPECT_EQ(icons->getNextIconPath().index, 0);
    KelAdLayerController::getInstance()->openIconAdLayer();
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_EQ(KelAdLayerController::getInstance()->getKind(), VorlundAdTypeMapIcon);
    EXPECT_EQ(KelAdLayerController::getInstance()->getCurAdIndex(), 0);
}

}  // namespace
}  // namespace tembril::test
