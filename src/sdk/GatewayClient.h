/// What the SDK's two gateway clients share: a request kind becomes an endpoint address (a host from the build
/// settings and the kind's path), the caller's data goes out as a GET query or a POST body through the engine's
/// HTTP client, the answer is judged by the kind's rule, a failed try is resent after a fixed delay a counted
/// number of times, and the caller finally hears the answer body or "NETWORK_FAIL", once, on the main thread,
/// in a later frame. Files are fetched through the engine's downloader with results reported as texts, in two
/// lanes: what the player waits for never queues behind what the game fetches ahead of time.
///
/// A kind without an endpoint, or whose host and the default host are both unset, sends nothing and fails.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine::net {
class HttpResponse;
class Downloader;
}  // namespace engine::net

namespace sdk {

/// Receives one text: the answer body, `kNetworkFail`, or a download's progress or result.
using GatewayCallback = std::function<void(const std::string&)>;

// Callback texts; callers compare against them, so the spellings must stay.
constexpr const char* kNetworkFail = "NETWORK_FAIL";
constexpr const char* kDownloadProgress = "DOWNLOAD_PROGRESS";
constexpr const char* kDownloadSuccess = "DOWNLOAD_SCUESS";
constexpr const char* kDownloadFail = "DOWNLOAD_FAIL";

/// When an answer counts as accepted.
enum class AnswerRule {
    Plain,   ///< any HTTP 200
    Status,  ///< a JSON object whose "status" is the number 1
};

/// Which queue a download joins.
enum class DownloadLane {
    Background,  ///< fetched ahead of need (house-ad packages): a few at a time, the rest wait in order
    Player,      ///< what the player asked for (jigsaw levels): started at once, beside the background lane
};

/// One endpoint of a client.
struct GatewayRoute {
    int act;
    const char* server;  ///< the build setting "host.<server>"
    const char* pathAndQuery;
    AnswerRule rule;
    bool gzipAnswer;  ///< the server answers with a gzip stream, inflated before it is judged
};

class GatewayClient {
public:
    /// Downloads of the player's lane that run at once: one level opening asks for ten packages.
    static constexpr int kMaxRunningPlayerDownloads = 10;

    /// Where the host of `route.server` comes from: the build settings' own key, else "host.default".
    explicit GatewayClient(std::vector<GatewayRoute> routes, bool reportsProgress);
    virtual ~GatewayClient();
    GatewayClient(const GatewayClient&) = delete;
    GatewayClient& operator=(const GatewayClient&) = delete;

    /// Host and path of the act; empty when the act has no endpoint or no host is set.
    std::string getUrl(int act) const;
    /// The act's answer rule applied to a body.
    bool checkResponeDataStatus(int act, const std::string& body) const;

    /// GET of the act's address followed by `data`, which the caller has made ready for a URL. Tried at most
    /// `retries` + 1 times, `delay` seconds after each failed try.
    void sendHttp(int act, const std::string& data, const GatewayCallback& callback, int retries, int delay);
    /// POST of `data` (up to its first NUL byte) to the act's address.
    void post(int act, const std::string& data, const GatewayCallback& callback, int retries, int delay);
    /// The same requests, `delay` seconds from now.
    void sendHttpDyTime(int act, const std::string& data, const GatewayCallback& callback, int retries, int delay);
    void postDelayTime(int act, const std::string& data, const GatewayCallback& callback, int retries, int delay);

    /// Downloads `url` to `storagePath` in the given lane. A URL already being downloaded, in either lane, is
    /// ignored and its second caller never hears back. The fourth argument is not used.
    void downloadFile(const std::string& url, const std::string& storagePath, const GatewayCallback& callback,
                      const std::string& unused, DownloadLane lane = DownloadLane::Background);

protected:
    /// Random letters and digits for timer keys and download identifiers; each client draws its own.
    virtual std::string randomKey(int length) = 0;

private:
    enum class Method { Get, Post };
    struct Request {
        Method method;
        int act;
        std::string data;
        GatewayCallback callback;
        int retries;
        int delay;
    };

    const GatewayRoute* findRoute(int act) const;
    void send(const Request& request);
    void sendLater(const Request& request);
    void judge(Request request, engine::net::HttpResponse* response);
    void resendOrFail(Request request, const char* why, long httpCode);
    /// The answer as it is judged; false when a gzip answer inflates past the answer limit.
    bool answerBody(int act, engine::net::HttpResponse& response, std::string& body) const;
    static void failLater(const GatewayCallback& callback);
    static const char* logPrefix(Method method);

    /// A downloader whose results go to this client's download callbacks.
    std::unique_ptr<engine::net::Downloader> makeDownloader(int maxRunning);
    void onDownloadProgress(const std::string& identifier, const std::string& url, int64_t received, int64_t expected);
    void onDownloadEnd(const std::string& identifier, const std::string& url, const char* result);

    std::vector<GatewayRoute> _routes;
    bool _reportsProgress;
    std::unique_ptr<engine::net::Downloader> _downloader;
    std::unique_ptr<engine::net::Downloader> _playerDownloader;
    std::map<std::string, GatewayCallback> _downloadCallbacks;
    std::map<std::string, int> _downloading;  // by URL, used as a set
};

}  // namespace sdk
