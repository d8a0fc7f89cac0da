// Downloads against a loopback server: progress on the main thread, one completion per task in a later
// frame, the target replaced only by a whole 200 answer within the size, speed and time limits, and no temporary
// file left behind.
#include "engine/net/Downloader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/Stderr.h"
#include "support/TestEnvironment.h"

namespace {

using engine::Director;
using engine::FileUtils;
using engine::net::Downloader;
using engine::net::DownloaderHints;
using engine::net::DownloadError;
using engine::net::DownloadTask;
using engine::net::kMaxRunningDownloads;

// Runs Downloader against a local HTTP server whose handlers answer whole, late, slowly, cut short
// or not at all, then checks the callbacks and the files in one folder. The fixture's download()
// creates one task inside a frame, runs frames until a callback reports and returns what it saw as
// a Record. Tests that need several tasks or an early end set the callbacks themselves. Outcomes
// are delivered by frames, so a test has to run some before it looks for a result.
constexpr size_t kPackageSize = 3 * 1024 * 1024 + 17;
// The steady server's pace: 100 KiB/s, far above the short floor below.
constexpr size_t kSteadyChunk = 1024;
constexpr auto kSteadyPause = std::chrono::milliseconds(10);
// The dripping server's: 40 bytes a second, far below it.
constexpr auto kDripPause = std::chrono::milliseconds(50);

/// Limits short enough for a test: a floor of 4 KiB/s over half a second, three seconds in all.
DownloaderHints shortLimits() {
    // 4096 bytes a second over half a second amount to 2048 bytes. In that time the dripping
    // server sends about 20 and the steady one up to 50 KiB, so each is far from the line.
    DownloaderHints hints;
    hints.minBytesPerSecond = 4096;
    hints.speedWindow = 0.5f;
    hints.totalTimeout = 3;
    return hints;
}

// Each byte follows from its index, 0, 16, 32 and 49 for the first four, so content that is zeroed
// or shifted by a few bytes no longer compares equal. The pattern repeats every 2048 bytes.
std::string packageBytes() {
    std::string bytes(kPackageSize, '\0');
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131) >> 3);
    return bytes;
}

// The arguments of one progress call. Over a whole download the deltas add up to the last
// received.
struct Progress {
    int64_t delta, received, expected;
};

// What the callbacks of one download reported. Completions are counted and not just flagged, so a
// second report for the same task shows; completedIn is the frame of the latest one, to compare
// with the frame that created the task.
struct Record {
    int successes = 0;
    int errors = 0;
    uint64_t completedIn = 0;
    DownloadError error{};
    long internalCode = 0;
    std::string message;
    std::vector<Progress> progress;
    bool offMainThread = false;
    std::string identifier;
};

// Owns the server, the package it serves and the target folder. The handlers run on the server's
// threads and capture this, so the members they use must outlive the serving, and what they change
// is atomic.
class DownloaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        server.http().Get("/package.zip", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content(package, "application/zip");
        });
        server.http().Get("/missing.zip", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
            response.set_content("no such package", "text/plain");
        });
        server.http().Get("/slow.zip",
                          [this](const httplib::Request&, httplib::Response&) { server.holdUntilStopped(); });
        server.http().Get("/chunked.zip", [this](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/zip", [this](size_t offset, httplib::DataSink& sink) {
                // httplib calls the provider again with the offset reached so far until done() is
                // called. The 3,145,745 bytes go out as twelve blocks of 262,144 and a last one of
                // 17, with no length announced.
                const size_t size = std::min<size_t>(256 * 1024, package.size() - offset);
                sink.write(package.data() + offset, size);
                if (offset + size == package.size()) sink.done();
                return true;
            });
        });
        // A small file, a moment late, counting the requests that are in at once.
        server.http().Get("/counted.zip", [this](const httplib::Request&, httplib::Response& response) {
            const int now = ++inFlight;
            // Raises peak to now without a lock. A failed exchange reloads seen with the current
            // peak, so the loop ends when now is stored or another thread has recorded at least as
            // much: with now 3 and seen 2 it tries to store 3, and stops if peak has meanwhile
            // become 4.
            for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Counts down before the answer leaves, so a request that the client starts on
            // receiving it does not overlap with this one in the count.
            --inFlight;
            response.set_content("counted", "application/zip");
        });
        // Two bytes at a time, without a length, until the client goes.
        server.http().Get("/drip.zip", [](const httplib::Request&, httplib::Response& response) {
            response.set_chunked_content_provider("application/zip", [](size_t, httplib::DataSink& sink) {
                std::this_thread::sleep_for(kDripPause);
                return sink.write("PK", 2);
            });
        });
        // "chunks" blocks of 1 KiB at a steady pace, then the end.
        server.http().Get("/steady.zip", [](const httplib::Request& request, httplib::Response& response) {
            // The query has to carry a number, as stoul throws on empty text. chunks=100 gives
            // 102,400 bytes.
            const size_t size = std::stoul(request.get_param_value("chunks")) * kSteadyChunk;
            response.set_chunked_content_provider("application/zip", [size](size_t offset, httplib::DataSink& sink) {
                std::this_thread::sleep_for(kSteadyPause);
                const std::string chunk(kSteadyChunk, 's');
                if (!sink.write(chunk.data(), chunk.size())) return false;
                // offset does not include the chunk just written. For 102,400 bytes the end is
                // reached at offset 101,376.
                if (offset + chunk.size() >= size) sink.done();
                return true;
            });
        });
        server.http().Get("/cut.zip", [](const httplib::Request&, httplib::Response& response) {
            // Announces 100,000 bytes, sends four and returns false, which breaks the answer off,
            // so the client gets less than the promised length.
            response.set_content_provider(100000, "application/zip", [](size_t, size_t, httplib::DataSink& sink) {
                sink.write("PK\3\4", 4);
                return false;
            });
        });
        server.start();
        folder = tembril::test::dataDir() + "downloads/";
        // Clears the folder before the test, so files of an earlier test or run cannot be counted
        // by leftovers().
        FileUtils::getInstance()->removeDirectory(folder);
    }
    void TearDown() override {
        // server is declared first and therefore destroyed last, after package and the counters.
        // Stopping it here ends the handlers while those members still exist.
        server.stop();
        Director::destroyInstance();
    }

    /// Runs one task to its end and a few frames more.
    Record download(const std::string& path, const std::string& target, const DownloaderHints& hints = {}) {
        // Declared before the downloader, so it outlives the callbacks that write to it by
        // reference.
        Record record;
        const auto mainThread = std::this_thread::get_id();
        Downloader downloader(hints);
        downloader.onTaskProgress = [&](const DownloadTask&, int64_t delta, int64_t received, int64_t expected) {
            // The |= makes the flag stick: one call on another thread stays visible however many
            // correct ones follow.
            record.offMainThread |= std::this_thread::get_id() != mainThread;
            record.progress.push_back({delta, received, expected});
        };
        downloader.onFileTaskSuccess = [&](const DownloadTask& task) {
            ++record.successes;
            record.completedIn = tembril::test::currentFrame();
            record.identifier = task.identifier;
        };
        downloader.onTaskError = [&](const DownloadTask& task, DownloadError error, long code,
                                     const std::string& message) {
            ++record.errors;
            record.message = message;
            record.completedIn = tembril::test::currentFrame();
            record.error = error;
            record.internalCode = code;
            record.identifier = task.identifier;
        };
        const uint64_t startedIn = tembril::test::runInsideAFrame([&] {
            // An empty path stands for an empty address, not for the server's root.
            downloader.createDownloadFileTask(path.empty() ? "" : server.url(path), target, "task-1");
            // Checked before the frame ends: even a task that fails at once, as one with an empty
            // address does, must not report from inside its own creation.
            EXPECT_EQ(record.successes + record.errors, 0);
        });
        tembril::test::runFramesUntil([&] { return record.successes + record.errors > 0; });
        // The wait above ends at the first report. These frames give a second one time to arrive,
        // so the count of 1 below means exactly one.
        tembril::test::runFrames(5);
        EXPECT_EQ(record.successes + record.errors, 1) << path;
        EXPECT_GT(record.completedIn, startedIn);
        EXPECT_FALSE(record.offMainThread);
        EXPECT_EQ(record.identifier, "task-1");
        return record;
    }

    // Full paths of the files in the folder, finished targets as well as temporary files, so a
    // test has to allow for the targets it expects.
    std::vector<std::string> leftovers() const { return FileUtils::getInstance()->listFiles(folder); }

    tembril::test::LoopbackServer server;
    const std::string package = packageBytes();
    std::string folder;
    std::atomic<int> inFlight{0};
    std::atomic<int> peak{0};
};

TEST_F(DownloaderTest, AWholeAnswerLandsAtTheTargetWithProgressOnTheWay) {
    // SetUp removed the whole folder, so the levels folder does not exist yet and the download has
    // to create it.
    const std::string target = folder + "levels/pack.zip";
    const Record record = download("/package.zip", target);
    EXPECT_EQ(record.successes, 1);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target), package);
    EXPECT_EQ(FileUtils::getInstance()->listFiles(folder + "levels"), std::vector<std::string>{target});

    ASSERT_FALSE(record.progress.empty());
    int64_t sum = 0;
    int64_t last = 0;
    for (const auto& step : record.progress) {
        sum += step.delta;
        // Strictly greater, starting from 0: a progress call that brings no new bytes fails the
        // test. The sum below shows that the deltas neither overlap nor leave gaps.
        EXPECT_GT(step.received, last);
        last = step.received;
    }
    EXPECT_EQ(sum, static_cast<int64_t>(kPackageSize));
    EXPECT_EQ(record.progress.back().received, static_cast<int64_t>(kPackageSize));
    EXPECT_EQ(record.progress.back().expected, static_cast<int64_t>(kPackageSize));
}

TEST_F(DownloaderTest, AnythingButAWhole200AnswerIsAnErrorAndKeepsTheOldFile) {
    // One failing answer and what it must report. An internalCode of -1 means that the code is not
    // compared; 0 is compared like any other value.
    struct Case {
        const char* path;
        DownloadError error;
        long internalCode;
        bool bodyArrived;
    };
    const Case cases[] = {
        {"/missing.zip", DownloadError::HttpStatus, 404, false},
        {"/cut.zip", DownloadError::Network, -1, true},
        {"", DownloadError::InvalidAddress, 0, false},
    };
    const std::string target = folder + "pack.zip";
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder));
    // Written once for all cases, so every later case also relies on the earlier ones having left
    // the file alone.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("old package", target));
    for (const auto& c : cases) {
        const Record record = download(c.path, target);
        EXPECT_EQ(record.errors, 1) << c.path;
        EXPECT_EQ(record.error, c.error) << c.path;
        if (c.internalCode >= 0) {
            EXPECT_EQ(record.internalCode, c.internalCode) << c.path;
        }
        // An error page is no progress; the first bytes of a package cut short are.
        EXPECT_EQ(record.progress.empty(), !c.bodyArrived) << c.path;
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target), "old package");
        EXPECT_EQ(leftovers(), std::vector<std::string>{target});
    }
}

TEST_F(DownloaderTest, AFilePastTheLimitIsANetworkErrorThatNamesItsSizeAndKeepsTheOldFile) {
    const std::string target = folder + "pack.zip";
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("old package", target));
    DownloaderHints hints;
    // One byte less than the package, so the smallest possible excess must already fail.
    hints.maxBytes = kPackageSize - 1;
    const std::string limit = "passes the limit of " + std::to_string(kPackageSize - 1) + " bytes";
    // With an announced length the message can name the file's size. The chunked answer announces
    // none, so its excess shows only as bytes arrive and the message says so.
    const std::pair<const char*, std::string> cases[] = {
        {"/package.zip", "the file of " + std::to_string(kPackageSize) + " bytes " + limit},
        {"/chunked.zip", "the file without a length"},
    };
    for (const auto& [path, message] : cases) {
        const Record record = download(path, target, hints);
        EXPECT_EQ(record.errors, 1) << path;
        EXPECT_EQ(record.error, DownloadError::Network) << path;
        EXPECT_NE(record.message.find(message), std::string::npos) << record.message;
        EXPECT_NE(record.message.find(limit), std::string::npos) << record.message;
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target), "old package");
        EXPECT_EQ(leftovers(), std::vector<std::string>{target});
    }
    // A file right at the limit is whole.
    hints.maxBytes = kPackageSize;
    EXPECT_EQ(download("/chunked.zip", target, hints).successes, 1);
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target), package);
}

// Past the running limit tasks wait their turn, in order and with no file open; every one reports once, in a
// later frame, a failure too, and the server never has more of them at once than the limit.
TEST_F(DownloaderTest, TasksPastTheRunningLimitWaitTheirTurnAndEachReportsOnce) {
    constexpr int kTasks = 3 * kMaxRunningDownloads + 1;
    // The failing task is the last but one, so another still waits behind it and must get its turn
    // after a failure.
    constexpr int kMissing = kTasks - 2;
    std::map<std::string, int> reports;
    std::vector<std::string> failed;
    Downloader downloader;
    // Counts per identifier: the map's size tells how many tasks have reported, and a value above
    // 1 betrays a task that reported twice.
    downloader.onFileTaskSuccess = [&](const DownloadTask& task) { ++reports[task.identifier]; };
    downloader.onTaskError = [&](const DownloadTask& task, DownloadError, long, const std::string&) {
        ++reports[task.identifier];
        failed.push_back(task.identifier);
    };
    tembril::test::runInsideAFrame([&] {
        for (int i = 0; i < kTasks; ++i) {
            const std::string name = std::to_string(i);
            const std::string path = i == kMissing ? "/missing.zip" : "/counted.zip?task=" + name;
            downloader.createDownloadFileTask(server.url(path), folder + name + ".zip", name);
        }
        // Only the running tasks have a temporary file.
        EXPECT_EQ(leftovers().size(), static_cast<size_t>(kMaxRunningDownloads));
    });
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return reports.size() == kTasks; }));
    tembril::test::runFrames(5);
    // An upper bound, because the requests need not all overlap at the server.
    EXPECT_LE(peak, kMaxRunningDownloads);
    // One request for each task, so none was repeated, not even the one answered with 404.
    EXPECT_EQ(server.requestCount(), static_cast<size_t>(kTasks));
    EXPECT_EQ(failed, std::vector<std::string>{std::to_string(kMissing)});
    for (int i = 0; i < kTasks; ++i) {
        EXPECT_EQ(reports[std::to_string(i)], 1) << i;
        if (i == kMissing) continue;
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(folder + std::to_string(i) + ".zip"), "counted") << i;
    }
    // One file fewer than tasks, since the missing package leaves neither a target nor a temporary
    // file.
    EXPECT_EQ(leftovers().size(), static_cast<size_t>(kTasks - 1));
}

// A transfer that runs below the speed floor, silent or dripping, or above it for longer than the whole-time
// limit, fails as a network error that names the limit, with one log line, and keeps the old file; one that is
// slow but above the floor arrives.
TEST_F(DownloaderTest, ATransferTooSlowOrTooLongFailsNamingItsLimitAndASlowSoundOneArrives) {
    const std::string floor = "fell below the speed floor of 4096 bytes a second over 0.5 s";
    const std::string whole = "passed the whole-time limit of 3 s";
    // The steady server sleeps at least 10 ms before each chunk. 1000 chunks therefore need 10 s
    // or more and meet the limit of 3 s, while 100 take about one second and arrive. The silent
    // and the dripping one fall below the floor long before that limit.
    const struct {
        const char* path;
        std::string limit;  // empty for a transfer that arrives
    } cases[] = {
        {"/slow.zip", floor},
        {"/drip.zip", floor},
        {"/steady.zip?chunks=1000", whole},
        {"/steady.zip?chunks=100", ""},
    };
    const std::string target = folder + "pack.zip";
    for (const auto& c : cases) {
        ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder));
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("old package", target));
        Record record;
        const std::vector<std::string> logged =
            tembril::test::stderrOf([&] { record = download(c.path, target, shortLimits()); });
        // The log line names the address without its query. Where there is none, find returns npos
        // and substr keeps the whole address.
        const std::string prefix = "download " + server.url(c.path).substr(0, server.url(c.path).find('?')) + ": ";
        if (c.limit.empty()) {
            EXPECT_EQ(record.successes, 1) << c.path << ": " << record.message;
            EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target), std::string(100 * kSteadyChunk, 's'));
            EXPECT_TRUE(logged.empty()) << c.path;
            continue;
        }
        EXPECT_EQ(record.errors, 1) << c.path;
        EXPECT_EQ(record.error, DownloadError::Network) << c.path;
        EXPECT_NE(record.message.find(c.limit), std::string::npos) << c.path << ": " << record.message;
        // Comparing the whole list checks two things at once: a single line was logged, and it
        // carries the same message that the callback received.
        EXPECT_EQ(logged, std::vector<std::string>{prefix + record.message}) << c.path;
        EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(target), "old package") << c.path;
        EXPECT_EQ(leftovers(), std::vector<std::string>{target}) << c.path;
    }
}

// Dripping servers that fill every turn lose them at the floor, and the task waiting behind them then arrives.
TEST_F(DownloaderTest, DrippingTransfersGiveTheirTurnsToTheTaskWaitingBehindThem) {
    // Maps each identifier to "arrived" or to the error's message, so one wait on the map's size
    // covers both kinds of outcome.
    std::map<std::string, std::string> outcomes;
    Downloader downloader(shortLimits());
    downloader.onFileTaskSuccess = [&](const DownloadTask& task) { outcomes[task.identifier] = "arrived"; };
    downloader.onTaskError = [&](const DownloadTask& task, DownloadError error, long, const std::string& message) {
        outcomes[task.identifier] = error == DownloadError::Network ? message : "not a network error";
    };
    tembril::test::runInsideAFrame([&] {
        // Takes every running turn with a transfer that would not end by itself. The task created
        // after the loop can start only when one of them fails.
        for (int i = 0; i < kMaxRunningDownloads; ++i)
            downloader.createDownloadFileTask(server.url("/drip.zip"), folder + std::to_string(i) + ".zip",
                                              std::to_string(i));
        downloader.createDownloadFileTask(server.url("/package.zip"), folder + "sound.zip", "sound");
    });
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return outcomes.size() == kMaxRunningDownloads + 1; }));
    EXPECT_EQ(outcomes["sound"], "arrived");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile(folder + "sound.zip"), package);
    for (int i = 0; i < kMaxRunningDownloads; ++i)
        EXPECT_NE(outcomes[std::to_string(i)].find("speed floor"), std::string::npos) << outcomes[std::to_string(i)];
    // The last request the server saw is the waiting task's, so it was sent after the dripping
    // ones and not beside them.
    EXPECT_EQ(server.targets().back(), "/package.zip") << "the sound task waited for a turn";
}

TEST_F(DownloaderTest, ADownloaderThatGoesAbandonsItsTasksSilently) {
    // Counts calls of any of the three callbacks; the expected number is zero, even after the
    // downloader has gone.
    int calls = 0;
    {
        Downloader downloader;
        downloader.onTaskProgress = [&](const DownloadTask&, int64_t, int64_t, int64_t) { ++calls; };
        downloader.onFileTaskSuccess = [&](const DownloadTask&) { ++calls; };
        downloader.onTaskError = [&](const DownloadTask&, DownloadError, long, const std::string&) { ++calls; };
        // Running ones and waiting ones.
        for (int i = 0; i < kMaxRunningDownloads + 2; ++i)
            downloader.createDownloadFileTask(server.url("/slow.zip"), folder + std::to_string(i) + ".zip");
        tembril::test::runFrames(3);
        // As many files as running tasks: the two waiting ones have not opened theirs.
        EXPECT_EQ(leftovers().size(), static_cast<size_t>(kMaxRunningDownloads));  // the temporary files
    }
    // Frames are run until the folder is empty, since the abandoned transfers may need some time
    // to end and remove their files.
    EXPECT_TRUE(tembril::test::runFramesUntil([&] { return leftovers().empty(); }, 5));
    // Extra frames in which a late callback would still be counted.
    tembril::test::runFrames(5);
    EXPECT_EQ(calls, 0);
}

TEST_F(DownloaderTest, ADownloadUnderWayWhenTheDirectorEndsLeavesNothingBehind) {
    // The baseline is taken before the downloader exists, so a scheduler that stays retained after
    // the director has ended shows as a higher count.
    const size_t before = engine::Ref::liveObjectCount();
    int calls = 0;
    Downloader downloader;
    downloader.onFileTaskSuccess = [&](const DownloadTask&) { ++calls; };
    downloader.onTaskError = [&](const DownloadTask&, DownloadError, long, const std::string&) { ++calls; };
    tembril::test::runInsideAFrame([&] {
        for (int i = 0; i < kMaxRunningDownloads + 2; ++i)
            downloader.createDownloadFileTask(server.url("/slow.zip"), folder + std::to_string(i) + ".zip");
    });
    tembril::test::runFrames(3);
    ASSERT_EQ(leftovers().size(), static_cast<size_t>(kMaxRunningDownloads));  // the temporary files
    // Ends the director while the downloader is still alive. The next check follows with no frame
    // in between, so the temporary files must be gone when this call returns.
    Director::destroyInstance();
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(engine::Ref::liveObjectCount(), before) << "the director's scheduler is released";
    // The waiting tasks went with the director: none starts under the next one.
    tembril::test::runFrames(5);
    EXPECT_TRUE(leftovers().empty());
    EXPECT_EQ(calls, 0);
}

TEST_F(DownloaderTest, AnOutcomeStillQueuedWhenTheDirectorEndsGivesTheSchedulerBack) {
    // As in the test before, the count shows whether the scheduler was given back, here for a task
    // that has already failed but not yet reported.
    const size_t before = engine::Ref::liveObjectCount();
    int calls = 0;
    Downloader downloader;
    downloader.onTaskError = [&](const DownloadTask&, DownloadError, long, const std::string&) { ++calls; };
    // An address without a host fails at once, so its outcome waits for the next frame, which never comes.
    downloader.createDownloadFileTask("http:///package.zip", folder + "package.zip");
    // No frame runs between the task's creation and this call, so the outcome is still queued and
    // must be dropped without reaching onTaskError.
    Director::destroyInstance();
    EXPECT_EQ(engine::Ref::liveObjectCount(), before);
    EXPECT_EQ(calls, 0);
}

}  // namespace
