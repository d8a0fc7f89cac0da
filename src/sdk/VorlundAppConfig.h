/// The switches that ship inside the app, read once per process from the INI asset "app.txt": whether the ad
/// mediation runs, which ad-value and attribution events are sent, the conversion-API credentials and a few
/// test switches. Section and key names match without regard to letter case; a missing asset, section or key
/// gives each getter's default.
#pragma once

#include <memory>
#include <string>

class VorlundAppConfig {
public:
    static VorlundAppConfig* getInstance();
    ~VorlundAppConfig();

    /// The first app version whose installations make install-source requests and run the ad-value events.
    /// Decided once per installation (from "app.txt", else the current version) and kept in the settings store.
    int getAdSourceStartAppVersion();
    int getAdSourceStartUseEventAppVersion();

    bool isUseAdSdk();
    bool isRequestGoogleS2S();
    /// Credentials of the conversion API: opaque texts, never logged.
    std::string getGoogleS2SDeviceToken();
    std::string getGoogleS2SLinkId();
    int getEventConfig_InGameTimeIntervalForEvent3_Minute();
    bool isEventOpen(const std::string& key);
    bool isSet0_TotalAdWorth3();
    bool isTestOpen(const std::string& key);
    int getTestInt(const std::string& key);
    std::string getTestString(const std::string& key);
    bool isSectionOpenBool(const std::string& section, const std::string& key);
    std::string getADIDx8x16();
    /// Refresh seconds of a banner by name; 50 unless the value is a plain decimal number.
    float getBannerRefreshTime(const std::string& name) const;

    /// The settings-store key of the decided version; the spelling must stay.
    static constexpr const char* kFirstSaveVersionKey = "VorlundAppConfig_adSourceFirstSaveVersion_no1";
    static constexpr const char* kAssetName = "app.txt";

private:
    VorlundAppConfig();
    void init();
    bool getBool(const char* section, const char* key, bool defaultValue) const;
    std::string getText(const char* section, const char* key) const;

    struct Document;
    std::unique_ptr<Document> _document;
    int _adSourceFirstSaveVersion = -1;
    std::string _googleS2SToken;
    std::string _googleS2SLinkId;
};
