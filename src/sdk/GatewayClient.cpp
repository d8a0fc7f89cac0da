/// The shared gateway client: addresses, sending, judging answers, resends and downloads.
#include "sdk/GatewayClient.h"

#include <cmath>
#include <cstring>

#include "app/BuildSettings.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/Inflater.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "sdk/Tool/VorlundTool.h"
#include "util/Json.h"

namespace sdk {
namespace {

// Other success codes, such as 204, count as failures and are resent.
constexpr long kHttpOk = 200;
// Marks a rejection by the answer rule rather than by HTTP.
constexpr long kNoCode = -1;
constexpr int kKeyLength = 5;
constexpr int kAccepted = 1;
constexpr int64_t kBytesPerKiB = 1024;
// The first two bytes of every gzip stream.
constexpr uint8_t kGzipMagic0 = 0x1f;
constexpr uint8_t kGzipMagic1 = 0x8b;

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

bool isGzip(const engine::Bytes& bytes) {
    // The size test comes first so that an empty or one-byte answer is not read past its end.
    return bytes.size() >= 2 && bytes[0] == kGzipMagic0 && bytes[1] == kGzipMagic1;
}

/// The data up to its first NUL byte, as the POST body.
std::string untilNul(const std::string& data) {
    // Data "ab", NUL, "cd" is posted as "ab". A GET does not pass through here.
    return std::string(data.c_str(), std::strlen(data.c_str()));
}

}  // namespace

// The routes are fixed from here on, which is why `findRoute` can hand out pointers into them.
// Each lane has its own downloader with its own limit, so a full background queue takes no slot
// from the player's lane.
GatewayClient::GatewayClient(std::vector<GatewayRoute> routes, bool reportsProgress)
    : _routes(std::move(routes)),
      _reportsProgress(reportsProgress),
      _downloader(makeDownloader(engine::net::kMaxRunningDownloads)),
      _playerDownloader(makeDownloader(kMaxRunningPlayerDownloads)) {}

// The handlers hold a plain `this`. The client owns both downloaders and cannot be copied, so that
// pointer keeps naming the object whose maps the handlers use.
std::unique_ptr<engine::net::Downloader> GatewayClient::makeDownloader(int maxRunning) {
    engine::net::DownloaderHints hints;
    hints.maxRunning = maxRunning;
    auto downloader = std::make_unique<engine::net::Downloader>(hints);
    // The unnamed count is ignored; progress is worked out from the total received so far.
    downloader->onTaskProgress = [this](const engine::net::DownloadTask& task, int64_t, int64_t received,
                                        int64_t expected) {
        onDownloadProgress(task.identifier, task.requestURL, received, expected);
    };
    downloader->onFileTaskSuccess = [this](const engine::net::DownloadTask& task) {
        VorlundTool::AdLog("Download success [%s].", task.identifier.c_str());
        onDownloadEnd(task.identifier, task.requestURL, kDownloadSuccess);
    };
    // Failure and success both end in `onDownloadEnd`, which clears the bookkeeping. A failed
    // download is not tried again here; the caller has to ask anew.
    downloader->onTaskError = [this](const engine::net::DownloadTask& task, engine::net::DownloadError error,
                                     long internalCode, const std::string& message) {
        VorlundTool::AdLog("Download failed : %s, identifier(%s) error code(%d), internal error code(%d) desc(%s)",
                           task.requestURL.c_str(), task.identifier.c_str(), static_cast<int>(error),
                           static_cast<int>(internalCode), message.c_str());
        onDownloadEnd(task.identifier, task.requestURL, kDownloadFail);
    };
    return downloader;
}

GatewayClient::~GatewayClient() {
    // Waiting timers capture `this`; one that fired after destruction would use a dead object.
    scheduler()->unscheduleAllForTarget(this);
}

const GatewayRoute* GatewayClient::findRoute(int act) const {
    for (const GatewayRoute& route : _routes) {
        // The first match wins, so a second route with the same act would never be reached.
        if (route.act == act) return &route;
    }
    return nullptr;
}

std::string GatewayClient::getUrl(int act) const {
    const GatewayRoute* route = findRoute(act);
    if (!route) return "";
    // The host is read on each call, so a resend uses the setting in force at that moment.
    const std::string host = BuildSettings::current().serverAddress(route->server);
    // A path alone is no address: without a host nothing may be sent.
    if (host.empty()) return "";
    // Plain joining with no separator added: the route's path brings its own leading slash and,
    // where the server expects it, the trailing "&data=".
    return host + route->pathAndQuery;
}

bool GatewayClient::checkResponeDataStatus(int act, const std::string& body) const {
    const GatewayRoute* route = findRoute(act);
    // An act without a route passes as well.
    if (!route || route->rule == AnswerRule::Plain) return true;
    std::string error;
    const pz::Json answer = pz::Json::parse(body, error);
    // Text that does not parse is a rejection, which covers the empty body left by a bad gzip
    // answer.
    if (!error.empty()) return false;
    // A missing member, a text or any other non-number reads as 0.
    return answer["status"].int_value() == kAccepted;
}

void GatewayClient::sendHttp(int act, const std::string& data, const GatewayCallback& callback, int retries,
                             int delay) {
    // With 2 retries and a delay of 5, the first try goes out now and up to two more follow, each
    // 5 seconds after a failure.
    send({Method::Get, act, data, callback, retries, delay});
}

void GatewayClient::post(int act, const std::string& data, const GatewayCallback& callback, int retries, int delay) {
    send({Method::Post, act, data, callback, retries, delay});
}

void GatewayClient::sendHttpDyTime(int act, const std::string& data, const GatewayCallback& callback, int retries,
                                   int delay) {
    // Here `delay` serves twice: as the wait before the first try and as the wait between later
    // ones.
    sendLater({Method::Get, act, data, callback, retries, delay});
}

void GatewayClient::postDelayTime(int act, const std::string& data, const GatewayCallback& callback, int retries,
                                  int delay) {
    sendLater({Method::Post, act, data, callback, retries, delay});
}

const char* GatewayClient::logPrefix(Method method) {
    return method == Method::Get ? "sendHttp_url" : "sendHttp_post";
}

void GatewayClient::failLater(const GatewayCallback& callback) {
    if (!callback) return;
    // Queued rather than called directly, so the caller does not hear of the failure while still
    // inside its own send call. The lambda copies the callback, because the reference may be gone
    // by then.
    scheduler()->performFunctionInMainThread([callback] { callback(kNetworkFail); });
}

void GatewayClient::send(const Request& request) {
    const std::string base = getUrl(request.act);
    const char* prefix = logPrefix(request.method);
    if (base.empty()) {
        // Without an endpoint the data alone would go out as the address; nothing is sent and nothing resent.
        VorlundTool::AdLog("%s:网络发送失败(基本http通信不成功):%s", prefix, request.data.c_str());
        failLater(request.callback);
        return;
    }
    engine::net::HttpRequest* http = engine::net::HttpRequest::create();
    if (request.method == Method::Get) {
        http->setRequestType(engine::net::HttpRequest::Type::GET);
        // The data is appended as it stands, without escaping, so a space or "&" in it would alter
        // the query.
        http->setUrl(base + request.data);
    } else {
        http->setRequestType(engine::net::HttpRequest::Type::POST);
        http->setUrl(base);
        http->setRequestData(untilNul(request.data));
    }
    VorlundTool::AdLog("%s:%s", prefix, (base + request.data).c_str());
    http->setResponseCallback(
        [this, request](engine::net::HttpClient*, engine::net::HttpResponse* response) { judge(request, response); });
    engine::net::HttpClient::getInstance()->send(http);
}

void GatewayClient::sendLater(const Request& request) {
    std::string key;
    // A pending key would swallow this timer, so a key in use is drawn again.
    do {
        // Gives keys such as "109_aB3xZ". The act alone would not do, as two requests of one kind
        // may be waiting at once.
        key = std::to_string(request.act) + "_" + randomKey(kKeyLength);
    } while (scheduler()->isScheduled(key, this));
    scheduler()->scheduleOnce(
        [this, request, key](float) {
            scheduler()->unschedule(key, this);
            send(request);
        },
        this, static_cast<float>(request.delay), key);
}

// Returning true does not mean there is text. A stream that is not gzip or does not inflate gives
// true with an empty body, which a Plain route accepts and a Status route rejects.
bool GatewayClient::answerBody(int act, engine::net::HttpResponse& response, std::string& body) const {
    const GatewayRoute* route = findRoute(act);
    if (!route || !route->gzipAnswer) {
        body = response.getResponseDataString();
        return true;
    }
    // Inflated whole into a buffer that grows, but no further than an answer may be; one that is no gzip stream
    // gives an empty body.
    const engine::Bytes& packed = response.getResponseData();
    engine::Bytes inflated;
    body.clear();
    if (!isGzip(packed)) return true;
    const engine::inflater::Result result = engine::inflater::inflateWithin(packed.data(), packed.size(), inflated,
                                                                            engine::net::HttpClient::kMaxAnswerBytes);
    // The one case that returns false. `judge` then rejects the answer even on a Plain route.
    if (result == engine::inflater::Result::TooLarge) return false;
    if (result == engine::inflater::Result::Inflated) {
        body = engine::toString(inflated);
        // Without a NUL, `find` returns `npos` and the whole text is kept.
        body = body.substr(0, body.find('\0'));  // the answer is the text up to its first NUL byte
        VorlundTool::AdLog("sendHttp_url:网络发送返回: %s", body.c_str());
    }
    return true;
}

// Decides what becomes of a finished try: success calls the callback with the body, while a bad
// HTTP result or a rejected body goes to `resendOrFail`. The request is taken by value because it
// is moved on from here.
void GatewayClient::judge(Request request, engine::net::HttpResponse* response) {
    const char* prefix = logPrefix(request.method);
    if (!response) {
        VorlundTool::AdLog("%s:网络发送失败(基本http通信不成功):%s", prefix, request.data.c_str());
        // With no response object the request fails at once, even if retries remain.
        if (request.callback) request.callback(kNetworkFail);
        return;
    }
    if (response->getResponseCode() != kHttpOk || !response->isSucceed()) {
        resendOrFail(std::move(request), "(基本http通信不成功)", response->getResponseCode());
        return;
    }
    std::string body;
    // The order matters: the rule is applied only to a body that `answerBody` could deliver.
    if (answerBody(request.act, *response, body) && checkResponeDataStatus(request.act, body)) {
        VorlundTool::AdLog("%s:网络发送成功", prefix);
        if (request.callback) request.callback(body);
        return;
    }
    resendOrFail(std::move(request), "(自己协议通信数据格式错误)", kNoCode);
}

void GatewayClient::resendOrFail(Request request, const char* why, long httpCode) {
    const char* prefix = logPrefix(request.method);
    if (request.retries > 0) {
        // The code only selects the log text; both kinds of failure use up the same retries.
        if (httpCode == kNoCode) {
            VorlundTool::AdLog("%s:网络发送失败%s重发", prefix, why);
        } else {
            VorlundTool::AdLog("%s:网络发送失败%s重发:%d", prefix, why, static_cast<int>(httpCode));
        }
        // Must come before `sendLater`, which copies the request into its timer; otherwise the
        // count would never fall and the resends would not end. A request with 2 retries goes out
        // with 2, 1 and 0 left, then fails.
        --request.retries;
        sendLater(request);
        return;
    }
    VorlundTool::AdLog("%s:网络发送失败%s:%s", prefix, why, request.data.c_str());
    if (request.callback) request.callback(kNetworkFail);
}

void GatewayClient::downloadFile(const std::string& url, const std::string& storagePath,
                                 const GatewayCallback& callback, const std::string&, DownloadLane lane) {
    // The URL alone decides: a second request with a different storage path is dropped too.
    if (_downloading.count(url)) {
        VorlundTool::AdLog("vorlundAd_已经存在此下载:%s", url.c_str());
        return;
    }
    _downloading[url] = 1;
    std::string identifier;
    do {
        // Storing under an identifier in use would replace the callback of a download still
        // running, so a taken one is drawn again.
        identifier = randomKey(kKeyLength);
    } while (_downloadCallbacks.count(identifier));
    // Stored before the task is created, so the handlers can find it from the first report. An
    // empty callback is stored too and still reserves the identifier.
    _downloadCallbacks[identifier] = callback;
    // Both lanes share the callbacks and the URLs in progress, so an identifier or a URL is never in both.
    engine::net::Downloader& downloader = lane == DownloadLane::Player ? *_playerDownloader : *_downloader;
    downloader.createDownloadFileTask(url, storagePath, identifier);
}

void GatewayClient::onDownloadProgress(const std::string& identifier, const std::string&, int64_t received,
                                       int64_t expected) {
    // Without a known size there is no finite percentage; callers turn the text into a number, so it reads 0.
    float percent = expected > 0 ? static_cast<float>(received * 100) / static_cast<float>(expected) : 0.0f;
    // The text built below is meant to be read as a number, so "inf" or "nan" must not get into
    // it.
    if (!std::isfinite(percent)) percent = 0;
    char line[96];
    // The size is cut to whole KiB: 1023 bytes show as 0, and so does an unknown size of -1.
    std::snprintf(line, sizeof line, "%.1f%%[total %d KB]", percent, static_cast<int>(expected / kBytesPerKiB));
    VorlundTool::AdLog("identifier is %s,mes is %s", identifier.c_str(), line);
    // The log line above is written for both kinds of client; only the callback depends on this
    // setting.
    if (!_reportsProgress) return;
    const auto found = _downloadCallbacks.find(identifier);
    if (found == _downloadCallbacks.end() || !found->second) return;
    char text[64];
    // The number follows the marker directly: 512 of 2048 bytes gives 12.5 percent and the text
    // "DOWNLOAD_PROGRESS12.50". Callers must match the start of the text, not the whole.
    std::snprintf(text, sizeof text, "%s%.2f", kDownloadProgress, percent);
    // A copy: the callback may start another download and change the map.
    const GatewayCallback callback = found->second;
    callback(text);
}

void GatewayClient::onDownloadEnd(const std::string& identifier, const std::string& url, const char* result) {
    GatewayCallback callback;
    if (const auto found = _downloadCallbacks.find(identifier); found != _downloadCallbacks.end()) {
        // Moved out before the erase, which would otherwise destroy the callback that is still to
        // be called.
        callback = std::move(found->second);
        _downloadCallbacks.erase(found);
    }
    // The URL may be asked for again, also from inside the callback.
    _downloading.erase(url);
    // Comes last, when both maps are already cleared, so the callback can start the same download
    // again without being turned away as a duplicate.
    if (callback) callback(result);
}

}  // namespace sdk
