// The SDK's tests: a JVM with the Java layer and every JNI call checked, the Java side's call records and
// store, and a way to run a short Python program beside the test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Stderr.h"

namespace tembril::test {

/// Device facts the tests' Java layer answers with.
inline constexpr const char* kTestPackage = "org.example.puzzle";
inline constexpr int kTestAppVersion = 12;

/// Starts the process's JVM once, its Java layer keeping its files in `dataFolder` (by default the test's data
/// folder); false when it cannot.
bool startSdkJvm(const std::string& dataFolder = "");

/// The Java layer's call records since the last clear, and the clear.
std::vector<std::string> javaCalls();
void clearJavaCalls();
/// How many records start with `prefix`.
int countJavaCalls(const std::string& prefix);

/// The Java store's raw text for a key, or `fallback`.
std::string javaStored(const std::string& key, const std::string& fallback = "");

/// Runs `/usr/bin/python3` on a program with arguments; returns its exit status.
int runPython(const std::string& program, const std::vector<std::string>& arguments);

/// A test with the Java layer running. It fails when the JVM's checks printed a warning.
class SdkJavaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startSdkJvm(); }
    void SetUp() override;
    void TearDown() override;
};

}  // namespace tembril::test
