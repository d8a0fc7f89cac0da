// The ad value tests' shared fixture.
#include "adWorth/AdWorthFixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "app/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/java/JavaRuntime.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {

// Only the country and the channel vary. The other members are constant, so two tests with
// different sources differ in nothing else.
void storeInstallSource(const std::string& channel, const std::string& country) {
    const pz::Json record = pz::Json::object{{"c", country}, {"ch", channel}, {"cmpid", ""}, {"fbdl", ""},
                                             {"ft", 1},      {"p", 0.0},      {"scc", ""},   {"scf", ""}};
    engine::UserDefault::getInstance()->setStringForKey("asd213_z1", record.dump());
}

void AdWorthFixture::SetUp() {
    setNow(kStart);
    engine::Clock::instance().setUtcOffset(0);
    engine::FileUtils::getInstance()->setSearchPaths({assetsDir() + "res/"});
    BuildSettings settings;
    std::string error;
    // A failed assertion leaves SetUp here, before the settings are installed, and the test body
    // is then not run.
    ASSERT_TRUE(settings.set("host.default", gateway.host(), error)) << error;
    BuildSettings::install(settings);
}

// The clock is shared by the whole process, so the fixed time has to be undone or it would carry
// over into the next test.
void AdWorthFixture::TearDown() {
    gateway.stop();
    engine::Director::destroyInstance();
    engine::Clock::instance().reset();
}

void AdWorthFixture::setNow(int64_t unixSeconds) {
    engine::Clock::instance().setFixed(static_cast<double>(unixSeconds));
}

// It returns after 25 frames in a row without a new request, at least 50 ms of sleep; each new
// request restarts that count. The 20 s limit uses real time because the game clock stands still,
// and reaching it ends the wait without failing the test.
void AdWorthFixture::settle() {
    // An answer comes back in a later frame; frames of no length let no game time pass meanwhile.
    size_t seen = gateway.requestCount();
    int quietFrames = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (quietFrames < 25 && std::chrono::steady_clock::now() < deadline) {
        engine::Director::getInstance()->mainLoop(0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const size_t now = gateway.requestCount();
        quietFrames = now == seen ? quietFrames + 1 : 0;
        seen = now;
    }
}

void AdWorthFixture::play(double seconds, double step) {
    settle();
    // Half a step of tolerance absorbs rounding. For 1 s in steps of 0.1, ten additions give
    // slightly less than 1, and a plain comparison would run an eleventh frame.
    for (double played = 0; played + step / 2 < seconds; played += step) {
        engine::Director::getInstance()->mainLoop(static_cast<float>(step), false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    settle();
}

void AdWorthJavaFixture::SetUp() {
    AdWorthFixture::SetUp();
    ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
}

bool AdWorthLaunchFixture::launch(const std::function<void()>& body) {
    // Text still in the buffer would be copied by fork and could be printed twice.
    std::cout.flush();
    const pid_t child = fork();
    if (child == 0) {
        if (!startSdkJvm()) _exit(3);
        body();
        // Failures in the child are not recorded in the parent, so they travel as the exit code: 0
        // for success, 1 for a failed check, 3 for a JVM that did not start. A child killed by a
        // signal also makes launch return false.
        _exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace tembril::test
