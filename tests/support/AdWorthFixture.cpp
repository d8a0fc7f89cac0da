// The ad value tests' shared fixture.
#include "support/AdWorthFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/java/JavaRuntime.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {

// Saves the record as JSON text under a single key, so a second call replaces the first source
// outright. Only `c` and `ch` depend on the arguments; the other fields are the same for each
// test.
void storeInstallSource(const std::string& channel, const std::string& country) {
    const pz::Json record = pz::Json::object{{"c", country}, {"ch", channel}, {"cmpid", ""}, {"fbdl", ""},
                                             {"ft", 1},      {"p", 0.0},      {"scc", ""},   {"scf", ""}};
    engine::UserDefault::getInstance()->setStringForKey("asd213_z1", record.dump());
}

namespace {

// How a launch learns the parent's gateway and clock.
constexpr const char* kGatewayVariable = "TEMBRIL_TEST_ADWORTH_GATEWAY";
constexpr const char* kNowVariable = "TEMBRIL_TEST_ADWORTH_NOW";

// A file that can't be opened yields an empty string, not an exception, so a missing launch log
// only leaves the failure message blank.
std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

void AdWorthFixture::SetUp() {
    // `launch` hands its child the clock through the environment. Without the variable, as in a
    // parent or a plain test, the clock starts at `kStart`.
    const char* now = std::getenv(kNowVariable);
    setNow(now ? std::atoll(now) : kStart);
    engine::Clock::instance().setUtcOffset(0);
    engine::FileUtils::getInstance()->setSearchPaths({assetsDir() + "res/"});
    BuildSettings settings;
    std::string error;
    // A child sends its requests to the parent's gateway, so the parent can look at the traffic of
    // several launches in one place.
    const char* parentGateway = std::getenv(kGatewayVariable);
    ASSERT_TRUE(settings.set("host.default", parentGateway ? parentGateway : gateway.host(), error)) << error;
    BuildSettings::install(settings);
}

void AdWorthFixture::TearDown() {
    // Requests still on the wire answer first, so that nothing outlives the test.
    settle();
    gateway.stop();
    engine::Director::destroyInstance();
    // The clock is shared by the whole process, so the fixed time set here must not leak into the
    // next test.
    engine::Clock::instance().reset();
}

void AdWorthFixture::setNow(int64_t unixSeconds) {
    engine::Clock::instance().setFixed(static_cast<double>(unixSeconds));
}

void AdWorthFixture::settle() {
    // A launch's requests go to its parent's gateway: its own stays idle.
    if (const char* parentGateway = std::getenv(kGatewayVariable)) {
        LoopbackGateway::runUntilQuietAt(parentGateway, 25);
    } else {
        gateway.runUntilQuiet(25);
    }
}

void AdWorthFixture::play(double seconds, double step) {
    settle();
    // The half step absorbs rounding. Ten additions of 0.1 give slightly less than 1, and a plain
    // `played < seconds` would run an eleventh frame. It also rounds to the nearest frame: with a
    // step of 1, 2.4 seconds run two frames and 2.6 run three.
    for (double played = 0; played + step / 2 < seconds; played += step) {
        engine::Director::getInstance()->mainLoop(static_cast<float>(step), false);
        settle();
    }
}

void AdWorthJavaFixture::SetUp() {
    AdWorthFixture::SetUp();
    ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
}

bool AdWorthLaunchFixture::launch(const std::string& suite, const std::string& name, int64_t now) {
    char self[4096] = {};
    // `readlink` adds no terminator; the zeroed buffer and the byte held back supply it.
    if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0) return false;
    const std::string log = dataDir() + "launch.log";
    const std::string command =
        std::string("/usr/bin/env ") + kSharedDataDirVariable + "='" + dataDir() + "' " + kGatewayVariable + "='" +
        gateway.host() + "' " + kNowVariable + "=" + std::to_string(now) + " '" + self +
        "' --gtest_also_run_disabled_tests --gtest_filter=" + suite + ".DISABLED_" + name + " > '" + log + "' 2>&1";
    // Blocks until the child has ended, so launches follow one another and each finds the data its
    // predecessor left.
    const int status = std::system(command.c_str());
    const bool passed = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!passed) ADD_FAILURE() << readFile(log);
    return passed;
}

}  // namespace tembril::test
