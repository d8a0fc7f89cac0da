// A JVM for the Java bridge's tests: the Java layer and the tests' own classes, every JNI call checked. Each test
// also fails if the JVM's checks printed a warning while it ran.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/Stderr.h"

namespace tembril::test {

inline constexpr const char* kProbeClass = "tembril/test/JavaProbe";
/// "Grüße 你好 👋", written out so the source's own encoding cannot matter.
inline const std::string kGreeting =
    "Gr\xC3\xBC\xC3\x9F"
    "e \xE4\xBD\xA0\xE5\xA5\xBD \xF0\x9F\x91\x8B";

/// Starts the process's JVM once.
bool startTestJvm();

/// The texts that JavaProbe.nativeReceive delivered, oldest first.
std::vector<std::string>& receivedTexts();

class JavaTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { startTestJvm(); }
    void SetUp() override;
    void TearDown() override;
};

}  // namespace tembril::test
