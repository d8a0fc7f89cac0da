// The frame animation pool: a build waits for its textures, a request during the load is answered when the build
// ends, a built picture is handed out again at once, and past the capacity the oldest picture that is not on
// screen goes, never the one just built.
#include <gtest/gtest.h>

#include "jigsaw/scenes/CSkelPoolSync2.h"
#include "jigsaw/scenes/WallStage.h"
#include "support/Frames.h"

namespace {

using tembril::test::WallLevel;

class SkelPoolTest : public tembril::test::WallStage {
protected:
    void SetUp() override {
        WallStage::SetUp();
        levels(std::vector<WallLevel>(7, WallLevel{false, true, true}), 7, 0);
        pool = CSkelPoolSync2::instance();
    }
    /// Requests level i and runs frames until its answer; the picture answered.
    engine::Node* build(int i) {
        engine::Node* answer = nullptr;
        bool answered = false;
        pool->shouldCreateSkel(g_levelsCfgArr[size_t(i)], false, true, 0, [&](engine::Node* picture) {
            answer = picture;
            answered = true;
        });
        EXPECT_TRUE(tembril::test::runFramesUntil([&] { return answered; }));
        return answer;
    }
    const std::string& name(int i) const { return g_levelsCfgArr[size_t(i)].resName; }

    CSkelPoolSync2* pool = nullptr;
};

TEST_F(SkelPoolTest, TheTexturePagesAreTheNumberedFilesUpToTheFirstMissing) {
    const std::vector<std::string> pages = CSkelPoolSync2::texturePages(g_levelsCfgArr[0]);
    EXPECT_EQ(pages, (std::vector<std::string>{"w1_wall0.webp", "w1_wall1.webp"}));
}

TEST_F(SkelPoolTest, ARequestDuringTheLoadIsAnsweredWithThePictureWhenTheBuildEnds) {
    std::vector<engine::Node*> answers;
    for (int i = 0; i < 2; ++i)
        pool->shouldCreateSkel(g_levelsCfgArr[0], false, true, 0,
                               [&](engine::Node* picture) { answers.push_back(picture); });
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return answers.size() >= 2; }));
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_NE(answers[0], nullptr);
    EXPECT_EQ(answers[0], answers[1]);
    // Built: a further request is answered at once, with the same node and the newest stamp.
    engine::Node* again = nullptr;
    pool->shouldCreateSkel(g_levelsCfgArr[0], false, true, 0, [&](engine::Node* picture) { again = picture; });
    EXPECT_EQ(again, answers[0]);
    EXPECT_EQ(pool->item(name(0))->stamp, pool->nextId - 1);
}

TEST_F(SkelPoolTest, ALevelWithoutTexturePagesIsBuiltInALaterFrame) {
    g_levelsCfgArr[0].skelAniNames.clear();
    bool answered = false;
    pool->shouldCreateSkel(g_levelsCfgArr[0], false, true, 0,
                           [&](engine::Node* picture) { answered = picture != nullptr; });
    EXPECT_FALSE(answered);
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return answered; }));
}

TEST_F(SkelPoolTest, PastTheCapacityTheOldestPictureOffScreenGoes) {
    for (int i = 0; i < 5; ++i)
        ASSERT_NE(build(i), nullptr);
    EXPECT_EQ(pool->itemCount(), 5u);
    engine::Node* sixth = build(5);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(pool->itemCount(), 5u);
    EXPECT_EQ(pool->item(name(0)), nullptr);
    EXPECT_NE(pool->item(name(5)), nullptr);
}

TEST_F(SkelPoolTest, PicturesOnScreenAreNeverEvicted) {
    for (int i = 0; i < 5; ++i)
        root->addChild(build(i));
    engine::Node* sixth = build(5);
    ASSERT_NE(sixth, nullptr);
    EXPECT_EQ(pool->itemCount(), 6u);
    root->addChild(sixth);
    // One leaves the screen: the next build evicts it, though it is not the oldest.
    build(2)->removeFromParent();
    build(6);
    EXPECT_EQ(pool->itemCount(), 6u);
    EXPECT_EQ(pool->item(name(2)), nullptr);
    EXPECT_NE(pool->item(name(0)), nullptr);
}

}  // namespace
