// The host under a script: one answer a line, virtual time, fingers, pictures and the exit code.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "host/HostRun.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace {

using tembril::test::HostRun;
using tembril::test::runScript;

/// The width and height in a PNG file's header, or {0, 0}.
std::pair<int, int> pngSize(const std::string& path) {
    // A PNG opens with an 8-byte signature, then the first chunk's length and type, 4 bytes each.
    // That puts the width at byte 16 and the height at byte 20, so 24 bytes are enough.
    std::ifstream file(path, std::ios::binary);
    unsigned char header[24] = {};
    // A file that is missing or shorter than the header fails this read, and {0, 0} matches no
    // size a test expects.
    if (!file.read(reinterpret_cast<char*>(header), sizeof header)) return {0, 0};
    if (header[1] != 'P' || header[2] != 'N' || header[3] != 'G') return {0, 0};
    // PNG stores its numbers with the highest byte first: 640 lies in the file as 00 00 02 80,
    // which gives 2 << 8 | 128.
    auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
    return {word(16), word(20)};
}

TEST(HostScript, AnswersEveryCommandOnOneLineAndExitsZero) {
    // Ten lines go in and eight answers come out, since the comment and the empty line get none.
    // The answers therefore run wait, tree, stats, the four plain commands at 3 to 6, and stored
    // at 7.
    const HostRun run = runScript({"wait 0.5", "# a comment gets no answer", "", "tree", "stats", "background",
                                   "foreground", "tap 320 568", "drag 100 100 300 400", "stored no-such-key"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 8u) << run.out;
    EXPECT_EQ(lines[0], "ok");
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // a prefix.
    ASSERT_EQ(lines[1].rfind("ok [", 0), 0u) << lines[1];
    // Cuts off "ok " and leaves the bare JSON.
    const pz::Json tree = pz::Json::parse(lines[1].substr(3));
    ASSERT_TRUE(tree.is_array()) << lines[1];
    ASSERT_FALSE(tree.array_items().empty());
    EXPECT_EQ(tree[0]["box"].array_items().size(), 4u) << lines[1];
    const pz::Json stats = pz::Json::parse(lines[2].substr(3));
    EXPECT_GT(stats["objects"].int_value(), 0) << lines[2];
    EXPECT_TRUE(stats["drawCalls"].is_number()) << lines[2];
    for (size_t i = 3; i < 7; ++i)
        EXPECT_EQ(lines[i], "ok") << i;
    // A key that was never stored is an answer, not a failure, which is why the exit code above
    // can still be zero.
    EXPECT_EQ(lines[7], "ok null");
}

TEST(HostScript, ReportsBadCommandsAndExitsOne) {
    struct Case {
        const char* command;
        const char* answer;
    };
    // Some lines here are well formed and fail on what they refer to: "tap 10" has one word after
    // the command, so it is looked up as a node's name, and finger 4 was never put down. The last
    // clock jump is a valid number too, but 40000000 s is about 463 days, past the limit of 400.
    const Case kCases[] = {
        {"jump", "error unknown command 'jump'"},
        {"wait", "error wait needs SECONDS, a number from 0 to a day"},
        {"wait -1", "error wait needs SECONDS, a number from 0 to a day"},
        {"wait 1,5", "error wait needs SECONDS, a number from 0 to a day"},
        {"tap 10", "error no visible node '10'"},
        {"tap nowhere", "error no visible node 'nowhere'"},
        {"drag 1 2 3", "error drag needs X1 Y1 X2 Y2"},
        {"down 1 5", "error down needs ID X Y, and more ID X Y for more fingers"},
        {"down -1 5 5", "error down needs a finger id from 0 and two coordinates, not '-1 5 5'"},
        {"up 4 5 5", "error finger 4 is not down"},
        {"move 4 5 5", "error finger 4 is not down"},
        {"screenshot", "error screenshot needs a FILE"},
        {"stored", "error stored needs a KEY"},
        {"tree now", "error tree takes nothing more"},
        {"opened now", "error opened takes nothing more"},
        {"clock", "error clock needs SECONDS to move the clock by, at most 400 days either way"},
        {"clock soon", "error clock needs SECONDS to move the clock by, at most 400 days either way"},
        {"clock +", "error clock needs SECONDS to move the clock by, at most 400 days either way"},
        {"clock 40000000", "error clock needs SECONDS to move the clock by, at most 400 days either way"},
    };
    std::vector<std::string> commands;
    for (const Case& c : kCases)
        commands.push_back(c.command);
    // A good command after all the bad ones, which accounts for the one answer more than there are
    // cases.
    commands.push_back("wait 0");
    const HostRun run = runScript(commands);
    // The exit code remembers earlier failures even though the last command succeeds.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<std::string> lines = run.lines();
    // Answers are paired with cases by index below, so a missing or extra line has to stop the
    // test here.
    ASSERT_EQ(lines.size(), std::size(kCases) + 1) << run.out;
    for (size_t i = 0; i < std::size(kCases); ++i)
        EXPECT_EQ(lines[i], kCases[i].answer) << kCases[i].command;
    // A failed command does not stop the script.
    EXPECT_EQ(lines.back(), "ok");
}

TEST(HostScript, FingersGoDownMoveAndUpTogether) {
    // Fingers 0 and 1 go down together, and the second down for 1 is refused without lifting it,
    // as the move of both then succeeds. Each is lifted by itself, so the repeated up for 0 fails
    // while 1 can still go up. Naming finger 2 twice in one command is refused too, and finger 3
    // can go down afterwards.
    const HostRun run = runScript({"down 0 10 10 1 20 20", "down 1 30 30", "move 0 11 11 1 21 21", "up 0 12 12",
                                   "up 0 12 12", "up 1 22 22", "down 2 5 5 2 6 6", "down 3 5 5"});
    const std::vector<std::string> expected{
        "ok", "error finger 1 is already down", "ok", "ok", "error finger 0 is not down",
        "ok", "error finger 2 appears twice",   "ok"};
    EXPECT_EQ(run.lines(), expected) << run.err;
    EXPECT_EQ(run.exitCode, 1);
}

TEST(HostScript, UntilWaitsForAVisibleNodeAndGivesUpAfterThirtySeconds) {
    // The last tap shows that the script carries on after the wait that gave up, with the first
    // node still there to be hit.
    const HostRun run = runScript({"until sp_bg", "until never-there", "tap sp_bg"});
    const std::vector<std::string> expected{"ok", "error no visible node 'never-there' after 30 s", "ok"};
    EXPECT_EQ(run.lines(), expected) << run.err;
}

TEST(HostScript, ClockJumpsMoveTheGamesTimeEitherWayAndFramesRunOnFromThere) {
    // Half seconds keep the whole seconds clear of the frames' rounding.
    const HostRun run =
        runScript({"clock -259200", "wait 2.5", "clock +3456000", "clock -86400.25"}, {"--time", "1700000000"});
    // From 1700000000, three days back is 1699740800. The wait brings it to 1699740802.5, and
    // forty days on is 1703196802.5, answered as 1703196802. Taking off 86400.25 leaves
    // 1703110402.25, answered as 1703110402: fractions count in the clock but are dropped from the
    // answer.
    const std::vector<std::string> expected{"ok {\"time\":1699740800}", "ok", "ok {\"time\":1703196802}",
                                            "ok {\"time\":1703110402}"};
    EXPECT_EQ(run.lines(), expected) << run.err;
    EXPECT_EQ(run.exitCode, 0);
}

TEST(HostScript, ScreenshotsArePngsOfTheWindowSize) {
    const std::string standard = tembril::test::dataDir() + "standard.png";
    const std::string small = tembril::test::dataDir() + "small.png";
    HostRun run = runScript({"screenshot " + standard});
    EXPECT_EQ(run.lines(), std::vector<std::string>{"ok"}) << run.err;
    // The window's size when no --size is given.
    EXPECT_EQ(pngSize(standard), std::make_pair(640, 1136));
    run = runScript({"screenshot " + small}, {"--size", "320x480"});
    EXPECT_EQ(run.lines(), std::vector<std::string>{"ok"}) << run.err;
    EXPECT_EQ(pngSize(small), std::make_pair(320, 480));
    run = runScript({"screenshot " + tembril::test::dataDir() + "no/such/folder/x.png"});
    ASSERT_EQ(run.lines().size(), 1u);
    // Only the start of the message is compared; what follows it is left open.
    EXPECT_EQ(run.lines()[0].rfind("error cannot write", 0), 0u) << run.out;
}

TEST(HostScript, StoredGivesTheSettingsStoreEntryAsJson) {
    // Written beforehand through the engine's own store, in the folder the host will use.
    engine::FileUtils::getInstance()->setWritablePath(tembril::test::dataDir() + "game/");
    // The key holds a space and a two-byte letter, so stored must take the whole rest of its line
    // as the key. The value's quotes and line feed have to come back escaped, or the answer would
    // not fit on one line.
    engine::UserDefault::getInstance()->setStringForKey("caf\xC3\xA9 key", "say \"hi\"\n");
    engine::UserDefault::getInstance()->setIntegerForKey("count", 12);
    // Lets go of the store on this side before the host starts and reads the same entries.
    engine::UserDefault::destroyInstance();
    const HostRun run = runScript({"stored caf\xC3\xA9 key", "stored count", "stored absent"});
    // The count was stored as an integer but is answered as a JSON string.
    const std::vector<std::string> expected{"ok \"say \\\"hi\\\"\\n\"", "ok \"12\"", "ok null"};
    EXPECT_EQ(run.lines(), expected) << run.err;
}

TEST(HostScript, ReadsTheScriptFromAFile) {
    const std::string script = tembril::test::dataDir() + "script.txt";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the host reads it.
    std::ofstream(script) << "wait 0.1\nstats\n";
    const HostRun run = tembril::test::runHost(
        {"--headless", "--script", script, "--data-dir", tembril::test::dataDir() + "game", "--seed", "7"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    ASSERT_EQ(run.lines().size(), 2u) << run.out;
    EXPECT_EQ(run.lines()[0], "ok");
}

}  // namespace
