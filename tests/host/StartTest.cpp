// The host's start: help, bad options and settings, the data folder and the assets, each one clear line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "host/HostRun.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::HostRun;
using tembril::test::runHost;

// Binary mode keeps line ends and bytes that are not UTF-8 as they are, so two results can be
// compared for equality. A file that cannot be opened gives an empty string.
std::string readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

/// The Java layer's store as key and value per line; the keys the tests look at need no unescaping.
std::map<std::string, std::string> javaStore(const std::string& path) {
    std::map<std::string, std::string> entries;
    std::ifstream file(path, std::ios::binary);
    for (std::string line; std::getline(file, line);) {
        // The first '=' ends the key, so a value may contain more of them. Lines without one are
        // skipped, and a key that appears twice keeps its last value.
        const size_t separator = line.find('=');
        if (separator != std::string::npos) entries[line.substr(0, separator)] = line.substr(separator + 1);
    }
    return entries;
}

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
    // Each message is compared as a prefix, which lets the last one stop before the path.
    // "--size=640" shows that a value may also be joined to its option: the complaint is about the
    // value, not about an unknown option.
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
        // Added last, so the case {"--script"} is followed by "--data-dir" and must still report a
        // missing value: a word that is itself an option is not taken as one. "-3" after --seed is
        // taken, and then refused as a number.
        arguments.insert(arguments.end(), {"--data-dir", data});
        const HostRun run = runHost(arguments);
        // A start that fails exits with 2, apart from the 1 of a script with failed commands.
        EXPECT_EQ(run.exitCode, 2) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
        // The first line feed is also the last character, so there is exactly one line. Empty
        // output would pass this comparison, as both sides become npos; the prefix check above
        // catches that case.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(HostStart, AnUnwritableDataFolderStopsTheHost) {
    // A folder below a plain file can never be made, even by root.
    const std::string blocker = tembril::test::dataDir() + "plain-file";
    std::ofstream(blocker) << "x";
    const HostRun run = runHost({"--headless", "--script", "-", "--data-dir", blocker + "/data"}, "wait 1\n");
    EXPECT_EQ(run.exitCode, 2);
    // The script's command gets no answer, because the host stops before running it.
    EXPECT_EQ(run.out, "");
    // The folder was given without a closing slash, and the message names it with one.
    EXPECT_EQ(run.err.rfind("tembril: cannot make the data folder " + blocker + "/data/", 0), 0u) << run.err;
}

TEST(HostStart, MissingAssetsStopTheHost) {
    const std::string empty = tembril::test::dataDir() + "no-assets/";
    // The data folder is one the host can make, so the assets alone can stop it. The variable
    // points them at a folder this test never creates.
    const HostRun run = runHost({"--headless", "--script", "-", "--data-dir", tembril::test::dataDir() + "game"},
                                "wait 1\n", {"TEMBRIL_ASSETS=" + empty});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tembril: assets are missing: no " + empty + "res/build.ini (build the project first)\n");
}

TEST(HostStart, ADamagedSettingsStoreIsSetAsideAndTheGameStarts) {
    const std::string folder = tembril::test::dataDir() + "game/";
    const std::string junk = "this is no database, but somebody's data all the same";
    std::filesystem::create_directories(folder);
    // The junk lies under the store's own file name before the host first opens it.
    std::ofstream(folder + "UserDefault.sqlite", std::ios::binary) << junk;
    const HostRun run = runHost({"--headless", "--script", "-", "--data-dir", folder}, "stored anything\n");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "ok null\n");
    // The old bytes are kept under another name.
    bool kept = false;
    // The new name is not fixed here, so every plain file in the folder is a candidate.
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // The game keeps folders of its own here too.
        if (!entry.is_regular_file()) continue;
        // The store's own name is excluded, since junk left in place would not have been set
        // aside. The whole content must match, not just a part.
        kept = kept || (entry.path().filename() != "UserDefault.sqlite" && readBytes(entry.path()) == junk);
    }
    EXPECT_TRUE(kept);
}

// One byte that no UTF-8 text holds, in one value of the Java layer's store: that entry is lost, and the device,
// the user, the first launch and the count of logins stay what they were.
TEST(HostStart, ABadByteInTheJavaStoreCostsItsOwnEntryAlone) {
    const std::string folder = tembril::test::dataDir() + "game/";
    const std::string store = folder + "java/java_store.properties";
    // Both launches share one folder, so the second finds what the first stored. The script fails,
    // and the exit code with it, unless btnStart appears. EXPECT is used because gtest's ASSERT
    // returns without a value, which a lambda returning a HostRun cannot do.
    const auto launch = [&](const char* time) {
        const HostRun run =
            runHost({"--headless", "--script", "-", "--data-dir", folder, "--time", time}, "until btnStart\nwait 1\n");
        EXPECT_EQ(run.exitCode, 0) << run.err;
        return run;
    };
    launch("1700000000");
    const std::map<std::string, std::string> before = javaStore(store);
    // These must exist before the damage; otherwise the at() calls below would throw instead of
    // reporting a failure.
    for (const char* key : {"UserDeviceId", "RandomUUID", "VorlundFirstLaunchSec", "VorlundGameTotalTimeSec"})
        ASSERT_TRUE(before.count(key)) << key;
    ASSERT_EQ(before.at("VorlundLoginGameNum"), "1");

    std::string damaged = readBytes(store);
    // The leading line feed ties the match to the start of a line, so a longer key with the same
    // ending cannot be hit.
    const std::string mark = "\nVorlundGameTotalTimeSec=";
    ASSERT_NE(damaged.find(mark), std::string::npos);
    // Replaces the value's first byte and leaves the length alone, so every other line keeps its
    // bytes and its place.
    damaged[damaged.find(mark) + mark.size()] = '\xff';
    std::ofstream(store, std::ios::binary) << damaged;

    // An hour later, so that a first launch taken afresh would show.
    const HostRun again = launch("1700003600");
    const std::map<std::string, std::string> after = javaStore(store);
    for (const char* key : {"UserDeviceId", "RandomUUID", "VorlundFirstLaunchSec"})
        EXPECT_EQ(after.count(key) ? after.at(key) : "missing", before.at(key)) << key;
    // The count goes from 1 to 2: had the store been dropped whole, this launch would have counted
    // as the first again.
    EXPECT_EQ(after.count("VorlundLoginGameNum") ? after.at("VorlundLoginGameNum") : "missing", "2");
    // The copy set aside holds the whole file as it was found, bad byte included, so nothing is
    // lost by the rewrite.
    EXPECT_EQ(readBytes(store + ".damaged"), damaged);
    EXPECT_NE(again.err.find("java: the store " + store + " has 1 unreadable line"), std::string::npos) << again.err;
    // The file is written anew with what could be read.
    EXPECT_EQ(readBytes(store).find('\xff'), std::string::npos);
}

TEST(HostStart, AWindowNeedsADisplay) {
    // Run without --headless and with both the X11 and the Wayland display variables empty, so the
    // result does not depend on the machine's own desktop.
    const HostRun run =
        runHost({"--data-dir", tembril::test::dataDir() + "game"}, "", {"DISPLAY=", "WAYLAND_DISPLAY="});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.err, "tembril: no display to open a window on; try --headless\n");
}

TEST(HostStart, TheDataFolderDefaultsToTheUsersDataHome) {
    const std::string home = tembril::test::dataDir() + "xdg";
    // No --data-dir here, so the host has to choose the folder itself, and it makes "tembril"
    // below the given data home.
    const HostRun run = runHost({"--headless", "--script", "-"}, "wait 0\n", {"XDG_DATA_HOME=" + home});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(std::filesystem::is_directory(home + "/tembril"));
}

}  // namespace
