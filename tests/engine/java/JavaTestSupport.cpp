// Starts the tests' JVM and registers the natives of their probe class.
#include "JavaTestSupport.h"

#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// Brings up one JVM for the whole process and wraps each test in a check of what that JVM prints.
// startTestJvm binds receive to the probe class's nativeReceive, receive appends to the list
// behind receivedTexts, and SetUp empties that list before the test body runs.
void JNICALL receive(JNIEnv* env, jclass, jstring text) {
    receivedTexts().push_back(engine::java::JniHelper::toString(env, text));
}

}  // namespace

std::vector<std::string>& receivedTexts() {
    static std::vector<std::string> texts;
    return texts;
}

bool startTestJvm() {
    if (engine::java::JavaRuntime::isRunning()) return true;
    engine::java::JavaRuntimeOptions options;
    options.jarPath = buildDir() + "tembril.jar";
    options.extraClassPath = {buildDir() + "tembril-tests.jar"};
    options.dataDir = dataDir();
    options.deviceFacts = {{"country", "DE"}, {"language", "de"}, {"deviceName", kGreeting}};
    options.checkJni = true;
    if (!engine::java::JavaRuntime::start(options)) return false;
    // JNINativeMethod takes its name and signature as char*, so these are writable arrays and not
    // literals. The signature has to match receive: one String in, nothing back.
    static char name[] = "nativeReceive";
    static char signature[] = "(Ljava/lang/String;)V";
    return engine::java::JavaRuntime::registerNatives(kProbeClass,
                                                      {{name, signature, reinterpret_cast<void*>(&receive)}});
}

void JavaTest::SetUp() {
    ::testing::internal::CaptureStdout();
    receivedTexts().clear();
    // SetUpTestSuite drops the result of startTestJvm, so a failed start shows up here, as a fatal
    // failure that keeps the test body from running.
    ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
}

void JavaTest::TearDown() {
    // The JVM's JNI checks report on standard output.
    const std::string output = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace tembril::test
