// The wall-building styles of the picture wall: the sub-wall skeletons that stand behind and before each frame,
// initial or finished as the level is, the floor-blank variant's own timelines and lower frames, and the return
// from a completed level, which builds the sub-wall and hangs the picture 5 s later with the wall's touches held
// until the picture's timeline is over.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "jigsaw/scenes/WallStage.h"

namespace {

using tembril::test::assetsDir;
using tembril::test::dataDir;
using tembril::test::WallLevel;

/// The timeline that a sub-wall child plays on track 0, or "" when it is not a skeleton playing one.
std::string timelineOf(engine::Node* child) {
    auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(child);
    if (!skeleton || !skeleton->getCurrent(0)) return "";
    return skeleton->getCurrent(0)->getAnimationName();
}

class WallBuildTest : public tembril::test::WallStage {
protected:
    void SetUp() override {
        WallStage::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths(
            {assetsDir() + "fixtures/wall/", dataDir(), assetsDir() + "res/"});
        useBuildingStyle(15, true);
        // The sub-walls of designs 1 and 2: a wall over the design, and the shelf that stands at the frame's slot.
        for (const char* name :
             {"wall_01_back", "wall_01_front", "wall_02_back", "wall_02_front", "newwall_in2", "light_in"})
            copySkeleton("jigsaw_subwall_test", name);
        copySkeleton("jigsaw_subwall_slot_test", "wall_01_k_old");
    }
    void TearDown() override {
        g_gameType = 16;
        WallStage::TearDown();
    }

    static void useBuildingStyle(int gameType, bool build) {
        g_gameType = gameType;
        CbCfg* cfg = g_bCfg;
        cfg->wallSceneFmt = "jigsawMapWall_dynamic2_%d.kelream";
        cfg->wallSectionWidths = {640};
        cfg->wallFramesPerSection = 1;
        cfg->wallTagModulo = 10;
        cfg->buildWall = build;
    }
    static void copySkeleton(const std::string& fixture, const std::string& name) {
        const std::string res = assetsDir() + "res/skeletons/" + fixture;
        for (const char* extension : {".skel", ".atlas"}) {
            std::ifstream in(res + extension, std::ios::binary);
            std::ofstream(dataDir() + name + extension, std::ios::binary) << in.rdbuf();
        }
        std::ifstream page(res + "0.png", std::ios::binary);
        std::ofstream(dataDir() + fixture + "0.png", std::ios::binary) << page.rdbuf();
    }

    /// The sub-wall slot of the design that holds frame k.
    engine::Node* subWallOf(CJigsawMapLayer* layer, int k) {
        CJigsawFrame* frame = layer->frameAt(k);
        if (!frame || !frame->getParent() || !frame->getParent()->getParent()) return nullptr;
        return frame->getParent()->getParent()->getChildByName("lnWall1");
    }
    /// The sub-wall's children by tag, with the timeline each plays.
    static std::map<int, std::string> patterns(engine::Node* subWall) {
        std::map<int, std::string> found;
        for (engine::Node* child : subWall->getChildren()) {
            EXPECT_EQ(child->getLocalZOrder(), child->getTag());
            found[child->getTag()] = timelineOf(child);
        }
        return found;
    }
};

// Frames of levels not yet finished stand before the back wall, the old shelf and the initial light; a finished
// level's frame has the new wall's two halves and the finished light. The shelf stands at the frame's slot, and
// the design's tag picks the skeleton files (frame k gets tag k mod 10 + 1).
TEST_F(WallBuildTest, EachFrameStandsBeforeTheSubWallOfItsLevelsState) {
    levels(std::vector<WallLevel>(2), 2, 0);
    finished(2);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);

    engine::Node* first = subWallOf(layer, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getTag(), 1);
    EXPECT_EQ(patterns(first), (std::map<int, std::string>{{0, "initial"}, {1, "initial"}, {4, "initial"}}));
    EXPECT_EQ(first->getChildByTag(1)->getPosition(), engine::Vec2(320, 680)) << "the shelf is at the slot";
    EXPECT_EQ(first->getChildByTag(0)->getPosition(), engine::Vec2(0, 0));
    for (int tag : {0, 1, 4}) {
        auto* skeleton = dynamic_cast<engine::SkeletonAnimation*>(first->getChildByTag(tag));
        ASSERT_TRUE(skeleton && skeleton->isLoaded());
        EXPECT_FALSE(skeleton->getCurrent(0)->getLoop());
    }
    engine::Node* design = layer->frameAt(0)->getParent()->getParent()->getParent();
    EXPECT_EQ(design->getChildByName("spBk")->getGlobalZOrder(), -1);
    EXPECT_FLOAT_EQ(design->getChildByName("lnAll")->getPositionY(), (screenSize().height - 1388) / 2);

    engine::Node* second = subWallOf(layer, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getTag(), 2);
    EXPECT_EQ(patterns(second), (std::map<int, std::string>{{2, "finish"}, {3, "finish"}, {4, "finish"}}));
}

// Where the wall is not built as levels finish, every sub-wall is finished from the start.
TEST_F(WallBuildTest, WithoutBuildingEverySubWallIsFinished) {
    useBuildingStyle(15, false);
    levels(std::vector<WallLevel>(2), 1, 0);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    for (int k : {0, 1}) {
        engine::Node* sub = subWallOf(layer, k);
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(patterns(sub), (std::map<int, std::string>{{2, "finish"}, {3, "finish"}, {4, "finish"}})) << k;
    }
}

// The floor-blank variant drops the frames by 45 and stands the shelf at the lowered slot; its back wall starts
// with "initial2", and its finished front with "finish2".
TEST_F(WallBuildTest, TheFloorBlankVariantHasItsOwnTimelinesAndLowerFrames) {
    useBuildingStyle(14, true);
    levels(std::vector<WallLevel>(2), 2, 0);
    finished(2);
    CJigsawMapLayer* layer = openWall();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->frameAt(0)->getParent()->getPosition(), engine::Vec2(320, 635));
    engine::Node* first = subWallOf(layer, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(patterns(first), (std::map<int, std::string>{{0, "initial2"}, {1, "initial"}, {4, "initial"}}));
    EXPECT_EQ(first->getChildByTag(1)->getPosition(), engine::Vec2(320, 635));
    engine::Node* second = subWallOf(layer, 1);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(patterns(second), (std::map<int, std::string>{{2, "finish"}, {3, "finish2"}, {4, "finish"}}));
}

// Back from a level completed for the first time, the frame's sub-wall is rebuilt: the old back and shelf go out,
// the new halves come in, the light stays. The frame is hidden and the wall takes no touches and hides its start
// button; 5 s later the picture is hung with its completion timeline, and when that is over the wall is
// usable again.
TEST_F(WallBuildTest, ACompletedLevelBuildsItsSubWallAndHangsThePictureBeforeTheWallIsUsable) {
    for (const int gameType : {15, 14}) {
        SCOPED_TRACE(gameType);
        useBuildingStyle(gameType, true);
        levels(std::vector<WallLevel>(2), 2, 0);
        g_data->_everFinishedJigsawDic.clear();
        g_data->saveData();
        CJigsawMapLayer* layer = openWall(pz::Json::object{{"type", "back"}, {"curPlayIdx", 0}, {"finish", 1}});
        ASSERT_NE(layer, nullptr);
        engine::Node* sub = subWallOf(layer, 0);
        ASSERT_NE(sub, nullptr);
        const bool blank = gameType == 14;
        EXPECT_EQ(patterns(sub), (std::map<int, std::string>{{0, blank ? "out_single2" : "out_single"},
                                                             {1, "out_single"},
                                                             {2, "in_single"},
                                                             {3, blank ? "in_single2" : "in_single"},
                                                             {4, "initial"}}));
        CJigsawFrame* frame = layer->frameAt(0);
        ASSERT_NE(frame, nullptr);
        EXPECT_FALSE(frame->getFrameLayer()->isVisible());
        EXPECT_FALSE(layer->_clickAllowed);
        engine::Node* start = layer->getMember("lnStartBtn");
        ASSERT_NE(start, nullptr);
        EXPECT_FALSE(start->isVisible());

        seconds(4.8f);
        EXPECT_FALSE(frame->getFrameLayer()->isVisible()) << "not before 5 s";
        seconds(0.4f);
        EXPECT_TRUE(frame->getFrameLayer()->isVisible());
        EXPECT_EQ(frame->lastAnimation(), "unlock_complete");
        EXPECT_FALSE(layer->_clickAllowed) << "held while the picture is hung";
        EXPECT_FALSE(start->isVisible());
        seconds(1.4f);
        EXPECT_TRUE(layer->_clickAllowed);
        EXPECT_TRUE(start->isVisible());

        // The next visit finds the level finished: its sub-wall stands finished and nothing is held.
        layer = openWall();
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(patterns(subWallOf(layer, 0)),
                  (std::map<int, std::string>{{2, "finish"}, {3, blank ? "finish2" : "finish"}, {4, "finish"}}));
        EXPECT_TRUE(layer->frameAt(0)->getFrameLayer()->isVisible());
        EXPECT_TRUE(layer->_clickAllowed);
    }
}

}  // namespace
