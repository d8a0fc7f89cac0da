/// Download tasks on the transfer thread: the body of a 200 answer streams into a temporary file that is
/// renamed over the target at the end; progress and completion are handed to the main thread. Tasks past the
/// downloader's running limit wait on the main thread and start, in order, as the outcomes of earlier ones arrive.
/// The speed floor (window by window, on the bytes of the wanted answer) and the whole-time limit are judged here,
/// where the transfer library calls at least once a second, also while nothing arrives; before that, the
/// connection's own time-out holds.
#include "engine/net/Downloader.h"

#include <unistd.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <deque>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/net/CurlOptions.h"
#include "engine/net/CurlWorker.h"
#include "engine/net/DownloadPart.h"
#include "engine/net/TransferShutdown.h"

namespace engine::net {

struct Downloader::Shared {
    Downloader* owner = nullptr;         // main thread only; null once the downloader is gone
    std::atomic<bool> abandoned{false};  // read by the transfer thread
    DownloaderHints hints;
    // Transfers holding a turn. A turn is given back on the main thread, but at the end of the process it may go
    // with its job on the transfer thread.
    std::atomic<int> running{0};
    // Main thread only: the starts of the tasks waiting for a turn, in order, and the director whose end drops them.
    std::deque<std::function<void()>> waiting;
    Director* waitingWith = nullptr;
};

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr long kWantedStatus = 200;

/// The limit that ended a transfer.
enum class Limit { None, Size, SpeedFloor, WholeTime };

/// One of the downloader's running turns, held from the start of a transfer until its outcome is delivered or
/// dropped.
class Turn {
public:
    explicit Turn(std::shared_ptr<Downloader::Shared> shared) : _shared(std::move(shared)) { ++_shared->running; }
    ~Turn() { --_shared->running; }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

private:
    std::shared_ptr<Downloader::Shared> _shared;
};

struct DownloadJob {
    std::shared_ptr<Downloader::Shared> shared;
    std::shared_ptr<Turn> turn;  // null while the task waits, and for a task that failed before its transfer
    std::shared_ptr<const DownloadTask> task;
    // Taken on the main thread and handed back to it with the outcome, which drops it there.
    RefPtr<Scheduler> scheduler;
    std::string temporaryPath;
    FILE* file = nullptr;
    int fileError = 0;
    int64_t written = 0;  // bytes of the wanted answer that have come
    Limit passed = Limit::None;
    // Set when the body passed the size limit: the length the answer announced, -1 when it announced none.
    curl_off_t announced = -1;
    curl_off_t reported = 0;
    // When the transfer started, and the speed floor's current window: when it began and how much of the answer
    // had come by then. Set when the transfer starts, then read and moved on the transfer thread.
    SteadyClock::time_point started;
    SteadyClock::time_point windowStart;
    int64_t writtenAtWindowStart = 0;
    CURL* easy = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~DownloadJob() {
        if (file) std::fclose(file);
    }
};

struct Outcome {
    bool succeeded = false;
    DownloadError error = DownloadError::Network;
    long internalCode = 0;
    std::string message;
    bool pastALimit = false;  // the message names the limit, and goes to the log too
};

long statusOf(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

void postProgress(DownloadJob& job, curl_off_t now, curl_off_t total) {
    const int64_t delta = now - job.reported;
    job.reported = now;
    job.scheduler->performFunctionInMainThread([shared = job.shared, task = job.task, delta, now, total] {
        if (!shared->owner || !shared->owner->onTaskProgress) return;
        const auto callback = shared->owner->onTaskProgress;
        callback(*task, delta, now, total);
    });
}

void startWaiting(const std::shared_ptr<Downloader::Shared>& shared);

/// The last word on a task, also when nobody listens any more: it carries the scheduler's reference and the
/// task's turn home, and drops them there whether it runs or is discarded with the director. Run, it first lets
/// the next waiting task start, so that one that its callback adds waits behind those.
void postOutcome(DownloadJob& job, Outcome outcome) {
    Scheduler* scheduler = job.scheduler.detach();
    // The holder gives back the reference taken when the task began. It is moved, never copied, into the queue,
    // so it ends there, on the main thread.
    std::shared_ptr<Scheduler> held(scheduler, [](Scheduler* taken) { taken->release(); });
    scheduler->performFunctionInMainThread([held = std::move(held), shared = job.shared, task = job.task,
                                            outcome = std::move(outcome), turn = std::move(job.turn)]() mutable {
        turn.reset();
        startWaiting(shared);
        if (!shared->owner) return;
        if (outcome.pastALimit) log("download %s: %s", withoutQuery(task->requestURL).c_str(), outcome.message.c_str());
        if (outcome.succeeded) {
            if (const auto callback = shared->owner->onFileTaskSuccess) callback(*task);
        } else if (const auto callback = shared->owner->onTaskError) {
            callback(*task, outcome.error, outcome.internalCode, outcome.message);
        }
    });
}

size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* job = static_cast<DownloadJob*>(user);
    const size_t bytes = size * count;
    // Only the body of the answer we want reaches the file; error pages and redirects are dropped.
    if (statusOf(job->easy) != kWantedStatus) return bytes;
    // A file that announces more than the limit ends at its first bytes; one without a length, once it passes it.
    curl_off_t announced = -1;
    curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    job->written += static_cast<int64_t>(bytes);
    if (announced > job->shared->hints.maxBytes || job->written > job->shared->hints.maxBytes) {
        job->passed = Limit::Size;
        job->announced = announced;
        return 0;
    }
    if (std::fwrite(data, 1, bytes, job->file) != bytes) {
        job->fileError = errno;
        return 0;
    }
    return bytes;
}

double secondsSince(SteadyClock::time_point then, SteadyClock::time_point now) {
    return std::chrono::duration<double>(now - then).count();
}

/// The time limit the transfer has passed, if any. A speed window that has ended with less of the answer than
/// the floor asks fails it; one that brought enough makes way for the next.
Limit timeLimitPassed(DownloadJob& job) {
    const DownloaderHints& hints = job.shared->hints;
    const SteadyClock::time_point now = SteadyClock::now();
    if (hints.totalTimeout > 0 && secondsSince(job.started, now) >= hints.totalTimeout) return Limit::WholeTime;
    if (hints.minBytesPerSecond <= 0 || hints.speedWindow <= 0) return Limit::None;
    const double window = secondsSince(job.windowStart, now);
    if (window < hints.speedWindow) return Limit::None;
    const int64_t arrived = job.written - job.writtenAtWindowStart;
    if (static_cast<double>(arrived) < static_cast<double>(hints.minBytesPerSecond) * window) {
        return Limit::SpeedFloor;
    }
    job.windowStart = now;
    job.writtenAtWindowStart = job.written;
    return Limit::None;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* job = static_cast<DownloadJob*>(user);
    if (job->shared->abandoned) return 1;
    if (const Limit passed = timeLimitPassed(*job); passed != Limit::None) {
        job->passed = passed;
        return 1;
    }
    if (now != job->reported && statusOf(job->easy) == kWantedStatus) postProgress(*job, now, total);
    return 0;
}

/// Seconds for a message: "30 s", "0.5 s".
std::string seconds(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g s", static_cast<double>(value));
    return text;
}

/// What a transfer that a limit ended reports: a network error whose message names the limit.
Outcome limitOutcome(const DownloadJob& job, CURLcode result) {
    const DownloaderHints& hints = job.shared->hints;
    const std::string soFar = ", at " + std::to_string(job.written) + " bytes so far";
    std::string message;
    switch (job.passed) {
        case Limit::Size:
            message = "the file " +
                      (job.announced >= 0 ? "of " + std::to_string(job.announced) + " bytes"
                                          : "without a length" + soFar + ",") +
                      " passes the limit of " + std::to_string(hints.maxBytes) + " bytes";
            break;
        case Limit::SpeedFloor:
            message = "the transfer fell below the speed floor of " + std::to_string(hints.minBytesPerSecond) +
                      " bytes a second over " + seconds(hints.speedWindow) + soFar;
            break;
        case Limit::WholeTime:
            message = "the transfer passed the whole-time limit of " + seconds(hints.totalTimeout) + soFar;
            break;
        case Limit::None: break;
    }
    return {false, DownloadError::Network, static_cast<long>(result), std::move(message), true};
}

Outcome finishFile(DownloadJob& job, CURLcode result) {
    Outcome outcome;
    const long status = statusOf(job.easy);
    const bool closed = std::fclose(job.file) == 0;
    if (!closed && job.fileError == 0) job.fileError = errno;
    job.file = nullptr;
    if (job.passed != Limit::None) {
        outcome = limitOutcome(job, result);
    } else if (job.fileError != 0) {
        outcome = {false, DownloadError::File, job.fileError, std::strerror(job.fileError)};
    } else if (result != CURLE_OK) {
        outcome = {false, DownloadError::Network, static_cast<long>(result), transferError(result, job.errorBuffer)};
    } else if (status != kWantedStatus) {
        outcome = {false, DownloadError::HttpStatus, status, "HTTP status " + std::to_string(status)};
    } else if (std::rename(job.temporaryPath.c_str(), job.task->storagePath.c_str()) != 0) {
        outcome = {false, DownloadError::File, errno, std::strerror(errno)};
    } else {
        outcome.succeeded = true;
    }
    if (!outcome.succeeded) ::unlink(job.temporaryPath.c_str());
    return outcome;
}

void onTransferDone(const std::shared_ptr<DownloadJob>& job, CURLcode result, bool cancelled) {
    if (cancelled || job->shared->abandoned) {
        std::fclose(job->file);
        job->file = nullptr;
        ::unlink(job->temporaryPath.c_str());
        // At the director's end the reference goes now, at the end of the process it is left; otherwise the
        // outcome goes to nobody.
        if (cancelled && cancellingOnTheMainThread()) {
            job->scheduler = nullptr;
        } else if (cancelled) {
            job->scheduler.detach();
        } else {
            postOutcome(*job, {});
        }
        return;
    }
    curl_off_t size = 0;
    curl_off_t expected = 0;
    curl_easy_getinfo(job->easy, CURLINFO_SIZE_DOWNLOAD_T, &size);
    curl_easy_getinfo(job->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
    if (result == CURLE_OK && statusOf(job->easy) == kWantedStatus && size != job->reported) {
        postProgress(*job, size, expected > 0 ? expected : size);
    }
    postOutcome(*job, finishFile(*job, result));
}

std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

/// Opens the task's temporary file and hands its transfer to the transfer thread, holding a turn until the
/// outcome is home.
void startTransfer(const std::shared_ptr<DownloadJob>& job) {
    const DownloaderHints& hints = job->shared->hints;
    job->turn = std::make_shared<Turn>(job->shared);
    job->temporaryPath = job->task->storagePath + kDownloadPartSuffix;
    const int fd = ::mkstemp(job->temporaryPath.data());
    job->file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!job->file) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        postOutcome(*job, {false, DownloadError::File, error, std::string("cannot write ") + job->task->storagePath});
        return;
    }
    job->easy = curl_easy_init();
    if (!job->easy) {
        onTransferDone(job, CURLE_FAILED_INIT, false);
        return;
    }
    // The whole-time limit is judged with the speed floor, so that its failure names it.
    applyCommonOptions(job->easy, job->task->requestURL, hints.connectTimeout, 0, job->errorBuffer);
    job->started = SteadyClock::now();
    job->windowStart = job->started;
    curl_easy_setopt(job->easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(job->easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(job->easy, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(job->easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(job->easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(job->easy, CURLOPT_XFERINFODATA, job.get());
    stopTransfersWithTheDirector();
    CurlWorker::shared().add(job->easy,
                             [job](CURL*, CURLcode result, bool cancelled) { onTransferDone(job, result, cancelled); });
}

void startWaiting(const std::shared_ptr<Downloader::Shared>& shared) {
    // A limit below one would leave every task waiting for ever.
    const int limit = std::max(1, shared->hints.maxRunning);
    while (shared->owner && !shared->waiting.empty() && shared->running < limit) {
        const std::function<void()> start = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        start();
    }
}

/// Arranges that the current director's end drops the waiting tasks, as it ends the running ones.
void dropWaitingWithTheDirector(const std::shared_ptr<Downloader::Shared>& shared) {
    Director* director = Director::getInstance();
    if (shared->waitingWith == director) return;
    shared->waitingWith = director;
    director->addShutdownHandler([weak = std::weak_ptr<Downloader::Shared>(shared)] {
        if (const auto shared = weak.lock()) {
            shared->waiting.clear();
            shared->waitingWith = nullptr;
        }
    });
}

}  // namespace

Downloader::Downloader(const DownloaderHints& hints) : _shared(std::make_shared<Shared>()) {
    _shared->owner = this;
    _shared->hints = hints;
}

Downloader::~Downloader() {
    _shared->owner = nullptr;
    _shared->abandoned = true;
    _shared->waiting.clear();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto job = std::make_shared<DownloadJob>();
    job->shared = _shared;
    job->task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath});
    job->scheduler = Director::getInstance()->getScheduler();

    if (std::string problem = addressProblem(url); !problem.empty()) {
        postOutcome(*job, {false, DownloadError::InvalidAddress, 0, std::move(problem)});
        return job->task;
    }
    const std::string folder = folderOf(storagePath);
    if (storagePath.empty() || storagePath.back() == '/' ||
        (!folder.empty() && !FileUtils::getInstance()->createDirectory(folder))) {
        postOutcome(*job, {false, DownloadError::File, errno, "cannot create the folder of " + storagePath});
        return job->task;
    }
    dropWaitingWithTheDirector(_shared);
    _shared->waiting.push_back([job] { startTransfer(job); });
    startWaiting(_shared);
    return job->task;
}

}  // namespace engine::net
