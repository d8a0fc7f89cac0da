/// Steps shared by the banner, interstitial and video controllers.
#include "ad/AdUtilsShared.h"

#include "ad/AdAdapter.h"
#include "ad/AdPool.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundUserData.h"

namespace ad {

void countPoolShow(const AdPoolMap& pools, const AdBiddable& shown) {
    for (const auto& [name, pool] : pools)
        pool->setAuctionFailCount(pool->getAuctionFailCount() + 1);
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

}  // namespace ad
