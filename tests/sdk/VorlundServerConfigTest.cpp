// The server configuration: the built-in fallback, the store per app version, sampling, the forced update, fresh
// parameters and the request body.
#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/java/JniHelper.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundServerConfig.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

// The configuration's text is stored under a key that ends in the app version, so each version has
// a slot of its own. The tests read that slot with javaStored. Those that need a stored text write
// it with setServerConfig before they first ask for VorlundServerConfig::getInstance(), so that
// the configuration starts from it.
const std::string kStoreKey = "VorlundServerConfig" + std::to_string(kTestAppVersion);

// A stored configuration whose parameters object is `parameters`, written as text inside a string.
std::string configWith(const std::string& parameters) {
    // The dump escapes the inner text, so {"LSR":"7"} becomes "parameters":"{\"LSR\":\"7\"}". A
    // reader has to parse twice, first the configuration and then the text of its parameters
    // member.
    return pz::Json(
               pz::Json::object{{"ad", pz::Json::object{{"global", pz::Json::object{}}}}, {"parameters", parameters}})
        .dump();
}

class ServerConfigTest : public SdkJavaTest {
protected:
    void SetUp() override {
        SdkJavaTest::SetUp();
        // The built-in asset is found through the search path, so this has to come before a test
        // first asks for the configuration.
        engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    }
};

TEST_F(ServerConfigTest, FirstStartOfAVersionUsesTheBuiltInAssetAndStoresIt) {
    const std::string asset = engine::FileUtils::getInstance()->getStringFromFile(VorlundServerConfig::kAssetName);
    // Two empty texts would also compare equal below, so the test stops here if the asset was not
    // found.
    ASSERT_FALSE(asset.empty());
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    EXPECT_TRUE(config->getJsonServerConfig()["ad"].is_object());
    EXPECT_EQ(javaStored(kStoreKey), asset);
    EXPECT_EQ(config->getServerConfig(), asset);
    // The built-in rates put every user in both samples.
    EXPECT_EQ(VorlundFile::getInstance()->getLevelStatisticsUserState(), 1);
    EXPECT_EQ(VorlundFile::getInstance()->getGTStatisticsUserState(), 1);
}

TEST_F(ServerConfigTest, ANewAppVersionStartsFromTheBuiltInAssetAgain) {
    // This is stored while the device still reports kTestAppVersion, so it lands under kStoreKey.
    // The version moves on before the configuration is first asked for.
    VorlundFile::getInstance()->setServerConfig(configWith(R"({"LSR":"7"})"));
    const int next = kTestAppVersion + 1;
    engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", std::string("app.version"),
                                                  std::to_string(next));
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    // The asset's rate is 1000; a 7 here would mean the old version's text had been read.
    EXPECT_EQ(config->getParametersForKey("LSR"), "1000");
    EXPECT_EQ(javaStored("VorlundServerConfig" + std::to_string(next)),
              engine::FileUtils::getInstance()->getStringFromFile(VorlundServerConfig::kAssetName));
    // The old version's text stays where it was.
    EXPECT_EQ(javaStored(kStoreKey), configWith(R"({"LSR":"7"})"));
}

TEST_F(ServerConfigTest, StoredConfigurationWinsAndItsRatesDrawOnce) {
    VorlundFile* store = VorlundFile::getInstance();
    // The rates sit at the two ends of the scale, where the draw is certain: 0 takes no user and
    // 1000 takes each one. A rate between them would make the expected states a matter of chance.
    store->setServerConfig(configWith(R"({"LSR":"0","GTSR":"1000"})"));
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    EXPECT_EQ(config->getParametersForKey("LSR"), "0");
    EXPECT_EQ(store->getLevelStatisticsUserState(), 0);
    EXPECT_EQ(store->getGTStatisticsUserState(), 1);
    EXPECT_EQ(config->getParametersForKey("missing"), "");
}

TEST_F(ServerConfigTest, SamplingStatesAlreadyDrawnAreKept) {
    VorlundFile* store = VorlundFile::getInstance();
    // Both states are the opposite of what the rates below would draw, so a second draw would flip
    // them and show.
    store->setLevelStatisticsUser(true);
    store->setGTStatisticsUser(false);
    store->setServerConfig(configWith(R"({"LSR":"0","GTSR":"1000"})"));
    VorlundServerConfig::getInstance();
    EXPECT_EQ(store->getLevelStatisticsUserState(), 1);
    EXPECT_EQ(store->getGTStatisticsUserState(), 0);
}

TEST_F(ServerConfigTest, ParametersThatAreNotATextReadAsNothing) {
    // Here parameters is an object instead of a text. Read as parameters, these values would put
    // the user in the samples and force an update, so the zeros below show that none of them was
    // used.
    VorlundFile::getInstance()->setServerConfig(
        R"({"ad":{},"parameters":{"LSR":"1000","GTSR":"1000","IFU":"1","FUTPN":"x.y"}})");
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    EXPECT_TRUE(config->getJsonServerConfig()["ad"].is_object());
    EXPECT_EQ(config->getParametersForKey("LSR"), "");
    EXPECT_EQ(VorlundFile::getInstance()->getLevelStatisticsUserState(), 0);
    EXPECT_EQ(countJavaCalls("forceUpdateGame"), 0);
}

TEST_F(ServerConfigTest, DamagedStoredTextLeavesNoConfigurationAndStaysStored) {
    VorlundFile::getInstance()->setServerConfig("{\"ad\":");
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    // After a failed parse the value is a Json string, not null. Looking up "ad" in it still gives
    // a null value, so code that indexes the configuration needs no check first.
    EXPECT_TRUE(config->getJsonServerConfig().is_string());
    EXPECT_TRUE(config->getJsonServerConfig()["ad"].is_null());
    EXPECT_EQ(javaStored(kStoreKey), "{\"ad\":");
}

TEST_F(ServerConfigTest, OnlyIfuOneWithAPackageForcesTheUpdate) {
    struct Case {
        const char* parameters;
        int forced;
    };
    // IFU has to be exactly the text "1"; "true" does not count, even with a package named.
    const Case cases[] = {{R"({"IFU":"1","FUTPN":"org.example.next"})", 1},
                          {R"({"IFU":"1","FUTPN":""})", 0},
                          {R"({"IFU":"true","FUTPN":"org.example.next"})", 0}};
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    for (const Case& c : cases) {
        // One configuration object serves all the cases, so the recorded calls are cleared for
        // each to count its own.
        clearJavaCalls();
        config->updateJsonParameters(configWith(c.parameters));
        EXPECT_EQ(countJavaCalls("forceUpdateGame"), c.forced) << c.parameters;
    }
}

TEST_F(ServerConfigTest, FreshParametersApplyAtOnceWhileTheStartUpConfigurationStays) {
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    const std::string before = config->getJsonServerConfig().dump();
    config->updateJsonParameters(configWith(R"({"GV":"99","LSR":"5"})"));
    EXPECT_EQ(config->getParametersForKey("GV"), "99");
    EXPECT_EQ(config->getJsonServerConfig().dump(), before);
    // A text that does not parse changes nothing.
    config->updateJsonParameters("not json");
    // LSR still holds the 5 from the update before, so the failed parse did not empty the
    // parameters.
    EXPECT_EQ(config->getParametersForKey("LSR"), "5");
}

TEST(ServerConfigRequest, KeysKeepTheServersOrderAndValuesAreEscaped) {
    // The body is compared as raw text because the order of the keys is part of what is checked;
    // comparing parsed objects would not see it.
    EXPECT_EQ(sdk::serverConfigRequestText(12, 0, "org.example.puzzle", "u1"),
              R"({"sdkVersion":"3","appVersion":"12","adVersion":"0","packname":"org.example.puzzle","uid":"u1"})");
    const std::string odd = sdk::serverConfigRequestText(8, 3, "a\"b", "c\\d\n");
    EXPECT_EQ(odd, R"({"sdkVersion":"3","appVersion":"8","adVersion":"3","packname":"a\"b","uid":"c\\d\n"})");
    // The uid is four characters: c, a backslash, d and a line feed. Parsing the body has to give
    // back exactly these.
    EXPECT_EQ(pz::Json::parse(odd)["uid"].string_value(), "c\\d\n");
}

}  // namespace
}  // namespace tembril::test
