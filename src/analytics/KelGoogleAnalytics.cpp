/// The analytics event log's object, its event names, the common fields, the one-time registration event, the
/// device blacklist and the send path. The per-event methods are in KelGoogleAnalyticsEvents.cpp.
#include "analytics/KelGoogleAnalytics.h"

#include <ctime>
#include <new>
#include <sstream>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/UserDefault.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundUserData.h"
#include "userStats/DeviceIdUtils.h"

kelAnalytics::KelGoogleAnalytics* g_rga = nullptr;

namespace kelAnalytics {
namespace {

constexpr const char* kUnknownEventName = "ANA_kUnknown";

struct EventName {
    int type;
    const char* name;
};

// Names the Java analytics reports under; the spellings must stay.
constexpr EventName kEventNames[] = {
    {ANA_kRegistUser, "ANA_kRegistUser"},
    {ANA_kUpdateCountry, "ANA_kUpdateCountry"},
    {ANA_kLevelStart, "ANA_kLevelStart"},
    {ANA_kLevelEnd, "ANA_kLevelEnd"},
    {ANA_kAdShow, "ANA_kAdShow"},
    {ANA_kAdClick, "ANA_kAdClick"},
    {ANA_kAdSourceGot, "ANA_kAdSourceGot"},
    {ANA_kAdShouldShow, "ANA_kAdShouldShow"},
    {ANA_kAppOnResume, "ANA_kAppOnResume"},
    {ANA_kAppOnPause, "ANA_kAppOnPause"},
    {ANA_kGotIP, "ANA_kGotIP"},
    {ANA_kUpdateUser, "ANA_kUpdateUser"},
    {ANA_kInternalAdConfig, "ANA_kInternalAdConfig"},
    {ANA_kInternalAdDownload, "ANA_kInternalAdDownload"},
    {ANA_kMapIconShow, "ANA_kMapIconShow"},
    {ANA_kLevelOverIconTableShow, "ANA_kLevelOverIconTableShow"},
    {ANA_kInternalAdInterstitialShow, "ANA_kInternalAdInterstitialShow"},
    {ANA_kCustomEvent, "ANA_kCustomEvent"},
    {ANA_kAdShouldShowNetOk, "ANA_kAdShouldShowNetOk"},
    {ANA_kUnityEventTest, "ANA_kUnityEventTest"},
    {ANA_kGotUserIDFA, "ANA_kGotUserIDFA"},
    {ANA_kPurchase, "purchase"},
    {ANA_kKelGeneralEvent_LV, "ANA_kKelGeneralEvent_LV"},
    {ANA_kKelGeneralEvent_MV, "ANA_kKelGeneralEvent_MV"},
    {ANA_kKelGeneralEvent_HV, "ANA_kKelGeneralEvent_HV"},
    {ANA_kKelGeneralEvent_LP, "ANA_kKelGeneralEvent_LP"},
    {ANA_kKelGeneralEvent_HP, "ANA_kKelGeneralEvent_HP"},
    {ANA_kKelGeneralEvent_BaseValue, "ANA_kKelGeneralEvent_BaseValue"},
    {ANA_kKelGeneralEvent_5Mins, "ANA_kKelGeneralEvent_5Mins"},
    {ANA_kKelGeneralEvent_God, "ANA_kKelGeneralEvent_God"},
    {ANA_kKelGeneralEvent_AdWorth001, "ANA_kKelGeneralEvent_AdWorth001"},
    {ANA_kKelGeneralEvent_AdWorth01, "ANA_kKelGeneralEvent_AdWorth01"},
    {ANA_kKelGeneralEvent_AdWorth0005_1D, "ANA_kKelGeneralEvent_AdWorth0005_1D"},
    {ANA_kOnBannerShowOrRefresh, "ANA_kOnBannerShowOrRefresh"},
    {ANA_kOnFacebookBannerBid, "ANA_kOnFacebookBannerBid"},
    {ANA_kKelGeneralEvent_Riruro_LV, "ANA_kKelGeneralEvent_Riruro_LV"},
    {ANA_kKelGeneralEvent_Login5Day, "ANA_kKelGeneralEvent_Login5Day"},
    {ANA_kGetReward, "ANA_kGetReward"},
    {ANA_kInitPurchase, "ANA_kInitPurchase"},
    {ANA_kInAppPurchase, "ANA_kInAppPurchase"},
    {ANA_kConsume, "ANA_kConsume"},
    {ANA_kPaymentAction, "ANA_kPaymentAction"},
};

constexpr EventName kAdTypeNames[] = {
    {100, "AdType_Interstitial_Admob"},
    {101, "AdType_Interstitial_Facebook"},
    {102, "AdType_Interstitial_Chartboost"},
    {103, "AdType_Interstitial_Applovin"},
    {104, "AdType_Interstitial_Vungle"},
    {105, "AdType_Interstitial_Unity"},
    {107, "AdType_Interstitial_IronSource"},
    {109, "AdType_Interstitial_Facebook_Bid"},
    {110, "AdType_Interstitial_Criteo_Bid"},
    {111, "AdType_Interstitial_Pangel"},
    {112, "AdType_Interstitial_Pangel_Bid"},
    {206, "AdType_Native_Vorlund"},
    {300, "AdType_Video_Admob"},
    {301, "AdType_Video_Facebook"},
    {304, "AdType_Video_Vungle"},
    {305, "AdType_Video_Unity"},
    {306, "AdType_Video_Applovin"},
    {307, "AdType_Video_IronSource"},
    {308, "AdType_Video_Tapjoy"},
    {309, "AdType_Video_Facebook_Bid"},
    {310, "AdType_Video_Pangle"},
    {311, "AdType_Video_Pangle_Bid"},
    {400, "AdType_Banner_Admob"},
    {401, "AdType_Banner_Facebook"},
    {402, "AdType_Banner_Criteo_Bid"},
    {403, "AdType_Banner_Facebook_Bid"},
    {405, "AdType_Banner_Smaato"},
    {406, "AdType_Banner_Applovin"},
    {407, "AdType_Banner_Pangle"},
    {408, "AdType_Banner_Pangle_Bid"},
    {999, "AdType_Unknown"},
};

/// The device's local date and time, as "2021-01-05 13:07:42", from the engine's clock and time zone.
std::string localTimeText(int64_t unixSeconds) {
    const engine::Clock& clock = engine::Clock::instance();
    const time_t local = static_cast<time_t>(unixSeconds + clock.utcOffsetSeconds(unixSeconds));
    struct tm parts {};
    gmtime_r(&local, &parts);
    char buffer[64];
    strftime(buffer, sizeof buffer, "%Y-%m-%d %X", &parts);
    return buffer;
}

}  // namespace

KelGoogleAnalytics::KelGoogleAnalytics() {
    for (const EventName& entry : kAdTypeNames)
        _adTypeNames[entry.type] = entry.name;
}

std::vector<std::string>& KelGoogleAnalytics::blacklist() {
    static std::vector<std::string> list;
    return list;
}

KelGoogleAnalytics* KelGoogleAnalytics::getInstance() {
    static KelGoogleAnalytics* instance = nullptr;
    if (instance != nullptr) return instance;
    instance = new (std::nothrow) KelGoogleAnalytics();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    instance->_eventLogIndex = store->getIntegerForKey(kLogIndexKey, 0);
    instance->_registUser();
    instance->_sessionStartMs = engine::Clock::instance().nowMillis();
    instance->_lastSentIdfa = store->getStringForKey(kIdfaKey, "");
    VorlundPlatform::getInstance()->SetGoogleAnalyticsUserID(VorlundFile::getInstance()->getRandomUUID());
    // The registration above goes out before this check, as it always has.
    if (const std::string deviceId = DeviceIdUtils::getDeviceId(); !deviceId.empty())
        instance->isInAnalyticsBlacklist(deviceId);
    return instance;
}

void KelGoogleAnalytics::_registUser() {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    if (store->getBoolForKey(kRegisteredKey, false)) return;
    VorlundUserData* user = VorlundUserData::getInstance();
    const int first = user->getFirstAppVersion();
    const int current = user->getAppVersion();
    Params params{{"first_ver", first}};
    addOtherEventInfoAndSend(first == current ? ANA_kRegistUser : ANA_kUpdateUser, params);
    store->setBoolForKey(kRegisteredKey, true);
}

std::string KelGoogleAnalytics::_getEventNameWithEventType(ANA_LOG_EVENT_TYPE type) {
    for (const EventName& entry : kEventNames)
        if (entry.type == type) return entry.name;
    return kUnknownEventName;
}

void KelGoogleAnalytics::addOtherEventInfoAndSend(ANA_LOG_EVENT_TYPE type, Params& params) {
    addOtherEventInfoAndSend(_getEventNameWithEventType(type), type, params);
}

void KelGoogleAnalytics::addOtherEventInfoAndSend(const std::string& name, ANA_LOG_EVENT_TYPE type, Params& params) {
    if (_blocked) return;
    ++_eventLogIndex;
    engine::UserDefault::getInstance()->setIntegerForKey(kLogIndexKey, _eventLogIndex);
    const std::string json = addOtherEventInfo(type, params);
    VorlundPlatform::getInstance()->SendGoogleAnalyticsEventLog(name, json);
}

std::string KelGoogleAnalytics::addOtherEventInfo(ANA_LOG_EVENT_TYPE type, Params& params) {
    const int64_t now = engine::Clock::instance().nowSeconds();
    Params fields{
        {"id", static_cast<int>(type)},
        {"idx", _eventLogIndex},
        {"user_id", VorlundFile::getInstance()->getRandomUUID()},
        {"time", static_cast<int32_t>(now)},
        {"local_time", localTimeText(now)},
        {"ver", VorlundPlatform::getInstance()->getAppVersion()},
        {"group", VorlundSdk::getInstance()->getUserGroup()},
    };
    for (const auto& [key, value] : params)
        fields[key] = value;
    return pz::Json(fields).dump();
}

void KelGoogleAnalytics::isInAnalyticsBlacklist(const std::string& deviceId) {
    engine::log("idfa:%s", deviceId.c_str());
    if (deviceId.empty()) return;
    for (const std::string& entry : blacklist()) {
        if (entry == deviceId) {
            engine::log("在统计黑名单里，不统计！");
            _blocked = true;
            return;
        }
    }
}

void KelGoogleAnalytics::addAnalyticsBlacklist(const std::string& deviceId) {
    blacklist().push_back(deviceId);
}

void KelGoogleAnalytics::_addAdWorthEventArgs(ANA_LOG_EVENT_TYPE, float value, Params& params) {
    params["kel_ad_purchase"] = static_cast<double>(value);
    params["currency"] = "USD";
    params["value"] = static_cast<double>(value);
}

std::string KelGoogleAnalytics::to_string_kelana(const int& value) {
    std::ostringstream out;
    out << value;
    return out.str();
}

}  // namespace kelAnalytics
