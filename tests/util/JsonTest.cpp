// The JSON value: what parses, what the compact dump writes, the nesting limit and lenient access.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace {

using pz::Json;

// Both fields are C strings, so a row ends at its first NUL and can hold one only as an escape.
// Inputs with raw NUL bytes need a std::string table like the one in TheWholeLengthGivenIsParsed.
struct RoundTrip {
    const char* input;
    const char* dumped;
};

// Parsed input and its compact dump: whitespace goes, members sort by bytes, numbers take their two forms.
const RoundTrip kRoundTrips[] = {
    {"null", "null"},
    {" true ", "true"},
    {"false", "false"},
    {"0", "0"},
    {"-12", "-12"},
    {"9007199254740993", "9007199254740993"},
    {"-9223372036854775808", "-9223372036854775808"},
    {"18446744073709551615", "1.8446744073709552e+19"},
    {"5.0", "5"},
    {"0.1", "0.10000000000000001"},
    {"-2.5e-7", "-2.4999999999999999e-07"},
    {"1e300", "1.0000000000000001e+300"},
    {"[]", "[]"},
    {"{}", "{}"},
    {"[ 1 , \"a\" , [ ] , { } ]", "[1,\"a\",[],{}]"},
    {"{ \"b\" : 1 , \"a\" : { \"y\" : null , \"x\" : [ true ] } }", "{\"a\":{\"x\":[true],\"y\":null},\"b\":1}"},
    {"{\"a\":1,\"a\":2}", "{\"a\":2}"},
    {"{\"\xC3\xA9\":1,\"z\":2,\"Z\":3,\"\":4}", "{\"\":4,\"Z\":3,\"z\":2,\"\xC3\xA9\":1}"},
    {"\"\\\"\\\\\\/\\b\\f\\n\\r\\t\"", "\"\\\"\\\\/\\b\\f\\n\\r\\t\""},
    {"\"\\u0001\\u001f\\u007f\"", "\"\\u0001\\u001f\x7f\""},
    {"\"\\u0000x\"", "\"\\u0000x\""},
    {"\"\\u00e9\\u4e2d\\ud83d\\ude00\"", "\"\xC3\xA9\xE4\xB8\xAD\xF0\x9F\x98\x80\""},
    {"\"\\u2028\\u2029\"", "\"\\u2028\\u2029\""},
    {"\"\xE2\x80\xA8 \xE2\x80\xAA\"", "\"\\u2028 \xE2\x80\xAA\""},
    // Raw bytes that are no valid UTF-8 are stored data and come back unchanged.
    {"\"\xFF\xC3(\x80\"", "\"\xFF\xC3(\x80\""},
};

// The number rows pin down two storage forms. 9007199254740993 is 2^53 + 1, which no double can
// hold, so its unchanged dump shows that integers are kept exactly. 18446744073709551615 is past
// the signed 64-bit range and comes out as a double with 17 significant digits. The same 17 digits
// turn 0.1 into 0.10000000000000001, while 5.0 shortens to 5.
TEST(Json, ParsesAndDumpsCompactly) {
    for (const RoundTrip& row : kRoundTrips) {
        std::string error;
        const Json value = Json::parse(row.input, error);
        // An empty error text is the sign of success. The null it might come with proves nothing,
        // because the input "null" yields a null value as well.
        EXPECT_EQ(error, "") << row.input;
        EXPECT_EQ(value.dump(), row.dumped) << row.input;
        // The dump reads back as the same value.
        EXPECT_EQ(Json::parse(value.dump()), value) << row.input;
    }
}

TEST(Json, NumbersReadAsTheirNearestValue) {
    // The value column holds the double expected after rounding. For example, -9223372036854775809
    // is one below the smallest signed 64-bit integer, and the nearest double is -2^63.
    struct Case {
        const char* input;
        double value;
    };
    const Case kCases[] = {
        {"0e055", 0},
        {"0.0e100", 0},
        {"-0e39", -0.0},
        {"0E-5", 0},
        {"1e2", 100},
        {"12.5e-1", 1.25},
        {"-9223372036854775809", -9223372036854775808.0},
        {"1e-400", 0},
        {"1.5e308", 1.5e308},
    };
    for (const Case& c : kCases) {
        std::string error;
        const Json value = Json::parse(c.input, error);
        EXPECT_EQ(error, "") << c.input;
        EXPECT_EQ(value.number_value(), c.value) << c.input;
        // The comparison above treats -0.0 and 0.0 as equal, so only the sign bit shows that
        // "-0e39" keeps its minus.
        EXPECT_EQ(std::signbit(value.number_value()), std::signbit(c.value)) << c.input;
    }
    // The largest finite double is about 1.797e308. The row 1.5e308 stays below it, while 1.8e308
    // overflows to infinity. In the other direction, 1e-400 becomes zero without an error.
    EXPECT_TRUE(std::isinf(Json::parse("1.8e308").number_value()));
}

TEST(Json, RejectsWhatIsNoStandardJson) {
    // Besides broken structure, the rows cover what looser parsers let through: trailing commas,
    // comments, single quotes, bare keys, leading zeros, a missing digit on either side of the
    // point, a raw line break inside a string and a high surrogate with no low one after it.
    const char* kBad[] = {"",        "   ",       "[1,]",     "{\"a\" 1}", "{a:1}",       "'a'",
                          "01",      "1.",        ".5",       "NaN",       "Infinity",    "[1] 2",
                          "// c\n1", "/* c */ 1", "\"a\nb\"", "\"\\x\"",   "\"\\ud800\"", "[",
                          "{",       "\"open",    "tru",      "{\"a\":1,}"};
    for (const char* input : kBad) {
        std::string error;
        const Json value = Json::parse(input, error);
        EXPECT_NE(error, "") << input;
        // A failed parse hands back no partial value: "[1,]" gives null and not an array holding
        // 1.
        EXPECT_TRUE(value.is_null()) << input;
    }
}

TEST(Json, TheWholeLengthGivenIsParsed) {
    using namespace std::string_literals;
    // The input is a std::string, and the rows use the s suffix, because a plain literal converted
    // from a char pointer would lose everything from its first NUL on.
    struct Case {
        std::string input;
        bool accepted;
    };
    // A NUL byte ends nothing: after the value only white space may come. Inside a string a NUL is stored data
    // only when escaped; a raw one is refused like any other raw control byte.
    const Case kCases[] = {
        {"{\"a\":1}\0{\"b\":"s, false},
        {"{\"a\":1}\0"s, false},
        {"123\0"s, false},
        {"[1] \0 "s, false},
        {"\0[1]"s, false},
        {"[1,\0 2]"s, false},
        {"\"a\0b\""s, false},
        {"{\"a\":1} \t\r\n"s, true},
        {" \n[1]\n"s, true},
        {"[\"a\\u0000b\"]"s, true},
    };
    for (const Case& c : kCases) {
        std::string error;
        const Json value = Json::parse(c.input, error);
        // PrintToString writes the NUL and other control bytes as escapes, so a failure message
        // shows the whole input.
        EXPECT_EQ(error.empty(), c.accepted) << testing::PrintToString(c.input) << " " << error;
        // This works as a second test of acceptance only while no accepted row is itself the value
        // null.
        EXPECT_EQ(value.is_null(), !c.accepted) << testing::PrintToString(c.input);
        // The overload taking a pointer and a length has to judge the bytes as the string overload
        // does, including those after a NUL.
        Json::parse(c.input.data(), c.input.size(), error);
        EXPECT_EQ(error.empty(), c.accepted) << testing::PrintToString(c.input);
    }
    // The expected string has three characters. Comparing two std::string values covers the part
    // after the NUL, which a C string comparison would skip.
    EXPECT_EQ(Json::parse("[\"a\\u0000b\"]")[0].string_value(), "a\0b"s);
}

// Repeats open and close depth times around inner: nested(2, "[", "1", "]") gives "[[1]]", and the
// object form gives {"k":{"k":null}}. The inner scalar adds no level of its own, so depth is
// exactly the number of containers.
std::string nested(int depth, const char* open, const char* inner, const char* close) {
    std::string text;
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

TEST(Json, NestingStopsAtTwoHundredLevels) {
    struct Case {
        const char* open;
        const char* inner;
        const char* close;
    };
    // Arrays and objects are both tried, since either kind can nest and both have to count towards
    // the same limit.
    for (const Case& c : {Case{"[", "1", "]"}, Case{"{\"k\":", "null", "}"}}) {
        std::string error;
        const Json deepest = Json::parse(nested(Json::kMaxDepth, c.open, c.inner, c.close), error);
        EXPECT_EQ(error, "") << c.open;
        // The outermost value is a container even in the object case, where only the innermost
        // member is null.
        EXPECT_FALSE(deepest.is_null());
        // One level past the limit must already fail, so this and the parse above fix the boundary
        // from both sides.
        Json::parse(nested(Json::kMaxDepth + 1, c.open, c.inner, c.close), error);
        EXPECT_NE(error, "") << c.open;
        // Far deeper input fails the same way rather than exhausting the stack.
        Json::parse(nested(100000, c.open, c.inner, c.close), error);
        EXPECT_NE(error, "") << c.open;
    }
}

TEST(Json, DumpsNumbersByKind) {
    struct Case {
        Json value;
        const char* dumped;
    };
    // 4000000000 does not fit a signed 32-bit int and would turn negative if narrowed to one. The
    // float 0.1f is widened to double first, which exposes its rounding error. NaN and the
    // infinities have no spelling in JSON and are written as null.
    const Case kCases[] = {
        {Json(7), "7"},
        {Json(-7LL), "-7"},
        {Json(4000000000U), "4000000000"},
        {Json(std::numeric_limits<uint64_t>::max()), "1.8446744073709552e+19"},
        {Json(0.1f), "0.10000000149011612"},
        {Json(2.0), "2"},
        {Json(-0.0), "-0"},
        {Json(1e21), "1e+21"},
        {Json(1.0 / 3), "0.33333333333333331"},
        {Json(std::nan("")), "null"},
        {Json(std::numeric_limits<double>::infinity()), "null"},
        {Json(-std::numeric_limits<double>::infinity()), "null"},
    };
    for (const Case& c : kCases)
        EXPECT_EQ(c.value.dump(), c.dumped);
}

/// Switches LC_NUMERIC to a locale whose decimal point is a comma: an installed one, else one built with
/// localedef into this test's data folder. Returns its name, or null when neither works.
const char* useCommaLocale() {
    // Systems spell the UTF-8 suffix differently, hence two German names. Any locale with a
    // decimal comma will do.
    static const char* const kInstalled[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"};
    for (const char* name : kInstalled) {
        // setlocale returns null and changes nothing when a locale is not installed. The decimal
        // point is checked too, because a locale can be accepted by name and still not use a
        // comma.
        if (std::setlocale(LC_NUMERIC, name) && std::localeconv()->decimal_point[0] == ',') return name;
    }
    const std::string folder = tembril::test::dataDir() + "locales";
    std::filesystem::create_directories(folder);
    const std::string build = "localedef -i de_DE -f UTF-8 '" + folder + "/de_DE.UTF-8' >/dev/null 2>&1";
    if (std::system(build.c_str()) != 0) return nullptr;
    // The C library looks for locales in the folder named by LOCPATH, so the variable must be set
    // before the next setlocale call can find the one just built.
    setenv("LOCPATH", folder.c_str(), 1);
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") && std::localeconv()->decimal_point[0] == ',') return "de_DE.UTF-8";
    return nullptr;
}

TEST(Json, DumpIgnoresTheLocale) {
    // A locale with a decimal comma must not leak into the text, nor into parsing.
    const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
    // The current name was copied into a std::string first, because later setlocale calls may
    // overwrite the buffer it was returned in.
    const char* applied = useCommaLocale();
    if (!applied) {
        // A failed search can still have switched to a locale without a comma, so the old one is
        // restored before the skip leaves the test.
        std::setlocale(LC_NUMERIC, saved.c_str());
        GTEST_SKIP() << "no locale with a decimal comma can be had";
    }
    // Both conversions run under the comma locale, which is then restored before anything is
    // checked, so messages and later tests are not affected. A leaked comma would turn 1.5 into
    // "1,5", which reads as two array elements.
    const std::string dumped = Json(Json::array{1.5, 0.25, 1e-5}).dump();
    const Json parsed = Json::parse("[2.75]");
    std::setlocale(LC_NUMERIC, saved.c_str());
    EXPECT_EQ(dumped, "[1.5,0.25,1.0000000000000001e-05]") << applied;
    EXPECT_EQ(parsed[0].number_value(), 2.75) << applied;
}

TEST(Json, AccessorsAreLenient) {
    const Json value = Json::parse(R"({"n":3.9,"neg":-3.9,"s":"x","b":true,"a":[1,2],"huge":1e300,"tiny":-1e300})");
    // Fractions are cut towards zero: 3.9 gives 3, and -3.9 gives -3 rather than -4.
    EXPECT_EQ(value["n"].int_value(), 3);
    EXPECT_EQ(value["neg"].int_value(), -3);
    // Numbers beyond the target type are clamped to its nearest limit. A plain C++ cast of 1e300
    // to int would be undefined behaviour.
    EXPECT_EQ(value["huge"].int_value(), std::numeric_limits<int>::max());
    EXPECT_EQ(value["tiny"].int_value(), std::numeric_limits<int>::min());
    EXPECT_EQ(value["huge"].int64_value(), std::numeric_limits<int64_t>::max());
    // 2^40 has 32 zero low bits, so simply truncating it to int would give 0 instead of the
    // maximum.
    EXPECT_EQ(Json(int64_t{1} << 40).int_value(), std::numeric_limits<int>::max());
    EXPECT_EQ(Json(std::nan("")).int_value(), 0);

    // Every accessor on the wrong kind gives the empty value of its own kind.
    const Json& missing = value["missing"];
    EXPECT_TRUE(missing.is_null());
    // A lookup on null gives null again, so a caller can follow a whole path and test only the
    // final result.
    EXPECT_TRUE(missing["deeper"]["still"].is_null());
    EXPECT_TRUE(value["a"][5].is_null());
    EXPECT_TRUE(value["s"][0].is_null());
    EXPECT_EQ(value["s"].int_value(), 0);
    EXPECT_EQ(value["s"].number_value(), 0);
    // There is no truthiness: the number 3.9 reads as false, although it is not zero.
    EXPECT_FALSE(value["n"].bool_value());
    EXPECT_EQ(value["b"].string_value(), "");
    EXPECT_TRUE(value["s"].array_items().empty());
    EXPECT_TRUE(value["a"].object_items().empty());
    EXPECT_EQ(value["a"][1].int_value(), 2);
    EXPECT_TRUE(value["b"].bool_value());
    EXPECT_EQ(value["s"].string_value(), "x");
}

TEST(Json, BuildsFromMapsAndVectors) {
    const std::map<std::string, int> counts{{"b", 2}, {"a", 1}};
    const std::vector<std::string> names{"x", "y"};
    // A std::set iterates in ascending order, so 3, 1, 2 is dumped as [1,2,3].
    const std::set<int> ids{3, 1, 2};
    const std::vector<std::vector<int>> grid{{1, 2}, {}, {3}};
    // Containers convert element by element and at any depth, so the empty row inside grid stays
    // an empty array.
    const Json value = Json::object{{"counts", counts}, {"names", names},  {"ids", ids},
                                    {"grid", grid},     {"none", nullptr}, {"text", "t"}};
    EXPECT_EQ(
        value.dump(),
        R"({"counts":{"a":1,"b":2},"grid":[[1,2],[],[3]],"ids":[1,2,3],"names":["x","y"],"none":null,"text":"t"})");
}

TEST(Json, ComparesByValue) {
    // Integer and floating storage of the same number compare equal, but a number never equals a
    // bool or a string that looks like it, as the next two checks show.
    EXPECT_EQ(Json(1), Json(1.0));
    EXPECT_NE(Json(1), Json(true));
    EXPECT_NE(Json("1"), Json(1));
    EXPECT_EQ(Json::parse(R"({"a":[1,{"b":null}]})"),
              Json(Json::object{{"a", Json::array{1, Json::object{{"b", nullptr}}}}}));
    // These are 2^53 + 1 and 2^53. Converted to double they would become the same number, so two
    // integers must be compared as integers.
    EXPECT_NE(Json(int64_t{9007199254740993}), Json(int64_t{9007199254740992}));
    EXPECT_LT(Json(1), Json(2));
    // Ordering also works between kinds, with null before a number.
    EXPECT_LT(Json(nullptr), Json(0));
    EXPECT_FALSE(Json("b") < Json("a"));
}

}  // namespace
