// Every test process gets its own empty data folder and runs without a display or a sound device.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/TestEnvironment.h"

namespace {

class DataFolderEnvironment : public ::testing::Environment {
public:
    void SetUp() override { tembril::test::prepareProcess(); }
    void TearDown() override { tembril::test::cleanUpProcess(); }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new DataFolderEnvironment);
    return RUN_ALL_TESTS();
}
