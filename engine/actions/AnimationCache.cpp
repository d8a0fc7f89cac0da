/// The animation cache.
#include "engine/actions/AnimationCache.h"

#include <utility>

#include "engine/actions/Animation.h"

namespace engine {
namespace {
// Maps names to animations through one shared instance, made on first use. After destroyInstance,
// the next getInstance starts again with an empty cache.
AnimationCache* g_instance = nullptr;
}

AnimationCache* AnimationCache::getInstance() {
    if (!g_instance) g_instance = new AnimationCache;
    return g_instance;
}

AnimationCache::~AnimationCache() = default;

void AnimationCache::destroyInstance() {
    // Out of the global first: releasing an animation must not find a half-destroyed cache.
    delete std::exchange(g_instance, nullptr);
}

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) return;
    // Holds the previous animation until the function returns, so its release comes after the map
    // has its new value. For a new name, the lookup adds an empty entry and this stays null.
    RefPtr<Animation> old = std::move(_animations[name]);
    _animations[name] = animation;
}

Animation* AnimationCache::getAnimation(const std::string& name) const {
    const auto found = _animations.find(name);
    return found == _animations.end() ? nullptr : found->second.get();
}

void AnimationCache::removeAnimation(const std::string& name) {
    const auto found = _animations.find(name);
    if (found == _animations.end()) return;
    // Likewise keeps the release until after the erase.
    RefPtr<Animation> old = std::move(found->second);
    _animations.erase(found);
}

}  // namespace engine
