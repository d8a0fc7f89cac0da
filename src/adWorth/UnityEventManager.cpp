/// Session and ad-revenue events for the ads network's installs: stored first, sent as one GET each, deleted
/// once the endpoint answers 200. At most one ad-revenue request is in flight; the oldest record goes first.
#include "adWorth/UnityEventManager.h"

#include <cstdio>

#include "app/BuildSettings.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/AdSource/IDFATool.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "util/Json.h"

namespace {

constexpr const char* kEndpointServer = "adnetwork";
constexpr const char* kPlatform = "android";
constexpr const char* kCurrency = "USD";
constexpr int kValueDigits = 6;
constexpr float kEcpmPerDollar = 1000.0f;
constexpr char kSessionSeparator = '*';

UnityEventManager* g_manager = nullptr;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// A stored time stamp: a positive decimal number, nothing else. Damaged records read as 0.
int64_t parseTimeStamp(const std::string& text) {
    if (text.empty() || text.size() > 18) return 0;
    int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value;
}

bool isAcknowledged(const engine::net::HttpResponse* response) {
    return response && response->isSucceed() && response->getResponseCode() == 200;
}

}  // namespace

template <typename T>
std::string to_string_with_precision(T value, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(value));
    return text;
}

template <typename T>
std::string to_string_unityonly(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        return to_string_with_precision<T>(value, kValueDigits);
    } else {
        return std::to_string(value);
    }
}

template std::string to_string_with_precision<float>(float, int);
template std::string to_string_unityonly<float>(float);
template std::string to_string_unityonly<int>(int);
template std::string to_string_unityonly<long>(long);

UnityEventManager* UnityEventManager::GetUnityEventManager() {
    if (!g_manager) g_manager = new UnityEventManager;  // kept for the whole run
    return g_manager;
}

bool UnityEventManager::exists() {
    return g_manager != nullptr;
}

UnityEventManager::UnityEventManager() {
    _campaignId = store()->getStringForKey(kCampaignIdKey, "");
    _gameRid = store()->getStringForKey(kGameRidKey, "");
    _gameId = store()->getStringForKey(kGameIdKey, "");
    _ecpmCount = store()->getFloatForKey(kRevenueEcpmKey, 0);
    _lastRevenueTime = store()->getIntegerForKey(kRevenueOldTimeKey, 0);
    readUnityEventRecordSession();
    readUnityEventRecordAdRevenue();
}

std::string UnityEventManager::_endpoint() const {
    return BuildSettings::current().serverAddress(kEndpointServer) + kEndpointPath;
}

std::string UnityEventManager::_logTail() const {
    return VorlundFile::getInstance()->getRandomUUID() + "_" +
           std::to_string(VorlundTool::getInstance()->getCurTimeSec());
}

int64_t UnityEventManager::_installTime() const {
    return store()->getIntegerForKey(kInstallTimeKey, 0);
}

bool UnityEventManager::_hasIds() const {
    return !_campaignId.empty() && !_gameRid.empty() && !_gameId.empty();
}

void UnityEventManager::SaveActData(const std::string& campaignId, const std::string& gameRecordId,
                                    const std::string& gameId) {
    _campaignId = campaignId;
    _gameRid = gameRecordId;
    _gameId = gameId;
    store()->setStringForKey(kCampaignIdKey, campaignId);
    store()->setStringForKey(kGameRidKey, gameRecordId);
    store()->setStringForKey(kGameIdKey, gameId);
}

// URLs -------------------------------------------------------------------------------------------------------

std::string UnityEventManager::_commonQuery(const std::string& platform, const std::string& advertisingId,
                                            int trackingEnabled, const std::string& storeId,
                                            const std::string& event) const {
    std::string query;
    if (!advertisingId.empty()) query += (platform == kPlatform ? "aid=" : "ifa=") + advertisingId + "&";
    // The three ids come from the attribution server's answer: encoded, they cannot add parameters or lines.
    query += "tracking_enabled=" + to_string_unityonly(trackingEnabled) + "&";
    query += "campaign_id=" + UrlEncodeHelper::url_encode(_campaignId) + "&";
    query += "game_id=" + UrlEncodeHelper::url_encode(_gameId) + "&";
    query += "platform=" + platform + "&";
    query += "store_id=" + storeId + "&";
    query += "event=" + event + "&";
    return query;
}

std::string UnityEventManager::_tailQuery(int64_t timeStamp, int64_t installTimeStamp, int conversionAttributed) const {
    return "ts=" + to_string_unityonly(static_cast<long>(timeStamp)) +
           "&install_ts=" + to_string_unityonly(static_cast<long>(installTimeStamp)) +
           "&was_conversion_attributed=" + to_string_unityonly(conversionAttributed) +
           "&gamer_id=" + UrlEncodeHelper::url_encode(_gameRid);
}

std::string UnityEventManager::FormatSessionUrl(const SessionEvent_st* event) {
    return _endpoint() +
           _commonQuery(event->platform, event->advertisingId, event->trackingEnabled, event->storeId, "session") +
           _tailQuery(event->timeStamp, event->installTimeStamp, event->conversionAttributed);
}

std::string UnityEventManager::FormatAdRevenueUrl(const PurchaseEvent_st* event) {
    return _endpoint() +
           _commonQuery(event->platform, event->advertisingId, event->trackingEnabled, event->storeId, "ad_revenue") +
           "value=" + to_string_unityonly(event->value) + "&currency=" + event->currency + "&" +
           _tailQuery(event->timeStamp, event->installTimeStamp, event->conversionAttributed);
}

// Sessions ---------------------------------------------------------------------------------------------------

void UnityEventManager::SendSessionEventByAuto() {
    const std::string advertisingId = IDFATool::getInstance()->getIDFAForUnity();
    if (advertisingId.empty()) {
        UnityS2SSendLog("SendSessionEvent_ParaIDFAError_" + _logTail());
        return;
    }
    SessionEvent_st event;
    event.advertisingId = advertisingId;
    event.platform = kPlatform;
    event.storeId = VorlundPlatform::getInstance()->getPackageName();
    event.timeStamp = VorlundTool::getInstance()->getCurTimeSec();
    event.installTimeStamp = _installTime();
    setNewEventRecordSession(to_string_unityonly(static_cast<long>(event.timeStamp)));
    SendSessionEvent(&event, nullptr);
}

void UnityEventManager::setNewEventRecordSession(const std::string& timeStampText) {
    if (timeStampText.empty()) return;
    if (adsource::AdSourceUtils::getInstance()->getCurrentChannel() != kChannel) return;
    _sessionRecords.push_back(timeStampText);
    saveUnityEventRecordSession();
}

void UnityEventManager::SendSessionEvent(const SessionEvent_st* event, void*) {
    UnityS2SSendLog("SendSessionEvent_Start_" + _logTail());
    if (!_hasIds()) {
        UnityS2SSendLog("SendSessionEvent_ParaIDError_" + _logTail());
        return;
    }
    const std::string stamp = to_string_unityonly(static_cast<long>(event->timeStamp));
    _sessionInFlight.push_back(stamp);
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::GET);
    request->setUrl(FormatSessionUrl(event));
    request->setResponseCallback([this, stamp](engine::net::HttpClient*, engine::net::HttpResponse* response) {
        if (isAcknowledged(response)) {
            UnityS2SSendLog("SendSessionEvent_OK_" + _logTail());
            deleteRecordAboutSession(stamp);
        } else {
            UnityS2SSendLog("SendSessionEvent_Error_" + _logTail());
        }
        deleteSessionSendingRecord(stamp);
    });
    engine::net::HttpClient::getInstance()->send(request);
}

void UnityEventManager::scanUnityEventLogSend() {
    const std::vector<std::string> pending = _sessionRecords;
    for (const std::string& record : pending) {
        bool inFlight = false;
        for (const std::string& sending : _sessionInFlight)
            inFlight = inFlight || sending == record;
        if (inFlight) continue;
        const std::string advertisingId = IDFATool::getInstance()->getIDFAForUnity();
        if (advertisingId.empty()) {
            UnityS2SSendLog("SendSessionEvent_ParaIDFAError_" + _logTail());
            continue;
        }
        SessionEvent_st event;
        event.advertisingId = advertisingId;
        event.platform = kPlatform;
        event.storeId = VorlundPlatform::getInstance()->getPackageName();
        event.timeStamp = parseTimeStamp(record);
        event.installTimeStamp = _installTime();
        SendSessionEvent(&event, nullptr);
    }
}

void UnityEventManager::deleteRecordAboutSession(const std::string& timeStampText) {
    if (timeStampText.empty()) return;
    for (auto it = _sessionRecords.begin(); it != _sessionRecords.end(); ++it) {
        if (*it == timeStampText) {
            _sessionRecords.erase(it);
            break;
        }
    }
    saveUnityEventRecordSession();
}

void UnityEventManager::deleteSessionSendingRecord(const std::string& timeStampText) {
    if (timeStampText.empty()) return;
    for (auto it = _sessionInFlight.begin(); it != _sessionInFlight.end(); ++it) {
        if (*it == timeStampText) {
            _sessionInFlight.erase(it);
            return;
        }
    }
}

void UnityEventManager::readUnityEventRecordSession() {
    _sessionRecords.clear();
    const std::string text = store()->getStringForKey(kSessionLogKey, "");
    size_t start = 0;
    for (size_t end; (end = text.find(kSessionSeparator, start)) != std::string::npos; start = end + 1) {
        const std::string record = text.substr(start, end - start);
        // A damaged record would be sent as time stamp 0 and never be deleted.
        if (parseTimeStamp(record) > 0) _sessionRecords.push_back(record);
    }
}

void UnityEventManager::saveUnityEventRecordSession() {
    std::string text;
    for (const std::string& record : _sessionRecords)
        text += record + kSessionSeparator;
    store()->setStringForKey(kSessionLogKey, text);
}

// Ad revenue -------------------------------------------------------------------------------------------------

void UnityEventManager::UnityPurchaseEventCountEcpm(float ecpm) {
    _ecpmCount += ecpm;
    store()->setFloatForKey(kRevenueEcpmKey, _ecpmCount);
}

void UnityEventManager::scanUnityEventRevenue() {
    if (!exists()) return;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kRevenueTimerKey, this);
    scheduler->schedule([this](float) { _revenueTick(); }, this, kRevenueTickSeconds, false, kRevenueTimerKey);
}

void UnityEventManager::_revenueTick() {
    const int now = VorlundTool::getInstance()->getCurTimeSec();
    if (static_cast<int64_t>(now) - _lastRevenueTime >= kRevenuePeriodSeconds && _ecpmCount > 0) {
        _lastRevenueTime = now;
        store()->setIntegerForKey(kRevenueOldTimeKey, now);
        const float value = _ecpmCount / kEcpmPerDollar;
        _ecpmCount = 0;
        store()->setFloatForKey(kRevenueEcpmKey, 0);
        setNewEventRecordAdRevenue(now, value);
    }
    if (!_revenueInFlight.empty() || _revenueRecords.empty()) return;
    const auto oldest = _revenueRecords.begin();
    const std::string advertisingId = IDFATool::getInstance()->getIDFAForUnity();
    if (advertisingId.empty()) {
        UnityS2SSendLog("SendAdRevenueEvent_ParaIDFAError_" + _logTail());
        return;
    }
    PurchaseEvent_st event;
    event.advertisingId = advertisingId;
    event.platform = kPlatform;
    event.storeId = VorlundPlatform::getInstance()->getPackageName();
    event.value = oldest->second;
    event.currency = kCurrency;
    event.timeStamp = oldest->first;
    event.installTimeStamp = _installTime();
    SendAdRevenueEvent(&event, nullptr);
}

void UnityEventManager::setNewEventRecordAdRevenue(int64_t timeStamp, float value) {
    if (timeStamp < 1) return;
    if (adsource::AdSourceUtils::getInstance()->getCurrentChannel() != kChannel) return;
    _revenueRecords[timeStamp] = value;
    saveUnityEventRecordAdRevenue();
}

void UnityEventManager::SendAdRevenueEvent(const PurchaseEvent_st* event, void*) {
    UnityS2SSendLog("SendAdRevenueEvent_Start_" + _logTail());
    if (!_hasIds()) {
        UnityS2SSendLog("SendAdRevenueEvent_ParaIDError_" + _logTail());
        return;
    }
    const int64_t stamp = event->timeStamp;
    _revenueInFlight.push_back(stamp);
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::GET);
    request->setUrl(FormatAdRevenueUrl(event));
    request->setResponseCallback([this, stamp](engine::net::HttpClient*, engine::net::HttpResponse* response) {
        if (isAcknowledged(response)) {
            UnityS2SSendLog("SendAdRevenueEvent_OK_" + _logTail());
            deleteRecordAboutAdRevenue(stamp);
        } else {
            UnityS2SSendLog("SendAdRevenueEvent_Error_" + _logTail());
        }
        deleteAdRevenueSendingRecord(stamp);
    });
    engine::net::HttpClient::getInstance()->send(request);
}

void UnityEventManager::deleteRecordAboutAdRevenue(int64_t timeStamp) {
    if (timeStamp <= 0) return;
    _revenueRecords.erase(timeStamp);
    saveUnityEventRecordAdRevenue();
}

void UnityEventManager::deleteAdRevenueSendingRecord(int64_t timeStamp) {
    if (timeStamp <= 0) return;
    for (auto it = _revenueInFlight.begin(); it != _revenueInFlight.end(); ++it) {
        if (*it == timeStamp) {
            _revenueInFlight.erase(it);
            return;
        }
    }
}

void UnityEventManager::readUnityEventRecordAdRevenue() {
    _revenueRecords.clear();
    std::string error;
    // Any well-formed array loads: a length limit would drop every pending record after a long offline play.
    const pz::Json log = pz::Json::parse(store()->getStringForKey(kRevenueLogKey, ""), error);
    if (!error.empty() || !log.is_array()) return;
    for (const pz::Json& record : log.array_items()) {
        const pz::Json& stamp = record[0];
        // A damaged record would read as time stamp 0, stay in flight for ever and block the queue.
        if (!stamp.is_number() || stamp.int64_value() <= 0) continue;
        _revenueRecords[stamp.int64_value()] = static_cast<float>(record[1].number_value());
    }
}

void UnityEventManager::saveUnityEventRecordAdRevenue() {
    pz::Json::array log;
    for (const auto& [stamp, value] : _revenueRecords)
        log.push_back(pz::Json::array{pz::Json(stamp), pz::Json(static_cast<double>(value))});
    store()->setStringForKey(kRevenueLogKey, pz::Json(log).dump());
}

void UnityEventManager::UnityS2SSendLog(const std::string&) {}
