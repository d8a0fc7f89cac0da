// The table-view twin of the game-over strip and the map's single house-ad icon, read from their own scene
// files: cells per icon sliding in, a touched cell or the icon opening its item, the site link, the closing
// timeline, and what each does without a placement or without icons.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "HouseAdFixture.h"
#include "app/BuildSettings.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/TableView.h"
#include "kelream/timeline/KELAnimationManager.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/VorlundFile.h"
#include "sdk/layer/KelInterstitialAdLayer.h"
#include "sdk/layer/VorlundGameOverIconAdLayer.h"
#include "support/Fingers.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

template <class T>
T* findIn(engine::Node* node) {
    if (auto* found = dynamic_cast<T*>(node)) return found;
    for (engine::Node* child : node->getChildren())
        if (T* found = findIn<T>(child)) return found;
    return nullptr;
}

class TwinStripAndMapIconTest : public HouseAdTest {
protected:
    void SetUp() override {
        HouseAdTest::SetUp();
        // The layouts the program would ship for these layers, compiled here and found first.
        for (const auto& [source, output] : {std::pair{"twin_strip", "VorlundGameOverIconAdLayer.kelream"},
                                             std::pair{"twin_cell", "VorlundGameOverIconAdCell.kelream"},
                                             std::pair{"map_icon", "VorlundMapIconAdLayer.kelream"}}) {
            const std::string command = "/usr/bin/python3 '" + sourcePath("tools/scene/scene.py") + "' '" +
                                        sourcePath(std::string("tests/sdk/HouseAd/fixtures/") + source + ".yaml") +
                                        "' '" + dataDir() + output + "' --res '" + assetsDir() + "res'";
            ASSERT_EQ(std::system(command.c_str()), 0) << command;
        }
        engine::FileUtils::getInstance()->addSearchPath(dataDir(), true);
    }
    void TearDown() override {
        engine::Application::instance().setOpenURLHandler(nullptr);
        HouseAdTest::TearDown();
    }
    /// Serves both made-up apps to `placement` and waits until both are unpacked.
    void twoApps(VorlundAd* (*setUp)()) {
        serveOffers({{{"com.example.lumenfall", "11", packageUrl("lumenfall.zip")},
                      {"com.example.orchardia", "12", packageUrl("orchardia.zip")}}});
        VorlundFile::getInstance()->setDeviceId("device-8");
        VorlundAd* placement = setUp();
        // Settled once both folders are unpacked and stored, so that the placement waits for nothing more.
        ASSERT_TRUE(settle([&] {
            const pz::Json stored =
                pz::Json::parse(VorlundFile::getInstance()->getAdDataArrayString(placement->getAdPlacementId()));
            return placement->getAdMaxNum() == 4 && fs::exists(folderOf("lumenfall") + "/KelInterstitialAd.stbi") &&
                   fs::exists(folderOf("orchardia") + "/KelInterstitialAd.stbi") && stored[0][2] == "lumenfall" &&
                   stored[3][2] == "orchardia";
        }));
    }
    static VorlundAd* gameOverPlacement() {
        VorlundTableViewAdController::getInstance()->init("221");
        return VorlundTableViewAdController::getInstance()->getVorlund();
    }
    static VorlundAd* mapIconPlacement() {
        VorlundIconAdController::getInstance()->init("240");
        return VorlundIconAdController::getInstance()->getVorlundAd();
    }
    /// The twin strip read from its file, on the scene.
    VorlundGameOverIconAdLayer* showTwin() {
        engine::Node* root = VorlundGameOverIconAdLayer::Layer();
        auto* twin = dynamic_cast<VorlundGameOverIconAdLayer*>(root);
        if (!twin) return nullptr;
        twin->setPosition(20, 400);
        scene->addChild(twin);
        return twin;
    }
};

TEST_F(TwinStripAndMapIconTest, TheTwinStripShowsACellPerIconSlidesItInAndATouchOpensThatApp) {
    twoApps(&gameOverPlacement);
    VorlundGameOverIconAdLayer* twin = showTwin();
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->isVisible());
    EXPECT_EQ(twin->cellCount(), 2);
    auto* table = findIn<engine::TableView>(twin);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->getParent()->getName(), "nodeSlide");
    // Two cells of width 150 start 300 to the left and slide in over 0.45 s.
    EXPECT_NEAR(table->getContentOffset().x, -300, 1);
    runFrames(12);
    EXPECT_GT(table->getContentOffset().x, -300);
    EXPECT_LT(table->getContentOffset().x, 0);
    runFrames(30);
    EXPECT_EQ(table->getContentOffset(), engine::Vec2(0, 0));
    auto* cell = dynamic_cast<VorlundGameOverIconAdCell*>(table->cellAtIndex(1));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getContentSize(), engine::Size(150, 150));
    screenshot("housead_twin_strip.png");

    EXPECT_TRUE(VorlundGameOverIconAdLayer::hasContent());

    tapAt(cell->convertToWorldSpace(engine::Vec2(75, 75)));
    runFrames(40);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_EQ(KelAdLayerController::getInstance()->getKind(), VorlundAdTypeTableView);
    EXPECT_EQ(KelAdLayerController::getInstance()->getCurAdIndex(), 2);

    // A cell read on its own takes itself away when its closing timeline completes.
    engine::RefPtr<VorlundGameOverIconAdCell> lone(VorlundGameOverIconAdCell::Layer());
    ASSERT_NE(lone, nullptr);
    scene->addChild(lone.get());
    auto* cellTimeline = dynamic_cast<kelream::KELAnimationManager*>(lone->getUserObject());
    ASSERT_NE(cellTimeline, nullptr);
    cellTimeline->runAnimationsForSequenceNamed("close");
    runFrames(20);
    EXPECT_EQ(lone->getParent(), nullptr);
}

TEST_F(TwinStripAndMapIconTest, TheTwinOpensTheSiteClosesOnItsTimelineAndRebuildsOnReentry) {
    BuildSettings settings = BuildSettings::current();
    std::string error;
    ASSERT_TRUE(settings.set("link.site", gateway.host() + "/site", error)) << error;
    BuildSettings::install(settings);
    std::vector<std::string> opened;
    engine::Application::instance().setOpenURLHandler([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    twoApps(&gameOverPlacement);
    engine::RefPtr<VorlundGameOverIconAdLayer> twin(showTwin());
    ASSERT_NE(twin, nullptr);
    runFrames(30);
    auto* site = findIn<engine::ControlButton>(twin.get());
    ASSERT_NE(site, nullptr);
    tap(site);
    EXPECT_EQ(opened, std::vector<std::string>{gateway.host() + "/site"});

    auto* timeline = dynamic_cast<kelream::KELAnimationManager*>(twin->getUserObject());
    ASSERT_NE(timeline, nullptr);
    engine::TableView* table = findIn<engine::TableView>(twin.get());
    timeline->runAnimationsForSequenceNamed("close");
    runFrames(20);
    EXPECT_EQ(twin->getParent(), nullptr);

    // Back on the scene with one app fewer: the same table, one cell, sliding in again from its width.
    fs::remove_all(folderOf("lumenfall"));
    scene->addChild(twin.get());
    EXPECT_EQ(twin->cellCount(), 1);
    EXPECT_EQ(findIn<engine::TableView>(twin.get()), table);
    EXPECT_NEAR(table->getContentOffset().x, -150, 1);
    runFrames(30);
    EXPECT_EQ(table->getContentOffset(), engine::Vec2(0, 0));
    timeline->runAnimationsForSequenceNamed("close");
    runFrames(20);
    EXPECT_EQ(twin->getParent(), nullptr) << "the layer is its timeline's delegate again";
}

TEST_F(TwinStripAndMapIconTest, WithoutAPlacementTheTwinStaysAsItIsAndWithoutIconsItHides) {
    VorlundGameOverIconAdLayer* twin = showTwin();
    ASSERT_NE(twin, nullptr);
    EXPECT_TRUE(twin->isVisible());
    EXPECT_EQ(twin->cellCount(), 0);
    EXPECT_EQ(findIn<engine::TableView>(twin), nullptr);
    EXPECT_FALSE(VorlundGameOverIconAdLayer::hasContent());
    scene->removeAllChildren();

    VorlundTableViewAdController::getInstance()->init("221");
    twin = showTwin();
    ASSERT_NE(twin, nullptr);
    EXPECT_FALSE(twin->isVisible());
    EXPECT_EQ(twin->cellCount(), 0);
    EXPECT_FALSE(VorlundGameOverIconAdLayer::hasContent());
}

TEST_F(TwinStripAndMapIconTest, TheMapIconShowsTheNextIconAndATouchUpToItsEdgeOpensIt) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    twoApps(&mapIconPlacement);
    const size_t before = dispatcher->listenerCount();
    engine::Node* root = VorlundMapIconAdLayer::Layer();
    auto* icon = dynamic_cast<VorlundMapIconAdLayer*>(root);
    ASSERT_NE(icon, nullptr);
    engine::RefPtr<VorlundMapIconAdLayer> held(icon);
    EXPECT_EQ(dispatcher->listenerCount(), before + 1) << "the icon's own touch listener comes with the layout";
    scene->addChild(icon);
    runFrames(2);
    const size_t onScene = dispatcher->listenerCount();
    EXPECT_TRUE(icon->isVisible());
    EXPECT_EQ(VorlundIconAdController::getInstance()->getCurShowAdIndex(), 0);
    engine::Node* box = icon->getChildByName("nodeIconAd");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getChildrenCount(), 1u);
    screenshot("housead_map_icon.png");

    // Just past the right edge nothing opens; on the edge the map icon's item opens as kind 1.
    tapAt(icon->convertToWorldSpace(engine::Vec2(121, 60)));
    runFrames(12);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
    tapAt(icon->convertToWorldSpace(engine::Vec2(120, 60)));
    runFrames(12);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    EXPECT_EQ(KelAdLayerController::getInstance()->getKind(), VorlundAdTypeMapIcon);
    EXPECT_EQ(KelAdLayerController::getInstance()->getCurAdIndex(), 0);
    tap(KelInterstitialAdLayer::current()->closeButton());
    ASSERT_TRUE(settle([] { return KelInterstitialAdLayer::current() == nullptr; }));
    EXPECT_EQ(dispatcher->listenerCount(), onScene);

    // Leaving the scene takes the icon's listener away for good; each entry takes the next icon.
    icon->removeFromParent();
    EXPECT_EQ(dispatcher->listenerCount(), before);
    scene->addChild(icon);
    EXPECT_EQ(VorlundIconAdController::getInstance()->getCurShowAdIndex(), 1);
    EXPECT_EQ(dispatcher->listenerCount(), onScene - 1);
    tapAt(icon->convertToWorldSpace(engine::Vec2(60, 60)));
    runFrames(12);
    EXPECT_EQ(KelInterstitialAdLayer::current(), nullptr);
}

TEST_F(TwinStripAndMapIconTest, TheMapIconWithoutAnIconStaysHidden) {
    engine::Node* root = VorlundMapIconAdLayer::Layer();
    ASSERT_NE(dynamic_cast<VorlundMapIconAdLayer*>(root), nullptr);
    scene->addChild(root);
    runFrames(2);
    EXPECT_FALSE(root->isVisible());
    EXPECT_EQ(VorlundIconAdController::getInstance()->getCurShowAdIndex(), -1);
}

}  // namespace
}  // namespace tembril::test
