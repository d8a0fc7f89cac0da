// The JSON key/value store: what reaches its settings entry and when, byte for byte; typed reads and their
// defaults; saturation of ints; the radix-64 lists; and a flush on the background event that survives a kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/io/UserDefault.h"
#include "util/GB_UserDefault.h"

namespace {

using pz::Json;

std::string entry(const std::string& key) {
    return engine::UserDefault::getInstance()->getStringForKey(key, "<none>");
}
void writeEntry(const std::string& key, const std::string& text) {
    engine::UserDefault::getInstance()->setStringForKey(key, text);
}

constexpr const char* kKey = "tbril_v1";

/// Listeners are handed out for the frame; with no frame loop here the test lets them go itself.
class GBUserDefault : public ::testing::Test {
protected:
    void TearDown() override {
        engine::AutoreleasePool::current().drain();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }
};

// Every kind of value, and the exact entry it is written as (members in byte order of their names).
void setEveryKind(GB_UserDefault& store) {
    store.setBoolForKey("bool", true);
    store.setIntegerForKey("int", -17);
    store.setFloatForKey("float", 0.1f);
    store.setDoubleForKey("double", 2.5);
    store.setStringForKey("string", "a\"b\\c\n\x01\xE4");
    store.setIntArrayForKey("ints", {3, -1});
    store.setStringArrayForKey("strings", {"x", ""});
    store.setMultIntArrayForKey("rows", {{1, 2}, {}});
    store.setIntSet("set", {3, 1, 2});
    store.setMapForKey("map", {{"k", Json(1)}, {"j", Json(nullptr)}});
    store.setMap_IntIntForKey("intmap", {{-3, 7}, {10, 1}});
    store.setStrStrMap("strmap", {{"a", "b"}});
    store.setStrIntMap("strint", {{"z", 9}});
    store.setVec2ListForKey("pointsInt", {{1.9f, -2.9f}}, true);
    store.setVec2ListForKey("points", {{0.5f, 1.0f}}, false);
    store.setInt64ListForKey("radix", {1, 100, 4095}, 2);
    store.setJson("json", Json(Json::array{Json(true), Json("t")}));
}
constexpr const char* kEveryKind =
    "{\"bool\":true,\"double\":2.5,\"float\":0.10000000149011612,\"int\":-17,\"intmap\":{\"-3\":7,\"10\":1},"
    "\"ints\":[3,-1],\"json\":[true,\"t\"],\"map\":{\"j\":null,\"k\":1},\"points\":[0.5,1],\"pointsInt\":[1,-2],"
    "\"radix\":\"011a__\",\"rows\":[[1,2],[]],\"set\":[1,2,3],\"string\":\"a\\\"b\\\\c\\n\\u0001\xE4\","
    "\"strings\":[\"x\",\"\"],\"strint\":{\"z\":9},\"strmap\":{\"a\":\"b\"}}";

void expectEveryKind(GB_UserDefault& store) {
    EXPECT_TRUE(store.getBoolForKey("bool", false));
    EXPECT_EQ(store.getIntegerForKey("int", 0), -17);
    EXPECT_EQ(store.getFloatForKey("float", 0), 0.1f);
    EXPECT_EQ(store.getDoubleForKey("double", 0), 2.5);
    EXPECT_EQ(store.getStringForKey("string", ""), "a\"b\\c\n\x01\xE4");
    EXPECT_EQ(store.getIntArrayForKey("ints"), (std::vector<int>{3, -1}));
    EXPECT_EQ(store.getStringArrayForKey("strings"), (std::vector<std::string>{"x", ""}));
    std::vector<std::vector<int>> rows;
    store.getMultIntArrayForKey("rows", rows);
    EXPECT_EQ(rows, (std::vector<std::vector<int>>{{1, 2}, {}}));
    std::set<int> set;
    store.getIntSet("set", set);
    EXPECT_EQ(set, (std::set<int>{1, 2, 3}));
    std::map<std::string, Json> map;
    store.getMapForKey("map", map);
    EXPECT_EQ(Json(map).dump(), "{\"j\":null,\"k\":1}");
    std::map<int, int> intMap;
    store.getMap_IntIntForKey("intmap", intMap);
    EXPECT_EQ(intMap, (std::map<int, int>{{-3, 7}, {10, 1}}));
    std::map<std::string, std::string> strMap;
    store.getStrStrMap("strmap", strMap);
    EXPECT_EQ(strMap, (std::map<std::string, std::string>{{"a", "b"}}));
    std::map<std::string, int> strInt;
    store.getStrIntMap("strint", strInt);
    EXPECT_EQ(strInt, (std::map<std::string, int>{{"z", 9}}));
    std::vector<engine::Vec2> points;
    store.getVec2ListForKey("pointsInt", points);
    store.getVec2ListForKey("points", points);
    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].x, 1.0f);
    EXPECT_EQ(points[0].y, -2.0f);
    EXPECT_EQ(points[1].x, 0.5f);
    std::vector<int> radix;
    store.getInt64ListForKey("radix", radix, 2);
    EXPECT_EQ(radix, (std::vector<int>{1, 100, 4095}));
    Json json;
    store.getJson("json", json);
    EXPECT_EQ(json.dump(), "[true,\"t\"]");
}

TEST_F(GBUserDefault, ValuesOfEveryKindSurviveAKillAfterTheBackgroundEvent) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        auto* store = new GB_UserDefault();  // Never destroyed: the kill comes first.
        store->setMainDataKey(kKey, false);
        store->setBackEvent("appEnterBackground");
        setEveryKind(*store);
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("appEnterBackground");
        ::kill(::getpid(), SIGKILL);
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(entry(kKey), kEveryKind);
    GB_UserDefault store;
    store.setMainDataKey(kKey, false);
    EXPECT_FALSE(store.isNewData());
    expectEveryKind(store);
}

TEST_F(GBUserDefault, NothingIsWrittenUntilAFlushAndTheBackgroundListenerCanBeRemoved) {
    GB_UserDefault store;
    store.setMainDataKey(kKey, false);
    store.setBackEvent("appEnterBackground");
    store.setIntegerForKey("a", 1);
    EXPECT_EQ(entry(kKey), "<none>");
    store.removeListener(false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("appEnterBackground");
    EXPECT_EQ(entry(kKey), "<none>");
    store.setBackEvent("appEnterBackground");
    store.setBackEvent("appEnterBackground");  // replaces, never doubles
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("appEnterBackground");
    EXPECT_EQ(entry(kKey), "{\"a\":1}");
    EXPECT_FALSE(store.isDirty());
}

TEST_F(GBUserDefault, ANewStoreWritesAnEmptyObjectToDatThenReadsItsOwnEntry) {
    writeEntry(kKey, "{\"b\":2}");
    GB_UserDefault store;
    store.setMainDataKey(kKey, false);
    EXPECT_EQ(entry("dat"), "{}");
    EXPECT_FALSE(store.isNewData());
    EXPECT_EQ(store.getIntegerForKey("b", 0), 2);
}

TEST_F(GBUserDefault, SwitchingToAnEmptyEntryKeepsTheDataAndWritesItThereNext) {
    writeEntry("old", "{\"x\":1}");
    GB_UserDefault store;
    store.setMainDataKey("old", false);
    store.setMainDataKey("new", false);
    EXPECT_TRUE(store.isNewData());
    EXPECT_EQ(store.getIntegerForKey("x", 0), 1);
    store.setBoolForKey("y", false);
    store.flush();
    EXPECT_EQ(entry("new"), "{\"x\":1,\"y\":false}");
    // The same key again only applies the flag.
    store.setIntegerForKey("z", 3);
    store.setMainDataKey("new", false);
    EXPECT_EQ(entry("new"), "{\"x\":1,\"y\":false,\"z\":3}");
}

TEST_F(GBUserDefault, AnEntryThatDoesNotParseLeavesTheDataAndIsNotNew) {
    writeEntry("good", "{\"keep\":1}");
    writeEntry("bad", "{\"keep\":");
    GB_UserDefault store;
    store.setMainDataKey("good", false);
    store.setMainDataKey("bad", false);
    EXPECT_FALSE(store.isNewData());
    EXPECT_EQ(store.getIntegerForKey("keep", 0), 1);
}

TEST_F(GBUserDefault, InsertingGettersAddNullsThatTheNextFlushWrites) {
    GB_UserDefault store;
    store.setMainDataKey(kKey, false);
    EXPECT_EQ(store.getIntegerForKey("a", 4), 4);
    EXPECT_FALSE(store.isDirty());
    std::set<int> set;
    store.getIntSet("plain", set, {9});
    EXPECT_EQ(set, std::set<int>{9});
    EXPECT_TRUE(store.getIntArrayForKey("arr").empty());
    store.setIntegerForKey("b", 1);
    store.flush();
    EXPECT_EQ(entry(kKey), "{\"a\":null,\"arr\":null,\"b\":1}");
}

TEST_F(GBUserDefault, OnlyTheReparsingGettersReadNumbersAndBoolsFromStrings) {
    GB_UserDefault store;
    store.setStringForKey("n", "42");
    store.setStringForKey("t", "true");
    store.setStringForKey("s", "[1,2]");
    EXPECT_EQ(store.getIntegerForKey("n", -1), 42);
    EXPECT_EQ(store.getDoubleForKey("n", -1.5), -1.5);
    EXPECT_TRUE(store.getBoolForKey("t", false));
    std::set<int> set;
    store.getIntSet("s", set);
    EXPECT_EQ(set, (std::set<int>{1, 2}));
    EXPECT_EQ(store.getStringForKey("n", ""), "42");
}

TEST_F(GBUserDefault, IntReadsAndCountersSaturate) {
    struct Case {
        const char* stored;
        int add;
        int read;
        int sum;
    };
    const Case cases[] = {
        {"1e12", 0, INT_MAX, INT_MAX},
        {"-1e12", 0, INT_MIN, INT_MIN},
        {"2147483646", 5, INT_MAX - 1, INT_MAX},
        {"-2147483647", -9, INT_MIN + 1, INT_MIN},
        {"\"7\"", 2, 7, 9},
        {"null", 3, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        writeEntry("counts", std::string("{\"k\":") + c.stored + "}");
        GB_UserDefault store;
        store.setMainDataKey("counts", false);
        EXPECT_EQ(store.getIntegerForKey("k", 0), c.read);
        EXPECT_EQ(store.trigger("k", c.add), c.sum);
        EXPECT_EQ(store.getIntegerForKey("k", 0), c.sum);
        store.eraseAll();
    }
}

TEST_F(GBUserDefault, EraseWritesEvenWhenTheKeyIsAbsentAndCloneCopiesOnlyTheData) {
    GB_UserDefault store;
    store.setMainDataKey(kKey, false);
    store.setIntegerForKey("a", 1);
    store.erase("absent");
    EXPECT_EQ(entry(kKey), "{\"a\":1}");
    GB_UserDefault copy;
    copy.setMainDataKey("copy", false);
    EXPECT_TRUE(copy.clone(store));
    EXPECT_EQ(copy.getMainDataKey(), "copy");
    store.eraseAll();
    EXPECT_EQ(entry(kKey), "{}");
    EXPECT_EQ(copy.log("a"), "1");
    EXPECT_EQ(copy.log("zz"), "{\"a\":1}");
}

TEST_F(GBUserDefault, DestructionFlushesUnderTheCurrentKey) {
    {
        GB_UserDefault store;
        store.setMainDataKey(kKey, false);
        store.setStringForKey("s", "v");
        store.setForeEvent("appEnterForeground");
    }
    EXPECT_EQ(entry(kKey), "{\"s\":\"v\"}");
    // The removed foreground listener is gone from the dispatcher.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("appEnterForeground");
}

TEST_F(GBUserDefault, RadixListsReadOnlyWholeGroupsAndNeverClear) {
    GB_UserDefault store;
    store.setStringForKey("six", "011a__");
    store.setStringForKey("five", "011a_");
    store.setIntegerForKey("number", 5);
    std::vector<int> out = {-1};
    store.getInt64ListForKey("six", out, 2);
    store.getInt64ListForKey("five", out, 2);
    store.getInt64ListForKey("number", out, 2);
    store.getInt64ListForKey("six", out, 0);
    EXPECT_EQ(out, (std::vector<int>{-1, 1, 100, 4095}));
    std::vector<engine::Vec2> points;
    store.setIntArrayForKey("odd", {1, 2, 3, 4, 5});
    store.getVec2ListForKey("odd", points);
    EXPECT_TRUE(points.empty());
}

TEST_F(GBUserDefault, RadixDigitsAndTheirErrors) {
    GB_UserDefault store;
    struct Case {
        int value;
        int width;
        const char* text;
    };
    const Case cases[] = {{0, 3, "000"},          {4095, 2, "__"}, {4096, 2, ".0"}, {-1, 2, "0,"},
                          {INT_MAX, 6, "1_____"}, {5, 0, ""},      {63, 1, "_"},    {100, 2, "1a"}};
    for (const Case& c : cases)
        EXPECT_EQ(store.to64Str(c.value, c.width), c.text) << c.value;
    EXPECT_EQ(store.to64Int(std::string("")), 0);
    EXPECT_EQ(store.to64Int(std::string("1_____")), INT_MAX);
    EXPECT_EQ(store.to64Int(std::string("zzzzzzz")), INT_MAX);
    EXPECT_EQ(store.to64Int('+'), 62);
    EXPECT_EQ(store.to64Int('/'), 63);
    EXPECT_EQ(store.to64Int('.'), 0);
    EXPECT_EQ(store.to64Int(','), 0);
}

TEST_F(GBUserDefault, SelfTestRunsAndLeavesItsEntryEmpty) {
    GB_UserDefault::pzTest();
    EXPECT_EQ(entry("2021_07_27_03_27_Pvm_GTData"), "{}");
}

}  // namespace
