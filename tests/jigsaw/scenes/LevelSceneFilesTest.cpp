// The level's scene files as the layer uses them: every timeline it plays with a lock or a completion exists
// and ends, the members it looks up are there, and no shipped scene binds the two test selectors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LevelSceneStage.h"
#include "kelream/KELSequence.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace tembril::test {
namespace {

class LevelSceneFiles : public LevelSceneStage {};

/// The timeline's sequence of that name: it exists, lasts, and hands on to no other sequence.
void expectEnds(engine::Node* root, const std::string& file, const std::string& name) {
    auto* timeline = root ? dynamic_cast<kelream::KELAnimationManager*>(root->getUserObject()) : nullptr;
    ASSERT_TRUE(timeline) << file;
    const int id = timeline->getSequenceId(name.c_str());
    ASSERT_GE(id, 0) << file << " " << name;
    EXPECT_GT(timeline->getSequenceDuration(name.c_str()), 0) << file << " " << name;
    for (const auto& sequence : timeline->getSequences()) {
        if (sequence->getSequenceId() == id) {
            EXPECT_EQ(sequence->getChainedSequenceId(), -1) << file << " " << name;
        }
    }
}

TEST_F(LevelSceneFiles, EveryTimelinePlayedWithALockOrACompletionExistsAndEnds) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
        {CJigsawGameLayer::kSceneFile, {"pause_in", "pause_out", "in_win", "out_win", "out"}},
        {CJigsawGameLayer::kSceneFilePlain, {"pause_in", "pause_out", "in_win", "out_win", "out"}},
        {CJigsawGameLayer::kTipFile, {"inAni", "closeAni"}},
        {CJigsawGameLayer::kTipFilePlain, {"inAni", "closeAni"}},
        {CJigsawGameLayer::kShareFile, {"in", "out", "save_jingtai", "save"}},
    };
    for (const auto& [file, names] : files) {
        engine::RefPtr<engine::Node> root = pz::stb::loadFromSTB(file, nullptr);
        for (const std::string& name : names)
            expectEnds(root.get(), file, name);
    }
}

TEST_F(LevelSceneFiles, TheLevelsMembersAreThereAndTheTopMarksAreTwo) {
    ASSERT_TRUE(openLevel(3));
    for (const char* name : {"lyBoard", "lnTopUi", "ndForUI", "nTopHeight", "nTopHeight1", "ndScrollView", "spPattern",
                             "lnClassicJigsaw", "btnEffect", "btnNextGame", "btnFav"})
        EXPECT_TRUE(layer->getMember(name)) << name;
    EXPECT_NE(layer->getMember("nTopHeight"), layer->getMember("nTopHeight1"));
    // The tutorial's file gives the hand, its ring and the backdrop to the level.
    engine::RefPtr<engine::Node> teach = pz::stb::loadFromSTB(CJigsawGameLayer::kTeachFile, layer.get());
    for (const char* name : {"spFinger", "spFingerDi", "lyTechBk"})
        EXPECT_TRUE(layer->getMember(name)) << name;
}

TEST_F(LevelSceneFiles, NoShippedSceneBindsTheTestSelectors) {
    int scenes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(assetsDir() + "res")) {
        if (entry.path().extension() != ".kelream") continue;
        ++scenes;
        std::ifstream in(entry.path(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(bytes.find("onNextJigsaw"), std::string::npos) << entry.path();
        EXPECT_EQ(bytes.find("onStarGotTest"), std::string::npos) << entry.path();
    }
    EXPECT_GT(scenes, 10);
}

}  // namespace
}  // namespace tembril::test
