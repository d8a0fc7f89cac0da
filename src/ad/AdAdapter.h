/// One ad unit: one key of one network (or of the house ads) for one ad kind. It forwards preload and show
/// requests to the Java ad bridge under its key; the Java side's reports come back through the natives, move
/// the unit's state, run the callbacks registered on it and tell the listener that started the request. It
/// guards its own requests: a load unanswered for 45 s fails, a loaded ad goes stale after 20 whole minutes,
/// and a failed unit of the Facebook network waits more than 60 s before it may load again.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "ad/AdListeners.h"
#include "ad/AdTypes.h"
#include "engine/core/Ref.h"

namespace ad {

enum AdAdapterState : int32_t {
    Initing = 0,
    Inited = 1,
    Loading = 2,
    LoadingDelayed = 3,
    LoadSuccessed = 4,
    LoadFailed = 5,
    Showing = 6,
    Expired = 7,
    Closed = 8,
};

class AdAdapter : public engine::Ref {
public:
    using Callback = std::function<void()>;
    using CallbackMap = std::map<std::string, Callback>;

    static constexpr float kRequestTimeoutSeconds = 45;
    static constexpr float kRequestDelaySeconds = 10;
    static constexpr int kExpireMinutes = 20;
    static constexpr int kFacebookFailCooldownSeconds = 60;

    /// A house-ad unit for 206, a banner unit for the banner codes, a plain unit otherwise; initialised.
    static AdAdapter* create(AdType type, const std::string& adKey, const std::string& adId,
                             const std::string& platform);
    void init(AdType type, const std::string& adKey, const std::string& adId, const std::string& platform);

    ~AdAdapter() override;
    virtual std::string getStateString();
    virtual bool isCanLoad();
    virtual bool isCanShow();
    virtual bool isReady();
    virtual bool isExpired();
    virtual void preload();
    virtual void preload(AdPreloadListener* listener);
    virtual void showBanner(AdBannerShowListener* listener);
    virtual void visibleShow();
    virtual void visibleHide();
    virtual void pauseBanner();
    virtual void resumeBanner();
    virtual void show();
    virtual void show(AdIntersitialShowListener* listener);
    virtual void showVideo(const Callback& onReward, const Callback& onClosed);
    virtual void showVideo(AdVideoShowListener* listener);
    virtual void nativeAdShow();
    virtual void nativeAdClicked();
    virtual void nativeAdClosed();
    virtual void nativeAdChoiceClicked();
    virtual void nativeAdRequestTimeout();
    virtual void sdkCallbackOnAdStartLoading();
    virtual void sdkCallbackOnAdLoaded();
    virtual void sdkCallbackOnAdLoadError(bool flag, std::string message);
    virtual void sdkCallbackOnSdkAdContinue();
    virtual void sdkCallbackOnAdShow();
    virtual void sdkCallbackOnAdClicked();
    virtual void sdkCallbackOnAdClosed();
    virtual void sdkCallbackOnAdVideoAdRewardGot();
    virtual void sdkCallbackChangeLoadedState2Failed();

    /// Whether a gated kind (the Smaato banner, the Pangle units that do not bid) knows its country and eCPM.
    bool isEcmpAndCountryReady();

    void scheduleRequestTimeoutChecker();
    void unscheduleRequestTimeoutChecker();
    void scheduleRequestDelayChecker();
    void unscheduleRequestDelayChecker();
    void requestTimeOutCheckCallback(float elapsed);
    void requestDelayCheckCallback(float elapsed);

    // Callbacks for code that watches a unit. A keyed registration keeps an existing entry under the same key;
    // unregistering answers how many entries went (0 or 1).
    void registOnAdStartLoad(const std::string& key, const Callback& callback);
    size_t unregistOnAdStartLoad(const std::string& key);
    void registOnAdLoaded(const std::string& key, const Callback& callback);
    size_t unregistOnAdLoaded(const std::string& key);
    void registOnAdLoadFailed(const std::string& key, const Callback& callback);
    size_t unregistOnAdLoadFailed(const std::string& key);
    void registOnRequestTimeout(const std::string& key, const Callback& callback);
    size_t unregistOnRequestTimeout(const std::string& key);
    void registOnRequestDelayed(const std::string& key, const Callback& callback);
    size_t unregistOnRequestDelayed(const std::string& key);
    void registOnAdShow(const Callback& callback) { adShowCallback = callback; }
    void registOnAdClicked(const Callback& callback) { adClickedCallback = callback; }
    void registOnAdClosed(const Callback& callback) { adClosedCallback = callback; }

    const std::string& getAdKey() const { return adKey; }
    AdType getAdType() const { return adType; }
    const std::string& getAdId() const { return adId; }
    const std::string& getPlatform() const { return platform; }
    int32_t getState() const { return state; }

    std::string adKey;
    AdType adType = kAdTypeUnknown;
    std::string adId;
    std::string platform;
    int32_t state = Initing;
    AdPreloadListener* preloadListener = nullptr;
    AdIntersitialShowListener* interstitialListener = nullptr;
    AdVideoShowListener* videoListener = nullptr;
    Callback videoClosedCallback;
    Callback videoRewardCallback;
    int32_t loadedMinute = 0;
    int32_t lastFailSec = 0;
    Callback adShowCallback;
    Callback adClosedCallback;
    Callback adClickedCallback;
    CallbackMap startLoadCallbacks;
    CallbackMap loadedCallbacks;
    CallbackMap loadFailedCallbacks;
    CallbackMap requestTimeoutCallbacks;
    CallbackMap requestDelayedCallbacks;

protected:
    AdAdapter();

    /// The kind text of the unit's code, for log lines.
    std::string kindName() const;
    /// Runs copies of the non-empty callbacks present now, in key order.
    static void runCallbacks(const CallbackMap& callbacks);
    static int32_t now();

private:
    static void insertCallback(CallbackMap& callbacks, const std::string& key, const Callback& callback);
};

}  // namespace ad
