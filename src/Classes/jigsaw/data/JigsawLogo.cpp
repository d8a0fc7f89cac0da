/// The picture-wall frame node of a level and the drop-animation and smoke-effect cache. A picture, mask,
/// decoration or skeleton that fails to load (a broken package) is left out of the node rather than used.
#include "jigsaw/data/JigsawLogo.h"

#include <cstdio>

#include "engine/actions/ActionFlow.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/actions/ColorActions.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/MapCfgKernal.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "kelream/SceneEntry.h"
#include "util/PzRes.h"
#include "util/PzSprite.h"
#include "util/PzTime.h"

namespace {

// Builds the node that shows a level on the picture wall and keeps the resources of the drop
// effect. createJigsawSceneLogoMap chooses between a masked still picture and a skeleton look; for
// the latter, animationLook builds the layers and scheduleStart begins playback later. Separately,
// dealCacheWoodRes fills the animation cache and the shared smoke pool, getWoodDropAni draws from
// that cache, and dealRleaseWoodRes empties both. Caching, drawing and removal find an animation
// by the same numbered name, so they must agree on the range 1..60.
constexpr const char* kPlaceholder = "lock_preDownload.jpg";
constexpr const char* kAlphaMask = "zhezhao_10_15.png";
constexpr const char* kSmokeScene = "yanwuxiaoguo.kelream";
constexpr const char* kDropAnimationFmt = "xiaochu_%d";
constexpr const char* kDropFrameFmt = "xiaochu_%d.png";
constexpr int kDropFrames = 60;
constexpr int kDropAnimations = 60;
constexpr int kDropHalf = 30;
// Wraps to 4294967294 for a 32-bit unsigned, a loop count that in practice never runs out.
constexpr unsigned kDropLoops = static_cast<unsigned>(-2);
constexpr int kSmokeNodes = 50;
constexpr float kFadeSeconds = 1.5f;
constexpr float kReleaseDelay = 0.05f;
constexpr float kUnderScale = 0.7f;

struct Layout {
    engine::Vec2 offset;
    float scale;
};

// The two flags select one of four placements. With skelLayout2 set, the offset works out to
// (-142.5, -190) and skelLayout1 only changes the scale. dealSkelJsonFile sets skelLayout2 alone,
// which gives scale 0.5890377.
Layout layoutOf(const jigsawAnimLogo& logo) {
    if (logo.skelLayout1 && !logo.skelLayout2) return {{-262.5f, -546.0f}, 0.7f};
    if (!logo.skelLayout1 && !logo.skelLayout2) return {{0, 0}, 1.0f};
    const float dx = -380.0f / kJigsawPictureHeight * kJigsawPictureWidth * 0.5f;
    const float dy = -380.0f / kJigsawPictureHeight * kJigsawPictureHeight * 0.5f;
    return {{dx, dy}, logo.skelLayout1 ? 0.7f : 0.5890377f};
}

std::string dropName(const char* format, int number) {
    char name[32];
    std::snprintf(name, sizeof name, format, number);
    return name;
}

/// The picture clipped by the mask, drawn with straight alpha as the mask-clip program puts it out.
void addClippedPicture(engine::Node* root, const std::string& picture, const std::string& mask) {
    engine::Sprite* sprite = pz::sprite::getSpriteU(picture);
    engine::ProgramState* clip = createClipGLProgramState(mask);
    // Both parts are needed: without the mask program the picture would show its full rectangle,
    // so it is left out if either is missing.
    if (!sprite || !clip) {
        engine::log("wall picture %s or mask %s is missing; left out", picture.c_str(), mask.c_str());
        return;
    }
    sprite->setProgramState(clip);
    // The blend must match the straight alpha of the mask program; a premultiplied blend would
    // brighten the soft edges.
    sprite->setBlendFunc(engine::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    root->addChild(sprite);
}

void addSprite(engine::Node* parent, const std::string& name) {
    if (engine::Sprite* sprite = pz::sprite::getSpriteU(name)) {
        parent->addChild(sprite);
    } else {
        engine::log("wall image %s is missing; left out", name.c_str());
    }
}

// Prefers the ".skel" file and falls back to ".json"; the atlas must have the same base name. The
// result is null if nothing usable was loaded, so callers test one pointer only.
engine::SkeletonAnimation* loadSkeleton(const std::string& base) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string data = files->isFileExist(base + ".skel") ? base + ".skel" : base + ".json";
    engine::SkeletonAnimation* animation = engine::SkeletonAnimation::createWithFiles(data, base + ".atlas", 1);
    if (animation && !animation->isLoaded()) {
        engine::log("skeleton %s cannot be loaded; left out", base.c_str());
        return nullptr;
    }
    return animation;
}

engine::Node* clippingArea(const jigsawAnimLogo& logo) {
    engine::Sprite* mask = pz::sprite::getSpriteU(logo.maskImage);
    if (!mask) return nullptr;
    // This one mask clips by its shape. Any other mask only lends its size to a rectangle centred
    // on the node's origin: 200 by 300 gives a corner at (-100, -150).
    if (logo.maskImage == kAlphaMask) {
        engine::ClippingNode* clip = engine::ClippingNode::create(mask);
        clip->setAlphaThreshold(0);
        return clip;
    }
    const engine::Size size = mask->getContentSize();
    return engine::ClippingRectangleNode::create(
        engine::Rect(-size.width / 2, -size.height / 2, size.width, size.height));
}

void scheduleStart(engine::Node* root, engine::SkeletonAnimation* animation, int index, float delay, int aniMode) {
    char key[64];
    // The index and the node's address together make the key differ between the skeletons of one
    // frame and between frames that exist at the same time, so their timers do not collide.
    std::snprintf(key, sizeof key, "skAniDly%d%p", index, static_cast<void*>(root));
    // The callback keeps its own reference, so the skeleton still exists when the delay ends, even
    // if the wall node has been removed by then.
    engine::RefPtr<engine::SkeletonAnimation> held(animation);
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleOnce(
        [held, index, aniMode](float) {
            held->setVisible(true);
            // Only the second skeleton of the list fades in, over 1.5 seconds; the others appear
            // at full opacity.
            if (index == 1) {
                held->setOpacity(0);
                held->runAction(engine::FadeIn::create(kFadeSeconds));
            }
            playJigsawSkelAni(held.get(), aniMode);
        },
        scheduler, delay, key);
}

// With `second` false only the first skeleton is built and no start is scheduled. With it true,
// all of them are built and each starts after the same delay.
void animationLook(engine::Node* root, const jigsawAnimLogo& logo, bool second, float delay) {
    const Layout layout = layoutOf(logo);
    for (size_t i = 0; i < logo.skelNames.size(); ++i) {
        if (!second && i > 0) break;
        engine::SkeletonAnimation* animation = loadSkeleton(logo.skelNames[i]);
        if (!animation) continue;
        animation->setPosition(layout.offset);
        animation->setScale(layout.scale);
        if (second) scheduleStart(root, animation, static_cast<int>(i), delay, logo.aniMode);
        // Later skeletons go straight onto the root, outside the mask, and stay hidden until their
        // scheduled start shows them.
        if (i > 0) {
            animation->setVisible(false);
            root->addChild(animation);
            continue;
        }
        engine::Node* clip = clippingArea(logo);
        // Leaves out the first skeleton together with its frame; the loop still goes on to the
        // others.
        if (!clip) {
            engine::log("wall mask %s is missing; animation left out", logo.maskImage.c_str());
            continue;
        }
        if (!logo.underImage.empty()) {
            if (engine::Sprite* under = pz::sprite::getSpriteU(logo.underImage)) {
                under->setScale(logo.skelLayout1 ? kUnderScale : 1.0f);
                clip->addChild(under);
            }
        }
        // Order sets what covers what: the under image, then the animation, both inside the clip,
        // and the frame over them.
        clip->addChild(animation);
        root->addChild(clip);
        addSprite(root, logo.frameImage);
    }
}

}  // namespace

// `first` asks for the locked look in either style. Otherwise `second` selects the unlocked
// picture, or makes an animated level play. A style that is neither gives an empty node, never
// null.
engine::Node* createJigsawSceneLogoMap(const jigsawLevelCfg& level, bool first, bool second, float delay, int spare) {
    (void)spare;
    engine::Node* root = engine::Node::create();
    const std::string& lockName = level.logoStyle == kLogoAnimated ? level.animLogo.lockImage : level.picLogo.lockImage;
    // A level whose package is not there yet has no lock picture, so the placeholder stands in.
    // The unlocked picture has no such fallback.
    const std::string lock = engine::FileUtils::getInstance()->isFileExist(lockName) ? lockName : kPlaceholder;
    if (level.logoStyle == kLogoPicture) {
        addClippedPicture(root, !first && second ? level.picLogo.unlockImage : lock, level.picLogo.maskImage);
        addSprite(root, level.picLogo.frameImage);
    } else if (level.logoStyle == kLogoAnimated && first) {
        addClippedPicture(root, lock, level.animLogo.maskImage);
        addSprite(root, level.animLogo.frameImage);
    } else if (level.logoStyle == kLogoAnimated) {
        animationLook(root, level.animLogo, second, delay);
    }
    return root;
}

// Fills names 1..30 with animations from start value 0 and 31..60 with start value 30, each at its
// own random speed, so that drops do not move in step.
void cacheWoodDropAni() {
    pz::debug::opTimeUsedLog("");
    int number = 1;
    for (int start : {0, kDropHalf}) {
        for (int k = 0; k < kDropHalf; ++k, ++number) {
            std::mt19937& random = engine::Seeds::instance().sharedEngine();
            // Two 32-bit draws make one 64-bit number. They are separate declarators, so the high
            // half is always drawn first.
            const uint64_t high = random(), low = random();
            // The top 53 bits fit a double exactly, so u lies in 0 up to but not including 1. The
            // value passed on is then 1/44 for u = 0 and 1/49 for u = 0.5, and stays above 1/54.
            const double u = static_cast<double>((high << 32 | low) >> 11) / static_cast<double>(1ull << 53);
            pz::res::cacheAnimationAni(kDropFrameFmt, kDropFrames, start, static_cast<float>(1.0 / (44 + 10 * u)),
                                       dropName(kDropAnimationFmt, number), kDropLoops);
        }
    }
    pz::debug::opTimeUsedLog("cache anis");
}

void uncacheWoodDropAni() {
    for (int number = 1; number <= kDropAnimations; ++number) {
        engine::AnimationCache::getInstance()->removeAnimation(dropName(kDropAnimationFmt, number));
    }
}

// Returns null when the chosen animation is not cached, as after a release, so the caller must
// check before running it.
engine::Animate* getWoodDropAni() {
    const int number = engine::Seeds::instance().randomInt(1, kDropAnimations);
    engine::Animation* animation =
        engine::AnimationCache::getInstance()->getAnimation(dropName(kDropAnimationFmt, number));
    if (!animation || animation->getFrames().empty()) return nullptr;
    return engine::Animate::create(animation);
}

void dealCacheWoodRes() {
    cacheWoodDropAni();
    // Without a pool the animations are still cached; only the smoke nodes are skipped.
    if (!g_efxPool) return;
    for (int i = 0; i < kSmokeNodes; ++i) {
        engine::Node* smoke = pz::stb::loadFromSTB(kSmokeScene, nullptr);
        if (!smoke) {
            engine::log("smoke scene cannot be read; the pool stays short");
            // Each round reads the same scene, so after one failure the rest are not tried. Nodes
            // added before it stay in the pool.
            break;
        }
        smoke->setIgnoreAnchorPointForPosition(false);
        // The nodes have no parent yet, so the reference held by the pool is what keeps them
        // alive. Entries are appended, and a second call without a release adds another 50.
        g_efxPool->effects.emplace_back(engine::RefPtr<engine::Node>(smoke), 0);
    }
}

// The release runs from the scheduler 0.05 seconds later, not inside the call, so the resources
// are still there when this returns.
void dealRleaseWoodRes() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleOnce(
        [](float) {
            // The pool is tested when the callback runs, since it may have gone during the delay.
            // The texture dump comes last, after both the pool and the cache have let go.
            if (g_efxPool) g_efxPool->effects.clear();
            uncacheWoodDropAni();
            pz::res::dumpTextureInfo(true);
        },
        scheduler, kReleaseDelay, "dealRleaseWoodRes");
}
