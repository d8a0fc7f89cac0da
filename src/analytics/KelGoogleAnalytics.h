/// The analytics event log: every reported moment (a level, an ad, an install source, a value event, a custom
/// event) becomes one named event with a flat JSON object of parameters plus the common fields, numbered by a
/// counter that survives restarts, and handed to the Java layer's analytics.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "util/Json.h"

namespace kelAnalytics {

/// The analytics event kinds; each value names one event, and the value travels as "id".
enum ANA_LOG_EVENT_TYPE : int {
    ANA_kRegistUser = 1,
    ANA_kUpdateCountry = 2,
    ANA_kLevelStart = 3,
    ANA_kLevelEnd = 4,
    ANA_kAdShow = 5,
    ANA_kAdClick = 6,
    ANA_kAdSourceGot = 7,
    ANA_kAdShouldShow = 8,
    ANA_kAppOnResume = 9,
    ANA_kAppOnPause = 10,
    ANA_kGotIP = 11,
    ANA_kUpdateUser = 12,
    ANA_kInternalAdConfig = 21,
    ANA_kInternalAdDownload = 22,
    ANA_kMapIconShow = 23,
    ANA_kLevelOverIconTableShow = 24,
    ANA_kInternalAdInterstitialShow = 25,
    ANA_kCustomEvent = 31,
    ANA_kAdShouldShowNetOk = 32,
    ANA_kUnityEventTest = 33,
    ANA_kGotUserIDFA = 39,
    ANA_kPurchase = 41,
    ANA_kKelGeneralEvent_LV = 42,
    ANA_kKelGeneralEvent_MV = 43,
    ANA_kKelGeneralEvent_HV = 44,
    ANA_kKelGeneralEvent_LP = 45,
    ANA_kKelGeneralEvent_HP = 46,
    ANA_kKelGeneralEvent_BaseValue = 47,
    ANA_kKelGeneralEvent_5Mins = 48,
    ANA_kKelGeneralEvent_God = 49,
    ANA_kKelGeneralEvent_AdWorth001 = 51,
    ANA_kKelGeneralEvent_AdWorth01 = 52,
    ANA_kKelGeneralEvent_AdWorth0005_1D = 53,
    ANA_kOnBannerShowOrRefresh = 79,
    ANA_kOnFacebookBannerBid = 80,
    ANA_kKelGeneralEvent_Riruro_LV = 81,
    ANA_kKelGeneralEvent_Login5Day = 90,
    ANA_kGetReward = 101,
    ANA_kInitPurchase = 102,
    ANA_kInAppPurchase = 103,
    ANA_kConsume = 104,
    ANA_kPaymentAction = 105,
};

class KelGoogleAnalytics {
public:
    /// The ad unit codes that have a name in the events.
    enum ANA_AD_TYPE : int {
        AdType_Interstitial_Admob = 100,
        AdType_Interstitial_Facebook = 101,
        AdType_Interstitial_Chartboost = 102,
        AdType_Interstitial_Applovin = 103,
        AdType_Interstitial_Vungle = 104,
        AdType_Interstitial_Unity = 105,
        AdType_Interstitial_IronSource = 107,
        AdType_Interstitial_Facebook_Bid = 109,
        AdType_Interstitial_Criteo_Bid = 110,
        AdType_Interstitial_Pangel = 111,
        AdType_Interstitial_Pangel_Bid = 112,
        AdType_Native_Vorlund = 206,
        AdType_Video_Admob = 300,
        AdType_Video_Facebook = 301,
        AdType_Video_Vungle = 304,
        AdType_Video_Unity = 305,
        AdType_Video_Applovin = 306,
        AdType_Video_IronSource = 307,
        AdType_Video_Tapjoy = 308,
        AdType_Video_Facebook_Bid = 309,
        AdType_Video_Pangle = 310,
        AdType_Video_Pangle_Bid = 311,
        AdType_Banner_Admob = 400,
        AdType_Banner_Facebook = 401,
        AdType_Banner_Criteo_Bid = 402,
        AdType_Banner_Facebook_Bid = 403,
        AdType_Banner_Smaato = 405,
        AdType_Banner_Applovin = 406,
        AdType_Banner_Pangle = 407,
        AdType_Banner_Pangle_Bid = 408,
        AdType_Unknown = 999,
    };

    /// How a level ended, as the user statistics report it.
    enum ANA_LEVEL_END_TYPE {
        ANA_LEVEL_END_WIN = 1,
        ANA_LEVEL_END_FAIL = 2,
        ANA_LEVEL_END_REPLAY = 3,
        ANA_LEVEL_END_QUIT = 4,
    };

    using Params = std::map<std::string, pz::Json>;

    // Stored keys of the engine's settings store; the spellings must stay.
    static constexpr const char* kLogIndexKey = "ana20201231_logindex";
    static constexpr const char* kRegisteredKey = "ana20201231_k1reg";
    static constexpr const char* kIdfaKey = "kelAnalytics_saveUserIdfa";
    static constexpr const char* kCountryKey = "ana20201231_k2cou";
    static constexpr const char* kIpKey = "onGotIPAndServerTime_KelANAEventLog";
    /// The longest sub-channel text an install-source event carries, in bytes.
    static constexpr size_t kMaxSubChannelBytes = 98;

    /// The singleton; the first call numbers and sends the one-time registration event.
    static KelGoogleAnalytics* getInstance();

    // The send path.
    void addOtherEventInfoAndSend(ANA_LOG_EVENT_TYPE type, Params& params);
    void addOtherEventInfoAndSend(const std::string& name, ANA_LOG_EVENT_TYPE type, Params& params);
    /// The JSON text of the parameters over the common fields.
    std::string addOtherEventInfo(ANA_LOG_EVENT_TYPE type, Params& params);
    static std::string _getEventNameWithEventType(ANA_LOG_EVENT_TYPE type);

    // The blacklist of devices whose events are never sent.
    void isInAnalyticsBlacklist(const std::string& deviceId);
    static void addAnalyticsBlacklist(const std::string& deviceId);
    bool isBlocked() const { return _blocked; }

    /// Notes the eCPM of the last ad shown.
    void setPrice(float price) { _lastAdPrice = price; }
    float getPrice() const { return _lastAdPrice; }
    void _addAdWorthEventArgs(ANA_LOG_EVENT_TYPE type, float value, Params& params);
    static std::string to_string_kelana(const int& value);

    /// Names of the ad unit codes for the analytics events, by code; a code read that is missing gets an empty name.
    std::map<int, std::string>& getAdTypeNames() { return _adTypeNames; }

    // Level events.
    void onLevelStart(int level);
    /// The level-end event with the level's seconds; "moves" goes out only for a won level.
    void onLevelEnd(int level, ANA_LEVEL_END_TYPE endType, int levelTime, int moves);

    // Ad events.
    /// The event of a wanted ad: the ad type (1 banner, 2 interstitial, 3 video), its timing and level.
    void onAdShouldShow(int adType, std::string timing, int level);
    void onAdShow(std::string adKey, float ecpm, int adType, std::string adPlatform, std::string lessAdKey,
                  std::string timing, std::string fbEncryptedCpm);
    void onAdClicked(std::string adId);
    /// The event of an ad wanted while the network was up.
    void onInternetOKShouldShowAd(std::string adId);
    /// The event of a level whose measured duration came out negative.
    void onFacebookBannerBid(int oldTime, int levelTime);
    void onBannerShowOrRefresh(std::string adKey, float ecpm, int showingTime, int oldTime, int nowTime);

    // Install, device and network events; the first three go out only when their value is new.
    void onAdWorthCountryGot(const std::string& country);
    void onGotIPAndServerTime(std::string ip, int serverTime);
    void onGotUserIDFA(std::string idfa);
    void onAdSourceGot(std::string api, std::string channel, std::string subChannelFrom, std::string subChannelCreative,
                       std::string country, float price, std::string campaignId, std::string fbDeeplink);

    // App life cycle.
    /// Notes the session start and sends the app-resume event.
    void onAppResume();
    /// Sends the app-pause event with the whole seconds since the session time was last noted, and notes it again.
    void onAppPause();

    // House ads.
    void onGetInternalAdConfig(const std::string& placementId, std::string adIds);
    void onDownloadInternalAd(const std::string& placementId, std::string adsId);
    void onInternalAdInterstitialShow(const std::string& placementId, std::string adId, int index);
    void onMapInternalAdShow(std::string adId);
    void onLevelOverInternalAdTableShow(std::string adId);

    // Value events.
    void onKelAnalyticsEventNoParam(ANA_LOG_EVENT_TYPE kind);
    void onKelAnalyticsEventPurchase(ANA_LOG_EVENT_TYPE kind, float value);
    void onKelAnalyticsEventPurchase(float value);
    void onKelAnalyticsEventPurchase01(float value);
    void onKelAnalyticsEventPurchase001(float value);

    /// Sends "ANA_kce_" + name with the parameters, each under "kelctm_" + its key.
    void onKelANACustomEvent(const std::string& name, const std::map<std::string, std::string>& params);
    void onKelANACustomEvent(const std::string& name, const std::map<std::string, pz::Json>& params);

    // Purchase analytics.
    void getReward(int timing, int levelId, const std::map<int, int>& items);
    void initPurchase(int sku, int timing, int levelId);
    void inAppPurchased(int sku, int levelId, int timing, const std::map<int, int>& items);
    void consume(int sku, int count, int levelId, const std::map<int, int>& items);
    void PaymentAction(int shopId, int timing, int action, int error);

private:
    KelGoogleAnalytics();
    void _registUser();
    void sendCustomEvent(const std::string& name, const Params& params);

    std::map<int, std::string> _adTypeNames;
    int32_t _eventLogIndex = 0;
    float _lastAdPrice = 0;
    int64_t _sessionStartMs = 0;
    std::string _lastSentIdfa;
    bool _blocked = false;

    static std::vector<std::string>& blacklist();
};

}  // namespace kelAnalytics

/// The analytics singleton, set by the game's start-up before any level runs; null before that.
extern kelAnalytics::KelGoogleAnalytics* g_rga;
