// A scriptable stand-in for the maker's gateways on 127.0.0.1. Answers are scripted per path: each matching
// request takes the next answer of its list, and the last one repeats. An answer gives a status and a body and
// may wait first, stay silent until the gateway stops, come without a length, or drop the connection
// part-way through its body.
// Every request is recorded, but for the count that another process asks for at `kRequestCountPath`. A script key
// matches a request whose target (path and query) begins with it; the longest matching key wins, so
// "/gateway.php?act=105" can be told from "/gateway.php".
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/LoopbackServer.h"

namespace tembril::test {

class LoopbackGateway {
public:
    /// Answers the number of requests recorded so far; not recorded itself.
    static constexpr const char* kRequestCountPath = "/loopback-gateway/request-count";

    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
        /// Wall-clock seconds to wait before answering.
        double delaySeconds = 0;
        /// No answer at all until the gateway stops.
        bool silent = false;
        /// Send only the first half of the body, then close the connection.
        bool cut = false;
        /// Send the body in chunks, without a length.
        bool chunked = false;
    };
    struct Request {
        std::string method;
        std::string target;  ///< path and query, byte for byte as received
        std::string path;
        std::string body;
    };

    /// Shorthands for the usual answers.
    static Answer ok(const std::string& body, const std::string& contentType = "text/plain");
    static Answer status(int status, const std::string& body = "");
    static Answer silence();
    static Answer cutOff(const std::string& body);

    LoopbackGateway();
    ~LoopbackGateway();
    LoopbackGateway(const LoopbackGateway&) = delete;
    LoopbackGateway& operator=(const LoopbackGateway&) = delete;

    /// Sets the answers for targets beginning with `key`; safe while serving. Unscripted targets get a 404.
    void script(const std::string& key, std::vector<Answer> answers);
    /// "http://127.0.0.1:<port>", the value for a host setting.
    std::string host() const;
    void stop();

    std::vector<Request> requests() const;
    size_t requestCount() const;
    /// The requests whose target begins with `key`.
    std::vector<Request> requestsTo(const std::string& key) const;

    /// Runs frames of no length, so that no game time passes, until `quietFrames` frames in a row brought no new
    /// request (an answer comes back in a later frame); twenty seconds at the most.
    void runUntilQuiet(int quietFrames) const;
    /// The same for a process whose requests go to the gateway of another process, at `host`.
    static void runUntilQuietAt(const std::string& host, int quietFrames);

private:
    struct Script {
        std::string key;
        std::vector<Answer> answers;
        size_t next = 0;
    };

    static void runFramesUntilQuiet(const std::function<size_t()>& requestCount, int quietFrames);
    void handle(const httplib::Request& request, httplib::Response& response);
    bool takeAnswer(const std::string& target, Answer& answer);

    LoopbackServer _server;
    mutable std::mutex _mutex;
    std::vector<Script> _scripts;
    std::vector<Request> _requests;
};

}  // namespace tembril::test
