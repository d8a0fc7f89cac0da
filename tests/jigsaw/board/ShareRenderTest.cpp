// The share picture and the share video of a finished level, through the real Java layer: the picture is the
// full 756 x 1008, the video's frames are 480 x 640 and assemble the picture piece by piece before the cover, the
// Java side writes the video into the data folder and reports its progress, and a repeated, early or stray end of
// the video releases nothing twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "SceneBoardStage.h"
#include "engine/core/EventDispatcher.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JavaRuntime.h"
#include "engine/render/Image.h"
#include "util/Json.h"

namespace {

using tembril::test::buildDir;
using tembril::test::dataDir;
using tembril::test::SceneBoardStage;

std::string frameFile(int index) {
    return dataDir() + "frame" + std::to_string(index) + ".jpg";
}

/// Width and height of a picture file, (0, 0) when it does not decode.
std::pair<int, int> decodedSize(const std::string& path) {
    engine::RefPtr<engine::Image> image(engine::Image::create());
    if (!image->initWithImageFile(path)) return {0, 0};
    return {image->getWidth(), image->getHeight()};
}

class ShareRenderTest : public SceneBoardStage {
protected:
    static void SetUpTestSuite() {
        engine::java::JavaRuntimeOptions options;
        options.jarPath = buildDir() + "tembril.jar";
        options.dataDir = dataDir();
        engine::java::JavaRuntime::start(options);
    }
    void SetUp() override {
        SceneBoardStage::SetUp();
        ASSERT_TRUE(engine::java::JavaRuntime::isRunning());
        director->getEventDispatcher()->addCustomEventListener("VMPercent", [this](engine::EventCustom* event) {
            if (const pz::Json* value = event->payload<pz::Json>()) notices.push_back((*value)["percent"].int_value());
        });
    }
    void TearDown() override {
        director->getEventDispatcher()->removeCustomEventListeners("VMPercent");
        SceneBoardStage::TearDown();
    }

    /// Frames with the Java layer's queued callbacks delivered, until `done` or `limit` frames.
    template <typename Done>
    void run(int limit, const Done& done) {
        for (int i = 0; i < limit && !done(); ++i) {
            frames(1);
            engine::java::deliverQueuedCallbacks(1.0 / 60);
        }
    }
    /// A board whose picture is finished by putting every piece home.
    CJigsawBoard* finishedBoard() {
        CJigsawBoard* board = build();
        for (int id = 1; id <= 48; ++id)
            board->createPieceContainer(id, board->getPieceShouldPutVec(id));
        return board;
    }
    bool videoEnded() const { return !notices.empty() && (notices.back() == 100 || notices.back() == -1); }

    std::vector<int> notices;
};

TEST_F(ShareRenderTest, TheSharePictureIsTheWholePictureAndReachesTheDataFolder) {
    CJigsawBoard* board = finishedBoard();
    board->genShareImg(true);
    EXPECT_EQ(decodedSize(dataDir() + "pic.png"), std::make_pair(756, 1008));
    // The right way up: the tiles lie where the level's picture has them.
    engine::RefPtr<engine::Image> shared(engine::Image::create()), source(engine::Image::create());
    ASSERT_TRUE(shared->initWithImageFile(dataDir() + "pic.png"));
    ASSERT_TRUE(source->initWithImageFile(dataDir() + kPicture));
    for (const auto& [x, y] : {std::pair{60, 60}, {700, 60}, {60, 950}, {400, 500}}) {
        const size_t at = (size_t(y) * 756 + size_t(x)) * 4;
        for (size_t c = 0; c < 3; ++c)
            EXPECT_NEAR(shared->getData()[at + c], source->getData()[at + c], 3) << x << "," << y;
    }
    run(10, [] { return false; });
    EXPECT_EQ(decodedSize(dataDir() + "Pictures/shared-pic.png"), std::make_pair(756, 1008));
    board->genShareImg(false);
    run(10, [] { return false; });
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir() + "Pictures/saved-pic.png"));
}

TEST_F(ShareRenderTest, TheVideoAssemblesThePictureThenTheJavaLayerWritesIt) {
    CJigsawBoard* board = finishedBoard();
    const size_t pieces = board->getMergedPieceIds().size();
    ASSERT_EQ(pieces, 48u);
    board->genShareVideo(true);
    board->genShareVideo(true);  // a second request while one runs changes nothing
    run(3000, [&] { return videoEnded(); });
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), 100);
    // 48 assembly frames and the cover, no share animation: frame0 to frame48, each 480 x 640.
    for (int i = 0; i <= 48; ++i)
        EXPECT_EQ(decodedSize(frameFile(i)), std::make_pair(480, 640)) << i;
    EXPECT_FALSE(std::filesystem::exists(frameFile(49)));
    // The board's own progress fills the first half: a quarter percent a frame.
    ASSERT_EQ(sceneLayer->percents.size(), 49u);
    EXPECT_EQ(sceneLayer->percents.front(), 0);
    EXPECT_EQ(sceneLayer->percents.back(), 49 * 50 / 200);
    for (const auto& size : sceneLayer->frameSizes)
        EXPECT_EQ(size, std::make_pair(480, 640));
    // The Java side's progress rises to 100, then the video is in the data folder.
    EXPECT_TRUE(std::is_sorted(notices.begin(), notices.end()));
    std::ifstream gif(dataDir() + "Videos/shared-frame.gif", std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(gif), {});
    ASSERT_GT(bytes.size(), 10u);
    EXPECT_EQ(bytes.substr(0, 6), "GIF89a");
    EXPECT_EQ(uint8_t(bytes[6]) | uint8_t(bytes[7]) << 8, 480);
    EXPECT_EQ(uint8_t(bytes[8]) | uint8_t(bytes[9]) << 8, 640);
    board->genShareVideoComplete();
    board->genShareVideoComplete();  // a second final notice releases nothing twice
}

TEST_F(ShareRenderTest, EarlyFramesShowOnlyThePiecesAssembledSoFar) {
    CJigsawBoard* board = finishedBoard();
    board->genShareVideo(false);
    run(4, [] { return false; });  // the first frame comes after 1/24 s
    ASSERT_TRUE(std::filesystem::exists(frameFile(0)));
    // Frame 0 holds one piece on the background; the cover comes last.
    engine::RefPtr<engine::Image> first(engine::Image::create());
    ASSERT_TRUE(first->initWithImageFile(frameFile(0)));
    const int firstId = board->getMergedPieceIds().front();
    const engine::Vec2 home = board->getPieceShouldPutVec(firstId);
    const float k = 480.0f / 756;
    const int cx = int(board->getTileSize().width * k * (home.x + 0.5f));
    const int cy = int(board->getTileSize().height * k * (home.y + 0.5f));  // from the top in the file
    const uint8_t* pixel = first->getData() + (size_t(cy) * 480 + size_t(cx)) * 4;
    EXPECT_NEAR(pixel[1], 255 - (int(home.y) * 6 + int(home.x)) * 5, 24)
        << "the first piece lies at its home place, top row at the top";
}

TEST_F(ShareRenderTest, AnEarlyEndStopsTheFramesAndAStrayOneChangesNothing) {
    CJigsawBoard* board = finishedBoard();
    board->genShareVideoComplete();  // no video runs: nothing to release
    board->genShareVideo(true);
    run(5, [] { return false; });
    const size_t written = sceneLayer->percents.size();
    ASSERT_GT(written, 0u);
    board->genShareVideoComplete();
    run(30, [] { return false; });
    EXPECT_EQ(sceneLayer->percents.size(), written) << "no frame after the end";
    EXPECT_FALSE(std::filesystem::exists(frameFile(int(written))));
    board->genShareVideoComplete();
    // A new video starts again from frame 0.
    board->genShareVideo(true);
    run(3000, [&] { return videoEnded(); });
    EXPECT_EQ(notices.back(), 100);
    EXPECT_EQ(sceneLayer->percents.size(), written + 49);
}

TEST_F(ShareRenderTest, AShareAnimationPlaysBetweenTheAssemblyAndTheCover) {
    copySkeleton("share_anim");
    level.animLogo.skelNames = {"share_anim"};
    CJigsawBoard* board = finishedBoard();
    board->genShareVideo(true);
    run(3000, [&] { return videoEnded(); });
    EXPECT_EQ(notices.back(), 100);
    // "1" lasts 0.5 s: about 12 frames at 24 a second; the frame in which it ends is not written.
    const int animationFrames = int(sceneLayer->percents.size()) - 49;
    EXPECT_GE(animationFrames, 10);
    EXPECT_LE(animationFrames, 13);
}

TEST_F(ShareRenderTest, AShareAnimationThatDoesNotLoadGoesStraightToTheCover) {
    level.animLogo.skelNames = {"no_such_animation"};
    CJigsawBoard* board = finishedBoard();
    board->genShareVideo(false);
    run(3000, [&] { return videoEnded(); });
    EXPECT_EQ(notices.back(), 100);
    EXPECT_EQ(sceneLayer->percents.size(), 49u);
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir() + "Videos/saved-frame.gif"));
}

TEST_F(ShareRenderTest, AMissingPictureWritesNoSharePicture) {
    level.pictureImage = "missing_bk.png";
    CJigsawBoard* board = build();
    board->genShareImg(true);
    run(5, [] { return false; });
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "pic.png"));
}

TEST_F(ShareRenderTest, AFinishedLevelShownWholeAssemblesAsAFloodOfEveryPiece) {
    CJigsawBoard* board = build(JigsawModeFinished);
    board->genShareVideo(true);
    std::vector<int> order = board->getMergedPieceIds();
    ASSERT_EQ(order.size(), 48u);
    std::sort(order.begin(), order.end());
    for (int id = 1; id <= 48; ++id)
        EXPECT_EQ(order[size_t(id - 1)], id);
    run(3000, [&] { return videoEnded(); });
    EXPECT_EQ(notices.back(), 100);
    EXPECT_EQ(sceneLayer->percents.size(), 49u);
}

TEST_F(ShareRenderTest, AFrameLostBeforeTheHandOverIsReportedAsAFailure) {
    CJigsawBoard* board = finishedBoard();
    board->genShareVideo(true);
    run(600, [&] { return sceneLayer->percents.size() >= 49; });
    ASSERT_EQ(sceneLayer->percents.size(), 49u);
    // The hand-over to the Java side comes 0.05 s after the cover.
    std::filesystem::remove(frameFile(10));
    run(3000, [&] { return videoEnded(); });
    ASSERT_FALSE(notices.empty());
    EXPECT_EQ(notices.back(), -1);
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "Videos/shared-frame.gif"));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "Videos/shared-frame.gif.tmp"));
}

}  // namespace
