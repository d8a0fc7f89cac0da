/// Reads pools and bidders of the ad mediation for the ad value code.
#include "adWorth/AdPoolQueries.h"

#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdTypes.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"

namespace ad {

// Answers lookups from the ad facade's controllers and the bidder factory. allPoolItems picks the
// controller by kind; if that controller is absent, the case breaks out to the same empty list
// that an unknown kind gets. The result of bidderOf can go straight into bidderAdType, which
// accepts null.
PoolItems allPoolItems(int showType) {
    AdUtils* facade = AdUtils::shared();
    switch (showType) {
        case kAdShowTypeBanner:
            if (facade->getBannerController()) return facade->getBannerController()->getAllPoolMap();
            break;
        case kAdShowTypeInterstitial:
            if (facade->getInterstitialController()) return facade->getInterstitialController()->getAllPoolMap();
            break;
        case kAdShowTypeVideo:
            if (facade->getVideoController()) return facade->getVideoController()->getAllPoolMap();
            break;
        default: break;
    }
    return {};
}

AdBidder* bidderOf(const std::string& adKey) {
    return AdBidderFactory::getInstance()->getBidder(adKey);
}

int bidderAdType(const AdBidder* bidder) {
    // A bidder without an adapter is treated like no bidder, so the type is read only from an
    // existing unit.
    return bidder && bidder->getAdapter() ? bidder->getAdapter()->getAdType() : kAdTypeUnknown;
}

}  // namespace ad
