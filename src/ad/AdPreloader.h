/// One preload pass of one ad kind: walks every pool along its strategy, then asks every bidder for a price, and
/// when the last answer is in (or no price can be asked) starts the kind's auction. Without a network the pass
/// waits three minutes and then runs.
#pragma once

#include <string>

#include "ad/AdPage.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdTypes.h"
#include "engine/core/Ref.h"

namespace ad {

class AdAuction;
class AdBidder;

class AdPreloader : public engine::Ref {
public:
    /// Covers both the first-pass timer and the no-network retry, so at most one of them is pending.
    static constexpr const char* kRepreloadTimerKey = "nerwork_error_repreload_scheduler";
    static constexpr float kFirstPassDelaySeconds = 5.0f;
    static constexpr float kNoNetworkRetrySeconds = 180.0f;
    /// A pool that lost this many auctions in a row starts again from its root.
    static constexpr int kMaxAuctionFailures = 4;

    static AdPreloader* create();
    ~AdPreloader() override;

    AdPreloader* init(AdAuction* auction, const AdPoolMap& pools, const AdBidderList& bidders);
    void setAdShowType(AdShowType kind) { _adShowType = kind; }
    AdShowType getAdShowType() const { return _adShowType; }

    void firstPreloadAllPool();
    void preloadAllPool();
    void preload(const std::string& poolName);

    const AdPoolMap& getPoolMap() const { return _poolMap; }

    // Steps of a pass; public for the controllers' and tests' sake.
    void _preloadAll();
    void _preloadPool(const std::string& poolName);
    void _requestPriceAll();
    void _requestPrice(AdBidder* bidder);
    /// No pool has a walk under way; a pool without a strategy counts as idle.
    bool _isAllPoolPreloadFinish() const;
    bool _isMapBiddersHaveOneInState(int state) const;
    bool _isBiddersAllCantRequest() const;

private:
    std::string _kindText() const;
    void _onPoolFinished(const std::string& poolName, AdPoolPreloader::AdapterList& loaded);
    /// A bidder whose ad went stale before it showed would keep its ready state for ever and block all price
    /// requests of the kind: it goes back to idle.
    void _releaseStaleBidders();

    AdPoolMap _poolMap;
    AdBidderList _bidders;
    engine::RefPtr<AdAuction> _auction;
    AdShowType _adShowType = kAdShowTypeUnknown;
};

}  // namespace ad
