/// The banner unit: its banner state decides readiness, and it drives the Java side's banner view.
#include "ad/AdAdapterBanner.h"

#include "ad/AdPlatformUtils.h"
#include "sdk/Tool/VorlundTool.h"

namespace ad {
namespace {

// Keeps a second state for the banner view next to the unit's own state and derives readiness from
// it. Requests set the banner state and then call the Java bridge; load reports set it and then
// hand over to the base class, which updates the shared state, the load time and the listeners.
// The names here are indexed by that banner state, so their order must follow
// AdAdapterBannerState.
const char* const kBannerStateNames[] = {"Inited", "Loading", "Loaded", "Error", "Show", "ShowPause", "Hide"};

}  // namespace

AdAdapterBanner::AdAdapterBanner() {
    VorlundTool::AdLog("AdAdapterBanner");
}

AdAdapterBanner::~AdAdapterBanner() {
    VorlundTool::AdLog("~AdAdapterBanner");
}

std::string AdAdapterBanner::getStateString() {
    if (bannerState < BannerInited || bannerState > BannerHide) return "";
    return kBannerStateNames[bannerState];
}

bool AdAdapterBanner::isReady() {
    isExpired();  // for its effect on the unit's state
    VorlundTool::AdLog("AdAdapter[banner]::isReady %s state = %s", adKey.c_str(), getStateString().c_str());
    // Staleness rests on the load time that the base class records in its loaded report, so the
    // overrides must keep calling the base.
    if (!isEcmpAndCountryReady() || isExpired()) return false;
    return bannerState == BannerLoaded || bannerState == BannerShowPause;
}

void AdAdapterBanner::preload() {
    bannerState = BannerLoading;
    AdPlatformUtils::preload(adKey);
}

void AdAdapterBanner::showBanner(AdBannerShowListener* listener) {
    bannerState = BannerShow;
    // Replaces the listener even with null, unlike the base class's show, which keeps the earlier
    // one.
    bannerListener = listener;
    AdPlatformUtils::showBanner(adKey);
}

void AdAdapterBanner::visibleShow() {
    AdPlatformUtils::visibleShowBanner(adKey);
}

void AdAdapterBanner::visibleHide() {
    AdPlatformUtils::visibleHideBanner(adKey);
}

// Pausing records the state as well as hiding the view, so a paused banner can count as ready;
// visibleHide alone leaves the state as it is.
void AdAdapterBanner::pauseBanner() {
    bannerState = BannerShowPause;
    visibleHide();
}

void AdAdapterBanner::resumeBanner() {
    bannerState = BannerShow;
    visibleShow();
}

void AdAdapterBanner::sdkCallbackOnAdStartLoading() {
    bannerState = BannerLoading;
    AdAdapter::sdkCallbackOnAdStartLoading();
}

void AdAdapterBanner::sdkCallbackOnAdLoaded() {
    // Set before the base call, whose listeners and callbacks may ask isReady at once.
    bannerState = BannerLoaded;
    AdAdapter::sdkCallbackOnAdLoaded();
}

void AdAdapterBanner::sdkCallbackOnAdLoadError(bool flag, std::string message) {
    bannerState = BannerError;
    AdAdapter::sdkCallbackOnAdLoadError(flag, std::move(message));
}

void AdAdapterBanner::sdkCallbackOnAdShow() {
    // The base report runs first, so the banner listener already sees the unit as Showing. The
    // banner state was set by showBanner and is not touched here.
    AdAdapter::sdkCallbackOnAdShow();
    if (bannerListener != nullptr) bannerListener->onBannerAdShown(this);
}

void AdAdapterBanner::sdkCallbackOnAdClosed() {
    AdAdapter::sdkCallbackOnAdClosed();
}

}  // namespace ad
