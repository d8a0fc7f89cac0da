// The mediation tests: a JVM with the Java layer, a fixed clock, a configuration of the three kinds, and
// ways to answer for an ad unit or a bidder as the Java side's callbacks would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Stderr.h"
#include "util/Json.h"

namespace ad {
class AdAdapter;
class AdBidder;
}  // namespace ad

namespace tembril::test::mediation {

/// Wall-clock start of every test: 2026-03-01 12:00:00 UTC.
inline constexpr double kStart = 1772366400;

/// Starts the process's JVM once; false when it cannot.
bool startJvm();
/// Sets a device fact of the Java layer (network, simulated fill).
void setDeviceFact(const std::string& name, const std::string& value);
/// How the simulated network answers for one key ("fill", "nofill", "silence", "bid=P", "delay=S", ...).
void setScript(const std::string& key, const std::string& words);
/// The Java layer's call records that start with `prefix`, since the last clear.
std::vector<std::string> javaCallsStartingWith(const std::string& prefix);
void clearJavaCalls();

/// A configuration of the three kinds with small, made-up pools; see the .cpp for its keys.
pz::Json standardAdObject();
/// Parses a JSON text that the test writes by hand; fails the test when it does not parse.
pz::Json parse(const std::string& text);

class MediationTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startJvm(); }
    void SetUp() override;
    void TearDown() override;

    /// Reads the "ad" object into the facade (with the server configuration's "version" when given). Unless
    /// `answering` is set, the simulated networks then stay silent for every unit, so that the test answers.
    void configure(const pz::Json& adObject, const std::string& version = "");
    bool answering = false;
    static ad::AdAdapter* unit(const std::string& key);
    static ad::AdBidder* bidder(const std::string& key);
    /// The Java side's reports, delivered directly.
    static void loaded(const std::string& key);
    static void failed(const std::string& key);
    static void shown(const std::string& key);
    static void clicked(const std::string& key);
    static void closed(const std::string& key);
    static void rewarded(const std::string& key);
    static void priced(const std::string& key, float price);
    /// Runs frames of 1/60 s for that much game time.
    static void runSeconds(double seconds);
    /// The ad log lines written while `action` ran.
    template <typename Action>
    static std::vector<std::string> adLogOf(const Action& action);
    static bool contains(const std::vector<std::string>& lines, const std::string& part);
};

template <typename Action>
std::vector<std::string> MediationTest::adLogOf(const Action& action) {
    return stderrOf(action);
}

}  // namespace tembril::test::mediation
