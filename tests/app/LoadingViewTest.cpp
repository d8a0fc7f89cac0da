// The loading screen on its own: its scene file, a list of names, and a callback that counts. Pictures are
// written on the fly; a background load takes one frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/WXLoadingView.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "kelream/SceneEntry.h"
#include "support/LaunchStage.h"
#include "support/TestEnvironment.h"
#include "ui/GameNodeLoaders.h"

namespace tembril::test {
namespace {

// Drives WXLoadingView frame by frame and checks what it counts, what its bar shows and when its
// finish callback runs. The fixture puts up an empty scene; show loads the screen from its scene
// file, hands it the names and the counting callback, and adds it to that scene, which starts the
// loading. Sheets and pictures that need special names are written into the data folder, which is
// searched before the assets.
constexpr int kSide = 4;

/// A one-frame sheet "<name>.plist" whose frame is "<name>_frame.png".
void writeSheet(const std::string& name) {
    // The frame spans the whole 4 by 4 picture, so the sizes in this text and kSide have to change
    // together. The sheet always names a ".png" texture, even when a test puts a ".webp" beside
    // it.
    std::ofstream(dataDir() + name + ".plist")
        << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict><key>"
        << name << "_frame.png</key><dict><key>frame</key><string>{{0,0},{4,4}}</string><key>offset</key>"
        << "<string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key><string>{{0,0},{4,4}}"
        << "</string><key>sourceSize</key><string>{4,4}</string></dict></dict><key>metadata</key><dict>"
        << "<key>format</key><integer>2</integer><key>textureFileName</key><string>" << name
        << ".png</string></dict></dict></plist>\n";
}

/// A small picture; the decoder goes by the bytes, so a ".webp" name may hold PNG bytes.
void writePicture(const std::string& fileName) {
    engine::Image::Pixels pixels;
    pixels.width = pixels.height = kSide;
    // Four bytes per pixel: 4 * 4 * 4 = 64 bytes, all of value 200.
    pixels.rgba.assign(kSide * kSide * 4, 200);
    auto image = engine::makeRef<engine::Image>();
    image->initWithPixels(std::move(pixels));
    // A failed assertion returns from this helper only; the calling test goes on and fails later
    // on the absent picture.
    ASSERT_TRUE(image->saveToFile(dataDir() + "picture.png"));
    std::ifstream in(dataDir() + "picture.png", std::ios::binary);
    // The unnamed stream closes at the end of the statement, so the whole picture is on disk
    // before the screen looks for it.
    std::ofstream(dataDir() + fileName, std::ios::binary) << in.rdbuf();
}

class LoadingViewTest : public LaunchStage {
protected:
    void SetUp() override {
        LaunchStage::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
        // The loaders must be registered before show reads the scene file, which creates its nodes
        // through them.
        pz::stb::registerNodeLoaderLibrary(gameNodeLoaders());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("pLoading.plist");
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene.get());
        frames(1);
    }
    void TearDown() override {
        // The fixture's reference is dropped first, so the scene is not kept alive past the base
        // class's tear-down.
        scene = nullptr;
        LaunchStage::TearDown();
    }

    /// The screen from its file with the list and a counting callback, entering on the next frame.
    WXLoadingView* show(const std::vector<std::string>& names) {
        auto* view = dynamic_cast<WXLoadingView*>(pz::stb::loadFromSTB(WXLoadingView::kSceneFile, nullptr));
        // ASSERT_NE cannot be used in a function that returns a value, so the check is followed by
        // an explicit return and each test asserts on the result.
        EXPECT_NE(view, nullptr);
        if (!view) return nullptr;
        // List and callback are set before the view joins the scene, because entering starts the
        // work and an empty list finishes right there.
        view->setProLoadRes(names);
        view->_finishCallback = [this] { ++finished; };
        scene->addChild(view);
        return view;
    }

    static std::string texturePathOf(const std::string& frame) {
        engine::SpriteFrame* found = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
        // An empty path stands for both a missing frame and a frame without a texture.
        if (!found || !found->getTexture()) return {};
        return engine::TextureCache::getInstance()->getTextureFilePath(found->getTexture());
    }

    engine::RefPtr<engine::Scene> scene;
    int finished = 0;
};

TEST_F(LoadingViewTest, AnEmptyListFinishesOnEnterWithTheBarAtZero) {
    WXLoadingView* view = show({});
    ASSERT_NE(view, nullptr);
    frames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view->progress(), 0);
    // Further frames show that the finish is not reported a second time.
    frames(5);
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingViewTest, ANameOfNoKnownKindCountsAtOnceAndASheetWhenItsPictureArrives) {
    WXLoadingView* view = show({"notes.txt", "pGame.plist"});
    ASSERT_NE(view, nullptr);
    // Entering: the text counts at once; the sheet's picture is still decoding.
    runFrameWithoutLoads();
    // One of the two names is counted: 1 / 2 gives 50.
    EXPECT_EQ(view->progress(), 50);
    EXPECT_EQ(finished, 0);
    frames(3);
    EXPECT_EQ(view->progress(), 100);
    EXPECT_EQ(finished, 1);
}

TEST_F(LoadingViewTest, TwoSheetsFinishOnceAfterTheFramesOfBothAreIn) {
    bool bothIn = false;
    WXLoadingView* view = show({"pGame.plist", "wx_cells.plist"});
    ASSERT_NE(view, nullptr);
    // Replaces the counting callback from show. The frames are looked up inside the callback,
    // since a check after the loop would also pass if they arrived later than the finish. The
    // local named frames hides the fixture's method within the lambda.
    view->_finishCallback = [&] {
        ++finished;
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        bothIn = frames->getSpriteFrameByName("cell6_4.png") && frames->getSpriteFrameByName("tishi_8.png");
    };
    frames(5);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(bothIn);
    EXPECT_EQ(view->loaded(), 2);
}

TEST_F(LoadingViewTest, ASheetTakesItsWebpPictureWhenThereIsOneElseItsPng) {
    writeSheet("both");
    writePicture("both.png");
    writePicture("both.webp");
    writeSheet("plain");
    writePicture("plain.png");
    ASSERT_NE(show({"both.plist", "plain.plist"}), nullptr);
    frames(4);
    EXPECT_EQ(finished, 1);
    // The sheet itself names both.png, so this path shows that a ".webp" beside it takes
    // precedence.
    EXPECT_EQ(texturePathOf("both_frame.png"), dataDir() + "both.webp");
    EXPECT_EQ(texturePathOf("plain_frame.png"), dataDir() + "plain.png");
}

TEST_F(LoadingViewTest, PicturesThatFailStillCountSoTheBarAlwaysEnds) {
    writeSheet("lost");
    WXLoadingView* view = show({"lost.plist", "missing.png", "missing.jpg"});
    ASSERT_NE(view, nullptr);
    frames(4);
    EXPECT_EQ(finished, 1);
    // All three names fail and all three count: 3 / 3 gives 100.
    EXPECT_EQ(view->progress(), 100);
    // A finished load does not promise the frames: a sheet without its picture adds none, and
    // looking one up gives null.
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("lost_frame.png"), nullptr);
}

TEST_F(LoadingViewTest, AScreenWithoutItsBarOrBackdropStillLoadsAndFinishes) {
    // A layer made without its scene file has none of the members the screen uses.
    WXLoadingView* view = WXLoadingView::create();
    ASSERT_NE(view, nullptr);
    view->setProLoadRes({"pGame.plist", "notes.txt"});
    view->_finishCallback = [this] { ++finished; };
    scene->addChild(view);
    frames(4);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(view->loaded(), 2);
    // Without a bar progress() stays at 0 although both names are counted, so the end of loading
    // has to be taken from the callback or from loaded().
    EXPECT_EQ(view->progress(), 0);
}

}  // namespace
}  // namespace tembril::test
