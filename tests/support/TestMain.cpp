// Every test process gets its own empty data folder and runs without a display or a sound device. Run by hand, a
// test program takes ctest's environment from the build, and runs its tests each in a process of its own when more
// than one is selected, as ctest does.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"
#include "support/TestRunner.h"

namespace {

class DataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tembril::test::prepareProcess(); }
    void TearDown() override { tembril::test::cleanUpProcess(); }
};

}  // namespace

int main(int argc, char** argv) {
    // The sanitizers read their options only as the program starts, so it starts again once it has them.
    if (tembril::test::completeCtestEnvironment()) {
        execv("/proc/self/exe", argv);
        std::perror("starting again with ctest's environment");
        return 1;
    }
    std::vector<std::string> arguments(argv, argv + argc);
    ::testing::InitGoogleTest(&argc, argv);
    tembril::test::TestRunner runner(std::move(arguments));
    if (runner.selectsNothing()) {
        std::fprintf(stderr, "No test of this program matches the filter \"%s\".\n", GTEST_FLAG_GET(filter).c_str());
        return 1;
    }
    if (runner.wanted()) return runner.run();
    ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);
    return RUN_ALL_TESTS();
}
