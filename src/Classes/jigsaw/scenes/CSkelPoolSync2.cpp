/// The frame animation pool: background texture loads, the build, reuse by level name and eviction by age.
#include "jigsaw/scenes/CSkelPoolSync2.h"

#include <utility>

#include "engine/io/FileUtils.h"
#include "jigsaw/data/JigsawLogo.h"
#include "util/PzRes.h"

CSkelPoolSync2* CSkelPoolSync2::instance() {
    static CSkelPoolSync2 pool;
    return &pool;
}

std::vector<std::string> CSkelPoolSync2::texturePages(const jigsawLevelCfg& level) {
    std::vector<std::string> pages;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const std::string& name : level.skelAniNames) {
        for (int page = 0;; ++page) {
            std::string file = name + std::to_string(page) + ".webp";
            if (!files->isFileExist(file)) break;
            pages.push_back(std::move(file));
        }
    }
    return pages;
}

const CSkelPoolSync2::skelItem* CSkelPoolSync2::item(const std::string& levelName) const {
    const auto found = items.find(levelName);
    return found == items.end() ? nullptr : &found->second;
}

void CSkelPoolSync2::shouldCreateSkel(const jigsawLevelCfg& level, bool locked, bool animated, float delay,
                                      Callback callback) {
    const std::string name = level.resName;
    if (auto found = items.find(name); found != items.end()) {
        skelItem& item = found->second;
        item.stamp = nextId++;
        // Still loading: the answer waits for the build, so that no frame is handed a missing picture.
        if (!item.picture) {
            item.waiting.push_back(std::move(callback));
            return;
        }
        if (callback) callback(item.picture.get());
        return;
    }
    skelItem& item = items[name];
    item.level = level;
    item.stamp = nextId++;
    item.waiting.push_back(std::move(callback));
    // An empty page list counts as loaded: the loader answers once in a later frame.
    pz::res::preloadMultiTexturesAsync(
        texturePages(level), [this, name, locked, animated, delay] { built(name, locked, animated, delay); }, "");
}

void CSkelPoolSync2::built(const std::string& levelName, bool locked, bool animated, float delay) {
    const auto found = items.find(levelName);
    if (found == items.end()) return;
    skelItem& item = found->second;
    item.picture = createJigsawSceneLogoMap(item.level, locked, animated, delay, 0);
    // The callbacks may ask the pool again; the picture is held here while they run.
    const engine::RefPtr<engine::Node> picture = item.picture;
    std::vector<Callback> waiting = std::move(item.waiting);
    item.waiting.clear();
    if (static_cast<int>(items.size()) > capacity) evictOne(levelName);
    for (Callback& callback : waiting)
        if (callback) callback(picture.get());
}

void CSkelPoolSync2::evictOne(const std::string& keep) {
    auto oldest = items.end();
    for (auto it = items.begin(); it != items.end(); ++it) {
        const skelItem& candidate = it->second;
        if (it->first == keep || !candidate.picture) continue;
        // Referenced by the pool alone: not in the scene graph.
        if (candidate.picture->getParent() || candidate.picture->getReferenceCount() > 1) continue;
        if (oldest == items.end() || candidate.stamp < oldest->second.stamp) oldest = it;
    }
    if (oldest == items.end()) return;
    items.erase(oldest);
    pz::res::dumpTextureInfo(true);
}
