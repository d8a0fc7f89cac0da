/// Creates level skeletons and plays their kinds. Skeletons come from downloaded packages, so neither the
/// files nor the animation names are trusted: a failed load gives an empty node and an unknown name plays nothing.
#include "jigsaw/board/JigsawSceneSkel.h"

#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "jigsaw/data/JigsawFileCfg.h"

// Turns a path and a kind number into a node that is already playing: the creator picks the data
// file, loads it and hands the node to the player, which queues its clips. Cycling kinds keep
// going through a completion listener that queues their clips again. The globals are separate
// state for the board's placement: one setter overwrites four of them together, so the last call
// decides for everyone who reads them, while `s_playScale` keeps its value.
engine::Vec2 g_skelSrcPos;
float g_skelOffsetScale = 1;
float g_SkelEditAniScale = 1;
engine::Vec2 g_SkelEditOffset;
float s_playScale = 1;

namespace {

// Shared by every kind, so `setAnimation` replaces whatever ran before and `addAnimation` waits
// behind it.
constexpr int kSkelTrack = 1;

// Placement of the levels drawn for the larger scene.
const engine::Vec2 kScaledSrcPos{-32.0f, -78.666664f};
constexpr float kScaledOffsetScale = 1.5f;
constexpr float kScaledEditScale = 0.6666667f;
// The scaled values belong together: 1.5 and 0.6666667 are reciprocal, and this offset is
// `kScaledSrcPos` times 1.5 (-32 gives -48, -78.666664 gives -118). Change them as a set.
const engine::Vec2 kScaledEditOffset{-48.0f, -118.0f};

}  // namespace

void setJigsawSkelPlacement(bool sceneScale) {
    g_skelSrcPos = sceneScale ? kScaledSrcPos : engine::Vec2{};
    g_skelOffsetScale = sceneScale ? kScaledOffsetScale : 1.0f;
    g_SkelEditAniScale = sceneScale ? kScaledEditScale : 1.0f;
    g_SkelEditOffset = sceneScale ? kScaledEditOffset : engine::Vec2{};
}

void skelAniCircleRepeat(engine::SkeletonAnimation* animation, const std::vector<std::string>& names) {
    if (!animation || names.empty()) return;
    engine::SkeletonAnimation::TrackEntry* last = nullptr;
    // Each turn overwrites `last`, so only the final name decides whether the cycle goes on; a
    // null there ends it after this pass.
    for (const std::string& name : names)
        last = animation->addAnimation(kSkelTrack, name, false);
    if (!last) return;
    // The listener sits on one entry only, so every pass attaches a new one: with "2" and "3", the
    // end of "3" queues both again. `names` is captured by copy because the caller's list may be a
    // temporary.
    last->setCompleteListener(
        [animation, names](engine::SkeletonAnimation::TrackEntry*) { skelAniCircleRepeat(animation, names); });
}

void playJigsawSkelAni(engine::SkeletonAnimation* animation, int type) {
    if (!animation || !animation->isLoaded()) return;
    switch (type) {
        case kSkelLoop:
        case kSkelStartLoop: animation->setAnimation(kSkelTrack, "1", true); break;
        case kSkelOnce:
        case kSkelEndScene: animation->setAnimation(kSkelTrack, "1", false); break;
        case kSkelOnceThenLoop:
            // The follow-up is queued only if "1" started, so a missing first clip leaves "2"
            // unplayed.
            if (animation->setAnimation(kSkelTrack, "1", false)) animation->addAnimation(kSkelTrack, "2", true);
            break;
        case kSkelOnceThenCycle:
            // Gives 1, 2, 3, 2, 3 and so on; "1" is not part of the cycle.
            if (animation->setAnimation(kSkelTrack, "1", false)) skelAniCircleRepeat(animation, {"2", "3"});
            break;
        case kSkelTwiceThenLoop:
            if (animation->setAnimation(kSkelTrack, "1", false) && animation->addAnimation(kSkelTrack, "2", false))
                animation->addAnimation(kSkelTrack, "3", true);
            break;
        case kSkelOnceThenOnce:
            if (animation->setAnimation(kSkelTrack, "1", false)) animation->addAnimation(kSkelTrack, "2", false);
            break;
        case kSkelCompletion: animation->setAnimation(kSkelTrack, "animation", false); break;
        case kSkelStartAnimation: animation->setAnimation(kSkelTrack, "animation", true); break;
        default: break;  // Kinds that play nothing.
    }
}

engine::SkeletonAnimation* createJigsawSkel(const std::string& path, float scale, int type) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // The skeleton reader opens the paths it is given, so they are found along the search paths here.
    const auto found = [files](const std::string& name) {
        const std::string full = files->fullPathForFilename(name);
        // A name that is not found is passed on unchanged, and the load then fails in the reader.
        return full.empty() ? name : full;
    };
    const std::string binary = path + ".skel";
    const std::string data = files->isFileExist(binary) ? binary : path + ".json";
    engine::SkeletonAnimation* animation =
        engine::SkeletonAnimation::createWithFiles(found(data), found(path + ".atlas"), scale);
    // The empty node keeps the result non-null; the player below returns early on it because it is
    // not loaded.
    if (!animation) animation = engine::SkeletonAnimation::create();
    playJigsawSkelAni(animation, type);
    return animation;
}

bool isJigsawSkelLoaded(const engine::Node* node) {
    const auto* animation = dynamic_cast<const engine::SkeletonAnimation*>(node);
    return animation && animation->isLoaded();
}
