// Starts the ad tests' JVM, reads the Java layer's records and moves time.
#include "AdTestSupport.h"

#include <algorithm>
#include <cstdio>

#include "ad/AdAdapter.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

using engine::java::JniHelper;

namespace {

// Runs the ad tests against a real JVM and reaches the Java layer's call records, device facts and
// ad scripts through JNI. Each test's set-up captures standard output, fixes the clock and resets
// the Java side, and tear-down searches the output for JNI warnings. In between, pass() drives the
// Java callbacks and the game loop in small steps.
constexpr const char* kRecorder = "tembril/host/CallRecorder";
constexpr const char* kAdBridge = "com/facebook/appevents/a/AdUtils";
constexpr double kLongestStep = 0.25;

}  // namespace

bool startAdJvm() {
    // Later suites reuse the running JVM, with the options of its first start.
    if (engine::java::JavaRuntime::isRunning()) return true;
    engine::java::JavaRuntimeOptions options;
    options.jarPath = buildDir() + "tembril.jar";
    options.dataDir = dataDir();
    options.deviceFacts = {{"device.country", "FR"}, {"ads.fill", "video"}};
    options.checkJni = true;
    return engine::java::JavaRuntime::start(options);
}

std::vector<std::string> javaCalls() {
    // A call that yields no value reads as an empty list.
    return JniHelper::callStaticStringArrayMethod(kRecorder, "calls").value_or(std::vector<std::string>{});
}

void clearJavaCalls() {
    JniHelper::callStaticVoidMethod(kRecorder, "clear");
}

int countJavaCalls(const std::string& prefix) {
    const std::vector<std::string> calls = javaCalls();
    return static_cast<int>(
        std::count_if(calls.begin(), calls.end(), [&](const std::string& call) { return call.rfind(prefix, 0) == 0; }));
}

void setJavaFact(const std::string& name, const std::string& value) {
    JniHelper::callStaticVoidMethod("tembril/host/Device", "set", name, value);
}

void scriptAdKey(const std::string& key, const std::string& words) {
    JniHelper::callStaticVoidMethod(kAdBridge, "setScript", key, words);
}

void pass(double seconds) {
    // Repeated subtraction can leave a tiny remainder, which must not become an extra frame.
    // pass(0.6) runs steps of 0.25, 0.25 and about 0.1.
    while (seconds > 1e-9) {
        const double step = std::min(seconds, kLongestStep);
        engine::java::deliverQueuedCallbacks(step);
        engine::Director::getInstance()->mainLoop(static_cast<float>(step), false);
        seconds -= step;
    }
    // Delivers what the last frame queued without letting time pass; pass(0) does just this.
    engine::java::deliverQueuedCallbacks(0);
}

void RecordingListener::note(const char* what, ad::AdAdapter* unit) {
    events.push_back(std::string(what) + ":" + (unit != nullptr ? unit->adKey : "null"));
}

void AdJavaTest::SetUp() {
    ::testing::internal::CaptureStdout();
    // A failure here skips the test body but not TearDown(), which ends the capture begun above.
    ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
    engine::Clock::instance().setFixed(kNoon);
    JniHelper::callStaticVoidMethod(kAdBridge, "reset");
    // Cleared after the reset, so records of the reset itself would go too.
    clearJavaCalls();
}

void AdJavaTest::TearDown() {
    // The JVM's JNI checks report on standard output.
    const std::string output = ::testing::internal::GetCapturedStdout();
    std::fputs(output.c_str(), stdout);  // with the failures that gtest reported meanwhile
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace tembril::test
