// The user statistics tests' shared fixture.
#include "support/StatsFixture.h"

#include <signal.h>
#include <spawn.h>

#include "engine/core/Scheduler.h"
#include "engine/io/Inflater.h"
#include "sdk/VorlundPlatform.h"
#include "support/TestEnvironment.h"
#include "userStats/GTUser.h"
#include "userStats/GameTimeDataMonitor.h"
#include "userStats/ServerSendController.h"
#include "userStats/VorlundRetained.h"
#include "util/PzStr.h"

namespace tembril::test {

LoopbackGateway::Answer gzipped(const std::string& text) {
    const engine::Bytes packed = engine::inflater::gzip(engine::toBytes(text));
    return LoopbackGateway::ok(engine::toString(packed), "application/octet-stream");
}

void scriptAcceptingServer(LoopbackGateway& gateway, int64_t serverDate) {
    // Each list below has one answer, which repeats, so the server goes on accepting however many
    // requests come. The first three paths answer gzipped, the others in plain text.
    const std::string accepted = "{\"status\":1}";
    gateway.script(kStatsPath, {gzipped(accepted)});
    gateway.script(kPropsPath, {gzipped(accepted)});
    gateway.script(kPurchasePath, {gzipped(accepted)});
    gateway.script(kServerDatePath, {LoopbackGateway::ok("{\"data\":" + std::to_string(serverDate) + "}")});
    gateway.script(kDailyPath, {LoopbackGateway::ok(accepted)});
    gateway.script(kRetentionPath, {LoopbackGateway::ok(accepted)});
}

void scriptFailingServer(LoopbackGateway& gateway) {
    // These are the same six paths as in scriptAcceptingServer, and scripting replaces a list, so
    // a test can switch between the two servers midway.
    for (const char* path : {kStatsPath, kPropsPath, kPurchasePath, kServerDatePath, kDailyPath, kRetentionPath})
        gateway.script(path, {LoopbackGateway::status(500, "<html>down</html>")});
}

pz::Json statsPayload(const LoopbackGateway::Request& request) {
    // Everything after the path is the scrambled payload. The request must be one to kStatsPath; a
    // target shorter than that makes substr throw.
    const std::string scrambled = request.target.substr(std::string(kStatsPath).size());
    return pz::Json::parse(GameToolNet::getInstance()->decrypt(scrambled));
}

pz::Json retentionItems(const LoopbackGateway::Request& request) {
    const std::string prefix = "act=304&data=[";
    const std::string suffix = "]&test=1";
    const std::string& body = request.body;
    // The size check keeps the subtraction below from wrapping around. The prefix has 14
    // characters and the suffix 8, so a body of 30 leaves 8 encoded ones.
    if (body.rfind(prefix, 0) != 0 || body.size() < prefix.size() + suffix.size()) return {};
    const std::string encoded = body.substr(prefix.size(), body.size() - prefix.size() - suffix.size());
    // Percent-decoding, "+" for a space.
    std::string text;
    for (size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '+') {
            text += ' ';
        } else if (encoded[i] == '%' && i + 2 < encoded.size()) {
            // For "%7B" this appends the character 0x7B, an opening brace; i then skips the two
            // digits and the loop steps past the percent sign. Digits that are not hexadecimal
            // make std::stoi throw.
            text += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            text += encoded[i];
        }
    }
    return pz::Json::parse(text)["i"];
}

std::vector<LoopbackGateway::Request> retentionPosts(const LoopbackGateway& gateway) {
    std::vector<LoopbackGateway::Request> posts;
    // The path is compared whole and without its query, unlike the prefix match of requestsTo.
    for (const LoopbackGateway::Request& request : gateway.requests())
        if (request.method == "POST" && request.path == kRetentionPath) posts.push_back(request);
    return posts;
}

void startServices(int group) {
    GameTimeDataMonitor::getInstance();
    VorlundRetained::getInstance()->init();
    gtuser2::GTUser::getInstance()->setup(group);
    VorlundRetained::getInstance()->setGroup1_10(group);
    VorlundPlatform::getInstance()->setReturnLevelType(1);
    // Only VorlundRetained is told of a resume at the start; resumeServices tells GTUser as well.
    VorlundRetained::getInstance()->applicationOnResume();
}

// Four objects hear of the pause, but only GTUser and VorlundRetained hear of the resume.
void pauseServices() {
    ServerSendController::getInstance()->resetAllOnPause();
    gtuser2::GTUser::getInstance()->onPause();
    GameTimeDataMonitor::getInstance()->onApplicationPauseOrLeverStart();
    VorlundRetained::getInstance()->applicationOnPause();
}

void resumeServices() {
    gtuser2::GTUser::getInstance()->onResume();
    VorlundRetained::getInstance()->applicationOnResume();
}

void StatsFixture::SetUp() {
    // A fixed time, 36000 seconds after kDay0, and a zero UTC offset keep day counts from
    // depending on the machine's clock and time zone.
    setNow(kDay0 + 10 * 3600);
    engine::Clock::instance().setUtcOffset(0);
    BuildSettings settings;
    std::string error;
    // The host must be installed before a test starts any service, so that requests go to this
    // test's gateway.
    ASSERT_TRUE(settings.set("host.default", gateway.host(), error)) << error;
    BuildSettings::install(settings);
}

void StatsFixture::TearDown() {
    // What the test created and no frame released.
    engine::AutoreleasePool::current().drain();
    // Requests still on the wire fail at once without a server; their answers must arrive before the director
    // goes, or the HTTP client's hand-back would make a new one.
    gateway.stop();
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
    while (std::chrono::steady_clock::now() < until) {
        engine::Director::getInstance()->mainLoop(0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // Late answers may have autoreleased more objects during those frames; they go while the
    // director still exists. No frame may run after this, since getInstance would bring the
    // director back.
    engine::AutoreleasePool::current().drain();
    engine::Director::destroyInstance();
    engine::Clock::instance().reset();
}

void StatsFixture::setNow(int64_t unixSeconds) {
    engine::Clock::instance().setFixed(static_cast<double>(unixSeconds));
}

void StatsFixture::settle() {
    gateway.runUntilQuiet(quietFramesNeeded);
}

// The condition is tested before the first frame, so one that already holds costs no wait. The
// frames have no length: done must hang on answers arriving, not on game time passing. On a
// timeout it returns without settling.
bool StatsFixture::settleUntil(const std::function<bool()>& done, double wallSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Director::getInstance()->mainLoop(0, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    settle();
    return true;
}

void StatsFixture::play(double seconds) {
    // Answers to earlier requests arrive before game time moves on.
    settle();
    constexpr float kStep = 1.0f;
    // The half step rounds to whole frames: 2.4 seconds gives 2 frames, 2.6 gives 3, and exactly
    // 0.5 gives none.
    for (double played = 0; played + kStep / 2 < seconds; played += kStep) {
        engine::Director::getInstance()->mainLoop(kStep, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    settle();
}

// Runs this same test program again as a new process, limited to childTest, so that the launch
// begins with fresh singletons and statics. The variables added to its environment tell it what to
// do, which folder to use and where the gateway is.
bool StatsLaunchFixture::launch(const std::string& childTest, const std::string& what) {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry)
        environment.emplace_back(*entry);
    environment.push_back(std::string(kLaunchVariable) + "=" + what);
    environment.push_back(std::string(kFolderVariable) + "=" + dataDir());
    environment.push_back(std::string(kHostVariable) + "=" + gateway.host());
    // The pointers lead into the strings of environment, so that list must be complete first; a
    // later push_back could move the strings and leave the pointers dangling.
    std::vector<char*> envp;
    for (std::string& entry : environment)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string filter = "--gtest_filter=" + childTest;
    std::string program = "/proc/self/exe";
    char* argv[] = {program.data(), filter.data(), nullptr};
    // The child writes to the same standard output, so what is buffered here goes out first to
    // keep the order.
    std::cout.flush();
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, envp.data()) != 0) return false;
    // A launch that hangs fails the test instead of stalling it.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            // This wait blocks until the killed child is reaped, so no zombie is left behind.
            waitpid(child, &status, 0);
            ADD_FAILURE() << "a launch did not end";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string StatsLaunchFixture::launchRequest() {
    // The variable is unset in a process that launch did not start, which is how a child test can
    // tell an ordinary run.
    const char* value = std::getenv(kLaunchVariable);
    return value != nullptr ? value : "";
}

// Call it only in a process started by launch: the folder and host variables must be set, as a
// std::string cannot be made from a null pointer.
void StatsLaunchFixture::becomeLaunch() {
    // The parent's folder, before anything opens a store.
    const std::string folder = std::getenv(kFolderVariable);
    // The final 1 overwrites a value inherited from the parent.
    setenv("TEMBRIL_DATA_DIR", folder.c_str(), 1);
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(settings.set("host.default", std::getenv(kHostVariable), error)) << error;
    BuildSettings::install(settings);
    // Launches of one test share this folder, so what one stores there the next can find.
    ASSERT_TRUE(startSdkJvm(folder));
    // This process cannot see the gateway's record, so it waits longer for answers.
    quietFramesNeeded = 150;
}

}  // namespace tembril::test
