// A web server on 127.0.0.1 for tests of everything that talks HTTP. Register handlers on `http()`, then
// `start()`; the server picks a free port and stops when the object goes. With TLS it presents a freshly made
// self-signed certificate, which no client that checks certificates accepts.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tembril::test {

class LoopbackServer {
public:
    enum class Scheme { Http, Https };

    explicit LoopbackServer(Scheme scheme = Scheme::Http);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    /// Where handlers are registered, before `start`.
    httplib::Server& http() { return *_server; }
    /// Binds to a free port and serves on a thread of its own; returns once requests are accepted.
    void start();
    /// Stops serving and lets every held handler go.
    void stop();

    int port() const { return _port; }
    /// "http://127.0.0.1:<port>" (or https) followed by `pathAndQuery`.
    std::string url(const std::string& pathAndQuery) const;

    /// Call inside a handler to keep the client waiting, with no answer, until the server stops.
    void holdUntilStopped();

    /// The request lines' targets as received, byte for byte, in order of arrival.
    std::vector<std::string> targets() const;
    /// How many requests arrived.
    size_t requestCount() const;

private:
    Scheme _scheme;
    std::unique_ptr<httplib::Server> _server;
    std::thread _thread;
    int _port = -1;
    mutable std::mutex _mutex;
    std::condition_variable _released;
    bool _stopping = false;
    std::vector<std::string> _targets;
};

}  // namespace tembril::test
