// The loopback server: cpp-httplib on a free port, recording what arrives.
#include "support/LoopbackServer.h"

#include <chrono>

namespace tembril::test {
namespace {

constexpr const char* kLoopback = "127.0.0.1";
constexpr auto kStartPoll = std::chrono::milliseconds(2);

}  // namespace

LoopbackServer::LoopbackServer() {
    _server.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response&) {
        std::lock_guard lock(_mutex);
        _targets.push_back(request.target);
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() {
    stop();
}

void LoopbackServer::start() {
    _port = _server.bind_to_any_port(kLoopback);
    _thread = std::thread([this] { _server.listen_after_bind(); });
    while (!_server.is_running())
        std::this_thread::sleep_for(kStartPoll);
}

void LoopbackServer::stop() {
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _released.notify_all();
    _server.stop();
    if (_thread.joinable()) _thread.join();
}

std::string LoopbackServer::url(const std::string& pathAndQuery) const {
    return std::string("http://") + kLoopback + ":" + std::to_string(_port) + pathAndQuery;
}

void LoopbackServer::holdUntilStopped() {
    std::unique_lock lock(_mutex);
    _released.wait(lock, [this] { return _stopping; });
}

std::vector<std::string> LoopbackServer::targets() const {
    std::lock_guard lock(_mutex);
    return _targets;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard lock(_mutex);
    return _targets.size();
}

}  // namespace tembril::test
