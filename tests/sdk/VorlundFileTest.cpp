// The SDK store against the Java layer's store: keys, defaults, what is cached and what is asked every time.
#include <gtest/gtest.h>

#include "engine/java/JniHelper.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundUserData.h"
#include "support/SdkTestSupport.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

// Fetches the singleton anew on each call, so no reference is kept from one test to the next.
VorlundFile& store() {
    return *VorlundFile::getInstance();
}
// Reaches the Java store directly, past the caches of VorlundFile. Tests use it to lay down values
// as if an earlier process had saved them.
VorlundPlatform& bridge() {
    return *VorlundPlatform::getInstance();
}

using VorlundFileTest = SdkJavaTest;

// The first question already saves the mark in Java, yet the second still says yes: the answer is
// held for the process and not worked out again from the stored mark.
TEST_F(VorlundFileTest, FirstLaunchHoldsForTheWholeFirstProcess) {
    EXPECT_TRUE(store().isFirstLaunchGame());
    EXPECT_TRUE(store().isFirstLaunchGame());
    EXPECT_EQ(javaStored("isNewUser_1"), "1");
}

TEST_F(VorlundFileTest, LaterProcessIsNoFirstLaunch) {
    // The mark is there before the store is first asked, just as after an earlier run.
    bridge().setIntForKey("isNewUser_1", 1);
    EXPECT_FALSE(store().isFirstLaunchGame());
}

// Unset is not always zero: the second-day state reads as -2, the prompt and level-statistics
// states as -1. Callers can tell "never set" from a stored 0 or 1 only while these stay as they
// are.
TEST_F(VorlundFileTest, UnsetValuesReadAsTheirDefaults) {
    EXPECT_EQ(store().getIs2DayLoginUser(), -2);
    EXPECT_EQ(store().getPrivacyPromptState(), -1);
    EXPECT_EQ(store().getLevelStatisticsUserState(), -1);
    EXPECT_EQ(store().getTotalAdShowNum(), 0);
    EXPECT_EQ(store().getServerConfigAdVersion(), 0);
    EXPECT_FALSE(store().getAdVipUserSend());
    EXPECT_EQ(store().getServerConfig(), "");
}

TEST_F(VorlundFileTest, CachedValueIsReadOnceAndWrittenThrough) {
    bridge().setIntForKey("TotalAdShowNum", 4);
    // Forgets the seeding call, so that the counts below hold only what the store itself asks.
    clearJavaCalls();
    EXPECT_EQ(store().getTotalAdShowNum(), 4);
    store().addTotalAdShowNum();
    EXPECT_EQ(store().getTotalAdShowNum(), 5);
    // The value is read twice and raised once, but Java is asked a single time. The search text
    // includes the key, so reads of other keys are not counted.
    EXPECT_EQ(countJavaCalls("getIntForKey(\"TotalAdShowNum\""), 1);
    EXPECT_EQ(javaStored("TotalAdShowNum"), "5");
    // The first launch minute is saved on its first read and kept.
    EXPECT_EQ(store().getFirstLaunchMin(), store().getFirstLaunchMin());
    EXPECT_EQ(countJavaCalls("getIntForKey(\"VorlundFirstLaunchMin\""), 1);
    // An unset key would give the "0" passed here, so the minute must have been written.
    EXPECT_NE(javaStored("VorlundFirstLaunchMin", "0"), "0");
}

TEST_F(VorlundFileTest, MaxLevelOnlyRises) {
    bridge().setIntForKey("CurMaxLevel", 7);
    // A level below the stored 7 is ignored, while 9 replaces it and is written through to Java.
    store().setMaxLevel(5);
    EXPECT_EQ(store().getMaxLevel(), 7);
    store().setMaxLevel(9);
    EXPECT_EQ(javaStored("CurMaxLevel"), "9");
}

TEST_F(VorlundFileTest, PerLevelKeysAreSpelledAsStored) {
    // True means that the level has not been marked yet; marking it stores 99.
    EXPECT_TRUE(store().getFirstLevelState(1, 2, 3));
    store().setFirstLevelState(1, 2, 3);
    EXPECT_EQ(javaStored("123"), "99");
    // Triples that print to the same digits share one key.
    store().setFirstLevelState(12, 3, 4);
    // Both (12, 3, 4) and (1, 23, 4) are joined without a separator to "1234", so marking one
    // marks the other. Changing the spelling would lose the marks of existing installs.
    EXPECT_FALSE(store().getFirstLevelState(1, 23, 4));
    store().addLevelFailNum(4);
    store().addLevelFailNum(4);
    EXPECT_EQ(javaStored("4levelFailNum"), "2");
    store().setLevelAdClickSendFinished(6);
    EXPECT_EQ(javaStored("6IsLevelAdClickSend"), "1");
    store().setAdShowForDay(3, 11);
    EXPECT_EQ(store().getAdShowForDay(3), 11);
    store().setServerConfig("{\"ad\":{}}");
    // The app's version is part of the key, so a config saved under one version is not found by
    // another.
    EXPECT_EQ(javaStored("VorlundServerConfig" + std::to_string(kTestAppVersion)), "{\"ad\":{}}");
}

// A count of zero is not cached, so each read goes back to Java until the first play is recorded.
TEST_F(VorlundFileTest, PlaysOfALevelAreAskedWhileThereAreNone) {
    EXPECT_EQ(store().getPlayNumForLevel(8), 0);
    EXPECT_EQ(store().getPlayNumForLevel(8), 0);
    EXPECT_EQ(countJavaCalls("getIntForKey(\"PlayNumForLevel:8\""), 2);
    store().addPlayNumForLevel(8);
    EXPECT_EQ(store().getPlayNumForLevel(8), 1);
    EXPECT_EQ(javaStored("PlayNumForLevel:8"), "1");
}

// An empty id means that it has not arrived yet, so it must not be cached: the store would then
// miss the id once Java has saved it. Two reads give two Java calls, and after a real id was read
// there are none.
TEST_F(VorlundFileTest, DeviceIdIsAskedAgainWhileEmpty) {
    EXPECT_EQ(store().getDeviceId(), "");
    EXPECT_EQ(store().getDeviceId(), "");
    EXPECT_EQ(countJavaCalls("getStringForKey(\"UserDeviceId\")"), 2);
    bridge().setStringForKey("UserDeviceId", "device-1");
    EXPECT_EQ(store().getDeviceId(), "device-1");
    clearJavaCalls();
    EXPECT_EQ(store().getDeviceId(), "device-1");
    EXPECT_TRUE(javaCalls().empty());
}

TEST_F(VorlundFileTest, RandomUserIdIsMadeOnceAndKept) {
    const std::string id = store().getRandomUUID();
    // The id has a fixed length of 50 and is made of lower-case letters and digits alone.
    EXPECT_EQ(id.size(), 50u);
    EXPECT_EQ(id.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos);
    EXPECT_EQ(javaStored("RandomUUID"), id);
    EXPECT_EQ(store().getRandomUUID(), id);
}

// The set is kept as a JSON array, in the order of adding, and scrambled before it goes to Java.
// Adding a package it already holds writes nothing at all.
TEST_F(VorlundFileTest, AdvertisedPackagesAreKeptScrambledAndOnce) {
    store().addAdPackage("org.example.a");
    store().addAdPackage("org.example.b");
    clearJavaCalls();
    store().addAdPackage("org.example.a");
    EXPECT_EQ(countJavaCalls("setStringForKey"), 0);
    const std::string stored = javaStored("VorlundAdPackageSet");
    EXPECT_EQ(VorlundTool::getInstance()->decrypt(stored), "[\"org.example.a\",\"org.example.b\"]");
    EXPECT_EQ(store().getAdPackageSet(), "[\"org.example.a\",\"org.example.b\"]");
    // A set that does not unpack to an array starts again.
    bridge().setStringForKey("VorlundAdPackageSet", "damaged");
    // "damaged" does not unpack, so the new package becomes the only entry and the call does not
    // fail.
    store().addAdPackage("org.example.c");
    EXPECT_EQ(store().getAdPackageSet(), "[\"org.example.c\"]");
    store().setAdDataArrayString("101", "[{\"id\":1}]");
    EXPECT_EQ(store().getAdDataArrayString("101"), "[{\"id\":1}]");
    // The ad data comes back as it was set, but what Java holds is not the plain text. The group's
    // number stands in front of the key.
    EXPECT_NE(javaStored("101VorlundAdDataArrayString"), "[{\"id\":1}]");
}

TEST_F(VorlundFileTest, UserDataForwardsAndKeepsItsOwnValues) {
    VorlundUserData& user = *VorlundUserData::getInstance();
    // Without a login time the value is -1, while play time starts at 0 and adds up: 30 + 12 = 42.
    EXPECT_EQ(user.getCurLoginGameTimeSec(), -1);
    user.addCurPlayGameTimeSec(30);
    user.addCurPlayGameTimeSec(12);
    EXPECT_EQ(user.getCurPlayGameTimeSec(), 42);
    EXPECT_EQ(user.getFirstAppVersion(), kTestAppVersion);
    EXPECT_EQ(user.getCountryCode(), "FR");
    user.setCurLevel(14);
    // The current level goes through to the Java store and does not stay in memory only.
    EXPECT_EQ(javaStored("VorlundCurrentLevel"), "14");
}

}  // namespace
}  // namespace tembril::test
