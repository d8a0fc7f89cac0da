// The launch as a player meets it: the design size for each screen shape, the loading bar, a start button that
// takes no tap until the "end" sequence and opens the game once, the privacy buttons, the prompt's timer, the
// background hooks and the grey program.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CGConst.h"
#include "app/StartGame.h"
#include "app/WXController.h"
#include "app/WXLoadingView.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/rules/GameData.h"
#include "jigsaw/data/JigsawDownload.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "support/LaunchStage.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// Checks the launch from the choice of design size to the opening of the game, on the real loading
// screen and controller. LaunchStage supplies the app and the steps: launch starts it, frames and
// play let time pass, untilLoaded runs to the end of loading, and tap, fingerDown and fingerUp act
// on nodes found by member name. Whatever the launch should find, such as stored flags or leftover
// files, is put in place before launch is called. Timing matters throughout, since the start
// button shows and the privacy timer runs only after loading.
struct ScreenCase {
    float width, height;
    float designWidth, designHeight;
    bool widthFixed;
};

class DesignFitTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(DesignFitTest, NarrowScreensKeepTheWidthAndOthersTheHeight) {
    const ScreenCase& screen = GetParam();
    const DesignFit fit = designFitForFrame(screen.width, screen.height);
    EXPECT_NEAR(fit.size.width, screen.designWidth, 0.01);
    EXPECT_NEAR(fit.size.height, screen.designHeight, 0.01);
    EXPECT_EQ(fit.widthFixed, screen.widthFixed);
}

// The dividing shape is 640 / 1136, about 0.563. A 720 by 1280 screen is narrower at 0.5625, so it
// keeps width 640 and gets height 1280 * 640 / 720 = 1137.78. A 1536 by 2048 screen at 0.75 keeps
// height 1136 and gets width 1136 * 0.75 = 852. The exact shape counts as height fixed.
INSTANTIATE_TEST_SUITE_P(Screens, DesignFitTest,
                         ::testing::Values(ScreenCase{720, 1280, 640, 1137.78f, true},
                                           ScreenCase{1080, 2340, 640, 1386.67f, true},
                                           ScreenCase{640, 1136, 640, 1136, false},
                                           ScreenCase{1536, 2048, 852, 1136, false}));

using StartUpTest = LaunchStage;

TEST_F(StartUpTest, TheViewGetsTheDesignSizeOfItsShape) {
    launch(1080, 2340);
    const engine::Size design = engine::Director::getInstance()->getOpenGLView()->getDesignResolutionSize();
    // The view rounds the followed side up to whole points.
    EXPECT_EQ(design.width, 640);
    // The exact height is 2340 * 640 / 1080 = 1386.67; the tolerance of one point leaves room for
    // the rounding.
    EXPECT_NEAR(design.height, 1386.67, 1);
    EXPECT_EQ(engine::GLView::getGLContextAttrs().stencilBits, 8);
    EXPECT_EQ(engine::GLView::getGLContextAttrs().depthBits, 24);
}

TEST_F(StartUpTest, TheBarFillsAndTheStartButtonShowsWithTheEndSequence) {
    launch();
    frames(1);
    ASSERT_NE(loading(), nullptr);
    engine::Node* start = member("btnStart");
    ASSERT_NE(start, nullptr);
    EXPECT_FALSE(start->isVisible());
    EXPECT_EQ(loading()->progress(), 0);
    untilLoaded();
    EXPECT_EQ(loading()->progress(), 100);
    // The total counts the names in the list, here two sheets, not the frames within them.
    EXPECT_EQ(loading()->total(), 2);
    // Both sheets' frames are in by the end.
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("cell1_1.png"), nullptr);
    EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("orth3_suikuai_7.png"), nullptr);
    // The end of loading only starts the "end" sequence; a second of play lets it reach the point
    // where the button is shown.
    play(1);
    EXPECT_TRUE(start->isVisible());
}

TEST_F(StartUpTest, AHiddenStartButtonTakesNoTap) {
    launch();
    frames(1);
    engine::Node* start = member("btnStart");
    ASSERT_NE(start, nullptr);
    // Kept for comparison at the end: the same scene still running means that the game was not
    // opened.
    engine::Scene* loadingScene = engine::Director::getInstance()->getRunningScene();
    // The finger goes down before loading ends and lifts after the button shows.
    fingerDown(start);
    untilLoaded();
    play(1);
    ASSERT_TRUE(start->isVisible());
    // The lift lands on a button that is visible by now. It must not count as a click, because the
    // press came while the button was hidden.
    fingerUp(start);
    play(0.5f);
    EXPECT_EQ(engine::Director::getInstance()->getRunningScene(), loadingScene);
}

TEST_F(StartUpTest, ADoubleTapOnStartOpensTheGameOnce) {
    launch();
    untilLoaded();
    play(1);
    engine::Node* start = member("btnStart");
    ASSERT_TRUE(start && start->isVisible());
    engine::Director* director = engine::Director::getInstance();
    engine::Scene* shown = director->getRunningScene();
    // Both taps come before another frame runs, so the second one reaches the button while the
    // opening is still pending.
    tap(start);
    tap(start);
    int changes = 0;
    // Scene changes are counted frame by frame, because a look at the last scene alone would not
    // reveal that the game had been opened twice.
    for (int i = 0; i < 60; ++i) {
        frames(1);
        if (director->getRunningScene() != shown) {
            ++changes;
            shown = director->getRunningScene();
        }
    }
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(loading(), nullptr);
}

TEST_F(StartUpTest, ThePrivacyPromptIsDueATenthOfASecondAfterLoading) {
    launch();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Launching alone does not start the timer; it is set when loading finishes.
    EXPECT_FALSE(scheduler->isScheduled(WXController::kPrivacyKey, wx_Ctrl));
    untilLoaded();
    EXPECT_TRUE(scheduler->isScheduled(WXController::kPrivacyKey, wx_Ctrl));
    play(0.2f);
    // The 0.2 seconds played exceed the tenth of a second, and the key is gone afterwards: the
    // timer fires once and does not repeat.
    EXPECT_FALSE(scheduler->isScheduled(WXController::kPrivacyKey, wx_Ctrl));
    // The start button works after the prompt's time as before it.
    tap(member("btnStart"));
    play(0.2f);
    EXPECT_EQ(loading(), nullptr);
}

TEST_F(StartUpTest, ThePrivacyStatusButtonTogglesTheStoredFlagOncePerClick) {
    // The flag is set and saved before the launch, so the first icon is known whatever an earlier
    // run had stored.
    GameData::SharedData()->privacyTicked = 0;
    GameData::SharedData()->saveFile();
    launch();
    untilLoaded();
    // The cast to QCoreLayer is needed to reach the button's own member icon1.
    auto* button = dynamic_cast<QCoreLayer*>(member("btnPPStatus"));
    ASSERT_NE(button, nullptr);
    auto* icon = button->getMember<engine::Sprite>("icon1");
    EXPECT_EQ(frameName(icon), WXController::kPrivacyOffIcon);
    // The second tap comes before the first one's report: it is ignored.
    tap(button);
    tap(button);
    // The click takes effect only after a short delay, which this passes. Had both taps counted,
    // the flag would have gone from 0 to 1 and back to 0, so the 1 below proves that a single one
    // did.
    play(0.3f);
    EXPECT_EQ(GameData::SharedData()->privacyTicked, 1);
    EXPECT_EQ(frameName(icon), WXController::kPrivacyOnIcon);
    // The text in UserDefault is checked as well as the object in memory: a click has to save the
    // flag, which is stored there as d2.
    const std::string stored = engine::UserDefault::getInstance()->getStringForKey("tbril_v1");
    EXPECT_NE(stored.find("\"d2\":1"), std::string::npos) << stored;
    // With the first report delivered, the button takes taps again and this one turns the flag
    // back.
    tap(button);
    play(0.3f);
    EXPECT_EQ(GameData::SharedData()->privacyTicked, 0);
    EXPECT_EQ(frameName(icon), WXController::kPrivacyOffIcon);
}

TEST_F(StartUpTest, GoingToTheBackgroundTellsItsListenersOnceAfterTheLoopStopped) {
    launch();
    frames(1);
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // Each listener adds an entry when called, so comparing with a one-element list checks both
    // the number of calls and the loop's state at that moment.
    std::vector<bool> animatingAtBackground, animatingAtForeground;
    events->addCustomEventListener(CGConst::instance()->eventEnterBackground, [&](engine::EventCustom*) {
        animatingAtBackground.push_back(engine::Director::getInstance()->isAnimating());
    });
    events->addCustomEventListener(CGConst::instance()->eventEnterForeground, [&](engine::EventCustom*) {
        animatingAtForeground.push_back(engine::Director::getInstance()->isAnimating());
    });
    app.applicationDidEnterBackground();
    // False means that the director had already stopped when the listeners were told.
    EXPECT_EQ(animatingAtBackground, std::vector<bool>{false});
    app.applicationWillEnterForeground();
    // On the way back the order is reversed: the loop runs again before the listeners hear of it.
    EXPECT_EQ(animatingAtForeground, std::vector<bool>{true});
    // Returning to the foreground must not send the background event again.
    EXPECT_EQ(animatingAtBackground.size(), 1u);
}

TEST_F(StartUpTest, AStaleResourceFolderIsRemovedAtLaunch) {
    const std::string stale = engine::FileUtils::getInstance()->getWritablePath() + "Riruro_quillop_5";
    // The inner folder makes the stale one non-empty, so removing it has to work recursively.
    std::filesystem::create_directories(stale + "/inner");
    launch();
    EXPECT_FALSE(std::filesystem::exists(stale));
}

// What a kill leaves in the folders that packages download and unpack into goes at the next launch: download
// parts, write temporaries and staging folders. Names of any other kind stay, folders named like a part too, and
// nothing below a folder that stays is looked at.
TEST_F(StartUpTest, StrayTemporariesOfTheDownloadFoldersGoAtLaunchAndNothingElse) {
    namespace fs = std::filesystem;
    const std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    const std::string houseAds = writable + VorlundAd::kFolder;
    // This folder name has no trailing slash, unlike the writable path and VorlundAd::kFolder, to
    // which file names are appended directly.
    const std::string jigsawStaging = writable + kJigsawStagingFolder;
    const std::string houseAdStaging = houseAds + VorlundAd::kStagingFolder;
    // A stray name ends in ".part-" after some file name, or begins with ".tmp-", followed by
    // exactly six letters or digits. Files in the two staging folders go whatever their names are.
    const std::vector<std::string> strays{writable + "oasis_pieces48.zip.part-Ab12Cd",
                                          writable + ".tmp-x9Y8z7",
                                          jigsawStaging + "/oasis_pieces48.zip",
                                          jigsawStaging + "/oasis_pieces48/a.png",
                                          houseAds + "big.zip.part-QwErTy",
                                          houseAds + ".tmp-000000",
                                          houseAdStaging + "/big/KelInterstitialAd.stbi"};
    // Each name misses the pattern by one point: a suffix of one, five or seven characters,
    // ".tmp-" in the middle of a name, ".part-" with nothing before it, or a "!" among the six.
    // Others match but lie inside a folder that stays, or the match is itself a folder.
    const std::vector<std::string> kept{writable + "list-online.json",
                                        writable + "notes.part-1",
                                        writable + "save.tmp-abcdef",
                                        writable + ".tmp-abcde",
                                        writable + ".tmp-abcdefg",
                                        writable + ".part-abcdef",
                                        writable + "a.zip.part-abc!ef",
                                        writable + "oasis_pieces48/.tmp-abcdef",
                                        writable + "folder.zip.part-ABCDEF/inside",
                                        houseAds + "big.zip",
                                        houseAds + "big/KelInterstitialAd.stbi",
                                        houseAds + "big/big.zip.part-QwErTy"};
    for (const std::vector<std::string>* files : {&strays, &kept}) {
        for (const std::string& path : *files) {
            // Opening a file for writing does not create its folders, so they are made first; a
            // folder that exists already is no error.
            fs::create_directories(fs::path(path).parent_path());
            std::ofstream(path) << "bytes";
        }
    }
    launch();
    for (const std::string& path : strays)
        EXPECT_FALSE(fs::exists(path)) << path;
    // The staging folders go themselves, not just their contents.
    EXPECT_FALSE(fs::exists(jigsawStaging));
    EXPECT_FALSE(fs::exists(houseAdStaging));
    for (const std::string& path : kept)
        EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(StartUpTest, SpritesTurnGreyAndBackWithTheCachedProgram) {
    launch();
    // The launch puts this program into the cache under "gray", so the lookup has to come after
    // it.
    engine::GLProgram* gray = engine::ProgramCache::getInstance()->getGLProgram("gray");
    ASSERT_NE(gray, nullptr);
    engine::RefPtr<engine::Sprite> sprite = engine::Sprite::create();
    graySprite(sprite.get(), true);
    // The same pointer is expected, so greying a sprite shares the cached program and compiles no
    // new one.
    EXPECT_EQ(sprite->getProgramState()->getGLProgram(), gray);
    graySprite(sprite.get(), false);
    EXPECT_EQ(sprite->getProgramState()->getGLProgram(),
              engine::ProgramCache::getInstance()->getGLProgram(engine::ProgramCache::kPositionTextureColor));
    // A null sprite is accepted and ignored; the test passes if the call returns.
    graySprite(nullptr, true);
}

TEST_F(StartUpTest, AShaderWhoseFileIsMissingIsNotCached) {
    launch();
    // First the fragment file is missing, then below the vertex file. In both cases the call
    // returns false, and the lookup between them shows that the first left nothing under the key.
    EXPECT_FALSE(cacheShader("", "no-such.fsh", "missing"));
    EXPECT_EQ(engine::ProgramCache::getInstance()->getGLProgram("missing"), nullptr);
    EXPECT_FALSE(cacheShader("no-such.vsh", "gray.fsh", "missing"));
    // An empty vertex name is allowed and needs no file. This success also shows that the refusals
    // above come from the missing files.
    EXPECT_TRUE(cacheShader("", "gray.fsh", "again"));
}

}  // namespace
}  // namespace tembril::test
