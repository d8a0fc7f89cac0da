/// Builds the animated finished pictures of wall frames without stalling the frame loop: the textures load in
/// the background first, then the picture is built. A few built pictures are kept for reuse; past the capacity
/// the least recently requested one that is not on screen goes, with the textures no longer in use. One pool
/// serves the whole run and outlives wall visits.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Node.h"
#include "jigsaw/data/JigsawLevelCfg.h"

class CSkelPoolSync2 {
public:
    /// Receives the built picture. A caller whose object may go away captures a weak pointer to it.
    using Callback = std::function<void(engine::Node* picture)>;

    static constexpr int kDefaultCapacity = 5;

    struct skelItem {
        jigsawLevelCfg level;
        int stamp = 0;  ///< larger = requested more recently
        engine::RefPtr<engine::Node> picture;
        /// Requests that came while the textures were loading; each is answered when the build ends.
        std::vector<Callback> waiting;
    };

    /// The one pool of the run.
    static CSkelPoolSync2* instance();

    /// Asks for the picture of `level`: at once when it is built, else after its textures have loaded. `locked`,
    /// `animated` and `delay` go to the picture builder.
    void shouldCreateSkel(const jigsawLevelCfg& level, bool locked, bool animated, float delay, Callback callback);

    /// The texture pages of a level's wall animations: each name + 0, 1, ... + ".webp" up to the first missing.
    static std::vector<std::string> texturePages(const jigsawLevelCfg& level);

    size_t itemCount() const { return items.size(); }
    const skelItem* item(const std::string& levelName) const;

    int capacity = kDefaultCapacity;
    int nextId = 1;
    std::map<std::string, skelItem> items;

private:
    void built(const std::string& levelName, bool locked, bool animated, float delay);
    /// Drops the oldest kept picture that only the pool holds, never `keep`.
    void evictOne(const std::string& keep);
};
