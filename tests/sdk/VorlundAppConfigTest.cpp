// The app configuration: "app.txt" read without regard to case, its defaults when it is missing, and the
// install-source version that is decided once and kept.
#include "sdk/VorlundAppConfig.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"

namespace {

using tembril::test::kTestAppVersion;

// Each test puts its asset and any stored version in place before it first asks for the config, so
// that the values are there whenever the config reads them.
class VorlundAppConfigTest : public tembril::test::SdkJavaTest {
protected:
    /// Makes the asset folder hold only this "app.txt" (none for nullptr).
    static void useAsset(const char* text) {
        const std::string folder = tembril::test::dataDir() + "bundle/";
        std::filesystem::create_directories(folder);
        // Opening the stream for writing empties an existing file, so nothing of an earlier asset
        // remains behind the new text.
        if (text) std::ofstream(folder + VorlundAppConfig::kAssetName) << text;
        // Replaces the whole search path, so an "app.txt" from another folder cannot be found
        // instead.
        engine::FileUtils::getInstance()->setSearchPaths({folder});
    }
    // The fallback of -1 tells "nothing stored yet" apart from a real version.
    static int storedVersion() {
        return engine::UserDefault::getInstance()->getIntegerForKey(VorlundAppConfig::kFirstSaveVersionKey, -1);
    }
};

// The defaults are not uniform: the ad SDK and the total-worth flag are on when the asset is
// missing, while Google requests, events and sections are off. A change to a default therefore has
// to be made flag by flag.
TEST_F(VorlundAppConfigTest, WithoutTheAssetEveryGetterGivesItsDefault) {
    useAsset(nullptr);
    VorlundAppConfig* config = VorlundAppConfig::getInstance();
    EXPECT_TRUE(config->isUseAdSdk());
    EXPECT_EQ(config->getEventConfig_InGameTimeIntervalForEvent3_Minute(), 20);
    EXPECT_TRUE(config->isSet0_TotalAdWorth3());
    EXPECT_FALSE(config->isRequestGoogleS2S());
    EXPECT_FALSE(config->isEventOpen("event_48h5dayslogin_open"));
    EXPECT_FALSE(config->isSectionOpenBool("FacebookBid", "FacebookRefreshWith120Second"));
    EXPECT_EQ(config->getGoogleS2SDeviceToken(), "");
    EXPECT_EQ(config->getTestInt("anything"), 0);
    EXPECT_EQ(config->getTestString("anything"), "");
    EXPECT_FLOAT_EQ(config->getBannerRefreshTime("main"), 50);
    // The version falls back to the running app's and is kept.
    EXPECT_EQ(config->getAdSourceStartAppVersion(), kTestAppVersion);
    EXPECT_EQ(config->getAdSourceStartUseEventAppVersion(), kTestAppVersion);
    // Reading the version also writes it, so that a later update of the app still finds the
    // version it started with.
    EXPECT_EQ(storedVersion(), kTestAppVersion);
}

TEST_F(VorlundAppConfigTest, NamesMatchWithoutCaseAndValuesReadBySimpleRules) {
    // Section and key names are written here in a different case from the one the config asks
    // with, and the first key stands before any section. Flags are spelled "off", "Yes", "1" and
    // "t" to cover several accepted words, and "maybe" is one that cannot be read.
    const std::string text =
        "ADSOURCESTARTAPPVERSION = 9\n"
        "[AD]\nISUSEADSDK = off\n"
        "[event_config]\nkInGameTimeIntervalForEvent3 = 7\nevent_48h5dayslogin_open = Yes\n"
        "is_set0_TotalAdWorth3 = maybe\n"
        "[gs2s]\nisRequestGoogleS2S = 1\ngoogleS2SToken = tok-en\ngoogleS2SLinkId = link\n"
        "[is_test_open]\nlevel = 0x10\nname = shown\nflag = t\n"
        "[adidx8x16]\nadIDStr = id-8x16\n"
        "[Banner_Refresh_Time]\nhalf = 12.5\nunit = 12s\nempty =\nblank = \t 30\nhex = 0x10\ninf = inf\n"
        "long = 1" +
        std::string(70, '0') + "\n";
    useAsset(text.c_str());
    VorlundAppConfig* config = VorlundAppConfig::getInstance();
    EXPECT_FALSE(config->isUseAdSdk());
    EXPECT_EQ(config->getEventConfig_InGameTimeIntervalForEvent3_Minute(), 7);
    // The caller's spelling is free as well: the asset has this name in lower case.
    EXPECT_TRUE(config->isEventOpen("EVENT_48H5DAYSLOGIN_OPEN"));
    EXPECT_TRUE(config->isSet0_TotalAdWorth3()) << "an unreadable flag keeps its default";
    EXPECT_TRUE(config->isRequestGoogleS2S());
    EXPECT_EQ(config->getGoogleS2SDeviceToken(), "tok-en");
    EXPECT_EQ(config->getGoogleS2SLinkId(), "link");
    // Whole numbers may be written in hex, so 0x10 gives 16. Refresh times do not allow it, as the
    // "hex" row below shows.
    EXPECT_EQ(config->getTestInt("level"), 16);
    EXPECT_EQ(config->getTestString("name"), "shown");
    EXPECT_TRUE(config->isTestOpen("flag"));
    EXPECT_EQ(config->getADIDx8x16(), "id-8x16");

    // A refresh time must be a plain decimal number from end to end. "12s" is refused as a whole
    // and not read as 12, blanks and a tab before 30 are skipped, and "inf" is refused. "long" is
    // a 1 with 70 zeros, far beyond what a float can hold. Each refused or missing value gives the
    // default of 50.
    const std::pair<const char*, float> refresh[] = {{"half", 12.5f}, {"unit", 50}, {"empty", 50}, {"blank", 30},
                                                     {"hex", 50},     {"inf", 50},  {"long", 50},  {"missing", 50}};
    for (const auto& [name, seconds] : refresh)
        EXPECT_FLOAT_EQ(config->getBannerRefreshTime(name), seconds) << name;

    // With nothing stored, the asset's version is taken ahead of the running app's, and it is this
    // 9 that gets saved.
    EXPECT_EQ(config->getAdSourceStartAppVersion(), 9);
    EXPECT_EQ(storedVersion(), 9);
}

TEST_F(VorlundAppConfigTest, AStoredStartVersionWinsOverTheAsset) {
    // Stands for an earlier run that has already decided the version.
    engine::UserDefault::getInstance()->setIntegerForKey(VorlundAppConfig::kFirstSaveVersionKey, 5);
    useAsset("adSourceStartAppVersion = 9\n");
    EXPECT_EQ(VorlundAppConfig::getInstance()->getAdSourceStartAppVersion(), 5);
    // The asset's 9 must not replace the stored value either.
    EXPECT_EQ(storedVersion(), 5);
}

TEST_F(VorlundAppConfigTest, TheShippedAssetRunsTheAdsAndSendsNoConversionRequests) {
    // Points at the resources that ship with the app, so this test fails when someone edits the
    // shipped settings and not just when the reader changes.
    engine::FileUtils::getInstance()->setSearchPaths({tembril::test::assetsDir() + "res/"});
    VorlundAppConfig* config = VorlundAppConfig::getInstance();
    EXPECT_TRUE(config->isUseAdSdk());
    EXPECT_FALSE(config->isRequestGoogleS2S());
    EXPECT_EQ(config->getEventConfig_InGameTimeIntervalForEvent3_Minute(), 20);
    EXPECT_EQ(config->getAdSourceStartAppVersion(), kTestAppVersion);
}

}  // namespace
