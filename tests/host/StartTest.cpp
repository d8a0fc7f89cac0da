// The host's start: help, bad options and settings, the data folder and the assets, each one clear line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "host/HostRun.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::HostRun;
using tembril::test::runHost;

TEST(HostStart, HelpListsTheOptionsAndCommands) {
    const HostRun run = runHost({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char* word : {"--data-dir", "--size", "--set", "--headless", "--seed", "--time", "--script", "until",
                             "screenshot", "stored", "stats", "clock"}) {
        EXPECT_NE(run.out.find(word), std::string::npos) << word;
    }
}

TEST(HostStart, BadOptionsAndSettingsStopWithOneLine) {
    struct Case {
        std::vector<std::string> arguments;
        const char* message;
    };
    const std::string data = tembril::test::dataDir() + "game";
    const Case kCases[] = {
        {{"--bogus"}, "tembril: unknown option '--bogus' (see --help)"},
        {{"extra"}, "tembril: unexpected argument 'extra' (see --help)"},
        {{"--size", "0x10"}, "tembril: --size needs WIDTHxHEIGHT in pixels, not '0x10'"},
        {{"--size=640"}, "tembril: --size needs WIDTHxHEIGHT in pixels, not '640'"},
        {{"--seed", "-3"}, "tembril: --seed needs a whole number, not '-3'"},
        {{"--time", "soon"}, "tembril: --time needs whole seconds since 1970, not 'soon'"},
        {{"--script"}, "tembril: --script needs a value (see --help)"},
        {{"--set", "ab.group"}, "tembril: --set needs KEY=VALUE"},
        {{"--set", "ab.grup=2"}, "tembril: --set: unknown setting 'ab.grup'"},
        {{"--set", "ads.fill=lots"}, "tembril: --set: setting 'ads.fill' must be one of none|video|all, not 'lots'"},
        {{"--headless", "--script", data + "/missing.txt"}, "tembril: cannot read the script "},
    };
    for (const Case& c : kCases) {
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"--data-dir", data});
        const HostRun run = runHost(arguments);
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(HostStart, AnUnwritableDataFolderStopsTheHost) {
    // A folder below a plain file can never be made, even by root.
    const std::string blocker = tembril::test::dataDir() + "plain-file";
    std::ofstream(blocker) << "x";
    const HostRun run = runHost({"--headless", "--script", "-", "--data-dir", blocker + "/data"}, "wait 1\n");
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("tembril: cannot make the data folder " + blocker + "/data/", 0), 0u) << run.err;
}

TEST(HostStart, MissingAssetsStopTheHost) {
    const std::string empty = tembril::test::dataDir() + "no-assets/";
    const HostRun run = runHost({"--headless", "--script", "-", "--data-dir", tembril::test::dataDir() + "game"},
                                "wait 1\n", {"TEMBRIL_ASSETS=" + empty});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tembril: assets are missing: no " + empty + "res/build.ini (build the project first)\n");
}

TEST(HostStart, ADamagedSettingsStoreIsSetAsideAndTheGameStarts) {
    const std::string folder = tembril::test::dataDir() + "game/";
    const std::string junk = "this is no database, but somebody's data all the same";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "UserDefault.sqlite", std::ios::binary) << junk;
    const HostRun run = runHost({"--headless", "--script", "-", "--data-dir", folder}, "stored anything\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "ok null\n");
    // The old bytes are kept under another name.
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The game keeps folders of its own here too.
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        const std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        kept = kept || (entry.path().filename() != "UserDefault.sqlite" && contents == junk);
    }
    EXPECT_TRUE(kept);
}

TEST(HostStart, AWindowNeedsADisplay) {
    const HostRun run =
        runHost({"--data-dir", tembril::test::dataDir() + "game"}, "", {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tembril: no display to open a window on; try --headless\n");
}

TEST(HostStart, TheDataFolderDefaultsToTheUsersDataHome) {
    const std::string home = tembril::test::dataDir() + "xdg";
    const HostRun run = runHost({"--headless", "--script", "-"}, "wait 0\n", {"XDG_DATA_HOME=" + home});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(home + "/tembril"));
}

}  // namespace
