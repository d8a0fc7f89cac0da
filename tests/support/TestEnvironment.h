// What every test process shares: its data folder, the built assets, and the source tree's fixtures.
#pragma once

#include <string>

namespace tembril::test {

/// When set, a test process takes this data folder as it is and leaves it behind: a test that launches its app
/// several times runs each launch as a child process in its own folder.
inline constexpr const char* kSharedDataDirVariable = "TEMBRIL_TEST_SHARED_DATA";

/// Makes a fresh data folder (or takes the shared one), points TEMBRIL_DATA_DIR at it and selects the offscreen video
/// and dummy audio drivers.
void prepareProcess();
/// Removes the data folder unless TEMBRIL_KEEP_DATA is set.
void cleanUpProcess();

/// Sets each variable that ctest gives every test and this process lacks, to this build's value; a variable already
/// set keeps its value. Returns whether one was missing: a program run by hand then starts again with them (see
/// TestMain.cpp), since the sanitizers read their options only at start-up.
bool completeCtestEnvironment();

/// This process's data folder, ending in '/'.
const std::string& dataDir();
/// The built asset folder (the bundle's root), ending in '/'.
std::string assetsDir();
/// The build folder, ending in '/'.
std::string buildDir();
/// A path below the source tree, for fixtures kept beside the tests.
std::string sourcePath(const std::string& relative);

}  // namespace tembril::test
