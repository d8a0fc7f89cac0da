/// A header bidder: an ad unit whose price is asked of its network before each auction. It keeps the answer,
/// hears from the auction whether it won or lost and passes that on, preloads its ad after a win, and relays
/// its unit's show reports to the controller that asked it to show. Every step has a time-out; a bidder that
/// misses one is parked for 120 s.
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "ad/AdListeners.h"
#include "ad/AdTypes.h"
#include "engine/core/Ref.h"

namespace ad {

class AdAdapter;

enum AdBidderState : int32_t {
    INIT = 1,
    REQUETING_PRICE = 2,
    PRICE_READY = 3,
    AUCTION_WIN = 4,
    AUCTION_LOSS = 5,
    PRELOADING_AD = 6,
    AD_READY = 7,
    PRELOAD_ERROR = 8,
    REQUEST_PRICE_ERROR = 9,
    HANG_UP = 10,
};

class AdBidder : public engine::Ref,
                 public AdPreloadListener,
                 public AdIntersitialShowListener,
                 public AdVideoShowListener,
                 public AdBannerShowListener {
public:
    using Callback = std::function<void()>;

    static constexpr float kPriceTimeoutSeconds = 4;
    static constexpr float kPreloadTimeoutSeconds = 6;
    static constexpr float kHangUpSeconds = 120;

    static AdBidder* create(AdAdapter* adapter);

    // Price side.
    /// Refused (the callback dropped) while the bidder is busy: states 3, 4, 6, 7 and 10.
    void requestPrice(const Callback& callback);
    void nativeCallbackOnPriceReady(float price);
    void nativeCallbackOnPriceError(std::string message);
    void nativeCallbackOnFacebookGotEncryptCPM(std::string text);
    void queryPriceTimeOutCheckCallback(float elapsed);
    void preloadTimeOutCheckCallback(float elapsed);
    void afterHangUp120SCallback(float elapsed);
    void notifyWin(float price);
    void notifyLoss(float price);
    /// The ranking price: the bid, or for banners the bid turned into a price per level or per 50 s.
    float getConvertedPrice();
    float getStatisticPrice() const;
    bool isPreloadingOrReady() const;
    std::string getStateString() const;

    // Ad side.
    void preloadAd(AdPreloadListener* listener);
    void showAd(AdIntersitialShowListener* listener);
    void showVideo(AdVideoShowListener* listener);
    void showBanner(AdBannerShowListener* listener);

    // Reports of the bidder's own unit.
    void onLoadSuccess(AdAdapter* unit) override;
    void onLoadDelay(AdAdapter* unit) override;
    void onLoadTimeout(AdAdapter* unit) override;
    void onLoadFail(AdAdapter* unit) override;
    void onBannerAdShown(AdAdapter* unit) override;
    void onBannerAdShowFailed(std::string message) override;
    void onBannerAdClicked(AdAdapter* unit) override;
    void onIntersitialAdShown(AdAdapter* unit) override;
    void onIntersitialAdShowFailed(std::string message) override;
    void onIntersitialAdClosed(AdAdapter* unit) override;
    void onIntersitialAdClicked(AdAdapter* unit) override;
    void onVideoAdShown(AdAdapter* unit) override;
    void onVideoAdRewardGot(AdAdapter* unit) override;
    void onVideoAdRewardCanceled(AdAdapter* unit) override;
    void onVideoAdClosed(AdAdapter* unit) override;
    void onVideoAdClicked(AdAdapter* unit) override;

    float getPrice() const { return price; }
    AdAdapter* getAdapter() const { return adapter; }
    int32_t getState() const { return state; }
    void setState(int32_t value) { state = value; }
    bool isLevelTimePricing() const { return levelTimePricing; }
    void setLevelTimePricing(bool on) { levelTimePricing = on; }
    void setStatisticPrice(float value) { statisticPrice = value; }
    const std::string& getEncryptCPM() const { return encryptCPM; }

    float price = 0;
    AdAdapter* adapter = nullptr;
    int32_t state = INIT;
    bool levelTimePricing = false;
    AdPreloadListener* preloadListener = nullptr;
    float statisticPrice = 0;
    AdBannerShowListener* bannerListener = nullptr;
    AdIntersitialShowListener* interstitialListener = nullptr;
    AdVideoShowListener* videoListener = nullptr;
    Callback priceCallback;
    std::string encryptCPM;

private:
    explicit AdBidder(AdAdapter* unit);
    ~AdBidder() override;

    const std::string& key() const;
    void handleLoadCallBack(AdAdapter* unit, int32_t newState);
    void schedulePriceTimeout();
    void schedulePreloadTimeout();
    void scheduleHangUp();
    void unscheduleTimer(const char* name);
};

/// Keeps one bidder per ad key for the whole run.
class AdBidderFactory : public engine::Ref {
public:
    static AdBidderFactory* getInstance();

    /// The bidder code of a network name (exact) for a kind: "criteo", "facebook" and "pangle" only.
    static AdType adTypeForPlatform(AdShowType kind, const std::string& network);

    AdBidder* getBidder(const std::string& key) const;
    /// The key's bidder; a new one around a unit of the factory when the key is new (kind and network are
    /// then used, else ignored).
    AdBidder* getOrCreateAdapter(AdShowType kind, const std::string& network, const std::string& key);

private:
    AdBidderFactory() = default;
    ~AdBidderFactory() override;

    std::unordered_map<std::string, AdBidder*> bidders;
};

}  // namespace ad
