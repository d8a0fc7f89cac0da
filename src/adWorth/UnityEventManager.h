/// Session and ad-revenue events for installs that the ads network brought ("unityads" channel), sent to the
/// network's secondary-conversion endpoint as one GET each. Events are stored before they are sent and stay
/// stored until the endpoint answers 200, so they survive restarts and are sent again later.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <vector>

struct SessionEvent_st {
    std::string advertisingId;
    int trackingEnabled = 1;
    std::string platform;
    std::string storeId;
    int64_t timeStamp = 0;
    int64_t installTimeStamp = 0;
    int conversionAttributed = 1;
};

struct PurchaseEvent_st {
    std::string advertisingId;
    int trackingEnabled = 1;
    std::string platform;
    std::string storeId;
    float value = 0;
    std::string currency;
    int64_t timeStamp = 0;
    int64_t installTimeStamp = 0;
    int conversionAttributed = 1;
};

/// The value in general notation with the given significant digits, as "%.*g" writes it.
template <typename T>
std::string to_string_with_precision(T value, int digits);
template <typename T>
std::string to_string_unityonly(T value);

class UnityEventManager {
public:
    // Stored keys; the spelling must stay.
    static constexpr const char* kRevenueOldTimeKey = "UnityEventsSaveKey_AdRevenueOldTime";
    static constexpr const char* kRevenueEcpmKey = "UnityEventsSaveKey_AdRevenueEcmpCount";
    static constexpr const char* kCampaignIdKey = "UnityEventsSaveKey_CampaignId";
    static constexpr const char* kGameRidKey = "UnityEventsSaveKey_GameRid";
    static constexpr const char* kGameIdKey = "UnityEventsSaveKey_GameId";
    static constexpr const char* kRevenueLogKey = "UnityEventsSaveKey_AdRevenueTsLog";
    static constexpr const char* kSessionLogKey = "UnityEventsSaveKey_SessionTsLog";
    static constexpr const char* kInstallTimeKey = "UnityEventsSaveKey_InstallTime";
    static constexpr const char* kRevenueTimerKey = "UnityEventManager_ScheduleCountTimeForAdRevenueEvent";
    static constexpr const char* kChannel = "unityads";
    static constexpr const char* kEndpointPath = "/v1/events?";
    static constexpr int kRevenuePeriodSeconds = 300;
    static constexpr float kRevenueTickSeconds = 3.0f;

    static UnityEventManager* GetUnityEventManager();
    /// Whether the instance exists yet.
    static bool exists();

    void SaveActData(const std::string& campaignId, const std::string& gameRecordId, const std::string& gameId);
    void SendSessionEventByAuto();
    void setNewEventRecordSession(const std::string& timeStampText);
    void SendSessionEvent(const SessionEvent_st* event, void* userData);
    void scanUnityEventLogSend();
    void UnityPurchaseEventCountEcpm(float ecpm);
    void scanUnityEventRevenue();
    void setNewEventRecordAdRevenue(int64_t timeStamp, float value);
    void SendAdRevenueEvent(const PurchaseEvent_st* event, void* userData);
    std::string FormatSessionUrl(const SessionEvent_st* event);
    std::string FormatAdRevenueUrl(const PurchaseEvent_st* event);
    void deleteRecordAboutSession(const std::string& timeStampText);
    void deleteSessionSendingRecord(const std::string& timeStampText);
    void deleteRecordAboutAdRevenue(int64_t timeStamp);
    void deleteAdRevenueSendingRecord(int64_t timeStamp);
    void readUnityEventRecordSession();
    void saveUnityEventRecordSession();
    void readUnityEventRecordAdRevenue();
    void saveUnityEventRecordAdRevenue();
    void UnityS2SSendLog(const std::string& text);

    /// One revenue tick (the timer's body).
    void _revenueTick();

    const std::map<int64_t, float>& adRevenueRecords() const { return _revenueRecords; }
    const std::vector<std::string>& sessionRecords() const { return _sessionRecords; }
    float accumulatedEcpm() const { return _ecpmCount; }

private:
    UnityEventManager();
    std::string _endpoint() const;
    std::string _commonQuery(const std::string& platform, const std::string& advertisingId, int trackingEnabled,
                             const std::string& storeId, const std::string& event) const;
    std::string _tailQuery(int64_t timeStamp, int64_t installTimeStamp, int conversionAttributed) const;
    bool _hasIds() const;
    std::string _logTail() const;
    int64_t _installTime() const;

    int _lastRevenueTime = 0;
    float _ecpmCount = 0;
    std::string _campaignId;
    std::string _gameRid;
    std::string _gameId;
    std::map<int64_t, float> _revenueRecords;
    std::vector<std::string> _sessionRecords;
    std::list<int64_t> _revenueInFlight;
    std::list<std::string> _sessionInFlight;
};
