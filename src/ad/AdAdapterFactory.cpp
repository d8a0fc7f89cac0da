/// The owner of every ad unit, by key, and the table from a network name to a waterfall code.
#include "ad/AdAdapterFactory.h"

#include <map>
#include <utility>

#include "ad/AdAdapter.h"
#include "ad/PreloadStrategy.h"

namespace ad {
namespace {

/// Codes of a network for banner, interstitial and video; 999 where the network has no such kind.
struct KindCodes {
    AdType banner;
    AdType interstitial;
    AdType video;
};

// The table is built on the first call and shared afterwards. House ads use 206 for all three
// kinds, the code for which AdAdapter::create builds a house-ad unit.
const std::map<std::string, KindCodes>& waterfallCodes() {
    static const std::map<std::string, KindCodes> table = {
        {"vorlund", {206, 206, 206}},    {"facebook", {401, 101, 301}}, {"admob", {400, 100, 300}},
        {"admob_open", {999, 500, 999}}, {"unity", {999, 105, 305}},    {"ironsource", {999, 107, 307}},
        {"vungle", {999, 104, 999}},     {"smaato", {405, 999, 999}},   {"applovin", {406, 999, 999}},
        {"pangle", {407, 111, 310}},
    };
    return table;
}

}  // namespace

AdAdapterFactory* AdAdapterFactory::getInstance() {
    static AdAdapterFactory* instance = new AdAdapterFactory();  // kept for the whole run
    return instance;
}

AdAdapterFactory::~AdAdapterFactory() {
    // Gives back the one reference that getOrCreateAdapter took for each unit.
    for (auto& [key, unit] : adapters)
        unit->release();
}

// "facebook" with the video kind gives 301. An unlisted network or another show type gives
// kAdTypeUnknown, while a listed network without the kind gives the table's 999.
AdType AdAdapterFactory::adTypeForPlatform(AdShowType showType, const std::string& platform) {
    const auto found = waterfallCodes().find(platform);
    if (found == waterfallCodes().end()) return kAdTypeUnknown;
    switch (showType) {
        case kAdShowTypeBanner: return found->second.banner;
        case kAdShowTypeInterstitial: return found->second.interstitial;
        case kAdShowTypeVideo: return found->second.video;
        default: return kAdTypeUnknown;
    }
}

// The pointer is borrowed: the factory keeps its reference, so the caller does not release it.
AdAdapter* AdAdapterFactory::getAdapter(const std::string& key) const {
    const auto found = adapters.find(key);
    return found == adapters.end() ? nullptr : found->second;
}

AdAdapter* AdAdapterFactory::getOrCreateAdapter(AdType type, const std::string& key, const std::string& adId,
                                                const std::string& platform) {
    // The key alone decides: when a unit exists, the type, id and platform passed here are
    // ignored.
    if (AdAdapter* unit = getAdapter(key)) return unit;
    AdAdapter* unit = AdAdapter::create(type, key, adId, platform);
    if (unit == nullptr) return nullptr;
    // create returns an autoreleased unit, so without this reference the map would hold a dangling
    // pointer once the pool drains.
    unit->retain();
    adapters.emplace(key, unit);
    return unit;
}

// Can be run again for the same strategy, since keys that already have a unit are skipped. If two
// items share a key, the first one visited makes the unit.
void AdAdapterFactory::createAllAdaptersFromStrategy(PreloadStrategy* strategy, AdShowType showType) {
    if (strategy == nullptr) return;
    for (const auto& [name, item] : strategy->getItems()) {
        if (getAdapter(item.adKey) != nullptr) continue;
        getOrCreateAdapter(adTypeForPlatform(showType, item.platform), item.adKey, item.adId, item.platform);
    }
}

}  // namespace ad
