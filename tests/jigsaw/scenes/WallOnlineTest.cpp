// Online levels against a loopback server: two downloads that fail together open one tip, which closes; the
// wall then takes touches again, a retry shows the download's progress, the video gate runs once the files are
// there, and the tap after it enters the level.
#include <gtest/gtest.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <random>

#include "app/BuildSettings.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "jigsaw/scenes/ObButton.h"
#include "jigsaw/scenes/WallStage.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"

namespace {

using tembril::test::dataDir;
using tembril::test::WallLevel;

constexpr const char* kPassword = "Wq3mP8tZ2vK6yR9xB4nL7c";

/// A package: the level's folder with a large file in it, enciphered with the classic method.
std::string package(const std::string& name) {
    const std::string path = dataDir() + "made.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    zip_dir_add(archive, name.c_str(), ZIP_FL_ENC_UTF_8);
    static std::string noise;
    std::mt19937 random(3);
    noise.resize(3 << 20);
    for (char& c : noise)
        c = char(random());
    zip_source_t* source = zip_source_buffer(archive, noise.data(), noise.size(), 0);
    const zip_int64_t index = zip_file_add(archive, (name + "/big.bin").c_str(), source, ZIP_FL_OVERWRITE);
    zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    const zip_uint16_t method =
        zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
    zip_file_set_encryption(archive, zip_uint64_t(index), method, kPassword);
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(path);
    engine::FileUtils::getInstance()->removeFile(path);
    return bytes;
}

class WallOnlineTest : public tembril::test::WallStage {
protected:
    void SetUp() override {
        WallStage::SetUp();
        server.http().Get(R"(/pk/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex);
            ++requests;
            arrived.notify_all();
            if (!serving) {
                // Both requests are held until the second arrives: they fail together.
                arrived.wait_for(lock, std::chrono::seconds(5), [this] { return requests >= 2; });
                response.status = 404;
                return;
            }
            response.set_content(body, "application/zip");
            (void)request;
        });
        server.start();
        onlinePrefix = server.url("/pk/");
        std::string error;
        const auto settings = BuildSettings::load("", {{"jigsaw.password", kPassword}}, error);
        ASSERT_TRUE(settings) << error;
        BuildSettings::install(*settings);
    }
    CJigsawFrame* tapFrame(CJigsawMapLayer* layer, int index) {
        layer->scrollToFrame(index, false);
        frames(2);
        CJigsawFrame* frame = layer->frameAt(index);
        EXPECT_NE(frame, nullptr);
        if (!frame || !frame->getStartButton()) return frame;
        tap(centre(frame->getStartButton()->getSp()));
        return frame;
    }
    /// The open tips: children of the wall with the tip's close button.
    int tips(CJigsawMapLayer* layer) const {
        int count = 0;
        for (engine::Node* child : layer->getChildren()) {
            auto* tip = dynamic_cast<QCoreLayer*>(child);
            if (tip && tip->getMember("btnClose")) ++count;
        }
        return count;
    }
    /// The level scene's layer when it runs.
    CJigsawGameLayer* level() const {
        engine::Scene* running = director->getRunningScene();
        if (!running || running->getChildren().empty()) return nullptr;
        return dynamic_cast<CJigsawGameLayer*>(running->getChildren().front());
    }
    std::string progressText(CJigsawFrame* frame) const {
        auto* label = frame->getFrameLayer()->getMember<engine::Label>("lbProgress");
        return label ? label->getString() : "";
    }

    tembril::test::LoopbackServer server;
    std::mutex mutex;
    std::condition_variable arrived;
    int requests = 0;
    bool serving = false;
    std::string body;
};

TEST_F(WallOnlineTest, TwoFailuresGiveOneClosableTipThenARetryDownloadsGatesAndEnters) {
    levels({WallLevel{}, WallLevel{true, false, false}, WallLevel{true, false, false}}, 3, 0);
    finished(1);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    tapFrame(layer, 1);
    tapFrame(layer, 2);
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return layer->wifiTip() != nullptr; }));
    tembril::test::runFramesUntil([] { return false; }, 0.5);
    {
        std::lock_guard lock(mutex);
        EXPECT_EQ(requests, 2);
    }
    EXPECT_EQ(tips(layer), 1);

    auto* close = layer->wifiTip()->getMember("btnClose");
    ASSERT_NE(close, nullptr);
    seconds(0.5f);
    tap(centre(close));
    seconds(0.5f);
    EXPECT_EQ(layer->wifiTip(), nullptr);
    EXPECT_EQ(tips(layer), 0);

    {
        std::lock_guard lock(mutex);
        serving = true;
        body = package(g_levelsCfgArr[1].resName);
    }
    // Heard after the frame's own listener: what the frame shows at each progress report. It listens before the
    // tap, since the whole download may run in the frames of the tap itself.
    bool sawProgress = false;
    auto* listener =
        director->getEventDispatcher()->addCustomEventListener("JigsawDownloading", [&](engine::EventCustom* event) {
            const pz::Json* data = event->payload<pz::Json>();
            CJigsawFrame* shown = layer->frameAt(1);
            if (!data || !shown || (*data)["jigsawIdx"].int_value() != 1) return;
            if ((*data)["status"].int_value() == 0 && shown->lastAnimation() == "download" &&
                progressText(shown) == std::to_string((*data)["progress"].int_value()) + "%")
                sawProgress = true;
        });
    CJigsawFrame* frame = tapFrame(layer, 1);
    ASSERT_NE(frame, nullptr);
    ASSERT_TRUE(tembril::test::runFramesUntil(
        [&] { return g_levelsCfgArr[1].downloaded && frame->lastAnimation() == "unlock_tech"; }, 20));
    director->getEventDispatcher()->removeEventListener(listener);
    EXPECT_TRUE(sawProgress);
    // The files are there, the video is not seen: the gate, then the level.
    tapFrame(layer, 1);
    seconds(1.0f);
    EXPECT_EQ(frame->lastAnimation(), "download");
    seconds(4.5f);
    EXPECT_TRUE(g_data->beOnlineJigsawScanedVideoAd(1));
    tapFrame(layer, 1);
    EXPECT_EQ(frame->lastAnimation(), "enterGame");
    // The level scene follows, for level 2.
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return level() != nullptr; }));
    EXPECT_EQ(level()->_params["playLvl"].int_value(), 2);
}

}  // namespace
