/// The analytics event log: custom events and the events of ads and sessions, sent through the Java layer.
#pragma once

#include <map>
#include <string>

namespace kelAnalytics {

/// The analytics event kinds; each value names one event.
enum ANA_LOG_EVENT_TYPE : int;

class KelGoogleAnalytics {
public:
    static KelGoogleAnalytics* getInstance();

    /// Sends "ANA_kce_" + name with the parameters.
    void onKelANACustomEvent(std::string name, std::map<std::string, std::string> params);
    /// Sends the app-pause event with the whole seconds since the session time was last noted, and notes it again.
    void onAppPause();
    /// Notes the session start and sends the app-resume event.
    void onAppResume();
    /// Sends the ad-click event with the unit's id.
    void onAdClicked(std::string adId);
    /// Sends the event of a level whose measured duration came out negative.
    void onFacebookBannerBid(int oldTime, int levelTime);
    /// Sends the event of a wanted ad: the ad type (1 banner, 2 interstitial, 3 video), its timing and level.
    void onAdShouldShow(int adType, std::string timing, int level);
    /// Sends the event of an ad wanted while the network was up.
    void onInternetOKShouldShowAd(std::string adId);

    /// The ad-show event of one shown ad.
    void onAdShow(std::string adKey, float ecpm, int adType, std::string adPlatform, std::string lessAdKey,
                  std::string timing, std::string fbEncryptedCpm);
    /// Notes the eCPM of the last ad shown.
    void setPrice(float price);
    /// The country event, sent when the country differs from the one last sent.
    void onAdWorthCountryGot(const std::string& country);
    // Install, device and network events; the first three go out only when their value is new.
    void onGotIPAndServerTime(std::string ip, int serverTime);
    void onGotUserIDFA(std::string idfa);
    void onAdSourceGot(std::string api, std::string channel, std::string subChannelFrom, std::string subChannelCreative,
                       std::string country, float price, std::string campaignId, std::string fbDeeplink);
    /// A value event without parameters.
    void onKelAnalyticsEventNoParam(ANA_LOG_EVENT_TYPE kind);
    /// A value event with a money value.
    void onKelAnalyticsEventPurchase(ANA_LOG_EVENT_TYPE kind, float value);

    /// How a level ended, as the user statistics report it.
    enum ANA_LEVEL_END_TYPE {
        ANA_LEVEL_END_WIN = 1,
        ANA_LEVEL_END_FAIL = 2,
        ANA_LEVEL_END_REPLAY = 3,
        ANA_LEVEL_END_QUIT = 4,
    };
    /// The level-start event.
    void onLevelStart(int level);
    /// The level-end event with the level's seconds; "moves" goes out only for a won level.
    void onLevelEnd(int level, ANA_LEVEL_END_TYPE endType, int levelTime, int moves);

    /// Names of the ad unit codes for the analytics events, by code; a code read that is missing gets an empty name.
    std::map<int, std::string>& getAdTypeNames() { return _adTypeNames; }

private:
    std::map<int, std::string> _adTypeNames;
};

}  // namespace kelAnalytics

/// The analytics singleton, set by the game's start-up before any level runs; null before that.
extern kelAnalytics::KelGoogleAnalytics* g_rga;
