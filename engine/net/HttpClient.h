/// Sends HTTP requests on the engine's transfer thread. Only http and https are spoken, also after a
/// redirect; certificates are checked; bodies come as sent (no automatic decompression). Every request's
/// callback runs exactly once, on the main thread, in a later frame, on failure too. An address without a
/// host (or that is not http or https) fails without touching the network. An answer whose body passes
/// kMaxAnswerBytes ends there: the request fails, with an error text and one log line that name its size.
#pragma once

#include <cstddef>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine::net {

class HttpClient {
public:
    static constexpr float kDefaultConnectTimeout = 30;
    static constexpr float kDefaultTotalTimeout = 60;
    /// The most an answer's body may hold, error pages too. The largest real answer, the server configuration,
    /// is a few KB; downloads to files have limits of their own (size, speed floor, whole time; Downloader.h).
    static constexpr size_t kMaxAnswerBytes = size_t{1} << 20;

    static HttpClient* getInstance();
    static void destroyInstance();

    /// Queues the request; the client keeps it alive until its callback has run.
    void send(HttpRequest* request);

    /// Time-outs, in seconds, for requests that set none of their own.
    void setDefaultTimeouts(float connectSeconds, float totalSeconds);
    float getDefaultConnectTimeout() const { return _connectTimeout; }
    float getDefaultTotalTimeout() const { return _totalTimeout; }

private:
    HttpClient() = default;

    float _connectTimeout = kDefaultConnectTimeout;
    float _totalTimeout = kDefaultTotalTimeout;
};

}  // namespace engine::net
