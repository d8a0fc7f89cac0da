/// The one record of the ad layer that outlives every controller: when the last interstitial closed.
#pragma once

#include <cstdint>

#include "engine/core/Ref.h"

namespace ad {

class AdGlobalData : public engine::Ref {
public:
    /// Created on first use, never destroyed.
    static AdGlobalData* getInstance();

    /// Stamps the current wall-clock time in milliseconds.
    void updateLastInstersitialAdShowTime();
    /// Milliseconds of the last interstitial close; 0 before the first.
    int64_t getLastInstersitialAdShowTime() const { return _lastInterstitialCloseMs; }

private:
    AdGlobalData() = default;

    int64_t _lastInterstitialCloseMs = 0;
};

}  // namespace ad
