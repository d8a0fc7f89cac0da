// The scriptable loopback gateway: a catch-all handler on the loopback server that records and answers.
#include "support/LoopbackGateway.h"

#include <chrono>
#include <thread>

#include "engine/core/Director.h"

namespace tembril::test {

LoopbackGateway::Answer LoopbackGateway::ok(const std::string& body, const std::string& contentType) {
    Answer answer;
    answer.body = body;
    answer.contentType = contentType;
    return answer;
}

LoopbackGateway::Answer LoopbackGateway::status(int status, const std::string& body) {
    Answer answer;
    answer.status = status;
    answer.body = body;
    return answer;
}

LoopbackGateway::Answer LoopbackGateway::silence() {
    Answer answer;
    answer.silent = true;
    return answer;
}

LoopbackGateway::Answer LoopbackGateway::cutOff(const std::string& body) {
    Answer answer;
    answer.body = body;
    answer.cut = true;
    return answer;
}

LoopbackGateway::LoopbackGateway() {
    // The handler runs on the server's own threads while the test's thread scripts and reads, so
    // the lists are touched only under _mutex.
    auto handler = [this](const httplib::Request& request, httplib::Response& response) { handle(request, response); };
    // The first matching handler answers, so the count is served before the catch-all records anything.
    _server.http().Get(kRequestCountPath, [this](const httplib::Request&, httplib::Response& response) {
        response.set_content(std::to_string(requestCount()), "text/plain");
    });
    _server.http().Get(".*", handler);
    _server.http().Post(".*", handler);
    // Serving begins only after the routes are in place. The port is known from here on, so host()
    // is valid as soon as the gateway is built.
    _server.start();
}

LoopbackGateway::~LoopbackGateway() {
    // _server is the first member and so the last destroyed. Without this stop, a handler still
    // running could reach for the mutex and the lists after they are gone.
    stop();
}

void LoopbackGateway::stop() {
    _server.stop();
}

void LoopbackGateway::script(const std::string& key, std::vector<Answer> answers) {
    std::lock_guard lock(_mutex);
    // Scripting a known key replaces its list and starts again at the first answer. Keys therefore
    // stay unique, and since two different keys of one length cannot both begin the same target,
    // the longest match in takeAnswer is never a tie.
    for (Script& script : _scripts) {
        if (script.key == key) {
            script.answers = std::move(answers);
            script.next = 0;
            return;
        }
    }
    _scripts.push_back({key, std::move(answers), 0});
}

std::string LoopbackGateway::host() const {
    return _server.url("");
}

bool LoopbackGateway::takeAnswer(const std::string& target, Answer& answer) {
    std::lock_guard lock(_mutex);
    Script* best = nullptr;
    for (Script& script : _scripts) {
        // A target shorter than the key compares unequal, so no length check is needed.
        const bool matches = target.compare(0, script.key.size(), script.key) == 0;
        // A key with an empty list is passed over, which lets a shorter key answer, or the 404
        // when there is none.
        if (matches && !script.answers.empty() && (!best || script.key.size() > best->key.size())) best = &script;
    }
    if (!best) return false;
    answer = best->answers[best->next];
    // The index stops at the last answer: with two answers A and B, three requests get A, B, B. It
    // thus stays valid for as long as the list is not empty.
    if (best->next + 1 < best->answers.size()) ++best->next;
    return true;
}

void LoopbackGateway::handle(const httplib::Request& request, httplib::Response& response) {
    {
        // The request is recorded before its answer is chosen or delayed, so a test can see it
        // while the client still waits. The lock ends with this block because takeAnswer locks the
        // same mutex, which is not recursive.
        std::lock_guard lock(_mutex);
        _requests.push_back({request.method, request.target, request.path, request.body});
    }
    Answer answer;
    if (!takeAnswer(request.target, answer)) {
        response.status = 404;
        return;
    }
    if (answer.silent) {
        _server.holdUntilStopped();
        return;
    }
    // The wait holds up this handler only; the mutex is free, so other requests are still recorded
    // and answered.
    if (answer.delaySeconds > 0) std::this_thread::sleep_for(std::chrono::duration<double>(answer.delaySeconds));
    response.status = answer.status;
    if (answer.chunked) {
        const std::string body = answer.body;
        // The provider runs after this method has returned, hence its own copy of the body. The
        // first call, at offset 0, writes everything; the next finds the offset at the end and
        // closes the stream.
        response.set_chunked_content_provider(answer.contentType, [body](size_t offset, httplib::DataSink& sink) {
            if (offset < body.size()) {
                sink.write(body.data() + offset, body.size() - offset);
            } else {
                sink.done();
            }
            return true;
        });
        return;
    }
    if (!answer.cut) {
        response.set_content(answer.body, answer.contentType);
        return;
    }
    // The length announced below is the whole body's: for 9 bytes the client is told 9 and gets 4,
    // so it can tell that the answer was cut.
    const std::string part = answer.body.substr(0, answer.body.size() / 2);
    response.set_content_provider(answer.body.size(), answer.contentType,
                                  [part](size_t, size_t, httplib::DataSink& sink) {
                                      sink.write(part.data(), part.size());
                                      return false;  // drops the connection with the rest unsent
                                  });
}

std::vector<LoopbackGateway::Request> LoopbackGateway::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

void LoopbackGateway::runUntilQuiet(int quietFrames) const {
    runFramesUntilQuiet([this] { return requestCount(); }, quietFrames);
}

void LoopbackGateway::runUntilQuietAt(const std::string& host, int quietFrames) {
    httplib::Client client(host);
    client.set_connection_timeout(5);
    client.set_read_timeout(5);
    runFramesUntilQuiet(
        [&client] {
            const httplib::Result answer = client.Get(kRequestCountPath);
            // Asking for the count is not itself recorded, so polling never breaks the quiet it
            // measures. A poll that fails counts as 0.
            return answer && answer->status == 200 ? std::stoul(answer->body) : size_t{0};
        },
        quietFrames);
}

void LoopbackGateway::runFramesUntilQuiet(const std::function<size_t()>& requestCount, int quietFrames) {
    // With quietFrames 3 and a count of 4 at the start, readings of 4, 5, 5, 5, 5 give quiet
    // values of 1, 0, 1, 2, 3, and the loop ends after the fifth frame. Reaching the deadline ends
    // it in the same way, without a report.
    size_t seen = requestCount();
    int quiet = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (quiet < quietFrames && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->mainLoop(0, false);
        // Gives the network threads real time to work, since the frames themselves have no length.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const size_t now = requestCount();
        quiet = now == seen ? quiet + 1 : 0;
        seen = now;
    }
}

size_t LoopbackGateway::requestCount() const {
    std::lock_guard lock(_mutex);
    return _requests.size();
}

std::vector<LoopbackGateway::Request> LoopbackGateway::requestsTo(const std::string& key) const {
    std::lock_guard lock(_mutex);
    std::vector<Request> matching;
    for (const Request& request : _requests) {
        // Unlike scripts, a shorter key here also takes in the requests that a longer key
        // answered.
        if (request.target.compare(0, key.size(), key) == 0) matching.push_back(request);
    }
    return matching;
}

}  // namespace tembril::test
