/// Reads one pool's load order and walks it. The configuration comes from a server, so a missing member reads
/// as empty and a name that is no entry ends the walk instead of being taken on trust.
#include "ad/PreloadStrategy.h"

#include "sdk/Tool/VorlundTool.h"

namespace ad {
namespace {

/// Only the number 1 switches an edge on; the boolean true does not.
bool isOne(const pz::Json& value) {
    return value.is_number() && value.int_value() == 1;
}

bool has(const pz::Json& object, const std::string& name) {
    return object.is_object() && object.object_items().count(name) != 0;
}

Preload_Strategy_Item readItem(const std::string& name, const pz::Json& entry, const std::string& suffix) {
    Preload_Strategy_Item item;
    item.adKey = name + suffix;
    item.adId = name;
    item.platform = entry["platform"].string_value();
    if (has(entry, "suc")) {
        item.suc = isOne(entry["suc"]);
        if (has(entry, "suc_next")) item.sucNext = entry["suc_next"].string_value();
    }
    if (has(entry, "fail")) {
        item.fail = isOne(entry["fail"]);
        if (has(entry, "fail_next")) item.failNext = entry["fail_next"].string_value();
    }
    return item;
}

}  // namespace

PreloadStrategy* PreloadStrategy::create() {
    auto* strategy = new PreloadStrategy();
    strategy->autorelease();
    return strategy;
}

void PreloadStrategy::init(const pz::Json& object) {
    init(object, "");
}

void PreloadStrategy::init(const pz::Json& object, const std::string& suffix) {
    root = object["root"].string_value();
    const pz::Json& strategy = object["strategy"];
    if (!strategy.is_object()) return;
    for (const auto& [name, entry] : strategy.object_items())
        items.emplace(name, readItem(name, entry, suffix));  // a name already present keeps its first item
}

void PreloadStrategy::start() {
    moveTo(root);
}

void PreloadStrategy::onAdPreloadSuccess(const std::string&) {
    if (!current.suc) {
        hasCurrent = false;
        return;
    }
    moveTo(current.sucNext);
}

void PreloadStrategy::onAdPreloadFailed(const std::string&) {
    if (!current.fail) {
        hasCurrent = false;
        return;
    }
    moveTo(current.failNext);
}

void PreloadStrategy::moveTo(const std::string& name) {
    const auto found = items.find(name);
    if (found == items.end()) {
        VorlundTool::AdLog("load strategy has no entry \"%s\"; the walk ends", name.c_str());
        hasCurrent = false;
        return;
    }
    // Copy first: `name` may refer to a field of the current entry.
    Preload_Strategy_Item next = found->second;
    current = std::move(next);
    hasCurrent = true;
}

}  // namespace ad
