/// The native face of the SDK's Java class "a/a/a/platform": one member per static Java method, each one call
/// through the engine's JNI helper. A Java method that cannot be found is no error for the caller: the member
/// returns the neutral value of its result (0, false or an empty text) and does nothing else.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "util/Json.h"

class VorlundPlatform {
public:
    static VorlundPlatform* getInstance();

    /// The Java class every member calls, and the analytics class of the ad-show event.
    static constexpr const char* kClassName = "a/a/a/platform";
    static constexpr const char* kAnalyticsClassName = "com/kel/google/KelFirebaseAnalytics";

    // Key/value store; the Java side keeps the values.
    int getIntForKey(const std::string& key, int defaultValue);
    void setIntForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key);
    void setStringForKey(const std::string& key, const std::string& value);
    bool getBoolForKey(const std::string& key);
    void setBoolForKey(const std::string& key, bool value);
    /// 32-bit values, as the Java descriptors carry them.
    int getLongForKey(const std::string& key, int defaultValue);
    void setLongForKey(const std::string& key, int value);
    int64_t getLongForKey(const std::string& key);

    // Device and app facts.
    std::string getAndroidVersion();
    int getAndroidAPIVersion();
    std::string getDeviceResolution();
    std::string getDeviceName();
    std::string getCountryCode();
    std::string getDeviceCountryCode();
    std::string getScreenOrientation();
    std::string getPackageName();
    int getAppVersion();
    int getTotalMemory();
    int getLocalTimeZoneHour();
    std::string getLocalSharedDeviceId();
    bool isNetworkAvailable();
    bool isInstalledApp(const std::string& packageName);
    std::string getGoogleS2SAgent();
    std::string getUserChannel();
    std::string getUserSubChannel();
    std::string getSubChannel();

    // Store pages, mail and dialogs.
    void showMarketForVorlund(const std::string& packageName);
    void showMarket(const std::string& packageName);
    void showSelfMarket();
    void sendMail(const std::string& address, const std::string& subject, const std::string& body);
    void showUpdateGameDialog(const std::string& packageName);
    void forceUpdateGame(const std::string& packageName);

    // SDK state handed to the Java side.
    void setGameLaunchFinished();
    void requestDeviceId();
    void setLogMode(bool on);
    void setCanShowAdXall();
    void SetGoogleAnalyticsUserID(const std::string& id);
    void setLoadingFinished();
    void setMultipleTouchEnabled(bool on);
    void setReturnUserGroup(int group);

    // The retention record's entry points; they forward to it.
    void setReturnIntSpareListForIndex(int index, int value);
    void handSendReturnRequest();
    void setReturnLevelType(int type);
    void resetReturnSendDay();

    // Analytics and value events.
    void UserAdWorthEventAllIn1(int eventKind, float value);
    void UserLogCustomerEvent(const std::string& name, const std::map<std::string, pz::Json>& params);
    void sendFirebaseOnAdShowEvent(const std::string& first, const std::string& second, const std::string& third,
                                   float value);
    void SendGoogleAnalyticsEventLog(const std::string& name, const std::string& paramsJson);
    void UserAdWorthLogCustomerEvent(const std::string& name, const std::string& params);
    void UserAdWorthChanged(float value);
    void UserDay1Login();
    void UserDay0Mins20();
    void UserDay0Mins40();
    void UserDay0Mins60();
    void UserEvery10Mins();
    void UserDay1Mins120();
    void UserAdWorthGet0005();
    void UserAdWorthTest11111();
    void UserAdWorthTest22222();
    void UserAdWorthTest33333();
    void UserAdWorthTest44444();
    void UserAdWorthTest55555();

    // Members of the other platform; they make no Java call here.
    std::string getIOSOpenUUID() { return {}; }
    int getIOSDateForKey(const std::string&) { return 0; }
    std::string iosURLEncode(const std::string& text) { return text; }
    std::string getIOSBundleId() { return getPackageName(); }
    void logPurchaseEvent(double, const std::string&) {}
    void logInitiateCheckoutEvent(double, const std::string&) {}
    void logStartTrialEvent(const std::string&, const std::string&, double) {}
    void logSubscribeEvent(const std::string&, const std::string&, double) {}
    void logAchieveLevelEvent(const std::string&) {}
    void logRewardAdClickEvent() {}
    void logRewardAdImpressionEvent() {}
    void logCustomuzeEvent(const std::string&) {}

private:
    VorlundPlatform() = default;
};
