/// The single entry point of the ad layer: owns the banner, interstitial and rewarded-video controllers, reads
/// the server configuration's "ad" object at start-up, keeps the global timings and the showing flags and
/// switches, and follows the app's trips to the background so that an interstitial can greet the player on return.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdUtilsBanner;
class AdUtilsInterstitial;
class AdUtilsVideo;

class AdUtils : public engine::Ref {
public:
    /// The custom resume action is handed the resume page.
    using ResumeAction = std::function<void(std::string& page)>;

    /// Default global timings, used until (or unless) the configuration names others.
    static constexpr int kDefaultShowGapSeconds = 5;
    static constexpr int kDefaultBannerRefreshSeconds = 50;
    static constexpr int kMinBannerRefreshSeconds = 30;
    static constexpr int kDefaultRequestTimeOut = 45;
    /// The resume interstitial waits this long after a return from the background.
    static constexpr float kResumeDelaySeconds = 0.3f;
    static constexpr const char* kResumeTimerKey = "ad_game_onResume";

    /// The facade, created on first use with its three controllers; never destroyed.
    static AdUtils* shared();

    /// Reads the configuration when the app configuration enables the ad SDK; otherwise nothing.
    void init();
    /// Reads the server configuration's "ad" object and configures the three controllers. A missing required
    /// member is logged and leaves the ad layer unconfigured.
    void initAdUitls();
    /// The same over a given server configuration (its "ad" and "version" members).
    void initAdUitls(const pz::Json& serverConfig);
    /// Whether the last `initAdUitls` found a complete configuration.
    bool isConfigured() const { return _configured; }

    /// Whether a dotted version text is above "6.2.0".
    static bool _CompareWithMinVersion(const std::string& version);

    // Background and foreground.
    void onPause();
    void onEnterBackground();
    void onResume();
    void onEnterForeground();

    void setOnResumePage(const std::string& page) { _resumePage = page; }
    const std::string& getOnResumePage() const { return _resumePage; }
    void setCustomOnResume(const ResumeAction& action) { _customResume = action; }

    AdUtilsBanner* getBannerController() const { return _banner; }
    AdUtilsInterstitial* getInterstitialController() const { return _interstitial; }
    AdUtilsVideo* getVideoController() const { return _video; }

    int getShowGap() const { return _showGap; }
    int getBannerRefresh() const { return _bannerRefresh; }
    int getRequestTimeOut() const { return _requestTimeOut; }
    const std::string& getConfigVersion() const { return _configVersion; }

    // Showing flags and switches.
    void setAdShowing(bool on) { _adShowing = on; }
    bool getAdShowing() const { return _adShowing; }
    void setAdShowingVideo(bool on) { _adShowingVideo = on; }
    bool getAdShowingVideo() const { return _adShowingVideo; }
    void setAppOpenAdsShowed(bool on) { _appOpenShowed = on; }
    bool isAppOpenAdsShowed() const { return _appOpenShowed; }
    void setAppOpenAdsShowing(bool on) { _appOpenShowing = on; }
    bool isAppOpenAdsShowing() const { return _appOpenShowing; }
    void setVorlundAdActivate(bool on) { _vorlundActivate = on; }
    bool isVorlundAdActivate() const { return _vorlundActivate; }
    void setInterstitialAdActivate(bool on) { _interstitialActivate = on; }
    bool isInterstitialAdActivate() const { return _interstitialActivate; }

private:
    AdUtils();
    ~AdUtils() override;

    /// Reads "showGap", "bci" and "request_time_out"; false when a required member is missing.
    bool _readGlobalConfig(const pz::Json& global);
    /// Sets every configured network up in the Java layer.
    void _initPlatformAppId(const pz::Json& platformIds);
    void _onResumeTimer();

    std::string _resumePage = "Before";
    AdUtilsVideo* _video = nullptr;
    AdUtilsInterstitial* _interstitial = nullptr;
    AdUtilsBanner* _banner = nullptr;
    int _showGap = kDefaultShowGapSeconds;
    int _bannerRefresh = kDefaultBannerRefreshSeconds;
    int _requestTimeOut = kDefaultRequestTimeOut;
    std::string _configVersion;
    ResumeAction _customResume;
    bool _configured = false;

    bool _adShowing = false;
    bool _adShowingVideo = false;
    bool _appOpenShowed = false;
    bool _appOpenShowing = false;
    bool _vorlundActivate = true;
    bool _interstitialActivate = true;
};

}  // namespace ad
