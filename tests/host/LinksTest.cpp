// The addresses the game asks to open: which are accepted, what a window and a script do with them, and the
// script's `opened` after a tap on the loading screen's privacy button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/HostRun.h"
#include "host/desktop/Links.h"
#include "support/Stderr.h"
#include "util/Json.h"

namespace {

using tembril::host::Links;
using tembril::test::HostRun;
using tembril::test::runScript;
using tembril::test::stderrOf;

// Checks the rules for opening an address, first on Links directly and then through the whole
// host. Without a launcher, Links just records what it accepts; with one, an accepted address is
// passed on and recorded if the launcher returns true. A refused address is neither passed on nor
// recorded, and leaves one line in the log. The last test taps a real button in a scripted run and
// reads the same list through the `opened` command.
TEST(HostLinks, AScriptedRunKeepsEveryAcceptedAddressInOrderAndLogsEachOnce) {
    Links links;
    const std::vector<std::string> good = {
        "https://example.org/x",
        "http://example.org:8080/a?b=c#d",
        "HTTPS://user@[::1]:443/",
        "mailto:help@example.org?subject=Feedback%20for%20Game&body=Please%20tell%20us%3A%0A",
    };
    for (const std::string& address : good) {
        const std::vector<std::string> lines = stderrOf([&] { EXPECT_TRUE(links.open(address)) << address; });
        ASSERT_EQ(lines.size(), 1u) << address;
        EXPECT_NE(lines[0].find(address), std::string::npos) << lines[0];
    }
    EXPECT_EQ(links.opened(), good);
}

TEST(HostLinks, OtherSchemesAndEmptyOrMalformedAddressesAreRefusedWithOneLineEach) {
    struct Case {
        std::string address;
        const char* why;
    };
    const Case kCases[] = {
        {"file:///etc/passwd", "only http, https and mailto addresses open"},
        {"javascript:alert(1)", "only http, https and mailto addresses open"},
        {"market://details?id=x", "only http, https and mailto addresses open"},
        {"", "it is empty"},
        {"example.org/x", "it has no scheme"},
        {"://example.org", "it has no scheme"},
        {"https:example.org", "it has no '//' before its host"},
        {"https://", "it has no host"},
        {"https://:80/x", "it has no host"},
        {"https://example.org:http/", "its port is not a number"},
        {"https://[::1/", "its host is a broken bracketed address"},
        {"https://exa mple.org", "it holds a blank or a control character"},
        {"https://example.org/\nsecond line", "it holds a blank or a control character"},
        {"https://example.org/100%", "it holds a '%' that starts no escape"},
        {"mailto:", "it has no recipient name@domain"},
        {"mailto:?subject=hi", "it has no recipient name@domain"},
        {"mailto:help%40example.org", "it has no recipient name@domain"},
    };
    int launched = 0;
    // The launcher counts its calls and claims success, so an address that slipped through would
    // show in both the count and the list.
    Links links([&](const std::string&) { return ++launched, true; });
    for (const Case& c : kCases) {
        // Starts as true, so the false expected below has to come from open itself.
        bool result = true;
        const std::vector<std::string> lines = stderrOf([&] { result = links.open(c.address); });
        EXPECT_FALSE(result) << c.address;
        ASSERT_EQ(lines.size(), 1u) << c.address;
        // The address is logged as a JSON string, which turns a newline into an escape; that is
        // how the address with "\nsecond line" still makes a single log line.
        EXPECT_EQ(lines[0], "links: " + pz::Json(c.address).dump() + " is not opened: " + c.why);
    }
    EXPECT_EQ(launched, 0) << "a refused address reaches no program";
    EXPECT_TRUE(links.opened().empty());
}

TEST(HostLinks, AWindowHandsAcceptedAddressesToTheDesktopAndKeepsOnlyThoseItTook) {
    std::vector<std::string> handed;
    bool desktopTakes = true;
    // The launcher reads desktopTakes by reference, so changing it below changes the answer for
    // later calls. Of the three addresses opened, two are handed over and one is kept: the file
    // address is refused before the launcher, and the mail address is turned down by it.
    Links links([&](const std::string& address) {
        handed.push_back(address);
        return desktopTakes;
    });
    EXPECT_TRUE(links.open("https://example.org/x"));
    desktopTakes = false;
    EXPECT_FALSE(links.open("mailto:help@example.org"));
    EXPECT_FALSE(links.open("file:///etc/passwd"));
    EXPECT_EQ(handed, (std::vector<std::string>{"https://example.org/x", "mailto:help@example.org"}));
    EXPECT_EQ(links.opened(), std::vector<std::string>{"https://example.org/x"});
}

TEST(HostLinks, TheLoadingScreensPrivacyButtonOpensTheSetAddressUnderAScript) {
    const std::vector<std::string> tapPrivacy = {"opened",   "until btnPrivacyPolicy", "tap btnPrivacyPolicy",
                                                 "wait 0.5", "tap btnPrivacyPolicy",   "wait 0.5",
                                                 "opened"};
    HostRun run = runScript(tapPrivacy, {"--set", "link.privacy=https://example.org/x"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines = run.lines();
    ASSERT_EQ(lines.size(), 7u) << run.out;
    EXPECT_EQ(lines[0], "ok []");
    // The same address appears twice because the list holds one entry for each tap and does not
    // merge repeats.
    EXPECT_EQ(lines[6], R"(ok ["https://example.org/x","https://example.org/x"])");

    // A file: address is refused: nothing is listed, and the log says so once for each tap.
    run = runScript(tapPrivacy, {"--set", "link.privacy=file:///etc/passwd"});
    lines = run.lines();
    // All seven answers still arrive, so a refused address does not stop the script.
    ASSERT_EQ(lines.size(), 7u) << run.out;
    EXPECT_EQ(lines[6], "ok []");
    size_t mentions = 0;
    // Counts every occurrence by searching on from one character past the last match; two taps
    // with one log line each make 2.
    for (size_t at = run.err.find("file:///etc/passwd"); at != std::string::npos;
         at = run.err.find("file:///etc/passwd", at + 1))
        ++mentions;
    EXPECT_EQ(mentions, 2u) << run.err;
    EXPECT_NE(run.err.find("links: \"file:///etc/passwd\" is not opened: only http, https and mailto addresses open"),
              std::string::npos)
        << run.err;
}

}  // namespace
