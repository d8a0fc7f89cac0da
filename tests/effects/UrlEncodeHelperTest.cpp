// Percent-encoding for form bodies and query strings.
#include <gtest/gtest.h>

#include <string>

#include "effects/UrlEncodeHelper.h"

namespace {

TEST(UrlEncodeHelper, EncodesEveryByteButTheUnreservedOnesInUpperCase) {
    struct Case {
        const char *plain, *encoded;
    };
    // A space becomes a plus sign, so a real plus must be escaped or the round trip below would
    // turn it into a space. The byte E4 is negative where char is signed and must still give two
    // digits.
    const Case cases[] = {{"abc", "abc"}, {"a b", "a+b"},  {"a&b=c", "a%26b%3Dc"}, {"-._~", "-._~"},
                          {"/", "%2F"},   {"\xE4", "%E4"}, {"\xff\x01", "%FF%01"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(UrlEncodeHelper::url_encode(c.plain), c.encoded) << c.plain;
    // Begins with byte 0, so the helper must go by the string's length and not stop at a null.
    std::string every;
    for (int b = 0; b < 256; ++b)
        every += char(b);
    const std::string encoded = UrlEncodeHelper::url_encode(every);
    // A percent sign in the input is escaped itself, so each one found here starts an escape.
    for (size_t at = encoded.find('%'); at != std::string::npos; at = encoded.find('%', at + 1)) {
        ASSERT_LT(at + 2, encoded.size());
        EXPECT_EQ(std::string("abcdef").find_first_of(encoded.substr(at + 1, 2)), std::string::npos) << at;
    }
    EXPECT_EQ(UrlEncodeHelper::url_decode(encoded), every);
}

TEST(UrlEncodeHelper, DecodesPlusEscapesAndShortEscapes) {
    EXPECT_EQ(UrlEncodeHelper::url_decode("a+b%41"), "a bA");
    // A lone digit counts as the high one: 4 * 16 = 64, which is 0x40.
    EXPECT_EQ(UrlEncodeHelper::url_decode("%4"), "\x40");
    EXPECT_EQ(UrlEncodeHelper::url_decode("%4a"), "J");
    EXPECT_EQ(ToHex(9), '9');
    EXPECT_EQ(ToHex(15), 'F');
    // Letters past F keep counting from A = 10, so G is 16 and z is 35; other signs give 0.
    EXPECT_EQ(FromHex('G'), 16);
    EXPECT_EQ(FromHex('z'), 35);
    EXPECT_EQ(FromHex('#'), 0);
}

}  // namespace
