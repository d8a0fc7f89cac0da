// The tests' own main, seen from its tests: each runs in a process and a data folder of its own, also when the
// program runs whole by hand, and finds the build without ctest's environment. check_by_hand.py runs the program so.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

int g_testsInThisProcess = 0;

// Fails in the second test that runs in one process or data folder, whichever of the two comes first.
void leaveTraces() {
    EXPECT_EQ(++g_testsInThisProcess, 1) << "another test ran in this process before";
    const std::string trace = dataDir() + "trace";
    EXPECT_FALSE(std::filesystem::exists(trace)) << "another test left " << trace;
    std::ofstream(trace) << "here\n";
}

TEST(OwnProcess, FirstLeavesTraces) {
    leaveTraces();
}

TEST(OwnProcess, SecondLeavesTracesToo) {
    leaveTraces();
}

TEST(OwnProcess, FindsTheBuildAndTheSources) {
    EXPECT_TRUE(std::filesystem::exists(buildDir() + "CMakeCache.txt")) << buildDir();
    EXPECT_TRUE(std::filesystem::exists(sourcePath("tests/testMain/OwnProcessTest.cpp")));
}

// Run only by check_by_hand.py, which asks for the disabled tests: a failure and a crash fail the run.
TEST(OwnProcess, DISABLED_Fails) {
    FAIL() << "a failure the check asks for";
}

TEST(OwnProcess, DISABLED_Aborts) {
    std::abort();
}

}  // namespace
}  // namespace tembril::test
