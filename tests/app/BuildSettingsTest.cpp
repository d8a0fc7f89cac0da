// The build settings: defaults, build.ini and --set over them, and what is refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "app/BuildSettings.h"

namespace {

using Overrides = std::vector<std::pair<std::string, std::string>>;

// Feeds literal ini text and override pairs to BuildSettings::load and checks either the values
// read back or the error text. A load gives settings or fills the error string, so the tests print
// that string when a load fails unexpectedly. The later tests leave load aside and check how an
// override is split, how a locale name is read, and how the two combine with the environment into
// the device's language and country.
TEST(BuildSettings, DefaultsFollowTheTable) {
    std::string error;
    const auto settings = BuildSettings::load("", {}, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->abGroup(), 1);
    EXPECT_EQ(settings->abJigsaw(), 0);
    EXPECT_EQ(settings->abRank(), 0);
    EXPECT_EQ(settings->adsFill(), "video");
    EXPECT_EQ(settings->get("host.default"), "");
    EXPECT_EQ(settings->serverAddress("stats"), "");
    EXPECT_FALSE(settings->deviceLanguage().empty());
    EXPECT_FALSE(settings->deviceCountry().empty());
}

TEST(BuildSettings, FileThenOverridesInOrder) {
    const std::string ini =
        "; comment\n[ab]\ngroup = 2\nrank=1\n[host]\ndefault = http://127.0.0.1:8080\n[ads]\nfill = all\n"
        "[device]\ncountry = BR\nlanguage =\n";
    std::string error;
    // The group is given three times: 2 in the file, then 3 and 4 as overrides. The last one wins,
    // so 4 is expected; rank has no override and keeps the file's 1.
    const auto settings = BuildSettings::load(ini, {{"ab.group", "3"}, {"ads.fill", "none"}, {"ab.group", "4"}}, error);
    ASSERT_TRUE(settings) << error;
    EXPECT_EQ(settings->abGroup(), 4);
    EXPECT_EQ(settings->abRank(), 1);
    EXPECT_EQ(settings->adsFill(), "none");
    // No address is set for "stats" itself, so the answer comes from host.default.
    EXPECT_EQ(settings->serverAddress("stats"), "http://127.0.0.1:8080");
    EXPECT_EQ(settings->deviceCountry(), "BR");
    // An empty value keeps the locale's language.
    EXPECT_FALSE(settings->deviceLanguage().empty());
}

TEST(BuildSettings, RefusesUnknownKeysAndBadValues) {
    struct Case {
        const char* ini;
        Overrides overrides;
        const char* errorPart;
    };
    // A key is the section, a dot and the name, compared with case. A line without "=" becomes a
    // name as a whole, hence 'ab.group 1', and 99999999999 is refused because it does not fit a
    // 32-bit integer.
    const Case kCases[] = {
        {"[ab]\ngroups = 1\n", {}, "build.ini: unknown setting 'ab.groups'"},
        {"top = 1\n", {}, "unknown setting"},
        {"[ab]\ngroup 1\n", {}, "unknown setting 'ab.group 1'"},
        {"[Ab]\ngroup = 1\n", {}, "unknown setting 'Ab.group'"},
        {"", {{"nope", "1"}}, "--set: unknown setting 'nope'"},
        {"", {{"ab.group", "two"}}, "needs an integer"},
        {"", {{"ab.group", "1.5"}}, "needs an integer"},
        {"", {{"ab.group", "99999999999"}}, "needs an integer"},
        {"", {{"ab.group", ""}}, "needs an integer"},
        {"", {{"ads.fill", "some"}}, "one of none|video|all"},
    };
    for (const Case& c : kCases) {
        std::string error;
        EXPECT_FALSE(BuildSettings::load(c.ini, c.overrides, error)) << c.ini;
        EXPECT_NE(error.find(c.errorPart), std::string::npos) << error;
        // The message has to stay on one line, even when the fault lies in text of several lines.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(BuildSettings, SplitsOverrides) {
    std::pair<std::string, std::string> out;
    // Only the first "=" separates key from value, so the one inside the address's query stays in
    // the value.
    ASSERT_TRUE(BuildSettings::splitOverride("host.default=http://h:1/?a=b", out));
    EXPECT_EQ(out.first, "host.default");
    EXPECT_EQ(out.second, "http://h:1/?a=b");
    // An empty value is a valid override; a missing "=" or an empty key is not.
    ASSERT_TRUE(BuildSettings::splitOverride("ads.fill=", out));
    EXPECT_EQ(out.second, "");
    EXPECT_FALSE(BuildSettings::splitOverride("ads.fill", out));
    EXPECT_FALSE(BuildSettings::splitOverride("=x", out));
}

TEST(BuildSettings, ReadsLanguageAndCountryFromLocaleNames) {
    using Pair = std::pair<std::string, std::string>;
    EXPECT_EQ(BuildSettings::languageAndCountryOfLocale("pt_BR.UTF-8"), Pair("pt", "BR"));
    // The country comes out in capitals, and the part after "@" is dropped as the encoding is
    // above.
    EXPECT_EQ(BuildSettings::languageAndCountryOfLocale("de_at@euro"), Pair("de", "AT"));
    EXPECT_EQ(BuildSettings::languageAndCountryOfLocale("fr"), Pair("fr", ""));
    EXPECT_EQ(BuildSettings::languageAndCountryOfLocale("C.UTF-8"), Pair());
    EXPECT_EQ(BuildSettings::languageAndCountryOfLocale("POSIX"), Pair());
}

TEST(BuildSettings, DeviceFactsComeFromTheLocale) {
    // Each test runs in its own process, so the environment may change here.
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    EXPECT_EQ(BuildSettings().deviceLanguage(), "pt");
    EXPECT_EQ(BuildSettings().deviceCountry(), "BR");
    setenv("LC_ALL", "C", 1);
    // "C" names no language or country, so the fixed pair en and US takes over.
    EXPECT_EQ(BuildSettings().deviceLanguage(), "en");
    EXPECT_EQ(BuildSettings().deviceCountry(), "US");
}

}  // namespace
