// JSON path reading and editing, conversions into containers and JSON files.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/io/FileUtils.h"
#include "support/TestEnvironment.h"
#include "util/PzJson.h"

namespace {

using pz::Json;
using namespace pz::json;

Json parsed(const std::string& text) {
    return Json::parse(text);
}

// Written without spaces and with its keys in order, so that dump() of the parsed tree gives back
// exactly this text and results can be compared as strings.
const std::string kTree = "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}";

// A step written _n_ selects an array element and any other step selects a member by name. The
// walk gives null as soon as a step does not fit the node it stands on.
TEST(PzJson, FindWalksNamesAndIndexSteps) {
    const Json root = parsed(kTree);
    struct Case {
        Path path;
        const char* found;
    };
    // For B, _2_, C, _0_ the walk goes to the array, then to its third element {"C":[5]}, then to
    // [5], then to 5. Leading zeros do not matter, while negative, too large and overflowing
    // indexes all give null.
    const Case cases[] = {
        {{}, "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B", "_3_"}, "13"},
        {{"B", "_003_"}, "13"},
        {{"B", "_4_"}, "null"},
        {{"B", "_2_", "C", "_0_"}, "5"},
        {{"B", "3"}, "null"},    // a name step on an array
        {{"A", "_0_"}, "null"},  // an index step on a number
        {{"B", "_-1_"}, "null"},
        {{"B", "_99999999999999999999_"}, "null"},
        {{"Z"}, "null"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(findJson(root, c.path).dump(), c.found);
    // An empty path returns the root itself, which is null here.
    EXPECT_TRUE(findJson(Json(), {}).is_null());
    // Both trees lack the member, so null is compared with null and counts as equal.
    EXPECT_TRUE(compareJson(root, parsed("{}"), {"nowhere"}));
    // Just the nodes at the path are compared: the first elements, 10 and 0, differ without
    // affecting the result.
    EXPECT_TRUE(compareJson(root, parsed("{\"B\":[0,11]}"), {"B", "_1_"}));
    EXPECT_FALSE(compareJson(root, parsed("{\"B\":[0,12]}"), {"B", "_1_"}));
}

// The path leads to the container and the key names the entry in it to set. Unlike a path step, a
// key on an array may be a plain number, so "1" and "_1_" reach the same element.
TEST(PzJson, EditsRebuildTheTreeFromTheEditedNodeUp) {
    struct Case {
        Path path;
        std::string key;
        Json value;
        const char* after;
    };
    // Deletion goes through modifyJson as well: this value in place of a new one removes the
    // entry.
    const Json del = Json(kDeleteMarker);
    // Setting index 5 in the array of four fills index 4 with null first, so six elements result.
    // Deleting past the end changes nothing. 4294967296 is 2^32 and would wrap to 0 in 32 bits;
    // the unchanged tree shows that the first element is not overwritten.
    const std::vector<Case> cases = {
        {{}, "D", Json("d"), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13],\"D\":\"d\"}"},
        {{}, "A", del, "{\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B"}, "_1_", Json(true), "{\"A\":1,\"B\":[10,true,{\"C\":[5]},13]}"},
        {{"B"}, "1", Json(true), "{\"A\":1,\"B\":[10,true,{\"C\":[5]},13]}"},
        {{"B"}, "_5_", Json(9), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13,null,9]}"},
        {{"B"}, "_0_", del, "{\"A\":1,\"B\":[11,{\"C\":[5]},13]}"},
        {{"B"}, "_7_", del, "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B", "_2_"}, "E", Json(2), "{\"A\":1,\"B\":[10,11,{\"C\":[5],\"E\":2},13]}"},
        {{"B", "_2_", "C"}, "_0_", Json(6), "{\"A\":1,\"B\":[10,11,{\"C\":[6]},13]}"},
        {{"B", "_2_", "C"}, "x", Json(6), "{\"A\":1,\"B\":[10,11,{\"C\":[6]},13]}"},  // no digits: index 0
        {{"A"}, "k", Json(1), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},              // a number is left alone
        // Left unchanged: a path that cannot be walked, and a negative or overflowing index.
        {{"Q"}, "k", Json(1), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B", "_9_"}, "k", Json(1), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B"}, "-1", Json(1), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B"}, "-2", del, "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B"}, "_4294967296_", Json(1), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
        {{"B"}, "2147483647", Json(1), "{\"A\":1,\"B\":[10,11,{\"C\":[5]},13]}"},
    };
    for (const Case& c : cases) {
        // Parsed anew for each case, because modifyJson changes the tree it is given.
        Json root = parsed(kTree);
        modifyJson(root, c.path, c.key, c.value);
        EXPECT_EQ(root.dump(), c.after) << c.key;
    }
    Json root = parsed(kTree);
    // The order matters: removing the 10 leaves three elements, so index 3 is the first free place
    // and "end" follows 13 with no null between.
    deleteJson(root, {"B"}, "_0_");
    appendJson(root, {"B"}, "_3_", Json("end"));
    EXPECT_EQ(root.dump(), "{\"A\":1,\"B\":[11,{\"C\":[5]},13,\"end\"]}");
    // A null root turns into an object when a named entry is set on it.
    Json empty;
    modifyJson(empty, {}, "k", Json(1));
    EXPECT_EQ(empty.dump(), "{\"k\":1}");
}

TEST(PzJson, ConversionsTakeZeroOrEmptyForOtherKinds) {
    // Every element keeps its place: the text becomes 0, 2.7 is cut to 2, and -3e12, far below the
    // int range, stops at INT_MIN.
    EXPECT_EQ(json2VecInt(parsed("[1,\"s\",2.7,-3e12]")), (std::vector<int>{1, 0, 2, INT_MIN}));
    EXPECT_TRUE(json2VecInt(parsed("{}")).empty());
    EXPECT_EQ(json2VecString(parsed("[\"a\",1]")), (std::vector<std::string>{"a", ""}));
    EXPECT_EQ(json2MapInt(parsed("{\"a\":1,\"b\":\"x\"}")), (std::map<std::string, int>{{"a", 1}, {"b", 0}}));
    EXPECT_TRUE(json2MapInt(parsed("[1]")).empty());
}

TEST(PzJson, FilesRoundTripAndReportWhatFailed) {
    const std::string path = tembril::test::dataDir() + "tree.json";
    EXPECT_TRUE(writeJsonToFile(parsed(kTree), path));
    Json back;
    EXPECT_TRUE(readJsonFromFile(back, path));
    EXPECT_EQ(back.dump(), kTree);
    // Missing folders are not created on the way, so the write fails.
    EXPECT_FALSE(writeJsonToFile(Json(1), tembril::test::dataDir() + "no/such/folder/x.json"));
    EXPECT_FALSE(readJsonFromFile(back, tembril::test::dataDir() + "absent.json"));
    // `back` held the whole tree before this read, so a failed read clears the old value and does
    // not leave it behind.
    EXPECT_TRUE(back.is_null());
    EXPECT_TRUE(writeJsonToFile(Json(), path));
    EXPECT_FALSE(readJsonFromFile(back, path));  // null parses, but is no result
}

TEST(PzJson, SelfTestRuns) {
    pzTest();
}

}  // namespace
