/// The single owner of every ad unit, by key. Units are made when the configuration is read and live for the
/// whole run; the natives, pools, auctions and value tracking find them here.
#pragma once

#include <string>
#include <unordered_map>

#include "ad/AdTypes.h"
#include "engine/core/Ref.h"

namespace ad {

class AdAdapter;
class PreloadStrategy;

class AdAdapterFactory : public engine::Ref {
public:
    static AdAdapterFactory* getInstance();

    /// The waterfall code of a network name (exact) for a kind; 999 for anything it does not know.
    static AdType adTypeForPlatform(AdShowType showType, const std::string& platform);

    /// The unit held under the key, or null.
    AdAdapter* getAdapter(const std::string& key) const;
    /// The unit held under the key whatever its type, or a new one made and kept.
    AdAdapter* getOrCreateAdapter(AdType type, const std::string& key, const std::string& adId,
                                  const std::string& platform);
    /// Makes sure every entry of the strategy has a unit; the first pool that names a key decides its unit.
    void createAllAdaptersFromStrategy(PreloadStrategy* strategy, AdShowType showType);

    const std::unordered_map<std::string, AdAdapter*>& getAdapters() const { return adapters; }

private:
    AdAdapterFactory() = default;
    ~AdAdapterFactory() override;

    std::unordered_map<std::string, AdAdapter*> adapters;
};

}  // namespace ad
