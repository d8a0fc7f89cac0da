/// The one background thread that runs every HTTP transfer of the engine on a libcurl multi handle. Callers
/// hand it configured easy handles; it tells them, on its own thread, when each transfer has ended. Nothing
/// here touches engine objects: callers move results to the main thread themselves.
#pragma once

#include <curl/curl.h>

#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::net {

class CurlWorker {
public:
    /// Told the transfer's result on the worker thread; `cancelled` is true when the worker is shutting down
    /// and the transfer was abandoned. The easy handle is cleaned up after this returns.
    using Done = std::function<void(CURL* easy, CURLcode result, bool cancelled)>;

    /// The shared worker, started on first use (call it first from the main thread).
    static CurlWorker& shared();

    /// Starts a transfer. Safe from any thread. After a stop, this starts the thread again.
    void add(CURL* easy, Done done);

    /// Ends the thread now and reports every unfinished transfer as cancelled on the calling thread, so that an
    /// owner called from the main thread can let go of what it holds there.
    void stop();

    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;
    ~CurlWorker();

private:
    struct Transfer {
        CURL* easy;
        Done done;
    };

    CurlWorker();
    void run();
    void adoptPending();
    void finishDone();
    void abandonAll();

    CURLM* _multi = nullptr;
    std::mutex _mutex;
    std::vector<Transfer> _pending;  // guarded by _mutex
    bool _stopping = false;          // guarded by _mutex
    std::vector<Transfer> _active;   // worker thread only
    std::thread _thread;
};

}  // namespace engine::net
