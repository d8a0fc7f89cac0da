/// The banner unit: a banner stays on screen, is refreshed, and is hidden and shown again around full-screen
/// ads, so it keeps a banner state of its own beside the unit's state, and that decides its readiness.
#pragma once

#include "ad/AdAdapter.h"

namespace ad {

enum AdAdapterBannerState : int32_t {
    BannerInited = 0,
    BannerLoading = 1,
    BannerLoaded = 2,
    BannerError = 3,
    BannerShow = 4,
    BannerShowPause = 5,
    BannerHide = 6,
};

class AdAdapterBanner : public AdAdapter {
public:
    ~AdAdapterBanner() override;
    std::string getStateString() override;
    /// Loaded or paused, fresh, and past the load gate.
    bool isReady() override;
    /// Unlike `preload(listener)`, arms no time-out and keeps the listener.
    void preload() override;
    using AdAdapter::preload;
    void showBanner(AdBannerShowListener* listener) override;
    void visibleShow() override;
    void visibleHide() override;
    void pauseBanner() override;
    void resumeBanner() override;
    void sdkCallbackOnAdStartLoading() override;
    void sdkCallbackOnAdLoaded() override;
    void sdkCallbackOnAdLoadError(bool flag, std::string message) override;
    void sdkCallbackOnAdShow() override;
    void sdkCallbackOnAdClosed() override;

    int32_t getBannerState() const { return bannerState; }
    AdBannerShowListener* getBannerListener() const { return bannerListener; }

    int32_t bannerState = BannerInited;
    AdBannerShowListener* bannerListener = nullptr;

private:
    friend class AdAdapter;
    AdAdapterBanner();
};

}  // namespace ad
