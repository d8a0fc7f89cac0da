/// The SDK's key/value store. It owns no file: every value lives in the Java layer's store and is reached
/// through the Java bridge. Each value has a typed operation with a fixed key and default; most are read from
/// Java once per process, kept in memory and written through on every change.
#pragma once

#include <map>
#include <string>
#include <vector>

class VorlundFile {
public:
    static VorlundFile* getInstance();

    // Primitives, straight to the Java bridge.
    void setPlatformIntForKey(const std::string& key, int value);
    int getPlatformIntForKey(const std::string& key);
    int getPlatformIntForKey(const std::string& key, int defaultValue);
    void setPlatformStringForKey(const std::string& key, const std::string& value);
    std::string getPlatformStringForKey(const std::string& key);
    void setPlatformBoolForKey(const std::string& key, bool value);
    bool getPlatformBoolForKey(const std::string& key);

    /// True for every call of the first process after installation.
    bool isFirstLaunchGame();

    // Cached values.
    int getFirstLaunchMin();
    void setFirstLaunchMin(int minute);
    void saveCurTimeToFirstLaunchMin();
    int getFirstLaunchSec();
    void setFirstLaunchSec(int second);
    void saveCurTimeToFirstLaunchSec();
    int getFirstVersionCode();
    void saveFirstVersionCode();
    int getLastSendAdShowDay();
    void setLastSendAdShowDay(int day);
    int gLSN();
    void aLSN();
    int gLFN();
    void aLFN();
    int gASSN();
    void aASSN();
    int getMaxLevel();
    /// Writes only a level higher than the one kept.
    void setMaxLevel(int level);
    int getTotalAdShowNum();
    void addTotalAdShowNum();
    int getTotalInterstitialAdClickNum();
    void addTotalInterstitialAdClickNum();
    int getTotalInterstitialAdClickNum_admob();
    void addTotalInterstitialAdClickNum_admob();
    int getTotalInterstitialAdClickNum_facebook();
    void addTotalInterstitialAdClickNum_facebook();
    int getTotalInterstitialAdValidClickNum();
    void addTotalInterstitialAdValidClickNum();
    int getTotalInterstitialAdValidClickNum_admob();
    void addTotalInterstitialAdValidClickNum_admob();
    int getTotalInterstitialAdValidClickNum_facebook();
    void addTotalInterstitialAdValidClickNum_facebook();
    int getTotalBannerAdClickNum();
    void addTotalBannerAdClickNum();
    int getGameTotalTimeSec();
    void addGameTotalTimeSec(int seconds);
    int getLevelTotalTimeSec();
    void addLevelTotalTimeSec(int seconds);
    int getLoginGameNum();
    void addLoginGameNum();
    int getCurLevel();
    void setCurLevel(int level);
    bool isDeviceInfoSendFinished_levelStatistics();
    /// Always records "sent"; the argument is ignored.
    void setDeviceInfoSendFinish_levelStatistics(bool finished);
    int getLevelStatisticsUserState();
    void setLevelStatisticsUser(bool in);
    int getGTStatisticsUserState();
    void setGTStatisticsUser(bool in);
    int getGT2StatisticsUserState();
    void setGT2StatisticsUser(bool in);
    int getIs2DayLoginUser();
    void setIs2DayLoginUser(int mark);
    int getPrivacyPromptState();
    void setPrivacyPromptState(int state);
    int getIsEUCountryState();
    void setIsEUCountryState(int state);

    // Uncached values: every call reaches the Java store.
    int getServerConfigAdVersion();
    void setServerConfigAdVersion(int version);
    int getAdShowForDay(int day);
    void setAdShowForDay(int day, int count);
    /// True while the state of that triple was never set.
    bool getFirstLevelState(int a, int b, int c);
    void setFirstLevelState(int a, int b, int c);
    int getLevelAdClick(int level);
    void setLevelAdClick(int level, int count);
    int getLevelAdClickSend(int level);
    void setLevelAdClickSendFinished(int level);
    int getLevelFailNum(int level);
    void addLevelFailNum(int level);
    int getLevelQuitNum(int level);
    void addLevelQuitNum(int level);
    bool isSendScreenRecordFinished(int level);
    void setSendScreenRecordFinished(int level);
    void setAdVipUserSend();
    bool getAdVipUserSend();
    bool isDeviceInfoSendFinished();
    void setDeviceInfoSendFinish(bool finished);
    /// The server configuration of the running app version.
    std::string getServerConfig();
    void setServerConfig(const std::string& json);
    std::string getIpCountryCode();

    // Values with their own logic.
    /// The stored device id; asked of Java again while it is empty.
    std::string getDeviceId();
    void setDeviceId(const std::string& id);
    /// A 50-character id made once per installation.
    std::string getRandomUUID();
    /// The JSON array of advertised packages already recorded, kept scrambled.
    std::string getAdPackageSet();
    void setAdPackageSet(const std::string& json);
    void addAdPackage(const std::string& packageName);
    /// Records each name of the list that is not recorded yet, in the list's order; the same set as adding them
    /// one by one, with one read and at most one write.
    void addAdPackages(const std::vector<std::string>& packageNames);
    std::string getAdDataArrayString(const std::string& placement);
    void setAdDataArrayString(const std::string& placement, const std::string& items);
    int getPlayNumForLevel(int level);
    void addPlayNumForLevel(int level);

    /// The length of the random user id.
    static constexpr int kRandomUUIDLength = 50;

private:
    VorlundFile();

    /// One value of the cached family: its key, its default and its memory (-1 while not read).
    struct Cached {
        const char* key;
        int defaultValue;
        int value = -1;
    };
    int read(Cached& cached);
    void write(Cached& cached, int value);
    void add(Cached& cached, int amount);

    Cached _newUser{"isNewUser_1", 0};
    Cached _firstLaunchMin{"VorlundFirstLaunchMin", 0};
    Cached _firstLaunchSec{"VorlundFirstLaunchSec", 0};
    Cached _firstVersionCode{"StatisticsFirstVersionCode", 0};
    Cached _lastAdShowDay{"LastAdShowDay", 0};
    Cached _levelStarts{"mLSN", 0};
    Cached _levelFinishes{"mLFN", 0};
    Cached _adOpportunities{"mASSN", 0};
    Cached _maxLevel{"CurMaxLevel", 0};
    Cached _totalAdShows{"TotalAdShowNum", 0};
    Cached _interstitialClicks{"TotalInterstitialAdClickNum", 0};
    Cached _interstitialClicksAdmob{"TotalInterstitialAdClickNum0", 0};
    Cached _interstitialClicksFacebook{"TotalInterstitialAdClickNum1", 0};
    Cached _validClicks{"TotalInterstitialAdValidClickNum", 0};
    Cached _validClicksAdmob{"TotalInterstitialAdValidClickNum0", 0};
    Cached _validClicksFacebook{"TotalInterstitialAdValidClickNum1", 0};
    Cached _bannerClicks{"TotalBannerAdClickNum", 0};
    Cached _gameTotalTime{"VorlundGameTotalTimeSec", 0};
    Cached _levelTotalTime{"VorlundLevelTotalTimeSec", 0};
    Cached _loginNum{"VorlundLoginGameNum", 0};
    Cached _curLevel{"VorlundCurrentLevel", 0};
    Cached _deviceInfoSentLevelStatistics{"isSendDeviceInfoFinished", 0};
    Cached _levelStatisticsState{"isLevelStatisticsUserState", -1};
    Cached _gtStatisticsState{"IsGTStatisticsUserState", -1};
    Cached _gt2StatisticsState{"IsGT2StatisticsUserState", -1};
    Cached _twoDayLogin{"Is2DayLoginUser", -2};
    Cached _privacyPromptState{"PrivacyPromptState", -1};
    Cached _euCountryState{"IsEUCountryState", -1};

    bool _deviceInfoSent = false;
    bool _adVipSent = false;
    std::string _randomUUID;
    std::string _deviceId;
    std::map<int, int> _playsPerLevel;
};
