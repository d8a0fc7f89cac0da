/// Read-only facts about the user and the device for the statistics: it forwards to the SDK store, the Java
/// bridge and the toolbox, and keeps two values of the running process itself.
#pragma once

#include <string>

class VorlundUserData {
public:
    static VorlundUserData* getInstance();

    int getPlayNumForLevel(int level);
    int getCurLevel();
    /// The Unix second at which the current level was entered; -1 after a level has ended.
    int getCurEnterLevelTimeSec();
    void setCurLevel(int level);
    void setCurLevelLeave() {}
    /// Play seconds credited in this process.
    int getCurPlayGameTimeSec() const { return _curPlayGameTimeSec; }
    void addCurPlayGameTimeSec(int seconds) { _curPlayGameTimeSec += seconds; }
    int getLoginGameNum();
    /// The Unix second of this login; -1 until start-up sets it.
    int getCurLoginGameTimeSec() const { return _curLoginGameTimeSec; }
    void setCurLoginGameTimeSec(int second) { _curLoginGameTimeSec = second; }
    int getFirstLaunchSec();
    int getGameTotalTimeSec();
    int getLevelTotalTimeSec();
    int getMaxLevel();
    int getFirstAppVersion();
    std::string getRandomUUID();
    int getAdShowForDay(int day);
    std::string getDeviceName();
    std::string getDeviceResolution();
    std::string getAndroidVersion();
    std::string getCountryCode();
    int getAndroidAPIVersion();
    int getAppVersion();
    std::string getCurrentLanguageCode();

private:
    VorlundUserData() = default;

    int _curLoginGameTimeSec = -1;
    int _curPlayGameTimeSec = 0;
};
