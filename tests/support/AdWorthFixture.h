// What the ad value tests share: the Java layer, a loopback gateway behind every host, a fixed clock, frames
// that let requests finish, and launches in child processes so that a restart starts fresh services on the
// data the earlier launch left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LoopbackGateway.h"
#include "support/SdkTestSupport.h"

namespace tembril::test {

// Paths of the requests of the ad value code.
inline constexpr const char* kCountryPath = "/adsaccount/www/getCountry.php";
inline constexpr const char* kEcpmPath = "/tandrel/getecpm.php";
inline constexpr const char* kFloorPath = "/tandrel/getsmaatoecpm.php";
inline constexpr const char* kPriceLogPath = "/favr.log";
inline constexpr const char* kEventsPath = "/v1/events?";

/// 2023-11-14 10:00:00 UTC.
inline constexpr int64_t kStart = 1699956000;

/// Stores the current install source as the attribution keeps it.
void storeInstallSource(const std::string& channel, const std::string& country);

class AdWorthFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static void setNow(int64_t unixSeconds);
    /// Runs frames of no length until the requests in flight have answered and their callbacks have run.
    void settle();
    /// Runs `seconds` of game time in frames of a second, settling after each.
    void play(double seconds, double step = 1.0);

    LoopbackGateway gateway;
};

/// Tests whose JVM starts in this process.
class AdWorthJavaFixture : public AdWorthFixture {
protected:
    static void SetUpTestSuite() { startSdkJvm(); }
    void SetUp() override;
};

/// Tests of several launches: each launch is a disabled test of this program that a child process runs on
/// the parent's data folder and gateway, with its own JVM. The parent starts none and touches no store.
class AdWorthLaunchFixture : public AdWorthFixture {
protected:
    /// Runs the disabled test "suite.DISABLED_name" as one launch with the clock at `now`; false when it
    /// failed a check or crashed.
    bool launch(const std::string& suite, const std::string& name, int64_t now = kStart);
};

/// One launch of a launch test, run in the child process.
class AdWorthLaunch : public AdWorthJavaFixture {};

}  // namespace tembril::test
