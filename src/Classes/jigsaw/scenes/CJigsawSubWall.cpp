/// The sub-wall animations of the wall-building styles: the skeletons that stand behind and before a frame,
/// in their initial or finished state, and the change to finished when a level is completed.
#include <array>

#include "engine/skeleton/SkeletonAnimation.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/scenes/CJigsawFrame.h"
#include "util/PzCoreAudio.h"
#include "util/SafeFormat.h"

namespace {

/// Skeleton file patterns by index; "%02d" takes the sub-wall node's tag.
const std::array<const char*, 5> kSubWallSkeletons = {"wall_%02d_back", "wall_01_k_old", "newwall_in2",
                                                      "wall_%02d_front", "light_in"};
constexpr int kPositionedPattern = 1;
constexpr size_t kNameLength = 256;

// The tag picks the artwork: tag 3 with pattern 0 loads "wall_03_back.skel" and
// "wall_03_back.atlas".
engine::SkeletonAnimation* subWallSkeleton(const engine::Node* subWall, int pattern) {
    const std::string base =
        pz::fmt::formatChecked(kSubWallSkeletons[static_cast<size_t>(pattern)], {subWall->getTag()}, kNameLength);
    return engine::SkeletonAnimation::createWithFiles(base + ".skel", base + ".atlas", 1.0f);
}

// The pattern index is also the child's z-order and tag: higher patterns draw in front, and
// changeSubWall2Finish finds the old skeletons by it. The timeline plays once without looping, and
// a skeleton that can't be created is left out.
void addSubWallSkeleton(engine::Node* subWall, int pattern, const std::string& timeline, const engine::Vec2* position) {
    engine::SkeletonAnimation* skeleton = subWallSkeleton(subWall, pattern);
    if (!skeleton) return;
    skeleton->setAnimation(0, timeline, false);
    if (position) skeleton->setPosition(*position);
    subWall->addChild(skeleton, pattern, pattern);
}

}  // namespace

// Adds three skeletons without removing earlier ones, so it should run once per node. `position`
// matters only for pattern 1 and is therefore unused for a finished wall.
void createSubWallSkel(engine::Node* subWall, bool finished, const engine::Vec2& position) {
    if (!subWall) return;
    const bool floorBlank = beKBWallFloorBlank();
    const int patterns[2][3] = {{0, 1, 4}, {2, 3, 4}};
    for (int pattern : patterns[finished ? 1 : 0]) {
        std::string timeline;
        // A blank floor changes only the timelines of patterns 0 and 3: an unfinished wall then
        // plays "initial2" on its back, a finished one "finish2" on its front.
        switch (pattern) {
            case 0: timeline = floorBlank ? "initial2" : "initial"; break;
            case 1: timeline = "initial"; break;
            case 2: timeline = "finish"; break;
            case 3: timeline = floorBlank ? "finish2" : "finish"; break;
            default: timeline = finished ? "finish" : "initial"; break;
        }
        addSubWallSkeleton(subWall, pattern, timeline, pattern == kPositionedPattern ? &position : nullptr);
    }
}

// Expects a sub-wall built as unfinished; on a finished one it would add second copies of patterns
// 2 and 3 under the same tags.
void changeSubWall2Finish(engine::Node* subWall) {
    if (!subWall) return;
    const bool floorBlank = beKBWallFloorBlank();
    for (int pattern : {0, 1}) {
        // The old skeletons play their way out and remain as children. One that was never created
        // fails the cast and is passed over.
        if (auto* old = dynamic_cast<engine::SkeletonAnimation*>(subWall->getChildByTag(pattern)))
            old->setAnimation(0, pattern == 0 && floorBlank ? "out_single2" : "out_single", false);
    }
    addSubWallSkeleton(subWall, 2, "in_single", nullptr);
    addSubWallSkeleton(subWall, 3, floorBlank ? "in_single2" : "in_single", nullptr);
    PzCoreAudio::instance().playEFSound(g_bCfg->wallFinishSound, -1);
}
