// A JVM with the Java layer for the app's tests, every JNI call checked. Each test case runs in its own process,
// so each may start it with its own install's version code.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Ref.h"

#include <cstdio>
#include <map>
#include <string>

namespace tembril::test {

/// Starts the process's JVM with these extra device facts; false when it cannot.
bool startAppJvm(int appVersion, const std::map<std::string, std::string>& facts = {});

/// Fails the test when the JVM's checks printed a warning on standard output while it ran.
class AppJavaTest : public ::testing::Test {
protected:
    void SetUp() override { ::testing::internal::CaptureStdout(); }
    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        const std::string output = ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(output.find("WARNING"), std::string::npos) << output;
        if (HasFailure()) std::fputs(output.c_str(), stdout);
    }
};

}  // namespace tembril::test
