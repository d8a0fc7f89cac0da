/// Builds the ad event log records. Nothing keeps or sends them; only the last country is stored.
#include "adWorth/AdWorthLogSender.h"

#include <climits>
#include <ctime>

#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "sdk/VorlundFile.h"

namespace ad {

namespace {

constexpr int kSdkVersion = 4;
constexpr int kLogIndexLimit = INT_MAX - 2;  // 2147483645
// Values of "result" in kAdLoad records; of the two failure values only kResultError comes with an
// "err_msg".
constexpr int kResultLoaded = 1;
constexpr int kResultFlagged = 2;
constexpr int kResultError = 3;
// Values of "ad_type" in kAdShouldShow records.
constexpr int kAdTypeBanner = 1;
constexpr int kAdTypeInterstitial = 2;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

}  // namespace

// The static initializer runs the lambda once, even if several threads make the first call
// together, so callers only get the object after init has finished.
AdWorthLogSender* AdWorthLogSender::getInstance() {
    static AdWorthLogSender* instance = [] {
        auto* sender = new AdWorthLogSender;  // kept for the whole run
        sender->init();
        return sender;
    }();
    return instance;
}

void AdWorthLogSender::init() {
    _pending.clear();
}

// Every record method ends here. The observer gets the finished record first, then _addOneLog; the
// record is moved in, so a caller must not use its own copy afterwards.
void AdWorthLogSender::_build(pz::Json::object record) {
    const pz::Json json(std::move(record));
    // Calling an empty std::function would throw, hence the test.
    if (_observer) _observer(json);
    _addOneLog(json);
}

// Builds a record only when the country changes: with "US" stored, another "US" does nothing,
// while "DE" is stored and recorded. While the stored text is empty nothing counts as a repeat, so
// an empty country then passes too.
void AdWorthLogSender::onAdWorthCountryGot(const std::string& country) {
    const std::string stored = store()->getStringForKey(kLastCountryKey, "");
    if (!stored.empty() && stored == country) return;
    store()->setStringForKey(kLastCountryKey, country);
    _build({{"id", kCountryGot}, {"country", country}});
}

void AdWorthLogSender::onLevelStart(int level) {
    _build({{"id", kLevelStart}, {"level_id", level}});
}

void AdWorthLogSender::onAdLoadSuccessed(const std::string& adKey) {
    _build({{"id", kAdLoad}, {"ad_id", adKey}, {"result", kResultLoaded}});
}

// A set flag gives result 2 and drops the message; a clear flag gives result 3 and carries the
// message as "err_msg".
void AdWorthLogSender::onAdLoadFailed(const std::string& adKey, bool failureFlag, const std::string& message) {
    pz::Json::object record{{"id", kAdLoad}, {"ad_id", adKey}, {"result", failureFlag ? kResultFlagged : kResultError}};
    if (!failureFlag) record["err_msg"] = message;
    _build(std::move(record));
}

void AdWorthLogSender::onAdShow(const std::string& adKey) {
    _build({{"id", kAdShow}, {"ad_id", adKey}});
}

void AdWorthLogSender::onAdClicked(const std::string& adKey) {
    _build({{"id", kAdClicked}, {"ad_id", adKey}});
}

void AdWorthLogSender::onAdSourceGot(const std::string& api, const std::string& channel,
                                     const std::string& subChannelFrom, const std::string& subChannelCreative,
                                     const std::string& country, const std::string& info, float price) {
    _build({{"id", kAdSourceGot},
            {"api", api},
            {"channel", channel},
            {"sub_channel_from", subChannelFrom},
            {"sub_channel_creative", subChannelCreative},
            {"country", country},
            {"price", static_cast<double>(price)},
            {"info", info}});
}

void AdWorthLogSender::onAdShouldShow_Banner() {
    _build({{"id", kAdShouldShow}, {"ad_type", kAdTypeBanner}});
}

void AdWorthLogSender::onAdShouldShow_Interstitial() {
    _build({{"id", kAdShouldShow}, {"ad_type", kAdTypeInterstitial}});
}

void AdWorthLogSender::onAppResume() {
    _build({{"id", kAppResume}});
}

void AdWorthLogSender::onAppPause() {
    _build({{"id", kAppPause}});
}

// Only the address goes into the record; the server time is accepted but left out.
void AdWorthLogSender::onGotIPAndServerTime(const std::string& ip, int) {
    _build({{"id", kIpAndServerTime}, {"ip", ip}});
}

// Builds the record once per store, since the flag outlives the run.
void AdWorthLogSender::_registUser() {
    if (store()->getBoolForKey(kRegisteredKey, false)) return;
    VorlundFile* file = VorlundFile::getInstance();
    pz::Json::object record{{"id", kRegistUser},
                            {"first_ver", file->getFirstVersionCode()},
                            {"first_login_time", file->getFirstLaunchSec()},
                            {"sdk_ver", kSdkVersion}};
    // Set before the build, so an observer that calls back into this method stops at the flag.
    store()->setBoolForKey(kRegisteredKey, true);
    _build(std::move(record));
}

// Reads, steps and stores the counter on each call, so the numbering continues across runs. The
// first call returns 1.
int AdWorthLogSender::_logIndex() {
    int index = store()->getIntegerForKey(kLogIndexKey, 0);
    // The counter runs 1 to 2147483645, then starts again at 0.
    index = index >= kLogIndexLimit ? 0 : index + 1;
    store()->setIntegerForKey(kLogIndexKey, index);
    return index;
}

std::string AdWorthLogSender::_localTime() {
    const std::time_t now = static_cast<std::time_t>(engine::Clock::instance().nowSeconds());
    std::tm local{};
    // Fills a local struct instead of the shared one that localtime uses, so other threads cannot
    // overwrite it.
    localtime_r(&now, &local);
    char text[64];
    // %X follows the locale; in the C locale the whole text has 19 characters. If it did not fit,
    // strftime would return 0 and the result would be an empty string.
    const size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %X", &local);
    return std::string(text, length);
}

// Calls one of the two callbacks when the answer arrives, or none if the chosen one is empty.
// Success needs status 200 and a body of exactly "ok"; "ok" with a line break after it counts as
// failure.
void AdWorthLogSender::_postDataToServer(const std::string& url, const std::string& body,
                                         const std::function<void()>& onSuccess,
                                         const std::function<void()>& onFailure) {
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::POST);
    request->setUrl(url);
    // The body is sent only up to its first zero byte: two letters, a zero and two more letters
    // send 2 bytes.
    request->setRequestData(body.c_str(), body.find('\0') == std::string::npos ? body.size() : body.find('\0'));
    // The callbacks are captured by value because the answer can come after the caller's
    // references are gone.
    request->setResponseCallback([onSuccess, onFailure](engine::net::HttpClient*, engine::net::HttpResponse* response) {
        const bool ok = response && response->isSucceed() && response->getResponseCode() == 200 &&
                        response->getResponseDataString() == "ok";
        const auto& callback = ok ? onSuccess : onFailure;
        if (callback) callback();
    });
    engine::net::HttpClient::getInstance()->send(request);
}

void AdWorthLogSender::_addOneLog(const pz::Json&) {}

void AdWorthLogSender::_sendLogsToServer() {}

}  // namespace ad
