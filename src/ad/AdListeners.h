/// The four interfaces through which an ad unit reports: the end of a load, and the life of a shown banner,
/// interstitial or rewarded video. Every operation does nothing by default, so an implementer overrides only
/// what it needs. Units hold these as borrowed pointers and never delete them.
#pragma once

#include <string>

namespace ad {

class AdAdapter;

class AdPreloadListener {
public:
    virtual ~AdPreloadListener() = default;
    virtual void onLoadSuccess(AdAdapter* /*unit*/) {}
    virtual void onLoadDelay(AdAdapter* /*unit*/) {}
    virtual void onLoadTimeout(AdAdapter* /*unit*/) {}
    virtual void onLoadFail(AdAdapter* /*unit*/) {}
    /// A winning bidder's load after the auction ended or timed out.
    virtual void onAdBidderPreloadFinish() {}
};

class AdBannerShowListener {
public:
    virtual ~AdBannerShowListener() = default;
    virtual void onBannerAdReadyToShow() {}
    virtual void onBannerAdShown(AdAdapter* /*unit*/) {}
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes the message by value.
    virtual void onBannerAdShowFailed(std::string /*message*/) {}
    virtual void onBannerAdClicked(AdAdapter* /*unit*/) {}
};

class AdIntersitialShowListener {
public:
    virtual ~AdIntersitialShowListener() = default;
    virtual void onIntersitialReadyToShow() {}
    virtual void onIntersitialAdShown(AdAdapter* /*unit*/) {}
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes the message by value.
    virtual void onIntersitialAdShowFailed(std::string /*message*/) {}
    virtual void onIntersitialAdClosed(AdAdapter* /*unit*/) {}
    virtual void onIntersitialAdClicked(AdAdapter* /*unit*/) {}
};

class AdVideoShowListener {
public:
    virtual ~AdVideoShowListener() = default;
    virtual void onVideoReadyToShow() {}
    virtual void onVideoAdShown(AdAdapter* /*unit*/) {}
    virtual void onVideoAdRewardGot(AdAdapter* /*unit*/) {}
    virtual void onVideoAdRewardCanceled(AdAdapter* /*unit*/) {}
    virtual void onVideoAdClosed(AdAdapter* /*unit*/) {}
    virtual void onVideoAdClicked(AdAdapter* /*unit*/) {}
};

}  // namespace ad
