/// The page's readiness and its choice of the best-paying ready unit.
#include "ad/AdPage.h"

#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"

namespace ad {

AdPage* AdPage::create() {
    auto* page = new AdPage();
    page->autorelease();
    return page;
}

void AdPage::init(const std::string& name, AdCheckChain* chain, const AdPoolMap& pools, const AdBidderList& bidders) {
    _name = name;
    _chain = chain;
    _pools = pools;
    _bidders = bidders;
}

// A missing chain fails, whereas an existing chain with no checkers passes. A page whose chain was
// never set therefore never becomes ready.
bool AdPage::isCheckChainOK() {
    return _chain && _chain->check();
}

AdBiddable AdPage::getMaxPriceBiddable(bool withWaterfall) {
    std::vector<AdBiddable> candidates;
    for (const auto& bidder : _bidders) {
        if (bidder->getState() != AdBidderState::AD_READY) continue;
        AdAdapter* unit = bidder->getAdapter();
        if (!unit || !unit->isReady()) continue;
        // With the waterfall allowed, in-level bidders are left out, so isReady can't be satisfied
        // by one of them alone.
        if (withWaterfall && bidder->levelTimePricing) continue;
        candidates.push_back(AdAuction::bidderToBiddable(bidder));
    }
    // Bidders and waterfall are never compared with each other. One qualifying bidder at 0.5 is
    // enough for a waterfall unit at 3.0 not to be considered.
    if (candidates.empty()) {
        if (!withWaterfall) return AdBiddable{};
        candidates = AdAuction::poolsToBiddables(_pools, true);
    }
    if (candidates.empty()) return AdBiddable{};
    AdAuction::sortPrice(candidates);
    return candidates.front();
}

bool AdPage::isReady() {
    if (!isCheckChainOK()) return false;
    const AdBiddable best = getMaxPriceBiddable(true);
    return best.adapter && best.adapter->isReady();
}

// Passing false keeps the in-level bidders in the contest. The answer is still false if another
// bidder sorts ahead of them, and the check chain isn't consulted.
bool AdPage::isReadyToShowOnlyPlayWithinLevelAd() {
    const AdBiddable best = getMaxPriceBiddable(false);
    return best.isBidder && best.bidder && best.bidder->levelTimePricing;
}

}  // namespace ad
