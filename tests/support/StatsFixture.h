// What the user statistics tests share: the Java layer, a loopback gateway behind every host, a fixed clock at
// a known UTC moment, frames that let requests finish, and the services started as the SDK starts them.
// Launch tests run each launch in a child process of its own, so that every launch starts with fresh services
// on the data the earlier ones left.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/java/JavaRuntime.h"
#include "sdk/GameToolNet.h"
#include "support/LoopbackGateway.h"
#include "support/SdkTestSupport.h"
#include "util/Json.h"

namespace tembril::test {

/// 2023-11-14 00:00:00 UTC, a Tuesday: days start on whole multiples of 86400 from here.
inline constexpr int64_t kDay0 = 1699920000;
inline constexpr int kDay = 86400;

// Gateway paths of the requests these services send.
inline constexpr const char* kStatsPath = "/statistics/www/wwwroot/gateway.php?act=113&data=";
inline constexpr const char* kPropsPath = "/statistics/www/wwwroot/gateway.php?act=111&data=";
inline constexpr const char* kPurchasePath = "/statistics/www/wwwroot/gateway.php?act=114&data=";
inline constexpr const char* kServerDatePath = "/remain/www/wwwroot/gateway.php?act=303";
inline constexpr const char* kDailyPath = "/remain/www/wwwroot/gateway.php?act=305";
inline constexpr const char* kRetentionPath = "/remain/www/wwwroot/gateway.php";

/// A gzip answer of the statistics gateway.
LoopbackGateway::Answer gzipped(const std::string& text);
/// The answers of a server that accepts everything, with its clock at `serverDate`.
void scriptAcceptingServer(LoopbackGateway& gateway, int64_t serverDate);
/// Every request of the gateway answered 500.
void scriptFailingServer(LoopbackGateway& gateway);

/// The statistics payload of an upload request, unscrambled.
pz::Json statsPayload(const LoopbackGateway::Request& request);
/// The JSON array of a full retention post.
pz::Json retentionItems(const LoopbackGateway::Request& request);
/// Only the full retention posts among the requests.
std::vector<LoopbackGateway::Request> retentionPosts(const LoopbackGateway& gateway);

/// The start-up steps of the SDK that concern these services, in its order.
void startServices(int group);
/// The background hook's steps for these services, in its order.
void pauseServices();
/// The foreground hook's steps.
void resumeServices();

class StatsFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Sets the fixed clock.
    static void setNow(int64_t unixSeconds);
    /// Runs frames until the requests in flight have answered and their callbacks have run.
    void settle();
    /// Runs frames of no length until `done` (false after `wallSeconds`), then settles.
    bool settleUntil(const std::function<bool()>& done, double wallSeconds = 20);
    /// Runs `seconds` of game time in frames of a second, then settles.
    void play(double seconds);

    LoopbackGateway gateway;
    /// Frames without a new request after which `settle` takes the traffic as done.
    int quietFramesNeeded = 40;
};

/// Tests whose JVM starts in this process.
class StatsJavaFixture : public StatsFixture {
protected:
    static void SetUpTestSuite() { startSdkJvm(); }
    void SetUp() override {
        StatsFixture::SetUp();
        ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
    }
};

/// Tests of several launches. Each launch runs this test program again, as a process of its own with its own
/// JVM, on the data folder and gateway of the test; `kLaunchVariable` tells the child what to run.
class StatsLaunchFixture : public StatsFixture {
public:
    static constexpr const char* kLaunchVariable = "TEMBRIL_STATS_LAUNCH";
    static constexpr const char* kFolderVariable = "TEMBRIL_STATS_LAUNCH_DIR";
    static constexpr const char* kHostVariable = "TEMBRIL_STATS_LAUNCH_HOST";

protected:
    /// Runs the test `childTest` in a new process with `what` in the launch variable; false when it failed.
    bool launch(const std::string& childTest, const std::string& what);
    /// In the child: the launch variable, or empty in an ordinary run.
    static std::string launchRequest();
    /// In the child: takes the parent's data folder and gateway and starts the JVM there.
    void becomeLaunch();
};

}  // namespace tembril::test
