/// A named placement of one ad kind: its check chain, and the pools and bidders that serve it. The kind
/// controllers ask a page whether its conditions hold, whether it has a unit ready, and which ready unit pays most.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ad/AdCheckChain.h"
#include "ad/AdPool.h"
#include "ad/AdTypes.h"
#include "engine/core/Ref.h"

namespace ad {

class AdBidder;
class AdPool;

/// Pools by name; the ordered map fixes the order of waterfall entries and so their ties.
using AdPoolMap = std::map<std::string, engine::RefPtr<AdPool>>;
using AdBidderList = std::vector<engine::RefPtr<AdBidder>>;

class AdPage : public engine::Ref {
public:
    static AdPage* create();

    void init(const std::string& name, AdCheckChain* chain, const AdPoolMap& pools, const AdBidderList& bidders);

    const std::string& getName() const { return _name; }
    const AdPoolMap& getPools() const { return _pools; }
    const AdBidderList& getBidders() const { return _bidders; }
    AdCheckChain* getCheckChain() const { return _chain; }

    /// The chain exists and passes.
    bool isCheckChainOK();
    /// The best ready candidate: a ready bidder (leaving out in-level bidders when `withWaterfall`) or, only when
    /// no bidder qualifies and `withWaterfall` is set, the best ready waterfall unit; the empty record otherwise.
    AdBiddable getMaxPriceBiddable(bool withWaterfall);
    /// The chain passes and the best candidate is ready.
    bool isReady();
    /// The best candidate without waterfall is a bidder priced by the level time.
    bool isReadyToShowOnlyPlayWithinLevelAd();

private:
    std::string _name;
    engine::RefPtr<AdCheckChain> _chain;
    AdPoolMap _pools;
    AdBidderList _bidders;
};

}  // namespace ad
