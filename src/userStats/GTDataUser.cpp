/// The lifetime record of the user statistics, its saved JSON text and its load.
#include "userStats/GTDataUser.h"

#include <algorithm>
#include <vector>

#include "adWorth/AdWorthStatistic.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundUserData.h"
#include "userStats/AdWorthFigures.h"
#include "userStats/DeviceIdUtils.h"
#include "util/Json.h"
#include "util/PzStr.h"

namespace gtuser2 {

namespace {

// Members of the saved text; the spellings must stay.
constexpr const char* kSubmit = "submit";
constexpr const char* kFirstLoginTime = "firstLoginTime";
constexpr const char* kDeviceId = "deviceId";
constexpr const char* kRandomUUID = "randomUUID";
constexpr const char* kTotalMin = "totalMin";  // holds seconds
constexpr const char* kTotalUseCount = "totalUseCount";
constexpr const char* kTotalAdShow = "totalAdShow";
constexpr const char* kFirstPayLv = "firstPayLv";
constexpr const char* kTotalPay = "totalPay";
constexpr const char* kTotalPayCount = "totalPayCount";
constexpr const char* kTotalCostGem = "totalCostGem";
constexpr const char* kGemCount = "gemCount";
constexpr const char* kProps = "props";
constexpr const char* kCustomInts = "customInts";
constexpr const char* kDbg = "dbg";
constexpr const char* kCustomIntNames[] = {"customInt1", "customInt2", "customInt3", "customInt4", "customInt5"};

/// "k:v|k:v" in key order; "" for an empty map.
std::string mapText(const std::map<int, int>& map) {
    std::string text;
    for (const auto& [key, value] : map) {
        if (!text.empty()) text += '|';
        text += std::to_string(key);
        text += ':';
        text += std::to_string(value);
    }
    return text;
}

/// Reads "k:v|k:v"; empty items and items without ":" are skipped, and the first item of a key wins.
void readMapText(const std::string& text, std::map<int, int>& map) {
    if (text.empty()) return;
    for (const std::string& item : split1(text, "|")) {
        if (item.empty()) continue;
        const std::vector<std::string> parts = split1(item, ":");
        if (parts.size() >= 2) map.emplace(string2Int(parts[0]), string2Int(parts[1]));
    }
}

/// The day indexes in the byte order of their decimal names, as JSON objects order their members.
const std::vector<int>& dayNameOrder() {
    static const std::vector<int> order = [] {
        std::vector<int> indexes(GTDataUser::kDayCount);
        for (int i = 0; i < GTDataUser::kDayCount; ++i)
            indexes[static_cast<size_t>(i)] = i;
        std::sort(indexes.begin(), indexes.end(), [](int a, int b) { return std::to_string(a) < std::to_string(b); });
        return indexes;
    }();
    return order;
}

/// Appends a text as a JSON string: as it is when nothing in it needs escaping (day texts never do), else
/// through the JSON library.
void appendJsonText(std::string& out, const std::string& text) {
    const bool plain = std::all_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // 0xE2 may begin U+2028 or U+2029, which the library escapes.
        return byte >= 0x20 && byte != '"' && byte != '\\' && byte != 0xE2;
    });
    if (!plain) {
        pz::Json(text).dump(out);
        return;
    }
    out += '"';
    out += text;
    out += '"';
}

}  // namespace

GTDataUser* GTDataUser::create() {
    auto* user = new GTDataUser();
    user->autorelease();
    return user;
}

GTDataUser::~GTDataUser() {
    for (int i = 0; i < kDayCount; ++i)
        setDay(i, nullptr);
}

GTDataDay* GTDataUser::day(int index) const {
    if (index < 0 || index >= kDayCount) return nullptr;
    return _days[static_cast<size_t>(index)];
}

void GTDataUser::setDay(int index, GTDataDay* record) {
    if (index < 0 || index >= kDayCount) return;
    GTDataDay*& slot = _days[static_cast<size_t>(index)];
    if (record != nullptr) record->retain();
    if (slot != nullptr) slot->release();
    slot = record;
}

bool GTDataUser::init() {
    VorlundUserData* userData = VorlundUserData::getInstance();
    VorlundPlatform* platform = VorlundPlatform::getInstance();
    language = userData->getCurrentLanguageCode();
    packageName = platform->getPackageName();
    firstAppVersion = userData->getFirstAppVersion();
    appVersion = platform->getAppVersion();
    deviceName = platform->getDeviceName();
    screen = platform->getDeviceResolution();
    osVersion = platform->getAndroidVersion();
    maxLevel = userData->getMaxLevel();
    totalPlaySeconds = totalUseCount = totalAdShow = firstPayLevel = 0;
    paySum = 0;
    payCount = gemCount = gemsCost = 0;
    customInts.fill(0);
    props.clear();
    customIntDic.clear();
    dbg.clear();
    loadAllLocalData();
    return true;
}

void GTDataUser::startNewRecord() {
    for (int i = 0; i < kDayCount; ++i)
        setDay(i, nullptr);
    submitCounts.fill(0);
    firstLoginTime = getTime();
    deviceId = DeviceIdUtils::getDeviceId();
    randomUUID = VorlundFile::getInstance()->getRandomUUID();
}

void GTDataUser::loadAllLocalData() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(kStoreKey);
    // A damaged text is no record: starting afresh beats a record without days or a first login.
    if (text.empty() || !readSavedRecord(text)) startNewRecord();
}

bool GTDataUser::readSavedRecord(const std::string& text) {
    VorlundTool::Log("readed data = %s", text.c_str());
    const pz::Json json = pz::Json::parse(text);
    if (!json.is_object()) return false;
    for (int i = 0; i < kDayCount; ++i) {
        const std::string& dayText = json[std::to_string(i)].string_value();
        setDay(i, dayText.empty() ? nullptr : GTDataDay::create(dayText));
    }
    const std::vector<std::string> counts = split1(json[kSubmit].string_value(), ",");
    submitCounts.fill(0);
    if (counts.size() == static_cast<size_t>(kDayCount)) {
        for (int i = 0; i < kDayCount; ++i)
            submitCounts[static_cast<size_t>(i)] = string2Int(counts[static_cast<size_t>(i)]);
    }
    firstLoginTime = json[kFirstLoginTime].int_value();
    // The saved identifiers are read, then replaced by this run's.
    deviceId = json[kDeviceId].string_value();
    randomUUID = json[kRandomUUID].string_value();
    deviceId = DeviceIdUtils::getDeviceId();
    randomUUID = VorlundFile::getInstance()->getRandomUUID();
    totalPlaySeconds = json[kTotalMin].int_value();
    totalUseCount = json[kTotalUseCount].int_value();
    totalAdShow = json[kTotalAdShow].int_value();
    for (size_t i = 0; i < customInts.size(); ++i)
        customInts[i] = json[kCustomIntNames[i]].int_value();
    dbg = json[kDbg].string_value();
    firstPayLevel = json[kFirstPayLv].int_value();
    paySum = static_cast<float>(json[kTotalPay].number_value());
    payCount = json[kTotalPayCount].int_value();
    gemsCost = json[kTotalCostGem].int_value();
    gemCount = json[kGemCount].int_value();
    readMapText(json[kProps].string_value(), props);
    readMapText(json[kCustomInts].string_value(), customIntDic);
    VorlundTool::Log("read saved device id : %s", deviceId.c_str());
    return true;
}

std::string GTDataUser::toJsonString() {
    // The day members come first: their decimal names sort before every other member's. They are written
    // here rather than through a JSON object, as the record is saved at every counted event and holds up to 730
    // of them; the other members go through the JSON library and follow.
    std::string out = "{";
    out.reserve(_lastTextSize + 256);  // the record grows slowly; no regrowth of a large text
    std::string dayText;
    for (const int i : dayNameOrder()) {
        const GTDataDay* record = day(i);
        if (record == nullptr) continue;
        dayText.clear();
        record->appendJsonString(dayText);
        if (out.size() > 1) out += ',';
        out += '"';
        out += std::to_string(i);
        out += "\":";
        appendJsonText(out, dayText);
    }
    pz::Json::object members;
    std::string submit;
    submit.reserve(static_cast<size_t>(kDayCount) * 2);
    for (int i = 0; i < kDayCount; ++i) {
        if (i > 0) submit += ',';
        submit += std::to_string(submitCounts[static_cast<size_t>(i)]);
    }
    members.emplace(kSubmit, std::move(submit));
    members.emplace(kFirstLoginTime, firstLoginTime);
    members.emplace(kDeviceId, deviceId);
    members.emplace(kRandomUUID, randomUUID);
    members.emplace(kTotalMin, totalPlaySeconds);
    members.emplace(kTotalUseCount, totalUseCount);
    members.emplace(kTotalAdShow, totalAdShow);
    members.emplace(kFirstPayLv, firstPayLevel);
    members.emplace(kTotalPay, paySum);
    members.emplace(kTotalPayCount, payCount);
    members.emplace(kTotalCostGem, gemsCost);
    members.emplace(kGemCount, gemCount);
    members.emplace(kProps, getPropsString());
    members.emplace(kCustomInts, getCustomIntsString());
    for (size_t i = 0; i < customInts.size(); ++i)
        members.emplace(kCustomIntNames[i], customInts[i]);
    members.emplace(kDbg, dbg);
    const std::string rest = pz::Json(std::move(members)).dump();
    if (out.size() > 1) out += ',';
    out.append(rest, 1, std::string::npos);
    _lastTextSize = out.size();
    return out;
}

std::string GTDataUser::getPropsString() const {
    return mapText(props);
}

std::string GTDataUser::getCustomIntsString() {
    _fillCustomIntDicWithAdWorthDatas();
    return mapText(customIntDic);
}

void GTDataUser::_fillCustomIntDicWithAdWorthDatas() {
    const std::array<int, kAdWorthFigureCount> figures = adWorthFigures();
    for (int i = 0; i < kAdWorthFigureCount; ++i)
        customIntDic[kAdWorthFirstKey + i] = figures[static_cast<size_t>(i)];
    for (const auto& [key, value] : ad::AdWorthStatistic::getInstance()->statisticMap())
        customIntDic[key] = value;
}

}  // namespace gtuser2
