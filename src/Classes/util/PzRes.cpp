/// The background picture request and the sheet and animation caching.
#include "util/PzRes.h"

#include <cstdio>
#include <memory>

#include "engine/actions/Animation.h"
#include "engine/actions/AnimationCache.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "util/PzSprite.h"
#include "util/PzTime.h"

namespace pz::res {
namespace {

constexpr const char* kSheetExtension = ".plist";
constexpr size_t kFrameNameLength = 512;

std::string sheetFile(const std::string& name, bool hasExtension) {
    return hasExtension ? name : name + kSheetExtension;
}

}  // namespace

void CMultiTexturesLoader::preloadMultiTexturesAsync(const std::vector<std::string>& files,
                                                     std::function<void()> onAllLoaded, const std::string& suffix) {
    if (files.empty()) {
        // Nothing will arrive, so the request completes by itself, as every request does, in a later frame.
        engine::RefPtr<CMultiTexturesLoader> self(this);
        // The queued function holds a reference, so the loader lives until it has run even if the
        // caller lets go at once.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread(
            [self, onAllLoaded = std::move(onAllLoaded)] {
                if (onAllLoaded) onAllLoaded();
            });
        return;
    }
    // The callback is moved into one shared object, so the functions queued for the files all
    // refer to it instead of each carrying a copy.
    const auto shared = std::make_shared<std::function<void()>>(std::move(onAllLoaded));
    // A file listed twice counts twice, as each entry makes its own request. The running count is
    // kept in the loader and not reset here, so a loader serves one request.
    const int expected = static_cast<int>(files.size());
    for (const std::string& file : files) {
        engine::RefPtr<CMultiTexturesLoader> self(this);
        engine::TextureCache::getInstance()->addImageAsync(file + suffix, [self, shared, expected](engine::Texture2D*) {
            // The count goes up before the callback is tested, so arrivals are counted even
            // without one. With three files the third arrival makes the count 3 and runs the
            // callback. The texture is not looked at.
            if (++self->loadedCount == expected && *shared) (*shared)();
        });
    }
}

void preloadMultiTexturesAsync(const std::vector<std::string>& files, std::function<void()> onAllLoaded,
                               const std::string& suffix) {
    // The loader's first reference is the request's; the completion hands it to the end of that frame.
    auto* loader = new CMultiTexturesLoader();
    loader->preloadMultiTexturesAsync(
        files,
        [loader, onAllLoaded = std::move(onAllLoaded)] {
            if (onAllLoaded) onAllLoaded();
            // Reached whether or not the caller gave a callback; otherwise the loader's first
            // reference would never be given up.
            loader->autorelease();
        },
        suffix);
}

void cachePlists(const std::vector<std::string>& names, bool hasExtension, const std::string& tag) {
    pz::debug::opTimeUsedLog("");
    for (const std::string& name : names)
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheetFile(name, hasExtension));
    pz::debug::opTimeUsedLog("cachePlists finished - " + tag);
}

// The names and hasExtension must match those given to cachePlists, since the sheets are found
// again by the same file name.
void unCachePlists(const std::vector<std::string>& names, bool hasExtension, const std::string& tag) {
    pz::debug::opTimeUsedLog("");
    for (const std::string& name : names)
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(sheetFile(name, hasExtension));
    pz::debug::opTimeUsedLog("unCachePlists finished - " + tag);
}

void cacheAnimationAni(const std::string& pattern, int frameCount, int startFrame, float delayPerUnit,
                       const std::string& animationName, unsigned int loops) {
    std::vector<engine::SpriteFrame*> frames;
    for (int k = 0; k < frameCount; ++k) {
        // Numbers start at startFrame and wrap round: 8 frames from 6 give 6, 7, 0 and so on to 5.
        // The added frameCount keeps the result from going negative for starts down to
        // -frameCount. With a frameCount of 0 the loop does not run, so there is no division by
        // zero.
        const int number = (frameCount + startFrame + k) % frameCount;
        char name[kFrameNameLength];
        // The pattern must hold exactly one int conversion: "walk_%02d.png" with 6 gives
        // "walk_06.png". Longer names are cut at 511 characters.
        std::snprintf(name, sizeof name, pattern.c_str(), number);
        // A frame that is not found is left out, which makes the animation shorter rather than
        // failing the call.
        if (engine::SpriteFrame* frame = pz::sprite::getSpriteFrameU(name)) frames.push_back(frame);
    }
    engine::Animation* animation = engine::Animation::createWithSpriteFrames(frames, delayPerUnit, loops);
    engine::AnimationCache::getInstance()->addAnimation(animation, animationName);
}

void dumpTextureInfo(bool purge) {
    if (purge) engine::TextureCache::getInstance()->removeUnusedTextures();
}

void PzTest() {}

}  // namespace pz::res
