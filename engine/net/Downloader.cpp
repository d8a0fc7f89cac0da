/// Download tasks on the transfer thread: the body of a 200 answer streams into a temporary file that is
/// renamed over the target at the end; progress and completion are handed to the main thread.
#include "engine/net/Downloader.h"

#include <unistd.h>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <atomic>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/net/CurlOptions.h"
#include "engine/net/CurlWorker.h"
#include "engine/net/TransferShutdown.h"

namespace engine::net {

struct Downloader::Shared {
    Downloader* owner = nullptr;         // main thread only; null once the downloader is gone
    std::atomic<bool> abandoned{false};  // read by the transfer thread
};

namespace {

constexpr long kWantedStatus = 200;
constexpr const char* kTemporarySuffix = ".part-XXXXXX";

struct DownloadJob {
    std::shared_ptr<Downloader::Shared> shared;
    std::shared_ptr<const DownloadTask> task;
    // Taken on the main thread and handed back to it with the outcome, which drops it there.
    RefPtr<Scheduler> scheduler;
    std::string temporaryPath;
    FILE* file = nullptr;
    int fileError = 0;
    int64_t maxBytes = kMaxDownloadBytes;
    int64_t written = 0;  // bytes of the wanted answer that have come
    // Set when the body passed the limit: the length the answer announced, -1 when it announced none.
    bool overLimit = false;
    curl_off_t announced = -1;
    curl_off_t reported = 0;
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

/// The last word on a task, also when nobody listens any more: it carries the scheduler's reference home, and
/// drops it there whether it runs or is discarded with the director.
void postOutcome(DownloadJob& job, Outcome outcome) {
    Scheduler* scheduler = job.scheduler.detach();
    // The holder gives back the reference taken when the task began. It is moved, never copied, into the queue,
    // so it ends there, on the main thread.
    std::shared_ptr<Scheduler> held(scheduler, [](Scheduler* taken) { taken->release(); });
    scheduler->performFunctionInMainThread(
        [held = std::move(held), shared = job.shared, task = job.task, outcome = std::move(outcome)] {
            if (!shared->owner) return;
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
    if (announced > job->maxBytes || job->written > job->maxBytes) {
        job->overLimit = true;
        job->announced = announced;
        return 0;
    }
    if (std::fwrite(data, 1, bytes, job->file) != bytes) {
        job->fileError = errno;
        return 0;
    }
    return bytes;
}

int onProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
    auto* job = static_cast<DownloadJob*>(user);
    if (job->shared->abandoned) return 1;
    if (now != job->reported && statusOf(job->easy) == kWantedStatus) postProgress(*job, now, total);
    return 0;
}

Outcome finishFile(DownloadJob& job, CURLcode result) {
    Outcome outcome;
    const long status = statusOf(job.easy);
    const bool closed = std::fclose(job.file) == 0;
    if (!closed && job.fileError == 0) job.fileError = errno;
    job.file = nullptr;
    if (job.overLimit) {
        const std::string size = job.announced >= 0
                                     ? "of " + std::to_string(job.announced) + " bytes"
                                     : "without a length, at " + std::to_string(job.written) + " bytes so far,";
        outcome = {false, DownloadError::Network, static_cast<long>(result),
                   "the file " + size + " passes the limit of " + std::to_string(job.maxBytes) + " bytes"};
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

}  // namespace

Downloader::Downloader(const DownloaderHints& hints) : _shared(std::make_shared<Shared>()), _hints(hints) {
    _shared->owner = this;
}

Downloader::~Downloader() {
    _shared->owner = nullptr;
    _shared->abandoned = true;
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& url,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    auto job = std::make_shared<DownloadJob>();
    job->shared = _shared;
    job->task = std::make_shared<const DownloadTask>(DownloadTask{identifier, url, storagePath});
    job->scheduler = Director::getInstance()->getScheduler();
    job->maxBytes = _hints.maxBytes;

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
    job->temporaryPath = storagePath + kTemporarySuffix;
    const int fd = ::mkstemp(job->temporaryPath.data());
    job->file = fd >= 0 ? ::fdopen(fd, "wb") : nullptr;
    if (!job->file) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        postOutcome(*job, {false, DownloadError::File, error, std::string("cannot write ") + storagePath});
        return job->task;
    }
    job->easy = curl_easy_init();
    if (!job->easy) {
        onTransferDone(job, CURLE_FAILED_INIT, false);
        return job->task;
    }
    applyCommonOptions(job->easy, url, _hints.connectTimeout, _hints.totalTimeout, job->errorBuffer);
    if (_hints.stallTimeout > 0) {
        curl_easy_setopt(job->easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(job->easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(_hints.stallTimeout)));
    }
    curl_easy_setopt(job->easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(job->easy, CURLOPT_WRITEFUNCTION, &onBody);
    curl_easy_setopt(job->easy, CURLOPT_WRITEDATA, job.get());
    curl_easy_setopt(job->easy, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(job->easy, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(job->easy, CURLOPT_XFERINFODATA, job.get());
    stopTransfersWithTheDirector();
    CurlWorker::shared().add(job->easy,
                             [job](CURL*, CURLcode result, bool cancelled) { onTransferDone(job, result, cancelled); });
    return job->task;
}

}  // namespace engine::net
