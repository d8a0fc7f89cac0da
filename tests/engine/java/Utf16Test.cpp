// UTF-8 <-> UTF-16 conversion, with ill-formed input on both sides.
#include "engine/java/Utf16.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::java::utf16ToUtf8;
using engine::java::utf8ToUtf16;

// Feeds tables of UTF-8 and UTF-16 pairs to utf8ToUtf16 and utf16ToUtf8. Well-formed rows must
// convert both ways; ill-formed UTF-8 is checked in one direction, since U+FFFD does not lead back
// to the bytes it replaced.
struct Utf8Case {
    const char* what;
    std::string utf8;
    std::u16string utf16;
};

TEST(Utf16, WellFormedTextConvertsBothWays) {
    // The emoji is U+1F44B: less 0x10000 that leaves 0xF44B, whose upper bits 0x3D and lower ten
    // bits 0x4B give D83D and DC4B.
    const Utf8Case cases[] = {
        {"empty", "", u""},
        {"ascii with a NUL", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"two bytes", "\xC3\xBC", u"\u00FC"},
        {"three bytes", "\xE4\xBD\xA0", u"\u4F60"},
        {"emoji as a surrogate pair", "\xF0\x9F\x91\x8B", u"\xD83D\xDC4B"},
        {"the last code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
    };
    for (const Utf8Case& c : cases) {
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
        EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8) << c.what;
    }
}

TEST(Utf16, EachIllFormedUtf8SubsequenceBecomesOneReplacement) {
    // The number of replacements depends on how far a sequence was valid. E4 BD and F0 9F 91 are
    // proper beginnings and give one each; after E0 the byte 80 is already out of range, so E0 80
    // AF gives three.
    const Utf8Case cases[] = {
        {"stray continuation", "a\x80z", u"a\uFFFDz"},
        {"invalid lead bytes", "\xC0\xC1\xF5\xFF", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"overlong two-byte form", "\xC0\xAF", u"\uFFFD\uFFFD"},
        {"overlong three-byte form", "\xE0\x80\xAF", u"\uFFFD\uFFFD\uFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
        {"truncated before a character", "\xE4\xBDz", u"\uFFFDz"},
        {"truncated at the end", "ok\xF0\x9F\x91", u"ok\uFFFD"},
    };
    for (const Utf8Case& c : cases)
        EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16) << c.what;
}

TEST(Utf16, UnpairedSurrogatesBecomeReplacements) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The literal is in two pieces because an A right after \xD83D would be read as one more hex
    // digit.
    EXPECT_EQ(utf16ToUtf8(u"\xD83D"
                          u"A"),
              replacement + "A");
    EXPECT_EQ(utf16ToUtf8(u"A\xDC4B"), "A" + replacement);
    EXPECT_EQ(utf16ToUtf8(u"\xD83D"), replacement);
    EXPECT_EQ(utf16ToUtf8(u"\xDC4B\xD83D"), replacement + replacement);
}

}  // namespace
