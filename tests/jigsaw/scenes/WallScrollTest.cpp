// Scrolling a wall of animated finished pictures: frames near the screen show the pool's picture and far ones go
// back to their static picture; leaving while pictures load and coming back is safe, and answers reach only
// frames that still exist. Run under AddressSanitizer too.
#include <gtest/gtest.h>

#include "jigsaw/scenes/CSkelPoolSync2.h"
#include "jigsaw/scenes/WallStage.h"
#include "support/Frames.h"
#include "ui/TovTableView.h"

namespace {

using tembril::test::WallLevel;

constexpr int kLevels = 9;

class WallScrollTest : public tembril::test::WallStage {
protected:
    void SetUp() override {
        WallStage::SetUp();
        levels(std::vector<WallLevel>(kLevels, WallLevel{false, true, true}), kLevels, 0);
        for (int level = 1; level <= kLevels; ++level)
            finished(level);
    }
    /// Every frame of the wall is either near and animated (once loaded) or far and static.
    void expectPicturesFollowTheScreen(CJigsawMapLayer* layer) {
        for (const auto& [index, frame] : layer->frames()) {
            if (!frame->isNearScreen()) {
                EXPECT_EQ(frame->getAnimatedPicture(), nullptr) << index;
                EXPECT_TRUE(frame->getStaticPicture()->isVisible()) << index;
            }
        }
    }
    static bool nearFramesAnimated(CJigsawMapLayer* layer) {
        for (const auto& [index, frame] : layer->frames())
            if (frame->isNearScreen() && !frame->getAnimatedPicture()) return false;
        return true;
    }
    bool centredAnimated(CJigsawMapLayer* layer, int index) {
        CJigsawFrame* frame = layer->frameAt(index);
        return frame && frame->getAnimatedPicture() != nullptr;
    }
};

TEST_F(WallScrollTest, ScrollingPastSevenAnimatedFramesKeepsPicturesNearTheScreen) {
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return centredAnimated(layer, 0); }));
    for (int step = 0; step < 12; ++step) {
        SCOPED_TRACE(step);
        swipe(600, 40, 10);
        EXPECT_TRUE(tembril::test::runFramesUntil([&] { return nearFramesAnimated(layer); }, 5));
        expectPicturesFollowTheScreen(layer);
    }
    EXPECT_GE(layer->frames().size(), 8u);
    const float offset = layer->getTableView()->getContentOffset().x;
    EXPECT_LT(offset, -7 * 854.0f);
    EXPECT_LE(CSkelPoolSync2::instance()->itemCount(), 8u);
}

TEST_F(WallScrollTest, LeavingDuringALoadAndComingBackIsSafe) {
    for (int visit = 0; visit < 3; ++visit) {
        CJigsawMapLayer* layer = openWall();
        ASSERT_NE(layer, nullptr);
        // Requests are out; the wall goes before they are answered.
        layer->scrollToFrame(4 + visit, false);
        frames(1);
        director->replaceScene(engine::Scene::create());
        frames(3);
        EXPECT_FALSE(g_b_inMapLayer);
        tembril::test::runFramesUntil([] { return false; }, 0.4);
    }
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    layer->scrollToFrame(5, false);
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return centredAnimated(layer, 5); }));
    expectPicturesFollowTheScreen(layer);
}

}  // namespace
