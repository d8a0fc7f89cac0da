/// The app-conversion client: the time and IP lookup, the conversion URL and the conversion request.
#include "sdk/AdSource/AdMobNetWork.h"

#include "analytics/KelGoogleAnalytics.h"
#include "app/BuildSettings.h"
#include "engine/net/HttpClient.h"
#include "sdk/AdSource/AdMobEvents.h"
#include "util/Json.h"
#include "util/PzStr.h"

namespace {

// Servers of the build settings.
constexpr const char* kTimeServer = "time";
constexpr const char* kTrackingServer = "tracking";
constexpr const char* kConversionServer = "conversion";

// Lookup sources in the order they are tried; the source travels with the request, because it
// decides both how the reply is read and what follows a failure.
constexpr int kPublicLookup = 0;
constexpr int kMakerLookup = 1;
constexpr long kHttpOk = 200;

constexpr const char* kLookupFailed = "[err 5]: ip time";

/// Default event names by type, 1 to 8.
constexpr const char* kDefaultNames[] = {"first_open",  "in_app_purchase", "view_item_list",      "view_item",
                                         "add_to_cart", "session_start",   "view_search_results", "ecommerce_purchase"};

/// The IP and time keys of each lookup's reply.
struct LookupKeys {
    const char* ip;
    const char* time;
};
// Row 0 belongs to the public lookup and row 1 to the maker's; `PaseTimeSeverData` picks the row
// by source, so the order matters.
constexpr LookupKeys kLookupKeys[] = {{"client_ip", "unixtime"}, {"ip", "time"}};

// Hands the request over and returns; the outcome reaches only the callback. A post carries an
// empty body, since the conversion values all travel in the URL.
void get(const std::string& url, engine::net::HttpCallback callback, bool post = false) {
    auto* request = engine::net::HttpRequest::create();
    request->setUrl(url);
    request->setRequestType(post ? engine::net::HttpRequest::Type::POST : engine::net::HttpRequest::Type::GET);
    if (post) request->setRequestData(std::string());
    request->setResponseCallback(std::move(callback));
    engine::net::HttpClient::getInstance()->send(request);
}

// Only status 200 counts: a 204 or a null response is a failure and, in a lookup, leads to the
// next source.
bool answered(const engine::net::HttpResponse* response) {
    return response && response->isSucceed() && response->getResponseCode() == kHttpOk;
}

}  // namespace

AdMobRequestEvent::AdMobRequestEvent(int type, const char* name) : _type(type) {
    // Only null selects the default; an empty name that is not null is kept as given.
    _name = name ? name : defaultName(type);
}

const char* AdMobRequestEvent::defaultName(int type) {
    constexpr int kNamedTypes = sizeof kDefaultNames / sizeof kDefaultNames[0];
    // Types count from 1 and the table from 0: type 3 reads index 2, "view_item_list". Types 0 and
    // 9 give "", never null, which the constructor and `SetEventType` rely on when they read the
    // result.
    return type >= 1 && type <= kNamedTypes ? kDefaultNames[type - 1] : "";
}

void AdMobRequestEvent::SetEventName(const char* name) {
    if (name) _name = name;
}

void AdMobRequestEvent::SetEventType(int type) {
    _type = type;
    // A type without a default name, such as custom, leaves the name set earlier in place.
    if (*defaultName(type)) _name = defaultName(type);
}

AdMobResponseEvent::AdMobResponseEvent(const char* channel, const char* subchannel, const char* material,
                                       const char* country, float price, S2SRESULT_TYPE resultType)
    : _channel(channel ? channel : ""),
      _subchannel(subchannel ? subchannel : ""),
      _material(material ? material : ""),
      _country(country ? country : ""),
      _price(price),
      _resultType(resultType) {}

AdMobNetWork::AdMobNetWork(std::string developerToken, std::string linkId)
    : _developerToken(std::move(developerToken)), _linkId(std::move(linkId)) {}

AdMobNetWork* AdMobNetWork::getInstance(const std::string& developerToken, const std::string& linkId) {
    // The HTTP callbacks capture the bare `this`, which stays valid because the instance is never
    // deleted.
    static AdMobNetWork* instance = new AdMobNetWork(developerToken, linkId);  // kept for the whole run
    return instance;
}

void AdMobNetWork::SendAdMobEvent(const AdMobRequestEvent& event, const std::string& appVersion,
                                  const std::string& osVersion, const std::string& advertisingId,
                                  AdMobEventCallback callback) {
    // Ids start at 1 and tie the replies to their event. The entry must be in `_pending` before
    // the lookup starts, because the reply finds the event by this id alone.
    const int requestId = ++_requestCounter;
    // The callback stays with its event, so events in flight together each hear their own result.
    _pending[requestId] = Pending{event, callback};
    _appVersion = appVersion;
    _osVersion = osVersion;
    _advertisingId = advertisingId;
    GetUnixTimeAndIP(requestId);
}

void AdMobNetWork::GetUnixTimeAndIP(int requestId) {
    lookUp(requestId, kPublicLookup);
}

// Tries one source. A failed public lookup calls this again with the maker's source, and a failure
// there goes to `failLookup`, so an event makes at most two lookups.
void AdMobNetWork::lookUp(int requestId, int source) {
    const std::string url = source == kPublicLookup
                                ? BuildSettings::current().serverAddress(kTimeServer) + kTimePath
                                : BuildSettings::current().serverAddress(kTrackingServer) + kFallbackTimePath;
    get(url, [this, requestId, source](engine::net::HttpClient*, engine::net::HttpResponse* response) {
        if (answered(response)) {
            PaseTimeSeverData(response->getResponseDataString(), source, requestId);
        } else if (source == kPublicLookup) {
            lookUp(requestId, kMakerLookup);
        } else {
            failLookup(requestId);
        }
    });
}

void AdMobNetWork::failLookup(int requestId) {
    const auto found = _pending.find(requestId);
    // An event that is no longer pending has nobody to tell, so a callback is not called twice
    // through here.
    if (found == _pending.end()) return;
    // Copied out first, because erasing invalidates `found`. The entry is gone before the callback
    // runs, so a callback that sends a new event meets a settled map.
    const AdMobEventCallback callback = found->second.callback;
    _pending.erase(found);
    if (!callback) return;
    AdMobResponseEvent result(nullptr, nullptr, nullptr, nullptr, 0, S2SRESULT_ERROR);
    result.SetErrorMsg(kLookupFailed);
    callback(&result);
}

void AdMobNetWork::PaseTimeSeverData(const std::string& body, int source, int requestId) {
    std::string error;
    const pz::Json reply = pz::Json::parse(body, error);
    // A reply that is no JSON (an error page) is a failed lookup, not a silent end.
    if (!error.empty()) {
        // The same fallback as for a failed request: an error page sent with status 200 from the
        // public service still leads to the maker's lookup.
        if (source == kPublicLookup) {
            lookUp(requestId, kMakerLookup);
        } else {
            failLookup(requestId);
        }
        return;
    }
    const LookupKeys& keys = kLookupKeys[source == kPublicLookup ? 0 : 1];
    const std::string ip = reply[keys.ip].string_value();
    const int unixTime = reply[keys.time].int_value();
    // Analytics gets the address and time from each reply that parses, before the pending check
    // and so whatever becomes of the event.
    kelAnalytics::KelGoogleAnalytics::getInstance()->onGotIPAndServerTime(ip, unixTime);
    const auto found = _pending.find(requestId);
    // Past this check `conversionUrl` finds the event too, so its empty result for an unknown id
    // is never sent as a request.
    if (found == _pending.end()) return;
    SendS2SRequest(conversionUrl(requestId, unixTime), ip, found->second.callback, requestId);
}

std::string AdMobNetWork::conversionUrl(int requestId, int unixTime) const {
    const auto found = _pending.find(requestId);
    if (found == _pending.end()) return "";
    const AdMobRequestEvent& event = found->second.event;
    // Values go in as they are; the endpoint reads them so. The text grows as long as it needs.
    std::string url = BuildSettings::current().serverAddress(kConversionServer) + kConversionPath + "?";
    url += "dev_token=" + _developerToken + "&link_id=" + _linkId;
    // A custom event sends the fixed type "custom" and its own name beside it; for other events
    // the name itself is the type, so a name given in place of the default changes the type sent.
    if (event.GetEventType() == S2SEVENT_CUSTOM) {
        url += "&&app_event_type=custom&app_event_name=" + event.GetEventName();
    } else {
        url += "&app_event_type=" + event.GetEventName();
    }
    url += "&rdid=" + _advertisingId + "&id_type=" + kIdType + "&lat=0&app_version=" + _appVersion +
           "&os_version=" + _osVersion + "&sdk_version=" + _appVersion + "&timestamp=" + std::to_string(unixTime) +
           ".123456";
    // Only purchases carry a value, written with four decimals: 1.5 becomes
    // "&value=1.5000&currency_code=USD".
    if (event.GetEventType() == S2SEVENT_IN_APP_PURCHASE)
        url += "&value=" + format("%0.4f", event.GetEventParam1Float()) + "&currency_code=USD";
    return url;
}

// Posts the finished URL. The lambda holds its own copy of the callback and needs neither the
// client nor the pending entry.
void AdMobNetWork::SendS2SRequest(const std::string& url, const std::string&, AdMobEventCallback callback,
                                  int requestId) {
    get(
        url,
        [callback](engine::net::HttpClient*, engine::net::HttpResponse* response) {
            ParseS2SResponse(callback, response);
        },
        true);
    // The event leaves the map once its request is handed over, not when the answer comes, so
    // `pendingCount` counts events still in their lookup.
    _pending.erase(requestId);
}
