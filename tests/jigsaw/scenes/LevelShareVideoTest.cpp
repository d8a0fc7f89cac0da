// The share screen's video through the real Java layer: the board renders the frames, the Java writer makes the
// file in the data folder, and the screen follows the progress; a writer that cannot write is not shown as done.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "LevelSceneStage.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JavaRuntime.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Label.h"
#include "util/PzNode.h"

namespace tembril::test {
namespace {

class LevelShareVideo : public LevelSceneStage {
protected:
    static void SetUpTestSuite() {
        engine::java::JavaRuntimeOptions options;
        options.jarPath = buildDir() + "tembril.jar";
        options.dataDir = dataDir();
        engine::java::JavaRuntime::start(options);
    }
    void SetUp() override {
        LevelSceneStage::SetUp();
        ASSERT_TRUE(engine::java::JavaRuntime::isRunning());
    }

    /// Frames with the Java layer's callbacks delivered, until `done` or the frame limit.
    template <typename Done>
    void run(int limit, const Done& done) {
        for (int i = 0; i < limit && !done(); ++i) {
            frames(1);
            engine::java::deliverQueuedCallbacks(1.0 / 60);
        }
    }
    void press(const std::string& name) {
        engine::Node* button = layer->getMember(name);
        ASSERT_TRUE(button) << name;
        const engine::Vec2 middle = pzui::getCenterPosInWorld(button);
        touch(engine::EventTouch::EventCode::BEGAN, 0, middle);
        frames(1);
        touch(engine::EventTouch::EventCode::ENDED, 0, middle);
        run(30, [] { return false; });
    }
    /// Level 3 finished by putting every piece home, with its share screen open and the video asked for.
    void shareTheVideo() {
        ASSERT_TRUE(openLevel(3));
        finishPicture();
        run(240, [] { return false; });
        press("btnWinShare");
        ASSERT_TRUE(layer->getShareLayer());
        press("btnShareVido");
        EXPECT_FALSE(shareVideoButton()->isEnabled());
    }
    engine::ControlButton* shareVideoButton() const { return layer->getMember<engine::ControlButton>("btnShareVido"); }
    std::string percentShown() const { return layer->getMember<engine::Label>("lbShareVMPercent")->getString(); }
    bool buttonsBack() const { return shareVideoButton()->isEnabled(); }
};

TEST_F(LevelShareVideo, TheVideoIsWrittenAndTheScreenSaysSo) {
    shareTheVideo();
    run(4000, [&] { return buttonsBack(); });
    EXPECT_TRUE(buttonsBack());
    EXPECT_EQ(percentShown(), "100%");
    std::ifstream gif(dataDir() + "Videos/shared-frame.gif", std::ios::binary);
    char magic[4] = {};
    gif.read(magic, 3);
    EXPECT_EQ(std::string(magic), "GIF");
}

TEST_F(LevelShareVideo, AVideoThatCannotBeWrittenIsNotShownAsDone) {
    // A file where the writer's folder should be: the writer fails and says -1.
    std::ofstream(dataDir() + "Videos") << "in the way";
    shareTheVideo();
    run(4000, [&] { return buttonsBack(); });
    EXPECT_TRUE(buttonsBack());
    EXPECT_EQ(percentShown(), "0%");
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "Videos/shared-frame.gif"));
}

}  // namespace
}  // namespace tembril::test
