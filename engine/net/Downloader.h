/// Downloads files. Each task writes to a temporary file beside its target and renames it into place only
/// when the whole body of a 200 answer has arrived; any other answer is an error and leaves the target as it
/// was. Progress and the one completion (success or error) of each task run on the main thread, in later
/// frames. A downloader runs a few transfers at once; later tasks wait their turn in order, and open their
/// temporary file only when their transfer starts. A transfer that runs below the speed floor, too long in all or
/// past the size limit fails as a network error, with one log line that names the limit, and gives its turn to
/// the next. Destroying the downloader, or the end of the director, abandons its unfinished tasks, waiting ones
/// too, without calling back.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace engine::net {

struct DownloadTask {
    std::string identifier;
    std::string requestURL;
    std::string storagePath;
};

enum class DownloadError {
    InvalidAddress = 1,  ///< internal code 0
    Network,             ///< internal code: the transfer library's error code
    HttpStatus,          ///< internal code: the status that came instead of 200
    File,                ///< internal code: errno of the failed file operation
};

/// The most one download may write. Far above the game's packages; a file past it fails as a network error
/// whose message names the size, and leaves the target as it was.
constexpr int64_t kMaxDownloadBytes = int64_t{256} << 20;

/// How many transfers one downloader runs at once. A server that names thousands of files must not open as many
/// files and connections together.
constexpr int kMaxRunningDownloads = 4;

// A server that sends a few bytes now and then must not hold a turn for good, and a sound transfer on a poor
// phone link must still arrive. The figures are set for a level package of about 4 MB on such a link.

/// The slowest a transfer may run, averaged over a window, before it fails: 1 KiB/s (8 kbit/s) is several times
/// below the weakest mobile data link (about 5 KB/s on a poor 2G signal) and hundreds of times above a drip of a
/// few bytes a second. A transfer that stops sending falls below it too; no separate stall check is needed.
constexpr int64_t kMinDownloadBytesPerSecond = 1024;
/// The window the speed is averaged over. A radio's hand-over or a run of lost packets leaves a link silent for
/// some seconds, which a 30 s average rides out; the first window includes the connection.
constexpr float kDownloadSpeedWindowSeconds = 30;
/// The longest one transfer may take in all. A 4 MB package arrives within it at 4.6 KB/s (37 kbit/s), which a
/// poor 2G link still gives; one that runs just above the floor for ever gives its turn back here.
constexpr float kMaxDownloadSeconds = 15 * 60;

struct DownloaderHints {
    float connectTimeout = 30;
    /// The speed floor: fewer bytes than this many a second over one window fail the task; 0 sets no floor.
    int64_t minBytesPerSecond = kMinDownloadBytesPerSecond;
    /// Seconds over which the speed is averaged.
    float speedWindow = kDownloadSpeedWindowSeconds;
    /// Seconds for the whole transfer, counted from its start, not from its wait for a turn; 0 sets no limit.
    float totalTimeout = kMaxDownloadSeconds;
    /// Bytes one file may have.
    int64_t maxBytes = kMaxDownloadBytes;
    /// Transfers run at once; the tasks past them wait.
    int maxRunning = kMaxRunningDownloads;
};

class Downloader {
public:
    using ProgressCallback = std::function<void(const DownloadTask& task, int64_t bytesReceived,
                                                int64_t totalBytesReceived, int64_t totalBytesExpected)>;
    using SuccessCallback = std::function<void(const DownloadTask& task)>;
    using ErrorCallback = std::function<void(const DownloadTask& task, DownloadError error, long internalCode,
                                             const std::string& message)>;

    explicit Downloader(const DownloaderHints& hints = {});
    ~Downloader();
    Downloader(const Downloader&) = delete;
    Downloader& operator=(const Downloader&) = delete;

    /// Told how much has arrived; bytesReceived is the part since the last report, totalBytesExpected is 0
    /// while the size is unknown.
    ProgressCallback onTaskProgress;
    SuccessCallback onFileTaskSuccess;
    ErrorCallback onTaskError;

    /// Downloads `url` to `storagePath`, creating its folder when needed; the transfer starts at once or, while
    /// the downloader runs its most, once an earlier one ends.
    std::shared_ptr<const DownloadTask> createDownloadFileTask(const std::string& url, const std::string& storagePath,
                                                               const std::string& identifier = "");

    /// What transfers in flight share with the downloader; outlives it until they end.
    struct Shared;

private:
    std::shared_ptr<Shared> _shared;
};

}  // namespace engine::net
