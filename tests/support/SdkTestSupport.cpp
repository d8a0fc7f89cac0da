// Starts the SDK tests' JVM and reads the Java layer's records.
#include "support/SdkTestSupport.h"

#include <sys/wait.h>
#include <cstdio>

#include <cstdlib>
#include <fstream>

#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace tembril::test {

using engine::java::JniHelper;

bool startSdkJvm(const std::string& dataFolder) {
    // A process keeps its first JVM: a later call succeeds at once, and its dataFolder has no
    // effect.
    if (engine::java::JavaRuntime::isRunning()) return true;
    engine::java::JavaRuntimeOptions options;
    options.jarPath = buildDir() + "tembril.jar";
    options.dataDir = dataFolder.empty() ? dataDir() : dataFolder;
    options.deviceFacts = {{"device.country", "FR"},
                           {"device.language", "fr"},
                           {"app.package", kTestPackage},
                           {"app.version", std::to_string(kTestAppVersion)},
                           {"device.id", "test-device"}};
    options.checkJni = true;
    return engine::java::JavaRuntime::start(options);
}

std::vector<std::string> javaCalls() {
    // A call that gives no value reads as an empty list, so countJavaCalls then returns 0.
    return JniHelper::callStaticStringArrayMethod("tembril/host/CallRecorder", "calls")
        .value_or(std::vector<std::string>{});
}

void clearJavaCalls() {
    JniHelper::callStaticVoidMethod("tembril/host/CallRecorder", "clear");
}

int countJavaCalls(const std::string& prefix) {
    int count = 0;
    for (const std::string& call : javaCalls())
        count += call.rfind(prefix, 0) == 0 ? 1 : 0;
    return count;
}

std::string javaStored(const std::string& key, const std::string& fallback) {
    // The fallback serves twice: Java gets it along with the key, and it stands in here when the
    // call itself gives no value.
    return JniHelper::callStaticStringMethod("tembril/host/Store", "getString", key, fallback).value_or(fallback);
}

int runPython(const std::string& program, const std::vector<std::string>& arguments) {
    // Each run overwrites the same script. The stream below is a temporary, closed at the end of
    // its statement, so the program is complete on disk before Python opens it.
    const std::string script = dataDir() + "program.py";
    { std::ofstream(script) << program; }
    // The single quotes keep spaces and dollar signs as they are; the path and the arguments must
    // not contain a single quote themselves.
    std::string command = "/usr/bin/python3 '" + script + "'";
    for (const std::string& argument : arguments)
        command += " '" + argument + "'";
    const int status = std::system(command.c_str());
    // std::system returns a wait status, not the exit code, so it has to be unpacked; a shell that
    // did not exit normally gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The capture starts before the assertion because TearDown runs even when SetUp fails, and it
// needs a capture to end.
void SdkJavaTest::SetUp() {
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(engine::java::JavaRuntime::isRunning()) << "the tests' JVM did not start";
    clearJavaCalls();
}

void SdkJavaTest::TearDown() {
    // The JVM's JNI checks report on standard output.
    const std::string output = ::testing::internal::GetCapturedStdout();
    // The capture also took the test's own failure messages; they go out again.
    if (HasFailure()) std::fputs(output.c_str(), stdout);
    // The word counts wherever it came from, so a test that prints it itself fails too.
    EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
}

}  // namespace tembril::test
