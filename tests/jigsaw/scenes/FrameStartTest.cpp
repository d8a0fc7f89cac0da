// A tap on an open frame, by level kind: a built-in level enters at once unless its video gate holds; an online
// level without its files asks for them whatever its video mark says; with files and no video seen the gate runs
// first, and the tap after it enters.
#include <gtest/gtest.h>

#include <atomic>

#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/scenes/ObButton.h"
#include "jigsaw/scenes/WallStage.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"

namespace {

using tembril::test::WallLevel;

class FrameStartTest : public tembril::test::WallStage {
protected:
    void SetUp() override {
        WallStage::SetUp();
        server.http().Get(R"(/pk/(.*))", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.status = 404;
        });
        server.start();
        onlinePrefix = server.url("/pk/");
    }
    /// Centres the frame and taps its start button (or its finished picture).
    void tapFrame(CJigsawMapLayer* layer, int index) {
        layer->scrollToFrame(index, false);
        frames(2);
        CJigsawFrame* frame = layer->frameAt(index);
        ASSERT_NE(frame, nullptr);
        ObButton* button = frame->getStartButton() ? frame->getStartButton() : frame->getFinishedButton();
        ASSERT_NE(button, nullptr);
        tap(centre(button->getSp()));
    }
    std::string progressText(CJigsawFrame* frame) const {
        auto* label = frame->getFrameLayer()->getMember<engine::Label>("lbProgress");
        return label ? label->getString() : "";
    }

    tembril::test::LoopbackServer server;
    std::atomic<int> requests{0};
};

TEST_F(FrameStartTest, ATapActsByTheLevelsKindFilesAndVideoMark) {
    enum Outcome { kEnter, kGate, kDownload };
    const struct Case {
        bool online, downloaded, seen;
        int index;
        Outcome outcome;
    } cases[] = {
        {true, true, true, 1, kEnter},  {true, false, true, 1, kDownload},  // the mark outlived the files
        {true, true, false, 1, kGate},  {true, false, false, 1, kDownload},
        {false, true, false, 6, kGate}, {false, true, false, 5, kEnter},  // built-in frames up to 5 have no gate
        {false, true, true, 6, kEnter},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.online << c.downloaded << c.seen << c.index);
        std::vector<WallLevel> list(7);
        list[size_t(c.index)] = WallLevel{c.online, c.downloaded, false};
        levels(list, 7, 0);
        g_data->_mp_1.clear();
        if (c.seen) g_data->setOnlineJigsawScanedVideoAd(c.index);
        requests = 0;
        CJigsawMapLayer* layer = openWall();
        ASSERT_NE(layer, nullptr);
        tapFrame(layer, c.index);
        CJigsawFrame* frame = layer->frameAt(c.index);
        switch (c.outcome) {
            case kEnter: EXPECT_EQ(frame->lastAnimation(), "enterGame"); break;
            case kGate:
                frames(30);
                EXPECT_EQ(frame->lastAnimation(), "download");
                EXPECT_EQ(progressText(frame).back(), '%');
                EXPECT_EQ(requests, 0);
                break;
            case kDownload:
                EXPECT_TRUE(tembril::test::runFramesUntil([&] { return requests > 0; }));
                EXPECT_NE(frame->lastAnimation(), "enterGame");
                break;
        }
    }
}

TEST_F(FrameStartTest, TheGateMarksTheVideoSeenAndTheNextTapEnters) {
    levels(std::vector<WallLevel>(8), 8, 0);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    tapFrame(layer, 6);
    CJigsawFrame* frame = layer->frameAt(6);
    ASSERT_TRUE(frame->getFrameLayer()->getMember("spVideoLogo")->isVisible());
    // A second tap while it runs starts nothing new.
    tapFrame(layer, 6);
    seconds(0.6f);
    EXPECT_FALSE(g_data->beOnlineJigsawScanedVideoAd(6));
    seconds(0.5f);
    EXPECT_TRUE(g_data->beOnlineJigsawScanedVideoAd(6));
    seconds(4.0f);
    EXPECT_EQ(frame->lastAnimation(), "unlock_tech");
    EXPECT_FALSE(frame->getFrameLayer()->getMember("spVideoLogo")->isVisible());
    EXPECT_EQ(progressText(frame), "100%");
    tapFrame(layer, 6);
    EXPECT_EQ(frame->lastAnimation(), "enterGame");
}

}  // namespace
