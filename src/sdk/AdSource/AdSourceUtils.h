/// Install attribution: the highest-priority install source found so far, and the requests that look for
/// sources that have not answered yet (the deferred deep link, the store referrer and its broadcast, the
/// maker's server-to-server attribution and the app-conversion API's first open), the ignore request to the
/// maker's server and the upload of the attribution snapshot.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sdk/AdSource/AdSource.h"

class AdMobResponseEvent;

namespace adsource {

class AdSourceUtils : public engine::Ref {
public:
    // Settings-store keys besides the store's own; the spelling must stay.
    /// The advertising id as the server requests carry it, written by the Java layer.
    static constexpr const char* kIdfaKey = "adsource_idfa";
    /// The install time of the server's reply, read by the ads-network events.
    static constexpr const char* kInstallTimeKey = "UnityEventsSaveKey_InstallTime";

    /// The process-wide record, created on first use with the stored highest-priority source.
    static AdSourceUtils* getInstance();

    /// Asks every source that has not answered yet; the answers arrive later through their own callbacks.
    void requestAllSource();
    /// Takes in one record from the source named by `api` ("facebook_api", "s2s", "google_ref_api",
    /// "broadcast" or "google_s2s_api").
    void receiveAdSource(const std::string& api, AdSource* record);

    void callS2SApi();
    void callGoogleS2SAPI();
    void googleS2SAPICallback(AdMobResponseEvent* result);
    void ignoreS2SUser();

    // Answers of the Java layer.
    void platformCallback_onFacebookApiGot(const std::string& text);
    void platformCallback_onGoogleReferrerApiGot(const std::string& text);
    void platformCallback_onGoogleReferrerBroadcastGot(const std::string& text);

    /// Makes the record current when the priority rule says so; whether it did.
    bool _updateMaxPrioritySource(AdSource* record);
    /// True when nothing is current yet, else only for a strictly higher priority.
    static bool _isNeedUpdateSource(const AdSource* candidate, const AdSource* current);

    /// The channel of the current install source ("unityads" for the ads network's installs); empty when none.
    std::string getCurrentChannel();
    /// The country of the current install source; empty when none.
    std::string getCountryCode();
    // The rest of the current install source, as the statistics uploads carry it; empty texts and 0 when none.
    std::string getCurrentSubChannelFrom();
    std::string getCurrentSubChannelCreative();
    std::string getCurrentCountry();
    float getCurrentPrice();

    /// Uploads the attribution snapshot when something changed since the last acknowledged upload.
    void sendLogs();

    bool logChangedWhileSending = false;
    int googleS2SCallbackCount = 0;

private:
    AdSourceUtils();
    /// The start-version gate: installs begun before the configured version gather no sources.
    static bool isGateOpen();
    void onS2SReply(const std::string& reply);
    void onIgnoreReply(const std::string& reply);
    void onLogsReply(const std::string& reply);
    std::string logsPayload();

    engine::RefPtr<AdSource> _currentSource;
};

}  // namespace adsource

/// Forwards an app-conversion result to the controller.
void google_s2_sapi_callback(AdMobResponseEvent* result);
