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
