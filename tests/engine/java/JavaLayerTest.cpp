// The Java layer's base classes as the library reaches them: its own store, device facts and call records.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "JavaTestSupport.h"
#include "engine/java/JniHelper.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using engine::java::JniHelper;

constexpr const char* kStore = "tembril/host/Store";
constexpr const char* kDevice = "tembril/host/Device";
constexpr const char* kRecorder = "tembril/host/CallRecorder";

using JavaLayerTest = JavaTest;

TEST_F(JavaLayerTest, StoreKeepsItsValuesInTheDataFolder) {
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setInt", "level", 12));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setLong", "first", int64_t{1'700'000'000'123}));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setBool", "sound", true));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setString", kGreeting, kGreeting));
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir() + "java_store.properties"));
    // Choosing the folder again drops what is in memory, so what follows is read back from the file.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kStore, "getInt", "level", -1), 12);
    EXPECT_EQ(JniHelper::callStaticLongMethod(kStore, "getLong", "first", int64_t{0}), 1'700'000'000'123);
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kStore, "getBool", "sound", false), true);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kStore, "getString", kGreeting, ""), kGreeting);
    EXPECT_EQ(JniHelper::callStaticIntMethod(kStore, "getInt", "unset", -2), -2);
    // A value of another kind gives the fallback rather than a wrong number.
    EXPECT_EQ(JniHelper::callStaticIntMethod(kStore, "getInt", kGreeting, -1), -1);
}

// The store writes its file itself; every character the file format treats specially must come back as it was.
TEST_F(JavaLayerTest, StoreFileKeepsKeysAndValuesWithTheFormatsOwnCharacters) {
    const std::vector<std::pair<std::string, std::string>> entries = {
        {" lead space", " lead space"},
        {"a=b:c", "x=y:z"},
        {"#comment", "!bang"},
        {"back\\slash", "C:\\path\\"},
        {"line\nbreak", "one\r\ntwo\tthree\ffour"},
        {std::string("nul\x01") + "ctl", std::string("bell\x07") + "end"},
        {kGreeting, kGreeting},
        {"empty", ""},
        {"trailing ", "trailing  "},
    };
    for (const auto& [key, value] : entries)
        ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setString", key, value));

    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
    for (const auto& [key, value] : entries)
        EXPECT_EQ(JniHelper::callStaticStringMethod(kStore, "getString", key, "missing"), value) << key;
}

TEST_F(JavaLayerTest, DamagedStoreIsSetAsideNotOverwritten) {
    const std::string damaged = "level=\\uZZZZ\n";
    { std::ofstream(dataDir() + "java_store.properties") << damaged; }
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kStore, "getInt", "level", -1), -1);
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setInt", "level", 2));
    std::ifstream aside(dataDir() + "java_store.properties.damaged");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
    EXPECT_EQ(JniHelper::callStaticIntMethod(kStore, "getInt", "level", -1), 2);
}

// Each damage keeps its own copy: the newest under the first name, earlier ones numbered by age, the oldest
// dropped past the last number.
TEST_F(JavaLayerTest, EachDamageKeepsItsCopyBesideTheEarlierOnes) {
    const std::string store = dataDir() + "java_store.properties";
    const auto contentsOf = [](const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("absent");
    };
    std::vector<std::string> damages;
    for (int damage = 1; damage <= 4; ++damage) {
        damages.push_back("good=" + std::to_string(damage) + "\nbroken" + std::to_string(damage) + "\n");
        { std::ofstream(store, std::ios::binary) << damages.back(); }
        ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
        EXPECT_EQ(JniHelper::callStaticIntMethod(kStore, "getInt", "good", -1), damage);
        const std::vector<std::string> kept = {contentsOf(store + ".damaged"), contentsOf(store + ".damaged.1"),
                                               contentsOf(store + ".damaged.2")};
        std::vector<std::string> expected;
        for (int age = 0; age < 3; ++age)
            expected.push_back(age < damage ? damages[damage - 1 - age] : "absent");
        EXPECT_EQ(kept, expected) << "after damage " << damage;
    }
    EXPECT_FALSE(std::filesystem::exists(store + ".damaged.3"));
}

// Damage costs the lines it touches: each kind of unreadable line is left out, and every sound line is read.
TEST_F(JavaLayerTest, DamagedLinesAreLeftOutAndTheRestIsRead) {
    const std::string store = dataDir() + "java_store.properties";
    const std::string damaged =
        "before=1\n"
        "bad\xFFkey=2\n"        // a byte no UTF-8 text holds, in a key
        "short=\xC3\n"          // a character cut short
        "escape=\\u12G4\n"      // a broken escape
        "cut\n"                 // no separator: a line cut before its value
        "goes\\\n  on=lines\n"  // a line that goes on in the next is one entry
        "and\\\r\n  so=on\r\n"
        "# a comment \xFF\r\n"  // a comment holds nothing to lose, readable or not
        "\n"
        "crlf=3\r\n"
        "after=\xE2\x82\xAC\n"
        "last=\xE2\x82";  // the end of the file, inside a character
    { std::ofstream(store, std::ios::binary) << damaged; }
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
    const auto read = [](const std::vector<std::string>& keys) {
        std::vector<std::string> values;
        for (const std::string& key : keys)
            values.push_back(
                JniHelper::callStaticStringMethod(kStore, "getString", key, "missing").value_or("no answer"));
        return values;
    };
    const std::vector<std::string> keys = {"before", "short", "escape", "cut", "goeson",
                                           "andso",  "crlf",  "after",  "last"};
    const std::vector<std::string> expected = {"1",  "missing", "missing",      "missing", "lines",
                                               "on", "3",       "\xE2\x82\xAC", "missing"};
    std::vector<std::string> found;
    const auto log = stderrOf([&] { found = read(keys); });
    EXPECT_EQ(found, expected);
    EXPECT_THAT(log, ::testing::Contains("java: the store " + store +
                                         " has 5 unreadable lines, left out; the file as it was is kept as " + store +
                                         ".damaged"));

    // The damaged file is kept as it was, and the store's own is written anew with what was read.
    std::ifstream aside(store + ".damaged", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), damaged);
    ASSERT_TRUE(std::filesystem::remove(store + ".damaged"));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kStore, "setFolder", dataDir()));
    EXPECT_EQ(read(keys), expected);
    EXPECT_FALSE(std::filesystem::exists(store + ".damaged"));
}

TEST_F(JavaLayerTest, DeviceFactsComeFromTheHostsSettings) {
    EXPECT_EQ(JniHelper::callStaticStringMethod(kDevice, "text", "country", ""), "DE");
    EXPECT_EQ(JniHelper::callStaticStringMethod(kDevice, "text", "deviceName", ""), kGreeting);
    EXPECT_EQ(JniHelper::callStaticStringMethod(kDevice, "text", "unknown", "fallback"), "fallback");
    EXPECT_EQ(JniHelper::callStaticIntMethod(kDevice, "number", "country", 7), 7);
}

TEST_F(JavaLayerTest, CallRecorderListsCallsAsWritten) {
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kRecorder, "clear"));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbeClass, "recordSample", "say \"hi\""));
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbeClass, "recordSample", kGreeting));
    EXPECT_EQ(JniHelper::callStaticStringArrayMethod(kRecorder, "calls"),
              (engine::java::StringArray{"setIntForKey(\"say \\\"hi\\\"\", 3, true, 1.5)",
                                         "setIntForKey(\"" + kGreeting + "\", 3, true, 1.5)"}));
}

}  // namespace
}  // namespace tembril::test
