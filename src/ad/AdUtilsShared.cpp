/// Steps shared by the banner, interstitial and video controllers.
#include "ad/AdUtilsShared.h"

#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdPreloader.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundUserData.h"

namespace ad {

// Keeps the counts that shows and clicks leave behind, and rebuilds a kind's parts from
// configuration. countPoolShow raises all pools and then clears the shown unit's pool: with counts
// 2 and 4 and the second pool shown, they end at 3 and 0. isValidClick measures against the start
// timer named by kAdClickedTimer, so its answer depends on when that timer was last set.
void countPoolShow(const AdPoolMap& pools, const AdBiddable& shown) {
    for (const auto& [name, pool] : pools)
        pool->setAuctionFailCount(pool->getAuctionFailCount() + 1);
    // A bidder's win belongs to no pool, so every pool keeps its raised count.
    if (shown.isBidder || !shown.adapter) return;
    // Pools are named after networks, so the unit's network names its pool.
    if (const auto pool = pools.find(shown.adapter->platform); pool != pools.end())
        pool->second->setAuctionFailCount(0);
}

void countLevelAdClick() {
    const int level = VorlundUserData::getInstance()->getCurLevel();
    VorlundFile* file = VorlundFile::getInstance();
    file->setLevelAdClick(level, file->getLevelAdClick(level) + 1);
}

bool isValidClick() {
    return VorlundTool::getInstance()->getIntervalTimeForStart(kAdClickedTimer) > kValidClickSeconds;
}

void setUpKind(AdShowType kind, const pz::Json& config, AdKindParts parts) {
    // The fields are references: this empties the controller's own containers, so a repeated
    // set-up does not mix old and new entries.
    parts.pages.clear();
    parts.itemList.clear();
    parts.items.clear();
    parts.pools.clear();
    parts.bidders.clear();
    AdUtilsReader* reader = AdUtilsReader::create(kind, config);
    AdBiddersByNetwork byNetwork;
    reader->readPoolInfo(parts.itemList, parts.items, parts.pools);
    reader->readStrategyInfo(parts.pools);
    reader->readBiddersInfo(parts.bidders, byNetwork);
    // Pages are read last because they take the pools and byNetwork, which the earlier reads
    // receive first.
    reader->readPageInfo(parts.pools, byNetwork, parts.pages);
    parts.auction = AdAuction::create()->init(kind, parts.pools, parts.bidders);
    parts.preloader = AdPreloader::create()->init(parts.auction, parts.pools, parts.bidders);
    parts.preloader->setAdShowType(kind);
    parts.preloader->firstPreloadAllPool();
}

}  // namespace ad
