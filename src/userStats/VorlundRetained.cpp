/// The retention record: its fields in the Java layer's store, the one-time import of the older record, the
/// send day, the delivery flags, the spare slots, the per-day counts and the return array.
#include "userStats/VorlundRetained.h"

#include <algorithm>

#include "engine/core/Clock.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "userStats/Thousandths.h"
#include "util/PzStr.h"

namespace {

// Stored keys, shared with the Java layer; the spellings must stay.
constexpr const char* kServerLoginDateKey = "ReturnServerLoginDate2";
constexpr const char* kDeviceInfoSentKey = "c01_sdi";
constexpr const char* kExitSecKey = "ReturnExitGameSec";
constexpr const char* kLastLoginDayKey = "ReturnLastLoginDay";
constexpr const char* kLastIntervalDayKey = "ReturnIntervalLoginDay2";
constexpr const char* kSendDayKey = "ReturnIntervalSendDay2";
constexpr const char* kLevelTypeKey = "return_levelType";
constexpr const char* kStringSparesKey = "KELStringSpare";
constexpr const char* kIntSparesKey = "KELIntSpare";
constexpr const char* kReturnArrayKey = "KELReturnArray";
constexpr const char* kLoginsKey = "c1_nfd";
constexpr const char* kSecondsKey = "c2_sfd";
constexpr const char* kDeviceIdSentKey = "c0_isgif";
constexpr const char* kImportDoneKey = "c999_ifod";
// The older record's keys.
constexpr const char* kOldFirstVersionKey = "ReturnFirstVersionCode";
constexpr const char* kOldClientLoginDayKey = "ReturnClientLoginDay2";
constexpr const char* kOldUseTimePrefix = "ReturnUseTime_";
constexpr const char* kOldLoginDayPrefix = "ReturnLoginDay_";
constexpr const char* kOldReturnWordPrefix = "ReturnUnitLoginDay2_";
constexpr const char* kOldIntSparePrefix = "Return_IntSpareList_";
constexpr const char* kOldStringSparePrefix = "Return_StringSpareList_";
constexpr const char* kOldIOSFirstVersionKey = "KELFirstVersion";
constexpr const char* kOldIOSFirstDateKey = "KELFirstDate";
constexpr const char* kOldIOSSendDateKey = "KELSendedDate";
constexpr const char* kOldIOSSecondsKey = "KELSecForDays";
constexpr const char* kOldIOSLoginsKey = "KELNumForDays";

constexpr int kSecondsPerDay = 86400;
constexpr int kImportDays = 400;

int today() {
    return static_cast<int>(engine::Clock::instance().nowSeconds() / kSecondsPerDay);
}

template <class Values>
std::string joinSigned(const Values& values) {
    std::string text;
    for (const auto value : values) {
        if (!text.empty()) text += ',';
        text += std::to_string(static_cast<int32_t>(value));
    }
    return text;
}

/// The members of a JSON object text, or nothing when it is empty or does not parse.
bool readObject(const std::string& text, std::map<std::string, pz::Json>& out) {
    if (text.empty()) return false;
    std::string error;
    const pz::Json json = pz::Json::parse(text, error);
    if (!error.empty()) return false;
    out = json.object_items();
    return true;
}

}  // namespace

VorlundRetained* VorlundRetained::getInstance() {
    static VorlundRetained* instance = new VorlundRetained();  // kept for the whole run
    return instance;
}

// ---- Life and import ----

void VorlundRetained::init() {
    _tool = VorlundTool::getInstance();
    _platform = VorlundPlatform::getInstance();
    _file = VorlundFile::getInstance();
    initRetainedFromPlatformDataAndroid();
    initNumForDay();
    initSecondsForDay();
    _lastIntervalLoginDay = getIntForKey(kLastIntervalDayKey, 0);
    _lastLoginDay = getLongForKey(kLastLoginDayKey, 0);
    _exitSec = getLongForKey(kExitSecKey, 0);
    _deviceInfoSent = getIntForKey(kDeviceInfoSentKey, 0);
    _deviceMemory = _platform->getTotalMemory();
    initReturnArray();
    saveReturnArray();
    initStringSpareList();
    initIntSpareList();
    _serverDatePending = false;
    registerEvents();
}

void VorlundRetained::initRetainedFromPlatformDataAndroid() {
    const int olderVersion = getIntForKey(kOldFirstVersionKey, 0);
    if (olderVersion < 1) {
        setBoolForKey(kImportDoneKey, true);
        _firstVersionCode = VorlundFile::getInstance()->getFirstVersionCode();
        if (_clientLoginDay == 0) _clientLoginDay = VorlundFile::getInstance()->getFirstLaunchSec() / kSecondsPerDay;
    } else {
        _firstVersionCode = olderVersion;
        _clientLoginDay = getLongForKey(kOldClientLoginDayKey, 0);
    }
    _importDone = getBoolForKey(kImportDoneKey);
    if (_importDone) return;
    _importDone = true;
    setBoolForKey(kImportDoneKey, true);
    for (int day = today(), last = day - (kImportDays - 1); day >= last; --day) {
        const std::string name = std::to_string(day);
        const int seconds = getIntForKey(kOldUseTimePrefix + name, 0);
        const int logins = getIntForKey(kOldLoginDayPrefix + name, 0);
        if (seconds > 0) _secondsPerDay[name] = seconds;
        if (logins > 0) _loginsPerDay[name] = logins;
    }
    for (int i = 0; i < kReturnWords; ++i)
        _returnArray[static_cast<size_t>(i)] =
            static_cast<uint32_t>(getIntForKey(kOldReturnWordPrefix + std::to_string(i), 0));
    for (int i = 0; i < kIntSpares; ++i)
        _intSpares[static_cast<size_t>(i)] = getIntForKey(kOldIntSparePrefix + std::to_string(i), 0);
    for (int i = 0; i < kStringSpares; ++i)
        _stringSpares[static_cast<size_t>(i)] = getStringForKey(kOldStringSparePrefix + std::to_string(i));
    writeDayMap(kSecondsKey, _secondsPerDay);
    writeDayMap(kLoginsKey, _loginsPerDay);
    saveReturnArray();
    saveIntSpareList();
    saveStringSpareList();
}

void VorlundRetained::initRetainedFromPlatformDataIOS() {
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    const int olderVersion = getIntForKey(kOldIOSFirstVersionKey, 0);
    if (olderVersion < 1) {
        setBoolForKey(kImportDoneKey, true);
        _firstVersionCode = VorlundFile::getInstance()->getFirstVersionCode();
        if (_clientLoginDay == 0) _clientLoginDay = VorlundFile::getInstance()->getFirstLaunchSec() / kSecondsPerDay;
    } else {
        _firstVersionCode = olderVersion;
        _clientLoginDay = platform->getIOSDateForKey(kOldIOSFirstDateKey);
        const int sent = platform->getIOSDateForKey(kOldIOSSendDateKey);
        _sendDay = sent == 0 ? -1 : sent;
    }
    if (getBoolForKey(kImportDoneKey)) return;
    setBoolForKey(kImportDoneKey, true);
    const auto import = [this](const char* from, std::map<std::string, pz::Json>& into, const char* to) {
        std::map<std::string, pz::Json> members;
        readObject(getStringForKey(from), members);
        for (const auto& [day, value] : members)
            into[day] = string2Int(value.string_value());
        writeDayMap(to, into);
    };
    import(kOldIOSSecondsKey, _secondsPerDay, kSecondsKey);
    import(kOldIOSLoginsKey, _loginsPerDay, kLoginsKey);
}

void VorlundRetained::initNumForDay() {
    std::map<std::string, pz::Json> members;
    if (readObject(getStringForKey(kLoginsKey), members)) _loginsPerDay = std::move(members);
}

void VorlundRetained::initSecondsForDay() {
    std::map<std::string, pz::Json> members;
    if (readObject(getStringForKey(kSecondsKey), members)) _secondsPerDay = std::move(members);
}

// ---- Identity and dates ----

std::string VorlundRetained::getRandomUUID() {
    return VorlundFile::getInstance()->getRandomUUID();
}

int VorlundRetained::getCurIntervalLoginDay() {
    const int interval = today() - _clientLoginDay;
    return interval > 0 && _clientLoginDay != 0 ? interval : 0;
}

int64_t VorlundRetained::getServerLoginDate() {
    if (_serverLoginDate == 0) _serverLoginDate = getLongForKey(kServerLoginDateKey, 0);
    return _serverLoginDate;
}

void VorlundRetained::putServerLoginDate(int64_t date) {
    _serverLoginDate = date;
    setLongForKey(kServerLoginDateKey, static_cast<int>(date));
}

void VorlundRetained::setLastLoginDay(int day) {
    _lastLoginDay = day;
    setLongForKey(kLastLoginDayKey, day);
}

// ---- Send day ----

int VorlundRetained::getSendDay() {
    if (_sendDay == -1) _sendDay = getLongForKey(kSendDayKey, 0);
    return _sendDay;
}

bool VorlundRetained::isIntervalSendDayFinished() {
    return getSendDay() < today();
}

void VorlundRetained::setSendDay() {
    _sendDay = today();
    setLongForKey(kSendDayKey, _sendDay);
}

void VorlundRetained::resetSendDay() {
    _sendDay = 0;
    setLongForKey(kSendDayKey, 0);
}

// ---- Delivery flags and settings ----

bool VorlundRetained::isSendDeviceInfoFinished() {
    if (_deviceInfoSent == -1) _deviceInfoSent = getIntForKey(kDeviceInfoSentKey, 0);
    return _deviceInfoSent == 1;
}

void VorlundRetained::setSendDeviceInfoFinished() {
    _deviceInfoSent = 1;
    setIntForKey(kDeviceInfoSentKey, 1);
}

bool VorlundRetained::isSendGoogleIdFinished() {
    if (_deviceIdSent == -1) _deviceIdSent = getIntForKey(kDeviceIdSentKey, 0);
    return _deviceIdSent == 1;
}

void VorlundRetained::setSendGoogleIdFinished() {
    _deviceIdSent = 1;
    setIntForKey(kDeviceIdSentKey, 1);
}

int VorlundRetained::getLevelType() {
    if (_levelType == -1) _levelType = getIntForKey(kLevelTypeKey, 0);
    return _levelType;
}

void VorlundRetained::setLevelType(int type) {
    if (type == getLevelType()) return;
    _levelType = type;
    setIntForKey(kLevelTypeKey, type);
    resetSendDay();
}

int VorlundRetained::_f2i_1000(float value) {
    return f2i_1000(value);
}

// ---- Spare slots ----

int VorlundRetained::getIntSpare(int index) const {
    return index >= 0 && index < kIntSpares ? _intSpares[static_cast<size_t>(index)] : -1;
}

void VorlundRetained::setIntSpare(int index, int value) {
    if (index < 0 || index >= kIntSpares || _intSpares[static_cast<size_t>(index)] == value) return;
    _intSpares[static_cast<size_t>(index)] = value;
    saveIntSpareList();
    resetSendDay();
}

const std::string& VorlundRetained::getStringSpare(int index) const {
    static const std::string kNone;
    return index >= 0 && index < kStringSpares ? _stringSpares[static_cast<size_t>(index)] : kNone;
}

void VorlundRetained::setStringSpare(int index, const std::string& text) {
    if (index < 0 || index >= kStringSpares || _stringSpares[static_cast<size_t>(index)] == text) return;
    _stringSpares[static_cast<size_t>(index)] = text;
    saveStringSpareList();
    resetSendDay();
}

void VorlundRetained::initIntSpareList() {
    _intSpares.fill(0);
    const std::vector<std::string> pieces = split1(getStringForKey(kIntSparesKey), ",");
    if (pieces.size() != static_cast<size_t>(kIntSpares)) return;
    for (size_t i = 0; i < pieces.size(); ++i)
        _intSpares[i] = string2Int(pieces[i]);
}

void VorlundRetained::saveIntSpareList() {
    setStringForKey(kIntSparesKey, joinSigned(_intSpares));
}

void VorlundRetained::initStringSpareList() {
    for (std::string& spare : _stringSpares)
        spare.clear();
    std::string error;
    const pz::Json json = pz::Json::parse(getStringForKey(kStringSparesKey), error);
    if (!error.empty()) return;
    const pz::Json::array& items = json.array_items();
    for (size_t i = 0; i < items.size() && i < _stringSpares.size(); ++i)
        _stringSpares[i] = items[i].string_value();
}

void VorlundRetained::saveStringSpareList() {
    setStringForKey(kStringSparesKey, pz::Json(pz::Json::array(_stringSpares.begin(), _stringSpares.end())).dump());
}

// ---- Per-day counts ----

int VorlundRetained::getLoginNumForDay(int day) const {
    const auto found = _loginsPerDay.find(std::to_string(day));
    return found == _loginsPerDay.end() ? 0 : found->second.int_value();
}

int VorlundRetained::getUseSecForDay(int day) const {
    const auto found = _secondsPerDay.find(std::to_string(day));
    return found == _secondsPerDay.end() ? 0 : found->second.int_value();
}

void VorlundRetained::addLoginNumForDay(int day) {
    _loginsPerDay[std::to_string(day)] = getLoginNumForDay(day) + 1;
    writeDayMap(kLoginsKey, _loginsPerDay);
}

void VorlundRetained::addUseSecForDay(int day, int seconds) {
    _secondsPerDay[std::to_string(day)] = getUseSecForDay(day) + seconds;
    writeDayMap(kSecondsKey, _secondsPerDay);
}

void VorlundRetained::writeDayMap(const char* key, const std::map<std::string, pz::Json>& map) {
    setStringForKey(key, pz::Json(map).dump());
}

// ---- Return array ----

void VorlundRetained::initReturnArray() {
    _returnArray.fill(0);
    const std::vector<std::string> pieces = split1(getStringForKey(kReturnArrayKey), ",");
    if (pieces.size() != static_cast<size_t>(kReturnWords)) {
        saveReturnArray();
        return;
    }
    for (size_t i = 0; i < pieces.size(); ++i)
        _returnArray[i] = static_cast<uint32_t>(string2Int(pieces[i]));
}

void VorlundRetained::saveReturnArray() {
    setStringForKey(kReturnArrayKey, joinSigned(_returnArray));
}

void VorlundRetained::freshReturnArray(int day) {
    // The last word is capped: interval days pass the 320 marked ones.
    const int last = std::clamp((day - 1) / 32, 0, kReturnWords - 1);
    for (int i = 0; i <= last; ++i)
        if (_returnArray[static_cast<size_t>(i)] != 0) return;
    initReturnArray();
}

void VorlundRetained::createReturnArray() {
    const int interval = getCurIntervalLoginDay();
    if (interval == 0) return;
    freshReturnArray(_lastIntervalLoginDay);
    const int marked = std::min(interval, kReturnDays);
    if (_lastIntervalLoginDay >= marked) return;
    const int bit = marked - 1;
    _returnArray[static_cast<size_t>(bit / 32)] |= 1u << (bit % 32);
    saveReturnArray();
    _lastIntervalLoginDay = marked;
    setIntForKey(kLastIntervalDayKey, marked);
}

// ---- Store access ----

int VorlundRetained::getIntForKey(const std::string& key, int defaultValue) {
    return VorlundPlatform::getInstance()->getIntForKey(key, defaultValue);
}

void VorlundRetained::setIntForKey(const std::string& key, int value) {
    VorlundPlatform::getInstance()->setIntForKey(key, value);
}

int VorlundRetained::getLongForKey(const std::string& key, int defaultValue) {
    return VorlundPlatform::getInstance()->getLongForKey(key, defaultValue);
}

void VorlundRetained::setLongForKey(const std::string& key, int value) {
    VorlundPlatform::getInstance()->setLongForKey(key, value);
}

std::string VorlundRetained::getStringForKey(const std::string& key) {
    return VorlundPlatform::getInstance()->getStringForKey(key);
}

void VorlundRetained::setStringForKey(const std::string& key, const std::string& text) {
    VorlundPlatform::getInstance()->setStringForKey(key, text);
}

bool VorlundRetained::getBoolForKey(const std::string& key) {
    return VorlundPlatform::getInstance()->getBoolForKey(key);
}

void VorlundRetained::setBoolForKey(const std::string& key, bool flag) {
    VorlundPlatform::getInstance()->setBoolForKey(key, flag);
}
