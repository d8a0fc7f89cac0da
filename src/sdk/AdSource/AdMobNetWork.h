/// The app-conversion client: sends one conversion event server to server in three exchanges (a lookup of the
/// public IP and the Unix time, with the maker's lookup as fallback; the conversion request; the parse of its
/// answer) and turns the answer into an attribution result. Each pending event keeps its own callback.
#pragma once

#include <map>
#include <memory>
#include <string>

enum S2SEVENT_TYPE : int;

/// The outcome of an event.
enum S2SRESULT_TYPE : int {
    S2SRESULT_ATTRIBUTED = 0,
    S2SRESULT_NOT_ATTRIBUTED = 1,
    S2SRESULT_ERROR = 2,
};

/// One conversion event.
class AdMobRequestEvent {
public:
    AdMobRequestEvent() = default;
    /// The given name when not null, else the type's default name (empty for a type without one).
    AdMobRequestEvent(int type, const char* name);

    /// The default name of an event type, or empty.
    static const char* defaultName(int type);

    int GetEventType() const { return _type; }
    const std::string& GetEventName() const { return _name; }
    float GetEventParam1Float() const { return _value; }
    void SetEventParam1Float(float value) { _value = value; }
    void SetEventName(const char* name);
    /// Types 1 to 8 also take their default name.
    void SetEventType(int type);

private:
    int _type = 0;
    std::string _name;
    float _value = 0;
};

/// The result handed to an event's callback; it lives only during the call.
class AdMobResponseEvent {
public:
    AdMobResponseEvent(const char* channel, const char* subchannel, const char* material, const char* country,
                       float price, S2SRESULT_TYPE resultType);

    const std::string& GetChannel() const { return _channel; }
    const std::string& GetSubchannel() const { return _subchannel; }
    const std::string& GetMaterial() const { return _material; }
    const std::string& GetCountry() const { return _country; }
    float GetPrice() const { return _price; }
    S2SRESULT_TYPE GetResultType() const { return _resultType; }
    const std::string& GetErrorMsg() const { return _errorMsg; }
    void SetErrorMsg(const std::string& message) { _errorMsg = message; }

private:
    std::string _channel, _subchannel, _material, _country;
    float _price;
    S2SRESULT_TYPE _resultType;
    std::string _errorMsg;
};

/// Hears the result of an event; may be null.
typedef void (*AdMobEventCallback)(AdMobResponseEvent* result);

namespace engine::net {
class HttpResponse;
}

class AdMobNetWork {
public:
    // Fixed paths; the hosts are build settings.
    static constexpr const char* kTimePath = "/api/ip";
    static constexpr const char* kFallbackTimePath = "/adtrack/www/wwwroot/getip.php";
    static constexpr const char* kConversionPath = "/pagead/conversion/app/1.0";
    static constexpr const char* kIdType = "advertisingid";

    /// The client, created with the two texts on the first call; later calls ignore them.
    static AdMobNetWork* getInstance(const std::string& developerToken, const std::string& linkId);

    /// Starts one event and returns at once.
    void SendAdMobEvent(const AdMobRequestEvent& event, const std::string& appVersion, const std::string& osVersion,
                        const std::string& advertisingId, AdMobEventCallback callback);
    void GetUnixTimeAndIP(int requestId);
    /// Source 0 is the public time service, 1 the maker's lookup.
    void PaseTimeSeverData(const std::string& body, int source, int requestId);
    void SendS2SRequest(const std::string& url, const std::string& clientIp, AdMobEventCallback callback,
                        int requestId);

    /// The conversion URL of a pending event at that time; empty when the event is unknown.
    std::string conversionUrl(int requestId, int unixTime) const;
    size_t pendingCount() const { return _pending.size(); }

private:
    AdMobNetWork(std::string developerToken, std::string linkId);

    struct Pending {
        AdMobRequestEvent event;
        AdMobEventCallback callback;
    };
    void lookUp(int requestId, int source);
    /// The last word on an event that cannot be sent: its callback hears "[err 5]: ip time".
    void failLookup(int requestId);

    std::string _developerToken;
    std::string _linkId;
    int _requestCounter = 0;
    std::map<int, Pending> _pending;
    std::string _appVersion;
    std::string _osVersion;
    std::string _advertisingId;
};

/// Turns the conversion endpoint's answer into one result for the callback (when it is not null).
void ParseS2SResponse(AdMobEventCallback callback, engine::net::HttpResponse* response);
/// The same on a status (0 when no reply came) and body; what the reply handler and tests use.
void ParseS2SResponseBody(AdMobEventCallback callback, bool replied, long status, const std::string& body);
/// Country and price of a priced campaign name; false when the name has another shape.
bool parsePricedCampaignName(const std::string& name, std::string& country, float& price);
