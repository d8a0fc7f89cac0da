/// The preload pass of one kind: pool walks, price requests, then the auction.
#include "ad/AdPreloader.h"

#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"

namespace ad {

namespace {

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// The object comes back with autorelease already called, so whoever keeps it needs a reference of
// its own. It does nothing until `init` has handed it the auction, pools and bidders.
AdPreloader* AdPreloader::create() {
    auto* preloader = new AdPreloader();
    preloader->autorelease();
    return preloader;
}

AdPreloader::~AdPreloader() {
    // The timers capture a bare `this`. One left pending would run on a destroyed preloader.
    scheduler()->unscheduleAllForTarget(this);
}

// Takes its own copy of both containers, so a later change to the caller's map or list does not
// reach a pass. Returns `this` to let creation and setup chain in one expression.
AdPreloader* AdPreloader::init(AdAuction* auction, const AdPoolMap& pools, const AdBidderList& bidders) {
    _poolMap = pools;
    _bidders = bidders;
    _auction = auction;
    return this;
}

std::string AdPreloader::_kindText() const {
    return getAdshowTypeString(_adShowType);
}

void AdPreloader::firstPreloadAllPool() {
    scheduler()->scheduleOnce([this](float) { preloadAllPool(); }, this, kFirstPassDelaySeconds, kRepreloadTimerKey);
}

void AdPreloader::preloadAllPool() {
    VorlundTool::AdLog("AdPreloader[%s]::全部广告开始请求", _kindText().c_str());
    if (VorlundPlatform::getInstance()->isNetworkAvailable()) {
        _preloadAll();
        return;
    }
    // The key is shared with the first-pass timer. Any timer pending under it already promises a
    // pass, so repeated calls without a network do not stack up retries.
    if (scheduler()->isScheduled(kRepreloadTimerKey, this)) {
        VorlundTool::AdLog("AdPreloader[%s]::无网络，等待尝试重新加载", _kindText().c_str());
        return;
    }
    VorlundTool::AdLog("AdPreloader[%s]::无网络，等待3分钟尝试重新加载", _kindText().c_str());
    // The retry enters `_preloadAll` directly, so it runs without testing the network a second
    // time.
    scheduler()->scheduleOnce([this](float) { _preloadAll(); }, this, kNoNetworkRetrySeconds, kRepreloadTimerKey);
}

void AdPreloader::_preloadAll() {
    bool anyWalk = false;
    for (const auto& [name, pool] : _poolMap) {
        if (!pool->getPreloader()) continue;
        anyWalk = true;
        // A pool whose walk is still running refuses the new start, so calling this in the middle
        // of a pass does not restart that pool.
        _preloadPool(name);
    }
    // No pool can walk: the pass goes straight to the prices.
    if (!anyWalk) _requestPriceAll();
}

void AdPreloader::_preloadPool(const std::string& poolName) {
    const auto found = _poolMap.find(poolName);
    if (found == _poolMap.end() || !found->second->getPreloader()) return;
    VorlundTool::AdLog("AdPreloader[%s]::[%s]开始加载", _kindText().c_str(), poolName.c_str());
    // The walk reports from a later frame, when this preloader may be gone. The weak pointer turns
    // such a report into a no-op, and the name is captured by value because the caller's string
    // may not live that long.
    engine::WeakPtr<AdPreloader> self(this);
    found->second->getPreloader()->start(
        [self, poolName](AdPoolPreloader::AdapterList& loaded) {
            AdPreloader* preloader = self.get();
            if (!preloader) return;
            preloader->_onPoolFinished(poolName, loaded);
        },
        nullptr);
}

void AdPreloader::_onPoolFinished(const std::string& poolName, AdPoolPreloader::AdapterList& loaded) {
    for (const auto& unit : loaded) {
        VorlundTool::AdLog("AdPreloader[%s]::[%s]请求成功", _kindText().c_str(), unit->adKey.c_str());
    }
    VorlundTool::AdLog("AdPreloader[%s]::pool[%s]请求全部结束，共成功%d个", _kindText().c_str(), poolName.c_str(),
                       static_cast<int>(loaded.size()));
    // The number of loaded units goes into the log only: a pool that reports 0 units still leads
    // on to the prices.
    _requestPriceAll();
}

// With no pools, or none that has a preloader, the answer is true and nothing holds the price step
// back.
bool AdPreloader::_isAllPoolPreloadFinish() const {
    for (const auto& [name, pool] : _poolMap) {
        if (pool->getPreloader() && pool->getPreloader()->isRunning()) return false;
    }
    return true;
}

bool AdPreloader::_isMapBiddersHaveOneInState(int state) const {
    for (const auto& bidder : _bidders) {
        if (static_cast<int>(bidder->getState()) == state) return true;
    }
    return false;
}

// Despite the name, one bidder that is preloading or ready is enough for true. With three bidders
// of which only the second is ready, the loop stops there and no prices are asked. An empty list
// gives false, which is why `_requestPriceAll` tests for it separately.
bool AdPreloader::_isBiddersAllCantRequest() const {
    for (const auto& bidder : _bidders) {
        if (bidder->isPreloadingOrReady()) return true;
    }
    return false;
}

void AdPreloader::_releaseStaleBidders() {
    for (const auto& bidder : _bidders) {
        if (bidder->getState() != AdBidderState::AD_READY) continue;
        AdAdapter* unit = bidder->getAdapter();
        // A ready bidder without a unit counts as stale too, and falls through to the reset.
        if (unit && unit->isReady()) continue;
        VorlundTool::AdLog("AdPreloader[%s]::[%s]广告已过期，重新问价", _kindText().c_str(),
                           unit ? unit->adKey.c_str() : "");
        bidder->setState(AdBidderState::INIT);
    }
}

void AdPreloader::_requestPriceAll() {
    // Every pool that finishes calls this. While another pool still walks the call ends here, and
    // the report of the last one carries the pass on.
    if (!_isAllPoolPreloadFinish()) return;
    // Has to run before the test below: a bidder still marked ready with a stale ad would make
    // that test true and skip the price requests.
    _releaseStaleBidders();
    if (_bidders.empty() || _isBiddersAllCantRequest()) {
        VorlundTool::AdLog("AdPreloader[%s]::加载全部完成，比价就绪", _kindText().c_str());
        if (_auction) _auction->doAuction();
        return;
    }
    // Copy: a price answer may arrive synchronously and start the auction while the loop runs.
    const AdBidderList bidders = _bidders;
    for (const auto& bidder : bidders)
        _requestPrice(bidder);
}

void AdPreloader::_requestPrice(AdBidder* bidder) {
    if (bidder->getState() == AdBidderState::HANG_UP) return;
    VorlundTool::AdLog("AdPreloader[%s]::pool[%s]开始问价", _kindText().c_str(),
                       bidder->getAdapter() ? bidder->getAdapter()->platform.c_str() : "");
    // Bidders outlive a configuration read again: the callback must not reach a preloader that is gone.
    engine::WeakPtr<AdPreloader> self(this);
    bidder->requestPrice([self]() {
        AdPreloader* preloader = self.get();
        // Each answer checks the whole list. With three requests out, an answer that still finds a
        // bidder in the requesting state returns, and the one that finds none left starts the
        // auction.
        if (!preloader || preloader->_isMapBiddersHaveOneInState(static_cast<int>(AdBidderState::REQUETING_PRICE))) {
            return;
        }
        VorlundTool::AdLog("AdPreloader[%s]::加载全部完成，比价就绪", preloader->_kindText().c_str());
        if (preloader->_auction) preloader->_auction->doAuction();
    });
}

void AdPreloader::preload(const std::string& poolName) {
    for (const auto& [name, pool] : _poolMap) {
        VorlundTool::AdLog("AdPreloader[%s]::[%s]比价失败次数[%d]", _kindText().c_str(), name.c_str(),
                           pool->getAuctionFailCount());
        // The comparison is strict: 4 lost auctions leave the pool alone, the 5th starts its walk.
        // The count goes back to 0 first, so the next calls do not start it again for the same
        // losses.
        if (pool->getAuctionFailCount() > kMaxAuctionFailures) {
            VorlundTool::AdLog("AdPreloader[%s]::[%s]累计5次比价失败，从头开始加载", _kindText().c_str(), name.c_str());
            pool->setAuctionFailCount(0);
            _preloadPool(name);
        }
    }
    if (_poolMap.count(poolName)) {
        _preloadPool(poolName);
    } else {
        // A name that is no pool's goes straight to the prices. If the loop above has just started
        // a walk, `_requestPriceAll` returns early and that walk's end calls it again.
        _requestPriceAll();
    }
}

}  // namespace ad
