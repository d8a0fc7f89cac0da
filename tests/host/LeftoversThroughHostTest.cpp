// What the game leaves outside its data folder: nothing, while it runs and after a kill without warning. Home,
// the temporary folder and the user folders point into a scratch folder that must stay empty; the JVM keeps its
// attach socket and its statistics in the system's temporary folder whatever TMPDIR says, so there no entry may
// carry the game's process id.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/HostSession.h"
#include "support/TestEnvironment.h"

namespace {

namespace fs = std::filesystem;

/// Where the JVM puts its own files on this system, unmoved by TMPDIR.
constexpr const char* kSystemTemp = "/tmp";

/// The entries of the system's temporary folder, and of its per-user statistics folders, named by that process.
std::vector<std::string> entriesOfProcess(pid_t pid) {
    const std::regex named("(^|[^0-9])" + std::to_string(pid) + "([^0-9]|$)");
    std::vector<fs::path> folders{kSystemTemp};
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(kSystemTemp, error)) {
        if (entry.path().filename().string().rfind("hsperfdata_", 0) == 0) folders.push_back(entry.path());
    }
    std::vector<std::string> found;
    for (const fs::path& folder : folders) {
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (std::regex_search(entry.path().filename().string(), named)) found.push_back(entry.path().string());
        }
    }
    return found;
}

/// Everything under the folder, as paths.
std::vector<std::string> contentsOf(const std::string& folder) {
    std::vector<std::string> found;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        found.push_back(entry.path().string());
    return found;
}

TEST(LeftoversThroughHost, ALaunchAndAKillLeaveNothingOutsideTheDataFolder) {
    const std::string outside = tembril::test::dataDir() + "outside/";
    const std::vector<std::string> folders = {"home", "tmp", "cache", "config", "share", "runtime"};
    for (const std::string& folder : folders)
        ASSERT_TRUE(fs::create_directories(outside + folder));
    tembril::test::HostSession host(tembril::test::dataDir() + "device", {}, "",
                                    {"HOME=" + outside + "home", "TMPDIR=" + outside + "tmp",
                                     "XDG_CACHE_HOME=" + outside + "cache", "XDG_CONFIG_HOME=" + outside + "config",
                                     "XDG_DATA_HOME=" + outside + "share", "XDG_RUNTIME_DIR=" + outside + "runtime"});
    // Into the line game, so that the SDK, the ads and the Java layer have all started.
    for (const char* command : {"until btnStart", "tap btnStart", "until nd_forecast", "wait 1"})
        ASSERT_EQ(host.ask(command), "ok") << command;
    const pid_t pid = host.pid();
    EXPECT_EQ(entriesOfProcess(pid), std::vector<std::string>{}) << "while running";
    host.kill9();
    EXPECT_EQ(entriesOfProcess(pid), std::vector<std::string>{}) << "after a kill";
    for (const std::string& folder : folders)
        EXPECT_EQ(contentsOf(outside + folder), std::vector<std::string>{}) << folder;
}

}  // namespace
