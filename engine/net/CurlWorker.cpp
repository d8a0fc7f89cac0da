/// The transfer thread: adopts new transfers, drives the multi handle and reports finished ones.
#include "engine/net/CurlWorker.h"

#include <algorithm>

namespace engine::net {
namespace {

constexpr int kPollMs = 1000;

}  // namespace

CurlWorker& CurlWorker::shared() {
    static CurlWorker worker;
    return worker;
}

CurlWorker::CurlWorker() {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    _multi = curl_multi_init();
}

CurlWorker::~CurlWorker() {
    stop();
    curl_multi_cleanup(_multi);
}

void CurlWorker::add(CURL* easy, Done done) {
    {
        std::lock_guard lock(_mutex);
        _pending.push_back({easy, std::move(done)});
        // While a stop is under way the transfer waits for it; stop() then reports it cancelled.
        if (!_stopping && !_thread.joinable()) _thread = std::thread([this] { run(); });
    }
    curl_multi_wakeup(_multi);
}

void CurlWorker::stop() {
    std::thread thread;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        thread.swap(_thread);
    }
    if (thread.joinable()) {
        curl_multi_wakeup(_multi);
        thread.join();
    }
    // The thread has gone, so its transfers are this thread's now.
    abandonAll();
    std::lock_guard lock(_mutex);
    _stopping = false;
    // A transfer added by another thread meanwhile still gets its thread.
    if (!_pending.empty()) _thread = std::thread([this] { run(); });
}

void CurlWorker::abandonAll() {
    adoptPending();
    for (auto& transfer : _active) {
        curl_multi_remove_handle(_multi, transfer.easy);
        transfer.done(transfer.easy, CURLE_ABORTED_BY_CALLBACK, true);
        curl_easy_cleanup(transfer.easy);
    }
    _active.clear();
}

void CurlWorker::adoptPending() {
    std::vector<Transfer> adopted;
    {
        std::lock_guard lock(_mutex);
        adopted.swap(_pending);
    }
    for (auto& transfer : adopted) {
        const CURLMcode added = curl_multi_add_handle(_multi, transfer.easy);
        if (added != CURLM_OK) {
            transfer.done(transfer.easy, CURLE_FAILED_INIT, false);
            curl_easy_cleanup(transfer.easy);
            continue;
        }
        _active.push_back(std::move(transfer));
    }
}

void CurlWorker::finishDone() {
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(_multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        const CURLcode result = message->data.result;
        curl_multi_remove_handle(_multi, easy);
        auto found = std::find_if(_active.begin(), _active.end(), [&](const Transfer& t) { return t.easy == easy; });
        if (found == _active.end()) continue;
        Transfer transfer = std::move(*found);
        _active.erase(found);
        transfer.done(easy, result, false);
        curl_easy_cleanup(easy);
    }
}

void CurlWorker::run() {
    for (;;) {
        {
            std::lock_guard lock(_mutex);
            if (_stopping) break;
        }
        adoptPending();
        int running = 0;
        curl_multi_perform(_multi, &running);
        finishDone();
        curl_multi_poll(_multi, nullptr, 0, kPollMs, nullptr);
    }
    // Whatever is left is abandoned by stop(), on the thread that asked for it.
}

}  // namespace engine::net
