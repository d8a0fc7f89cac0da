/// The statistics' view of the user and the device.
#include "sdk/VorlundUserData.h"

#include <new>

#include "analytics/VorlundLevelStatistics.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace {
VorlundFile* store() {
    return VorlundFile::getInstance();
}
VorlundPlatform* platform() {
    return VorlundPlatform::getInstance();
}
}  // namespace

VorlundUserData* VorlundUserData::getInstance() {
    static VorlundUserData* instance = new (std::nothrow) VorlundUserData();
    return instance;
}

int VorlundUserData::getPlayNumForLevel(int level) {
    return store()->getPlayNumForLevel(level);
}
int VorlundUserData::getCurLevel() {
    return store()->getCurLevel();
}
int VorlundUserData::getCurEnterLevelTimeSec() {
    return VorlundLevelStatistics::getInstance()->getCurEnterLevelTimeSec();
}
void VorlundUserData::setCurLevel(int level) {
    store()->setCurLevel(level);
}
int VorlundUserData::getLoginGameNum() {
    return store()->getLoginGameNum();
}
int VorlundUserData::getFirstLaunchSec() {
    return store()->getFirstLaunchSec();
}
int VorlundUserData::getGameTotalTimeSec() {
    return store()->getGameTotalTimeSec();
}
int VorlundUserData::getLevelTotalTimeSec() {
    return store()->getLevelTotalTimeSec();
}
int VorlundUserData::getMaxLevel() {
    return store()->getMaxLevel();
}
int VorlundUserData::getFirstAppVersion() {
    return store()->getFirstVersionCode();
}
std::string VorlundUserData::getRandomUUID() {
    return store()->getRandomUUID();
}
int VorlundUserData::getAdShowForDay(int day) {
    return store()->getAdShowForDay(day);
}
std::string VorlundUserData::getDeviceName() {
    return platform()->getDeviceName();
}
std::string VorlundUserData::getDeviceResolution() {
    return platform()->getDeviceResolution();
}
std::string VorlundUserData::getAndroidVersion() {
    return platform()->getAndroidVersion();
}
std::string VorlundUserData::getCountryCode() {
    return platform()->getCountryCode();
}
int VorlundUserData::getAndroidAPIVersion() {
    return platform()->getAndroidAPIVersion();
}
int VorlundUserData::getAppVersion() {
    return platform()->getAppVersion();
}
std::string VorlundUserData::getCurrentLanguageCode() {
    return VorlundTool::getCurrentLanguageCode();
}
