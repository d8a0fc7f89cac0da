/// The last interstitial close, stamped by the interstitial controller and read by the show-gap check.
#include "ad/AdGlobalData.h"

#include "ad/AdCommonUtils.h"

namespace ad {

AdGlobalData* AdGlobalData::getInstance() {
    static AdGlobalData* instance = new AdGlobalData();  // kept for the whole run
    return instance;
}

void AdGlobalData::updateLastInstersitialAdShowTime() {
    _lastInterstitialCloseMs = AdCommonUtils::millisecondNow();
}

}  // namespace ad
