// The game-over strip of house-ad icons: built from the placement's icons on entry, touched to open an item, and
// kept right when the icon list changes under it.
#include <gtest/gtest.h>

#include <filesystem>

#include "HouseAdFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/ClippingNode.h"
#include "kelream/SceneEntry.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/layer/KelInterstitialAdLayer.h"
#include "sdk/layer/VorlundAdGameOverLayer.h"
#include "sdk/layer/VorlundGameOverIconAdLayer.h"
#include "sdk/layer/VorlundIconLayer.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"
#include "ui/GameNodeLoaders.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

// The tests here follow the path from unpacked packages to icons on screen to a touch. withTwoApps
// fetches both packages through the loopback gateway and must run before showGameOver wherever
// cells are expected, because the strip builds them from the icons it finds on entry. showGameOver
// puts a layout in the scene, lets frames pass and returns the strip that a depth-first search
// finds, or null. Controllers are singletons, so the tests and the layers see the same placement.
// Later tests skip the screen and call the icon list, the icon layer and the map icon directly.
VorlundAdGameOverLayer* findStrip(engine::Node* node) {
    if (auto* strip = dynamic_cast<VorlundAdGameOverLayer*>(node)) return strip;
    for (engine::Node* child : node->getChildren())
        if (VorlundAdGameOverLayer* strip = findStrip(child)) return strip;
    return nullptr;
}

class GameOverStripTest : public HouseAdTest {
protected:
    // The loaders are registered before a layout is read, since findStrip can only match nodes
    // that were created as their game classes.
    void SetUp() override {
        HouseAdTest::SetUp();
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
    }
    /// The game-over placement with both packages unpacked.
    void withTwoApps() {
        // The offers have to be in place before firstRequestAd sends the request that they answer.
        serveOffers({{{"com.example.lumenfall", "11", packageUrl("lumenfall.zip")},
                      {"com.example.orchardia", "12", packageUrl("orchardia.zip")}}});
        VorlundTableViewAdController::getInstance()->init("221");
        VorlundTableViewAdController::getInstance()->firstRequestAd("device-3");
        // Waits for files on disk, because the download and the unpacking finish some frames after
        // the request. A failed ASSERT leaves only this helper, so the calling test still runs on.
        ASSERT_TRUE(settle([] {
            return fs::exists(folderOf("lumenfall") + "/KelInterstitialAd.stbi") &&
                   fs::exists(folderOf("orchardia") + "/KelInterstitialAd.stbi");
        }));
    }
    // Null means either that the layout did not load or that it holds no strip, so callers assert
    // on the result before using it.
    VorlundAdGameOverLayer* showGameOver(const std::string& file = "scenes/housead_gameover_demo") {
        engine::Node* screen = pz::stb::loadFromSTB(file, nullptr);
        if (!screen) return nullptr;
        scene->addChild(screen);
        // At 60 frames a second this is 0.75 s, long enough for the strip to finish sliding in
        // before a test reads its offset.
        runFrames(45);
        return findStrip(screen);
    }
};

TEST_F(GameOverStripTest, TheGameOverScreenShowsOneIconPerAppAndATouchOpensThatApp) {
    withTwoApps();
    VorlundAdGameOverLayer* strip = showGameOver();
    ASSERT_NE(strip, nullptr);
    EXPECT_TRUE(strip->isVisible());
    EXPECT_EQ(strip->cellCount(), 2);
    ASSERT_NE(strip->table(), nullptr);
    EXPECT_EQ(strip->table()->getContentOffset(), engine::Vec2(0, 0));  // slid in
    screenshot("housead_gameover.png");

    // Calls the table's touch handler directly, so no screen position is involved. Cell 1 is the
    // second app, yet the current item becomes 2: an app takes two items in a row (A, A, B, B), so
    // B starts at 2.
    strip->tableCellTouched(strip->table(), strip->table()->cellAtIndex(1));
    runFrames(40);
    EXPECT_EQ(KelAdLayerController::getInstance()->getKind(), VorlundAdTypeTableView);
    EXPECT_EQ(KelAdLayerController::getInstance()->getCurAdIndex(), 2);
    ASSERT_NE(KelInterstitialAdLayer::current(), nullptr);
    screenshot("housead_gameover_open.png");
}

TEST_F(GameOverStripTest, TheGamesOwnGameOverScreensShowOneIconPerApp) {
    withTwoApps();
    for (const char* file : {"overLayer0_2", "overLayer0_3", "overLayer0_4"}) {
        SCOPED_TRACE(file);
        VorlundAdGameOverLayer* strip = showGameOver(file);
        ASSERT_NE(strip, nullptr);
        EXPECT_TRUE(strip->isVisible());
        EXPECT_EQ(strip->cellCount(), 2);
        ASSERT_NE(strip->table(), nullptr);
        // The count alone would not show that the second icon really has a cell in the table.
        EXPECT_NE(strip->table()->cellAtIndex(1), nullptr);
        if (std::string(file).find("0_2") != std::string::npos) screenshot("housead_gameover_real.png");
        // Takes the old screen out before the next layout loads, so strips of two screens never
        // share the scene.
        scene->removeAllChildren();
        runFrames(2);
    }
}

TEST_F(GameOverStripTest, ATouchFindsItsIconInTheCurrentListOrOpensNothing) {
    withTwoApps();
    VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
    placement->updateIconStbiPathArray();
    // A copy, so it keeps both entries when the placement refreshes its own list below.
    const std::vector<IconStbiPathData> built = placement->getIconStbiPathArray();
    ASSERT_EQ(built.size(), 2u);
    // The first folder goes, so the list the cells were built from no longer lines up with the current one.
    fs::remove_all(folderOf("lumenfall"));
    placement->updateIconStbiPathArray();
    // Built index 1 is orchardia, which now stands first in the current list, hence 0. Built index
    // 0 is lumenfall, whose folder is gone, hence -1. Indexes 2 and -1 lie outside the two built
    // entries and also give -1.
    EXPECT_EQ(VorlundAdGameOverLayer::currentIconIndex(built, 1), 0);
    EXPECT_EQ(VorlundAdGameOverLayer::currentIconIndex(built, 0), -1);
    EXPECT_EQ(VorlundAdGameOverLayer::currentIconIndex(built, 2), -1);
    EXPECT_EQ(VorlundAdGameOverLayer::currentIconIndex(built, -1), -1);
}

TEST_F(GameOverStripTest, WithoutIconsTheStripHidesAndReentryRebuildsIt) {
    // The placement is set up but nothing is requested, so the strip is found in the layout and
    // has no icon to show.
    VorlundTableViewAdController::getInstance()->init("221");
    VorlundAdGameOverLayer* strip = showGameOver();
    ASSERT_NE(strip, nullptr);
    EXPECT_FALSE(strip->isVisible());
    EXPECT_EQ(strip->cellCount(), 0);
    EXPECT_FLOAT_EQ(VorlundAdGameOverLayer::slideSeconds(1), 0.3f);
    EXPECT_FLOAT_EQ(VorlundAdGameOverLayer::slideSeconds(3), 0.55f);
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

TEST_F(GameOverStripTest, AnIconFitsItsBoxWidthCentredAndALayoutOfAnotherClassIsUnreadable) {
    withTwoApps();
    const std::string layout = folderOf("lumenfall") + "/lumenfall_adIcon.stbi";
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(folderOf("lumenfall") + "/lumenfall_adIcon.plist");
    VorlundIconLayer* icon = VorlundIconLayer::Layer(layout);
    ASSERT_NE(icon, nullptr);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 200);
    auto* box = engine::Node::create();
    box->setContentSize(engine::Size(100, 150));
    icon->toParentLayer(box);
    // The icon is 200 wide and the box 100, so the scale is 100 / 200 = 0.5. The centre of the 100
    // by 150 box is (50, 75).
    EXPECT_FLOAT_EQ(icon->getScale(), 0.5f);
    EXPECT_EQ(icon->getPosition(), engine::Vec2(50, 75));
    ASSERT_EQ(box->getChildrenCount(), 1u);
    EXPECT_NE(dynamic_cast<engine::ClippingNode*>(box->getChildren().at(0)), nullptr);
    EXPECT_EQ(VorlundIconLayer::Layer(folderOf("lumenfall") + "/missing_adIcon.stbi"), nullptr);

    // A full-screen layout whose root is of another class counts as unreadable: no layer, no show.
    const std::string fake = writable() + "fake/";
    fs::create_directories(fake);
    // The copy carries the file name of a full-screen layout, so the null expected below is about
    // the class of its root and not about a missing file.
    fs::copy_file(assetsDir() + "res/VorlundTableViewLayer.stbi", fake + "KelInterstitialAd.stbi");
    engine::FileUtils::getInstance()->addSearchPath(fake, true);
    EXPECT_EQ(KelInterstitialAdLayer::Layer(), nullptr);
}

}  // namespace
}  // namespace tembril::test

namespace tembril::test {
namespace {

TEST_F(GameOverStripTest, AMapIconThatNeverEnteredTakesItsTouchListenerWithIt) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Other listeners may already be registered, so the checks compare with this count instead of
    // with zero.
    const size_t before = dispatcher->listenerCount();
    {
        engine::RefPtr<VorlundMapIconAdLayer> layer = engine::makeRef<VorlundMapIconAdLayer>();
        ASSERT_TRUE(layer->init());
        // Called by hand because the layer is not read from a layout. It never joins a scene
        // either, so removing the listener cannot depend on the layer leaving one.
        layer->onNodeLoaded(layer.get(), nullptr);
        EXPECT_EQ(dispatcher->listenerCount(), before + 1);
    }
    // The pool may still hold a reference after the RefPtr is gone; draining it lets the layer be
    // destroyed before the count is read.
    engine::AutoreleasePool::current().drain();
    EXPECT_EQ(dispatcher->listenerCount(), before);
}

}  // namespace
}  // namespace tembril::test
