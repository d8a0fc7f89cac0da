// Level skeletons: each kind plays its animations on track 1 in its order, kinds outside the list play nothing,
// and skeletons that are missing, broken or lack the named animations give a node that plays nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/skeleton/SkeletonAnimation.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "support/TestEnvironment.h"
#include "util/UtilStage.h"

namespace {

using tembril::test::assetsDir;
using tembril::test::dataDir;

/// The fixture's animations: "1" and "animation" last 0.5 s, "2" and "3" 0.25 s.
const char* const kFixture = "skeletons/jigsaw_scene_test";

class JigsawSceneSkelTest : public tembril::test::UtilStage {
protected:
    void SetUp() override {
        UtilStage::SetUp();
        engine::FileUtils::getInstance()->setSearchPaths({dataDir(), assetsDir() + "res/"});
    }

    /// What track 1 plays over 1.6 s, one entry per change: the name, and "*" when it loops.
    static std::vector<std::string> playedOn(engine::SkeletonAnimation* animation) {
        std::vector<std::string> played;
        for (int step = 0; step < 32; ++step) {
            if (const engine::SkeletonAnimation::TrackEntry* entry = animation->getCurrent(1)) {
                const std::string name = entry->getAnimationName() + (entry->getLoop() ? "*" : "");
                if (played.empty() || played.back() != name) played.push_back(name);
            }
            animation->update(0.05f);
        }
        return played;
    }
};

TEST_F(JigsawSceneSkelTest, EachKindPlaysItsAnimationsInOrder) {
    const struct {
        int kind;
        std::vector<std::string> played;
    } kinds[] = {
        {0, {"1*"}},
        {1, {"1"}},
        {2, {"1", "2*"}},
        {3, {"1", "2", "3", "2", "3", "2"}},
        {4, {"1", "2", "3*"}},
        {5, {"1", "2"}},
        {7, {"1*"}},
        {8, {"animation"}},
        {10, {"animation*"}},
        {11, {"1"}},
        {-1, {}},
        {6, {}},
        {9, {}},
        {12, {}},
    };
    for (const auto& [kind, played] : kinds) {
        engine::RefPtr<engine::SkeletonAnimation> animation(createJigsawSkel(kFixture, 1, kind));
        ASSERT_TRUE(isJigsawSkelLoaded(animation.get())) << kind;
        EXPECT_EQ(animation->getParent(), nullptr);
        EXPECT_EQ(playedOn(animation.get()), played) << "kind " << kind;
    }
}

TEST_F(JigsawSceneSkelTest, TheBinarySkeletonIsPreferredAndTheJsonOneServesWithoutIt) {
    engine::RefPtr<engine::SkeletonAnimation> binary(createJigsawSkel(kFixture, 1, 1));
    EXPECT_EQ(binary->getDataFile(), assetsDir() + "res/" + kFixture + ".skel");

    // A copy without the binary file, with its atlas and page beside it.
    const std::string res = assetsDir() + "res/skeletons/";
    for (const char* file : {".json", ".atlas"}) {
        std::ifstream in(res + "jigsaw_scene_test" + file, std::ios::binary);
        std::ofstream(dataDir() + "copy" + file, std::ios::binary) << in.rdbuf();
    }
    {
        std::ifstream in(res + "jigsaw_scene_test0.png", std::ios::binary);
        std::ofstream(dataDir() + "jigsaw_scene_test0.png", std::ios::binary) << in.rdbuf();
    }
    engine::RefPtr<engine::SkeletonAnimation> json(createJigsawSkel("copy", 1, 8));
    EXPECT_EQ(json->getDataFile(), dataDir() + "copy.json");
    EXPECT_TRUE(isJigsawSkelLoaded(json.get()));
    EXPECT_EQ(playedOn(json.get()), std::vector<std::string>{"animation"});
}

TEST_F(JigsawSceneSkelTest, MissingOrBrokenFilesGiveAnEmptyNodeThatPlaysNothing) {
    std::ofstream(dataDir() + "broken.json") << "{\"skeleton\": [1, 2";
    std::ofstream(dataDir() + "broken.atlas") << "not an atlas";
    for (const char* path : {"nowhere/none", "broken"}) {
        engine::RefPtr<engine::SkeletonAnimation> animation(createJigsawSkel(path, 1.5625f, 2));
        ASSERT_NE(animation, nullptr) << path;
        EXPECT_FALSE(isJigsawSkelLoaded(animation.get())) << path;
        EXPECT_EQ(animation->getCurrent(1), nullptr) << path;
        animation->update(1);  // an empty node advances without harm
    }
    EXPECT_FALSE(isJigsawSkelLoaded(nullptr));
}

TEST_F(JigsawSceneSkelTest, AnimationNamesTheSkeletonLacksPlayNothing) {
    // The lantern has neither "1" nor "animation": every kind leaves its track empty.
    for (int kind : {0, 2, 3, 4, 8, 10}) {
        engine::RefPtr<engine::SkeletonAnimation> animation(createJigsawSkel("skeletons/lantern", 1, kind));
        ASSERT_TRUE(isJigsawSkelLoaded(animation.get()));
        EXPECT_TRUE(playedOn(animation.get()).empty()) << "kind " << kind;
    }
}

TEST_F(JigsawSceneSkelTest, ACycleOfOneNameRepeatsItAndAnEmptyCycleDoesNothing) {
    engine::RefPtr<engine::SkeletonAnimation> animation(createJigsawSkel(kFixture, 1, -1));
    skelAniCircleRepeat(animation.get(), {});
    EXPECT_EQ(animation->getCurrent(1), nullptr);
    skelAniCircleRepeat(animation.get(), {"2"});
    int starts = 0;
    animation->setCompleteListener([&](engine::SkeletonAnimation::TrackEntry*) { ++starts; });
    EXPECT_EQ(playedOn(animation.get()), std::vector<std::string>{"2"});
    EXPECT_GE(starts, 5);  // 1.6 s of a 0.25 s animation
    ASSERT_NE(animation->getCurrent(1), nullptr);
    // A cycle whose last name is unknown stops after one round.
    engine::RefPtr<engine::SkeletonAnimation> broken(createJigsawSkel(kFixture, 1, -1));
    skelAniCircleRepeat(broken.get(), {"2", "missing"});
    EXPECT_EQ(playedOn(broken.get()), std::vector<std::string>{"2"});
}

}  // namespace
