/// The auction: ranking, the verdicts, and the statistic price of a winning bidder.
#include "ad/AdAuction.h"

#include <algorithm>
#include <cmath>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "adWorth/AdWorthUtils.h"
#include "sdk/Tool/VorlundTool.h"

namespace ad {

namespace {

// A bidder counts only while it holds an unused price, a waterfall unit only while its ad is
// loaded. The test runs twice in an auction: when the list is built and again when the winner is
// picked.
bool entryCanTakePart(const AdBiddable& entry) {
    if (entry.isBidder) return entry.bidder && entry.bidder->getState() == AdBidderState::PRICE_READY;
    return entry.adapter && entry.adapter->isReady();
}

}  // namespace

AdAuction* AdAuction::create() {
    auto* auction = new AdAuction();
    auction->autorelease();
    return auction;
}

// Units that are not ready are taken in too (`readyOnly` is false), so one that loads later can
// still join an auction. Waterfall entries go in before bidders, and with the stable sort this
// order decides ties: at equal rank the waterfall unit stays ahead.
AdAuction* AdAuction::init(AdShowType kind, const AdPoolMap& pools, const AdBidderList& bidders) {
    _adShowType = kind;
    _biddables = poolsToBiddables(pools, false);
    for (const auto& bidder : bidders)
        _biddables.push_back(bidderToBiddable(bidder));
    return this;
}

std::vector<AdBiddable> AdAuction::poolsToBiddables(const AdPoolMap& pools, bool readyOnly) {
    std::vector<AdBiddable> list;
    AdAdapterFactory* factory = AdAdapterFactory::getInstance();
    for (const auto& [name, pool] : pools) {
        if (!pool) continue;
        for (const auto& item : pool->getItems()) {
            AdAdapter* unit = factory->getAdapter(item->adKey);
            // A pool key that no strategy names has no unit; it cannot take part.
            if (!unit) continue;
            if (readyOnly && !unit->isReady()) continue;
            list.push_back(AdBiddable{AdWorthUtils::getInstance()->getEcpmForAdKey(item->adKey), unit, false, nullptr});
        }
    }
    return list;
}

AdBiddable AdAuction::bidderToBiddable(AdBidder* bidder) {
    return AdBiddable{bidder->price, bidder->getAdapter(), true, bidder};
}

float AdAuction::rankOf(const AdBiddable& entry) {
    return entry.isBidder && entry.bidder ? entry.bidder->getConvertedPrice() : entry.price;
}

void AdAuction::sortPrice(std::vector<AdBiddable>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const AdBiddable& a, const AdBiddable& b) { return rankOf(a) > rankOf(b); });
}

// Prices were copied into the entries when they were built, so they are read afresh here before
// each auction. A bidder's price in particular changes with every answer from its network.
void AdAuction::updateBiddablesPrice(std::vector<AdBiddable>& list) {
    for (auto& entry : list) {
        if (entry.isBidder) {
            if (entry.bidder) entry.price = entry.bidder->price;
        } else if (entry.adapter) {
            entry.price = AdWorthUtils::getInstance()->getEcpmForAdKey(entry.adapter->adId);
        }
    }
}

std::vector<AdBiddable> AdAuction::getAllBiddableVector() {
    std::vector<AdBiddable> list;
    for (const auto& entry : _biddables) {
        if (entryCanTakePart(entry)) list.push_back(entry);
    }
    return list;
}

void AdAuction::doAuction() {
    const std::string kind = getAdshowTypeString(_adShowType);
    // The flag stays set while a winning bidder loads its ad, so a call in that time is logged and
    // dropped. `onAdBidderPreloadFinish` clears it.
    if (_isAuctioning) {
        VorlundTool::AdLog("AdAuction[%s]::正在比价中，不可重复执行", kind.c_str());
        return;
    }
    _isAuctioning = true;
    // The refresh must come first, because the list built next holds copies of the entries.
    updateBiddablesPrice(_biddables);
    std::vector<AdBiddable> list = getAllBiddableVector();
    sortPrice(list);
    _doAuction(list);
}

void AdAuction::_doAuction(std::vector<AdBiddable>& list) {
    VorlundTool::AdLog("AdAuction[%s]::开始比价", getAdshowTypeString(_adShowType).c_str());
    if (list.empty()) {
        onAdBidderPreloadFinish();
        return;
    }
    const float lossPrice = list.front().price;
    size_t winner = list.size();
    for (size_t i = 0; i < list.size(); ++i) {
        if (winner == list.size()) {
            if (!entryCanTakePart(list[i])) continue;
            winner = i;
            if (list[i].isBidder) {
                // The winner hears the price of the next entry in rank order, or 0 when it stands
                // alone. With waterfall entries or non-banner bidders at 5, 3 and 2, the winner
                // hears 3 and the losing bidders hear 5.
                const float next = i + 1 < list.size() ? list[i + 1].price : 0.0f;
                // The win must be reported before the preload: `notifyWin` acts only in
                // PRICE_READY, and `preloadAd` leaves that state.
                list[i].bidder->notifyWin(next);
                list[i].bidder->preloadAd(this);
            }
            continue;
        }
        AdBidder* loser = list[i].isBidder ? list[i].bidder : nullptr;
        if (loser && loser->getState() == AdBidderState::PRICE_READY) {
            loser->notifyLoss(lossPrice);
            // `notifyLoss` does nothing for a price of 0 and would leave the bidder in
            // PRICE_READY, where `requestPrice` refuses it. Setting INIT here frees it in either
            // case.
            loser->setState(AdBidderState::INIT);
        }
    }
    // A waterfall winner is already loaded, so the auction ends at once. A winning bidder ends it
    // later, through the listener call after its load or time-out.
    if (winner == list.size() || !list[winner].isBidder) {
        onAdBidderPreloadFinish();
        return;
    }
    AdBidder* bidder = list[winner].bidder;
    bidder->statisticPrice = isAdTypeFacebookAd(bidder->getAdapter()->adType) ? _facebookStatisticPrice(list[winner])
                                                                              : bidder->getConvertedPrice();
}

// Looks through all entries, also those not ready, but skips the winner's own ad type and house
// ads. For a winner at 4.0 with others ranked 3.0 and 4.5, the distances are 1.0 and 0.5, so the
// entry at 4.5 is chosen and its unit's eCPM is booked. At equal distance the earlier entry stays.
float AdAuction::_facebookStatisticPrice(const AdBiddable& winner) {
    const float winnerPrice = winner.bidder->getConvertedPrice();
    const AdType winnerType = winner.adapter->adType;
    const AdBiddable* closest = nullptr;
    float closestDistance = 0;
    for (const auto& entry : _biddables) {
        if (!entry.adapter || entry.adapter->adType == winnerType || entry.adapter->adType == kAdTypeVorlund) continue;
        const float distance = std::fabs(rankOf(entry) - winnerPrice);
        if (!closest || distance < closestDistance) {
            closest = &entry;
            closestDistance = distance;
        }
    }
    // With no other entry to compare with, the winner's own converted price is booked.
    if (!closest) return winnerPrice;
    return AdWorthUtils::getInstance()->getEcpmForAdKey(closest->adapter->adId);
}

// Reached directly when no bidder has to load, otherwise as the winning bidder's preload listener.
// It runs after a failed or timed-out load too, so the flag cannot outlast the bidder's own
// time-out.
void AdAuction::onAdBidderPreloadFinish() {
    VorlundTool::AdLog("AdAuction[%s]::比价结束", getAdshowTypeString(_adShowType).c_str());
    _isAuctioning = false;
    if (_adShowType == kAdShowTypeBanner) {
        if (AdUtilsBanner* banner = AdUtils::shared()->getBannerController()) banner->onBannerAdReadyToShow();
    }
}

}  // namespace ad
