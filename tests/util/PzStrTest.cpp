// String utilities: the table-shaped cases of paths, trimming, splitting, replacing and numbers; replacements
// that must terminate on an empty pattern; bad regular expressions skipped; the file helpers.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "support/TestEnvironment.h"
#include "util/PzStr.h"

namespace {

using Pieces = std::vector<std::string>;

TEST(PzStr, PathsCaseTrimAndPrefixes) {
    EXPECT_EQ(pz::str::lastPathComponent("a/b/c.png"), "c.png");
    EXPECT_EQ(pz::str::lastPathComponent("c.png"), "c.png");
    EXPECT_EQ(pz::str::lastPathComponent("a/b/"), "");
    // The last byte lies outside ASCII and must pass through both case changes untouched.
    std::string text = "aB1\xE4";
    pz::str::toUpper(text);
    EXPECT_EQ(text, "AB1\xE4");
    pz::str::toLower(text);
    EXPECT_EQ(text, "ab1\xE4");
    // Only spaces are trimmed: the final space goes, and the tab before it stops the trimming.
    EXPECT_EQ(pz::str::trim("  x\t "), "x\t");
    EXPECT_EQ(pz::str::lTrim("  x "), "x ");
    EXPECT_EQ(pz::str::rTrim("  x "), "  x");
    EXPECT_EQ(pz::str::trim("   "), "");
    EXPECT_FALSE(pz::str::startsWith("abc", "abcd"));
    EXPECT_TRUE(pz::str::startsWith("abc", ""));
    EXPECT_TRUE(pz::str::startsWith("abc", "ab"));
}

TEST(PzStr, SplitsKeepOrDropTheirEmptyPieces) {
    // strSplit drops the empty piece after a final separator but keeps one in the middle; split1
    // below keeps both.
    EXPECT_EQ(pz::str::strSplit("a|b|", '|'), (Pieces{"a", "b"}));
    EXPECT_EQ(pz::str::strSplit("a||b", '|'), (Pieces{"a", "", "b"}));
    EXPECT_TRUE(pz::str::strSplit("", '|').empty());
    // The second argument is a set of separator characters, not one long separator.
    EXPECT_EQ(split1("a|b#c", "|#"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(split1("a||b|", "|"), (Pieces{"a", "", "b", ""}));
    EXPECT_EQ(split1("", "|"), (Pieces{""}));
    EXPECT_EQ(split1("a|b", ""), (Pieces{"a|b"}));
    // Both functions append to the vector they are given, so what it already held stays in front.
    Pieces out = {"kept"};
    rt_split("x,y", ",", out);
    PzFun::split("z", ",", out);
    EXPECT_EQ(out, (Pieces{"kept", "x", "y", "z"}));
}

TEST(PzStr, ReplacementsTerminateAndNeverRescanWhatTheyInsert) {
    struct Case {
        const char *text, *from, *to, *expected;
    };
    // The first case would never end if inserted text were searched again, since every inserted a
    // matches. An empty pattern matches nothing and leaves the text alone.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"}, {"'a'b'c", "'", "", "abc"}, {"abc", "", "x", "abc"},
        {"ab", "abc", "x", "ab"},     {"", "a", "b", ""},         {"xyxy", "xy", "", ""},
    };
    for (const Case& c : cases) {
        // string_replace_all changes its argument, so each case works on a fresh copy.
        std::string inPlace = c.text;
        EXPECT_EQ(pz::str::string_replace_all(inPlace, c.from, c.to), c.expected) << c.text << c.from;
        EXPECT_EQ(replace(c.text, c.from, c.to), c.expected) << c.text << c.from;
        EXPECT_EQ(replaceString(c.text, c.from, c.to), c.expected) << c.text << c.from;
    }
    // Unlike the replacements, deletion repeats until no match is left: aabb becomes ab, then
    // nothing.
    EXPECT_EQ(deleteSubString("aabb", "ab"), "");
    EXPECT_EQ(deleteSubString("xaby", ""), "xaby");
    EXPECT_EQ(deleteSubString("ab", "abc"), "ab");
}

TEST(PzStr, RegexRulesApplyInOrderAndABadPatternIsSkipped) {
    EXPECT_EQ(pz::str::str_regex_replace("Ab23c54##", {{"[0-9]{2}", "b"}}), "Abbcb##");
    // Each rule works on the result of the one before: Abbcb##, then ABBcB##, then abcB##.
    EXPECT_EQ(pz::str::str_regex_replace("Ab23c54##", {{"[0-9]{2}", "b"}, {"b", "B"}, {"ABB", "ab"}}), "abcB##");
    // The first pattern has an unclosed group and is skipped; the second still runs, with $&
    // standing for the whole match.
    EXPECT_EQ(pz::str::str_regex_replace("a1", {{"([0-9]", "x"}, {"[0-9]", "<$&>"}}), "a<1>");
    EXPECT_EQ(pz::str::str_regex_replace("ab", {{"(a)(b)", "$2$1"}}), "ba");
    pz::str::pzTest();
}

TEST(PzStr, NumbersAndFormatting) {
    EXPECT_EQ(PzFun::num2str(7, 3), "007");
    EXPECT_EQ(PzFun::num2str(1234, 3), "1234");
    // The sign counts towards the width, so -5 is two characters long and gets a single zero in
    // front.
    EXPECT_EQ(PzFun::num2str(-5, 3), "0-5");
    EXPECT_EQ(PzFun::num2str(5, 0), "5");
    // INT_MIN has no positive counterpart in an int, so a conversion that negates first would
    // overflow.
    EXPECT_EQ(pz::str::to_string(INT_MIN), "-2147483648");
    EXPECT_EQ(pz::str::to_string_int(-3), "-3");
    // Reading stops at the first character that is not part of a number; with no digits at all the
    // result is 0.
    EXPECT_EQ(string2Int("12ab"), 12);
    EXPECT_EQ(string2Int("x"), 0);
    EXPECT_FLOAT_EQ(string2Float("2.5x"), 2.5f);
    EXPECT_EQ(int2String(-9), "-9");
    EXPECT_EQ(long2String(1L << 40), "1099511627776");
    EXPECT_EQ(format("%s-%03d", "a", 7), "a-007");
    // Overlong output is cut, not refused: 102399 characters remain, one less than 100 * 1024.
    EXPECT_EQ(format("%s", std::string(200000, 'z').c_str()).size(), 102399u);
    engine::Clock::instance().setFixed(1700000000.75);
    // The fraction is cut off, not rounded; rounding 0.75 would give a value one higher.
    EXPECT_EQ(getTime(), 1700000000);
}

TEST(PzStr, RadixCodecMatchesTheStores) {
    EXPECT_EQ(pz::str::to64Str(4095, 2), "__");
    EXPECT_EQ(pz::str::to64Int(std::string("1a")), 100);
    EXPECT_EQ(pz::str::to64Int('z'), 61);
    // Values outside 0 to 63 give a marker character, a different one above the range than below
    // it.
    EXPECT_EQ(pz::str::to64Char(64), '.');
    EXPECT_EQ(pz::str::to64Char(-1), ',');
}

TEST(PzStr, FilesAppendLinesAndReadThemJoined) {
    const std::string path = tembril::test::dataDir() + "log.txt";
    EXPECT_EQ(readFileWithPath(path), "");
    write_string_to_file_append(path, "one\r");
    write_string_to_file_append(path, "two");
    // The carriage return is kept, and the two appended texts are joined with nothing in between.
    EXPECT_EQ(readFileWithPath(path), "one\rtwo");
    write_string_to_file_append(tembril::test::dataDir() + "no/such/dir.txt", "x");  // left alone
}

}  // namespace
