/// The house-ad unit. It never calls the Java bridge: loads are answered at once from the house-ad controller,
/// and shows open the house full-screen presenter, which reports back as the Java side would. A show that has
/// nothing to open, and a rewarded-video show (house ads have none), are reported as failures at once, so
/// the controller that asked is never left waiting.
#include "ad/AdAdapterVorlund.h"

#include "ad/AdConditionGameResume.h"
#include "ad/AdUtils.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/Tool/VorlundTool.h"

namespace ad {

AdAdapterVorlund::~AdAdapterVorlund() = default;

bool AdAdapterVorlund::isReady() {
    return ready;
}

bool AdAdapterVorlund::isHasAd() {
    if (!AdUtils::shared()->isVorlundAdActivate()) return false;
    VorlundInterstitialAd* interstitial = VorlundAdController::getInstance()->getVorlundInterstitialAd(adKey);
    return interstitial != nullptr && !interstitial->getValidAdResData().is_null();
}

void AdAdapterVorlund::preload(AdPreloadListener* listener) {
    preloadListener = listener;  // a null listener clears it, unlike the plain unit
    scheduleRequestTimeoutChecker();
    if (isHasAd()) {
        ready = true;
        sdkCallbackOnAdLoaded();
    } else {
        ready = false;
        sdkCallbackOnAdLoadError(false, kNoFillMessage);
    }
}

void AdAdapterVorlund::show(AdIntersitialShowListener* listener) {
    interstitialListener = listener;  // a null listener clears it
    if (!AdUtils::shared()->isVorlundAdActivate()) {
        if (listener != nullptr) listener->onIntersitialAdShowFailed(kSwitchedOffMessage);
        return;
    }
    // The presenter opens nothing, and calls nobody back, for a missing interstitial or an item without
    // resources; finding the showable item here also makes it the current one.
    VorlundInterstitialAd* interstitial = VorlundAdController::getInstance()->getVorlundInterstitialAd(adKey);
    if (interstitial == nullptr || interstitial->getValidAdResData().is_null()) {
        VorlundTool::AdLog("%s: %s", kNothingToShowMessage, adKey.c_str());
        ready = false;
        if (listener != nullptr) listener->onIntersitialAdShowFailed(kNothingToShowMessage);
        return;
    }
    KelAdLayerController::getInstance()->openInterstitialAdLayer(VorlundAdTypeInterstitial, interstitial,
                                                                 interstitial->getCurShowAdIndex(), this);
    AdConditionGameResume::shared()->isNativeAdShowing = true;
    ready = false;
}

void AdAdapterVorlund::showVideo(AdVideoShowListener* listener) {
    // The Java side never got this key, so a Java show would be answered by nobody.
    if (listener != nullptr) videoListener = listener;
    ready = false;
    if (videoListener != nullptr) videoListener->onVideoAdRewardCanceled(this);
}

}  // namespace ad
