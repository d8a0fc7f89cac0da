/// The order in which one pool loads its ad keys: a start key and, per key, its network, and whether and where
/// to go on after a success or a failure. The pool preloader walks it one step per finished load.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

struct Preload_Strategy_Item {
    std::string adKey;
    std::string adId;
    std::string platform;
    bool suc = false;
    bool fail = false;
    std::string sucNext;
    std::string failNext;
};

class PreloadStrategy : public engine::Ref {
public:
    static PreloadStrategy* create();

    /// Reads one pool's entry of "pools_load_strategy". A missing member reads as empty.
    void init(const pz::Json& object);
    /// The same, with `suffix` after every entry's key (not after its id or its next names).
    void init(const pz::Json& object, const std::string& suffix);

    /// Begins a walk at the root; a root that is no entry ends it at once.
    void start();
    std::string getCurrentAdKey() const { return current.adKey; }
    std::string getCurrentPlatform() const { return current.platform; }
    /// One step after the current entry's load; `key` plays no part. A next name that is no entry ends the walk.
    void onAdPreloadSuccess(const std::string& key);
    void onAdPreloadFailed(const std::string& key);

    const std::map<std::string, Preload_Strategy_Item>& getItems() const { return items; }
    const std::string& getRoot() const { return root; }

    std::string root;
    Preload_Strategy_Item current;
    bool hasCurrent = false;
    std::map<std::string, Preload_Strategy_Item> items;

private:
    PreloadStrategy() = default;
    /// Moves to the named entry, or ends the walk with a log line when there is none.
    void moveTo(const std::string& name);
};

}  // namespace ad
