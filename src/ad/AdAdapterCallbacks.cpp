/// The Java side's reports to a plain unit: each sets the unit's state from whatever state it is in, runs the
/// registered callbacks, tells the listener of the request and reports to ad value tracking and analytics.
#include "ad/AdAdapter.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "adWorth/AdWorthLogSender.h"
#include "adWorth/AdWorthUtils.h"
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/VorlundAdStatistics.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"

namespace ad {
namespace {

constexpr int kSecondsPerMinute = 60;

}  // namespace

void AdAdapter::sdkCallbackOnAdStartLoading() {
    state = Loading;
    runCallbacks(startLoadCallbacks);
}

void AdAdapter::sdkCallbackOnAdLoaded() {
    state = LoadSuccessed;
    loadedMinute = now() / kSecondsPerMinute;
    if (preloadListener != nullptr) preloadListener->onLoadSuccess(this);
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    runCallbacks(loadedCallbacks);
    AdWorthLogSender::getInstance()->onAdLoadSuccessed(adId);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes the message by value.
void AdAdapter::sdkCallbackOnAdLoadError(bool flag, std::string message) {
    state = LoadFailed;
    // The listener hears first, so a listener that preloads this unit again has its new time-out cancelled below.
    if (preloadListener != nullptr) preloadListener->onLoadFail(this);
    lastFailSec = now();
    VorlundTool::AdLog("广告加载失败：%s, %s", adKey.c_str(), message.c_str());
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    runCallbacks(loadFailedCallbacks);
    AdWorthLogSender::getInstance()->onAdLoadFailed(adId, flag, message);
}

void AdAdapter::sdkCallbackOnSdkAdContinue() {
    VorlundTool::AdLog("广告继续传递：%s", adKey.c_str());
    unscheduleRequestDelayChecker();
    unscheduleRequestTimeoutChecker();
    runCallbacks(loadFailedCallbacks);
}

void AdAdapter::sdkCallbackChangeLoadedState2Failed() {
    state = LoadFailed;
    VorlundTool::AdLog("视频广告状态被设置为失败: %s", adKey.c_str());
}

void AdAdapter::sdkCallbackOnAdShow() {
    state = Showing;
    VorlundTool::AdLog("广告展示: %s", adId.c_str());
    if (adShowCallback) {
        VorlundTool::AdLog("有注册广告展示: %s", adId.c_str());
        adShowCallback();
    }
    AdWorthLogSender::getInstance()->onAdShow(adId);
    // Reading by code adds a missing code with an empty name, and the empty name is reported.
    const std::string name = kelAnalytics::KelGoogleAnalytics::getInstance()->getAdTypeNames()[adType];
    AdWorthUtils::getInstance()->hasDisplayPlacement(adKey, adType, name);
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdShown(this);
    if (videoListener != nullptr) videoListener->onVideoAdShown(this);
}

void AdAdapter::sdkCallbackOnAdClicked() {
    VorlundTool::AdLog("广告点击: sdkCallbackOnAdClicked");
    if (adClickedCallback) adClickedCallback();
    AdWorthLogSender::getInstance()->onAdClicked(adId);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onAdClicked(adId);
    VorlundAdStatistics::getInstance()->sendAdVipUser();
    if (isAdTypeBannerAd(adType)) VorlundFile::getInstance()->addTotalBannerAdClickNum();
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdClicked(this);
    if (videoListener != nullptr) videoListener->onVideoAdClicked(this);
}

void AdAdapter::sdkCallbackOnAdClosed() {
    state = Closed;
    VorlundTool::AdLog("广告关闭: %s", adId.c_str());
    if (adClosedCallback) adClosedCallback();
    if (videoClosedCallback) videoClosedCallback();
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdClosed(this);
    if (videoListener != nullptr) videoListener->onVideoAdClosed(this);
    // The banner comes back unless it is already visible on both counts.
    AdUtils* facade = AdUtils::shared();
    if (AdUtilsBanner* banner = facade->getBannerController();
        banner != nullptr && !(banner->isOuterVisible() && banner->isInnerVisible())) {
        banner->_setShow();
    }
    if (adType == kAdTypeAdmobAppOpen) facade->setAppOpenAdsShowing(false);
}

void AdAdapter::sdkCallbackOnAdVideoAdRewardGot() {
    state = Closed;
    VorlundTool::AdLog("视频广告发放奖励: %s", adKey.c_str());
    if (adClosedCallback) adClosedCallback();
    if (videoRewardCallback) videoRewardCallback();
    if (videoListener != nullptr) videoListener->onVideoAdRewardGot(this);
}

}  // namespace ad
