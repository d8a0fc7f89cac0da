/// The SDK's values in the Java layer's store. Stored keys; the spellings must stay.
#include "sdk/VorlundFile.h"

#include <cstdlib>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/core/Clock.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundUserData.h"
#include "util/Json.h"

namespace {

constexpr int kNotRead = -1;
constexpr int kSecondsPerMinute = 60;
constexpr int kFirstLevelStateSet = 99;

constexpr const char* kServerConfigAdVersionKey = "VorlundServerConfigAdVersion";
constexpr const char* kDeviceInfoSentKey = "UserBehaviorIsDeviceInfoSendFinished";
constexpr const char* kAdVipSentKey = "isAdVipUserSend";
constexpr const char* kCountryKey = "returnCountry";
constexpr const char* kDeviceIdKey = "UserDeviceId";
constexpr const char* kRandomUUIDKey = "RandomUUID";
constexpr const char* kAdPackageSetKey = "VorlundAdPackageSet";

VorlundPlatform* platform() {
    return VorlundPlatform::getInstance();
}

std::string keyOf(const char* format, int value) {
    char key[64];
    std::snprintf(key, sizeof key, format, value);
    return key;
}

int nowSeconds() {
    return static_cast<int>(engine::Clock::instance().nowSeconds());
}

}  // namespace

VorlundFile* VorlundFile::getInstance() {
    static VorlundFile* instance = new (std::nothrow) VorlundFile();
    return instance;
}

VorlundFile::VorlundFile() {
    std::srand(static_cast<unsigned>(engine::Clock::instance().nowSeconds()));
}

// Primitives.

void VorlundFile::setPlatformIntForKey(const std::string& key, int value) {
    platform()->setIntForKey(key, value);
}
int VorlundFile::getPlatformIntForKey(const std::string& key) {
    return platform()->getIntForKey(key, 0);
}
int VorlundFile::getPlatformIntForKey(const std::string& key, int defaultValue) {
    return platform()->getIntForKey(key, defaultValue);
}
void VorlundFile::setPlatformStringForKey(const std::string& key, const std::string& value) {
    platform()->setStringForKey(key, value);
}
std::string VorlundFile::getPlatformStringForKey(const std::string& key) {
    return platform()->getStringForKey(key);
}
void VorlundFile::setPlatformBoolForKey(const std::string& key, bool value) {
    platform()->setBoolForKey(key, value);
}
bool VorlundFile::getPlatformBoolForKey(const std::string& key) {
    return platform()->getBoolForKey(key);
}

// The cached family.

int VorlundFile::read(Cached& cached) {
    if (cached.value == kNotRead) cached.value = platform()->getIntForKey(cached.key, cached.defaultValue);
    return cached.value;
}

void VorlundFile::write(Cached& cached, int value) {
    cached.value = value;
    platform()->setIntForKey(cached.key, value);
}

void VorlundFile::add(Cached& cached, int amount) {
    write(cached, read(cached) + amount);
}

bool VorlundFile::isFirstLaunchGame() {
    if (_newUser.value == kNotRead) {
        _newUser.value = platform()->getIntForKey(_newUser.key, 0);
        // The mark is stored at once, but this process goes on answering "first launch".
        if (_newUser.value == 0) platform()->setIntForKey(_newUser.key, 1);
    }
    return _newUser.value == 0;
}

int VorlundFile::getFirstLaunchMin() {
    if (read(_firstLaunchMin) == 0) saveCurTimeToFirstLaunchMin();
    return _firstLaunchMin.value;
}
void VorlundFile::setFirstLaunchMin(int minute) {
    write(_firstLaunchMin, minute);
}
void VorlundFile::saveCurTimeToFirstLaunchMin() {
    write(_firstLaunchMin, nowSeconds() / kSecondsPerMinute);
}

int VorlundFile::getFirstLaunchSec() {
    if (read(_firstLaunchSec) == 0) saveCurTimeToFirstLaunchSec();
    return _firstLaunchSec.value;
}
void VorlundFile::setFirstLaunchSec(int second) {
    write(_firstLaunchSec, second);
}
void VorlundFile::saveCurTimeToFirstLaunchSec() {
    write(_firstLaunchSec, nowSeconds());
}

int VorlundFile::getFirstVersionCode() {
    if (read(_firstVersionCode) == 0) saveFirstVersionCode();
    return _firstVersionCode.value;
}
void VorlundFile::saveFirstVersionCode() {
    write(_firstVersionCode, platform()->getAppVersion());
}

int VorlundFile::getLastSendAdShowDay() {
    return read(_lastAdShowDay);
}
void VorlundFile::setLastSendAdShowDay(int day) {
    write(_lastAdShowDay, day);
}
int VorlundFile::gLSN() {
    return read(_levelStarts);
}
void VorlundFile::aLSN() {
    add(_levelStarts, 1);
}
int VorlundFile::gLFN() {
    return read(_levelFinishes);
}
void VorlundFile::aLFN() {
    add(_levelFinishes, 1);
}
int VorlundFile::gASSN() {
    return read(_adOpportunities);
}
void VorlundFile::aASSN() {
    add(_adOpportunities, 1);
}

int VorlundFile::getMaxLevel() {
    return read(_maxLevel);
}
void VorlundFile::setMaxLevel(int level) {
    if (level > getMaxLevel()) write(_maxLevel, level);
}

int VorlundFile::getTotalAdShowNum() {
    return read(_totalAdShows);
}
void VorlundFile::addTotalAdShowNum() {
    add(_totalAdShows, 1);
}
int VorlundFile::getTotalInterstitialAdClickNum() {
    return read(_interstitialClicks);
}
void VorlundFile::addTotalInterstitialAdClickNum() {
    add(_interstitialClicks, 1);
}
int VorlundFile::getTotalInterstitialAdClickNum_admob() {
    return read(_interstitialClicksAdmob);
}
void VorlundFile::addTotalInterstitialAdClickNum_admob() {
    add(_interstitialClicksAdmob, 1);
}
int VorlundFile::getTotalInterstitialAdClickNum_facebook() {
    return read(_interstitialClicksFacebook);
}
void VorlundFile::addTotalInterstitialAdClickNum_facebook() {
    add(_interstitialClicksFacebook, 1);
}
int VorlundFile::getTotalInterstitialAdValidClickNum() {
    return read(_validClicks);
}
void VorlundFile::addTotalInterstitialAdValidClickNum() {
    add(_validClicks, 1);
}
int VorlundFile::getTotalInterstitialAdValidClickNum_admob() {
    return read(_validClicksAdmob);
}
void VorlundFile::addTotalInterstitialAdValidClickNum_admob() {
    add(_validClicksAdmob, 1);
}
int VorlundFile::getTotalInterstitialAdValidClickNum_facebook() {
    return read(_validClicksFacebook);
}
void VorlundFile::addTotalInterstitialAdValidClickNum_facebook() {
    add(_validClicksFacebook, 1);
}
int VorlundFile::getTotalBannerAdClickNum() {
    return read(_bannerClicks);
}
void VorlundFile::addTotalBannerAdClickNum() {
    add(_bannerClicks, 1);
}
int VorlundFile::getGameTotalTimeSec() {
    return read(_gameTotalTime);
}
void VorlundFile::addGameTotalTimeSec(int seconds) {
    add(_gameTotalTime, seconds);
}
int VorlundFile::getLevelTotalTimeSec() {
    return read(_levelTotalTime);
}
void VorlundFile::addLevelTotalTimeSec(int seconds) {
    add(_levelTotalTime, seconds);
}
int VorlundFile::getLoginGameNum() {
    return read(_loginNum);
}
void VorlundFile::addLoginGameNum() {
    add(_loginNum, 1);
}
int VorlundFile::getCurLevel() {
    return read(_curLevel);
}
void VorlundFile::setCurLevel(int level) {
    write(_curLevel, level);
}

bool VorlundFile::isDeviceInfoSendFinished_levelStatistics() {
    return read(_deviceInfoSentLevelStatistics) != 0;
}
void VorlundFile::setDeviceInfoSendFinish_levelStatistics(bool) {
    write(_deviceInfoSentLevelStatistics, 1);
}

int VorlundFile::getLevelStatisticsUserState() {
    return read(_levelStatisticsState);
}
void VorlundFile::setLevelStatisticsUser(bool in) {
    write(_levelStatisticsState, in ? 1 : 0);
}
int VorlundFile::getGTStatisticsUserState() {
    return read(_gtStatisticsState);
}
void VorlundFile::setGTStatisticsUser(bool in) {
    write(_gtStatisticsState, in ? 1 : 0);
}
int VorlundFile::getGT2StatisticsUserState() {
    return read(_gt2StatisticsState);
}
void VorlundFile::setGT2StatisticsUser(bool in) {
    write(_gt2StatisticsState, in ? 1 : 0);
}
int VorlundFile::getIs2DayLoginUser() {
    return read(_twoDayLogin);
}
void VorlundFile::setIs2DayLoginUser(int mark) {
    write(_twoDayLogin, mark);
}
int VorlundFile::getPrivacyPromptState() {
    return read(_privacyPromptState);
}
void VorlundFile::setPrivacyPromptState(int state) {
    write(_privacyPromptState, state);
}
int VorlundFile::getIsEUCountryState() {
    return read(_euCountryState);
}
void VorlundFile::setIsEUCountryState(int state) {
    write(_euCountryState, state);
}

// Uncached values.

int VorlundFile::getServerConfigAdVersion() {
    return platform()->getIntForKey(kServerConfigAdVersionKey, 0);
}
void VorlundFile::setServerConfigAdVersion(int version) {
    platform()->setIntForKey(kServerConfigAdVersionKey, version);
}

int VorlundFile::getAdShowForDay(int day) {
    return platform()->getIntForKey(keyOf("AdDayShowNum%d", day), 0);
}
void VorlundFile::setAdShowForDay(int day, int count) {
    platform()->setIntForKey(keyOf("AdDayShowNum%d", day), count);
}

bool VorlundFile::getFirstLevelState(int a, int b, int c) {
    // The three decimals are joined without a separator, as the stored keys are.
    const std::string key = std::to_string(a) + std::to_string(b) + std::to_string(c);
    return platform()->getIntForKey(key, 0) == 0;
}
void VorlundFile::setFirstLevelState(int a, int b, int c) {
    const std::string key = std::to_string(a) + std::to_string(b) + std::to_string(c);
    platform()->setIntForKey(key, kFirstLevelStateSet);
}

int VorlundFile::getLevelAdClick(int level) {
    return platform()->getIntForKey(keyOf("%dLevelAdClick", level), 0);
}
void VorlundFile::setLevelAdClick(int level, int count) {
    platform()->setIntForKey(keyOf("%dLevelAdClick", level), count);
}
int VorlundFile::getLevelAdClickSend(int level) {
    return platform()->getIntForKey(keyOf("%dIsLevelAdClickSend", level), 0);
}
void VorlundFile::setLevelAdClickSendFinished(int level) {
    platform()->setIntForKey(keyOf("%dIsLevelAdClickSend", level), 1);
}
int VorlundFile::getLevelFailNum(int level) {
    return platform()->getIntForKey(keyOf("%dlevelFailNum", level), 0);
}
void VorlundFile::addLevelFailNum(int level) {
    platform()->setIntForKey(keyOf("%dlevelFailNum", level), getLevelFailNum(level) + 1);
}
int VorlundFile::getLevelQuitNum(int level) {
    return platform()->getIntForKey(keyOf("%dlevelQuitNum", level), 0);
}
void VorlundFile::addLevelQuitNum(int level) {
    platform()->setIntForKey(keyOf("%dlevelQuitNum", level), getLevelQuitNum(level) + 1);
}
bool VorlundFile::isSendScreenRecordFinished(int level) {
    return platform()->getBoolForKey(keyOf("%dSendScreenRecordFinished", level));
}
void VorlundFile::setSendScreenRecordFinished(int level) {
    platform()->setBoolForKey(keyOf("%dSendScreenRecordFinished", level), true);
}

void VorlundFile::setAdVipUserSend() {
    platform()->setBoolForKey(kAdVipSentKey, true);
}
bool VorlundFile::getAdVipUserSend() {
    if (!_adVipSent) _adVipSent = platform()->getBoolForKey(kAdVipSentKey);
    return _adVipSent;
}

bool VorlundFile::isDeviceInfoSendFinished() {
    if (_deviceInfoSent) return true;
    if (platform()->getIntForKey(kDeviceInfoSentKey, 0) == 1) _deviceInfoSent = true;
    return _deviceInfoSent;
}
void VorlundFile::setDeviceInfoSendFinish(bool finished) {
    _deviceInfoSent = finished;
    platform()->setIntForKey(kDeviceInfoSentKey, finished ? 1 : 0);
}

std::string VorlundFile::getServerConfig() {
    return platform()->getStringForKey(keyOf("VorlundServerConfig%d", VorlundUserData::getInstance()->getAppVersion()));
}
void VorlundFile::setServerConfig(const std::string& json) {
    platform()->setStringForKey(keyOf("VorlundServerConfig%d", VorlundUserData::getInstance()->getAppVersion()), json);
}

std::string VorlundFile::getIpCountryCode() {
    return platform()->getStringForKey(kCountryKey);
}

// Values with their own logic.

std::string VorlundFile::getDeviceId() {
    if (_deviceId.empty()) _deviceId = platform()->getStringForKey(kDeviceIdKey);
    return _deviceId;
}

void VorlundFile::setDeviceId(const std::string& id) {
    _deviceId = id;
    platform()->setStringForKey(kDeviceIdKey, id);
}

std::string VorlundFile::getRandomUUID() {
    if (_randomUUID.empty()) _randomUUID = platform()->getStringForKey(kRandomUUIDKey);
    if (_randomUUID.empty()) {
        _randomUUID = VorlundTool::getInstance()->randomString(kRandomUUIDLength);
        platform()->setStringForKey(kRandomUUIDKey, _randomUUID);
    }
    return _randomUUID;
}

std::string VorlundFile::getAdPackageSet() {
    return VorlundTool::getInstance()->decrypt(platform()->getStringForKey(kAdPackageSetKey));
}

void VorlundFile::setAdPackageSet(const std::string& json) {
    platform()->setStringForKey(kAdPackageSetKey, VorlundTool::getInstance()->encrypt(json));
}

void VorlundFile::addAdPackage(const std::string& packageName) {
    addAdPackages({packageName});
}

void VorlundFile::addAdPackages(const std::vector<std::string>& packageNames) {
    // One read and at most one write for the whole list, whatever its length: the stored set is unpacked and
    // packed again as a whole, so doing that per name would grow with the square of the count.
    const pz::Json stored = pz::Json::parse(getAdPackageSet());
    std::vector<pz::Json> names = stored.array_items();
    // Views into the stored texts and the given names, which outlive the set.
    std::unordered_set<std::string_view> recorded;
    for (const pz::Json& item : names)
        if (item.is_string()) recorded.insert(item.string_value());
    const size_t storedCount = names.size();
    for (const std::string& name : packageNames)
        if (recorded.insert(name).second) names.emplace_back(name);
    if (names.size() == storedCount) return;
    setAdPackageSet(pz::Json(names).dump());
}

std::string VorlundFile::getAdDataArrayString(const std::string& placement) {
    return VorlundTool::getInstance()->decrypt(platform()->getStringForKey(placement + "VorlundAdDataArrayString"));
}

void VorlundFile::setAdDataArrayString(const std::string& placement, const std::string& items) {
    platform()->setStringForKey(placement + "VorlundAdDataArrayString", VorlundTool::getInstance()->encrypt(items));
}

int VorlundFile::getPlayNumForLevel(int level) {
    int& plays = _playsPerLevel[level];
    if (plays == 0) plays = platform()->getIntForKey(keyOf("PlayNumForLevel:%d", level), 0);
    return plays;
}

void VorlundFile::addPlayNumForLevel(int level) {
    const int plays = getPlayNumForLevel(level) + 1;
    _playsPerLevel[level] = plays;
    platform()->setIntForKey(keyOf("PlayNumForLevel:%d", level), plays);
}
