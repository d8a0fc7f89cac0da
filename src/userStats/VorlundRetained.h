/// The retention record of one install, kept in the Java layer's store: the UTC day of the first login, the
/// retention server's clock at the first contact, logins and seconds per UTC day, a 320-bit mark of the days on
/// which the user came back, the day of the last full send, delivery flags, the level type, the play group and
/// spare slots. It also sends the three retention requests (the server date, the daily report and the full
/// record) as the app comes and goes, and answers the Java layer's custom events that steer them.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>

#include "util/Json.h"

class VorlundTool;
class VorlundPlatform;
class VorlundFile;

class VorlundRetained {
public:
    static constexpr int kReturnWords = 10;
    static constexpr int kReturnDays = kReturnWords * 32;
    static constexpr int kIntSpares = 5;
    static constexpr int kStringSpares = 4;
    /// Elements of the full record's array.
    static constexpr int kRecordSize = 76;

    static VorlundRetained* getInstance();

    // Life and import.
    void init();
    void initRetainedFromPlatformDataAndroid();
    void initRetainedFromPlatformDataIOS();
    void initNumForDay();
    void initSecondsForDay();

    // Identity and dates.
    int getFirstVersionCode() const { return _firstVersionCode; }
    int getClientLoginDay() const { return _clientLoginDay; }
    std::string getRandomUUID();
    int getCurIntervalLoginDay();
    int getIntervalLoginDayForDay(int day) const { return day - _clientLoginDay; }
    int64_t getServerLoginDate();
    void putServerLoginDate(int64_t date);
    void setLastLoginDay(int day);
    int getLastLoginDay() const { return _lastLoginDay; }

    // Send day.
    int getSendDay();
    /// True while today's full send is still due.
    bool isIntervalSendDayFinished();
    void setSendDay();
    void resetSendDay();

    // Delivery flags and settings.
    bool isSendDeviceInfoFinished();
    void setSendDeviceInfoFinished();
    bool isSendGoogleIdFinished();
    void setSendGoogleIdFinished();
    int getLevelType();
    void setLevelType(int type);
    void setGroup1_10(int group) { _group = group; }
    int getGroup1_10() const { return _group; }
    static int _f2i_1000(float value);

    // Spare slots.
    int getIntSpare(int index) const;
    void setIntSpare(int index, int value);
    const std::string& getStringSpare(int index) const;
    void setStringSpare(int index, const std::string& text);
    void initIntSpareList();
    void saveIntSpareList();
    void initStringSpareList();
    void saveStringSpareList();

    // Per-day counts.
    int getLoginNumForDay(int day) const;
    int getUseSecForDay(int day) const;
    void addLoginNumForDay(int day);
    void addUseSecForDay(int day, int seconds);

    // Return array.
    void initReturnArray();
    void saveReturnArray();
    void freshReturnArray(int day);
    void createReturnArray();
    uint32_t getReturnWord(int index) const { return _returnArray[index]; }
    int getLastIntervalLoginDay() const { return _lastIntervalLoginDay; }

    // Life cycle and requests.
    void applicationOnResume();
    void applicationOnPause();
    void enterGame();
    void exitGame();
    void saveTimeForServer();
    void sendEverydayRequest();
    void sendRequest(bool markDay);
    void handSendRequest();
    /// The full record's array as it would be sent now.
    pz::Json::array makeRecordArray();

    // Store access through the SDK platform bridge.
    int getIntForKey(const std::string& key, int defaultValue);
    void setIntForKey(const std::string& key, int value);
    int getLongForKey(const std::string& key, int defaultValue);
    void setLongForKey(const std::string& key, int value);
    std::string getStringForKey(const std::string& key);
    void setStringForKey(const std::string& key, const std::string& text);
    bool getBoolForKey(const std::string& key);
    void setBoolForKey(const std::string& key, bool flag);

private:
    VorlundRetained() = default;
    void registerEvents();
    void writeDayMap(const char* key, const std::map<std::string, pz::Json>& map);
    void onFullRecordReply(const std::string& reply, bool markDay, bool carriedDeviceId);

    int _firstVersionCode = 0;
    int64_t _serverLoginDate = 0;
    int _deviceInfoSent = -1;
    int _clientLoginDay = 0;
    int _fullSendRetries = 3;
    int64_t _enterSec = 0;
    int64_t _exitSec = 0;
    int _lastLoginDay = 0;
    int _lastIntervalLoginDay = 0;
    int _sendDay = -1;
    int _levelType = -1;
    std::array<std::string, kStringSpares> _stringSpares;
    std::array<int, kIntSpares> _intSpares{};
    std::array<uint32_t, kReturnWords> _returnArray{};
    std::map<std::string, pz::Json> _loginsPerDay;
    std::map<std::string, pz::Json> _secondsPerDay;
    int _group = 1;
    int _deviceIdSent = -1;
    int _deviceMemory = -1;
    VorlundTool* _tool = nullptr;
    VorlundPlatform* _platform = nullptr;
    VorlundFile* _file = nullptr;
    bool _serverDatePending = false;
    bool _importDone = false;
    bool _eventsRegistered = false;
};
