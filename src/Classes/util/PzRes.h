/// Bulk image work through the engine's caches: a list of pictures loaded in the background with one
/// completion, sprite sheets added to or removed from the frame cache, numbered frame animations registered
/// by name, and dropping textures that nothing uses. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace pz::res {

/// Serves one background request: counts the arrivals and reports once all have come.
class CMultiTexturesLoader : public engine::Ref {
public:
    CMultiTexturesLoader() = default;
    ~CMultiTexturesLoader() override = default;

    /// Loads every file + suffix in the background and calls `onAllLoaded` once every one has arrived, loaded
    /// or not. An empty list calls it once in a later frame.
    void preloadMultiTexturesAsync(const std::vector<std::string>& files, std::function<void()> onAllLoaded,
                                   const std::string& suffix);

    int getLoadedCount() const { return loadedCount; }

private:
    int loadedCount = 0;
};

/// A request on a new loader, which is released at the end of the frame in which the request completes.
/// `onAllLoaded` may be empty.
void preloadMultiTexturesAsync(const std::vector<std::string>& files, std::function<void()> onAllLoaded,
                               const std::string& suffix);
/// Adds each sheet (the name, or the name + ".plist") to the frame cache.
void cachePlists(const std::vector<std::string>& names, bool hasExtension, const std::string& tag);
/// Removes the frames of each sheet from the frame cache.
void unCachePlists(const std::vector<std::string>& names, bool hasExtension, const std::string& tag);
/// Registers under `animationName` the frames `pattern` % n for n = startFrame, startFrame + 1, ... taken
/// modulo frameCount; a frame that resolves to nothing is left out.
void cacheAnimationAni(const std::string& pattern, int frameCount, int startFrame, float delayPerUnit,
                       const std::string& animationName, unsigned int loops);
/// With `purge`, drops every texture that nothing uses.
void dumpTextureInfo(bool purge);
void PzTest();

}  // namespace pz::res
