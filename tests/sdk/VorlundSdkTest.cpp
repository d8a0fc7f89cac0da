// The SDK's life-cycle hooks and the rules of the configuration answer, with the real JVM behind the SDK store:
// play time credited at the background and at level ends, the device id asked only while none is stored, and
// answers that store a configuration, only its version, or nothing, also when they are too large to take.
#include "sdk/VorlundSdk.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "adWorth/UnityEventManager.h"
#include "app/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "sdk/AdSource/IDFATool.h"
#include "sdk/Tool/PayloadPacking.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundServerConfig.h"
#include "sdk/VorlundUserData.h"
#include "support/Frames.h"
#include "support/LoopbackGateway.h"
#include "support/SdkTestSupport.h"
#include "support/Stderr.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

constexpr double kStart = 1700000000;
const std::string kStoreKey = "VorlundServerConfig" + std::to_string(kTestAppVersion);

class VorlundSdkTest : public SdkJavaTest {
protected:
    void SetUp() override {
        SdkJavaTest::SetUp();
        engine::Clock::instance().setFixed(kStart);
        engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");
    }
    void TearDown() override {
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        engine::Clock::instance().reset();
        SdkJavaTest::TearDown();
    }

    VorlundSdk* sdk = VorlundSdk::getInstance();
    VorlundFile* store = VorlundFile::getInstance();
};

/// Stretches of play and what they credit: a clock set back credits nothing, a long stay at most ten hours.
struct Span {
    int seconds;
    int credited;
};
const Span kSpans[] = {{600, 600}, {11 * 3600, 36000}, {-3600, 0}, {0, 0}};

TEST_F(VorlundSdkTest, TheBackgroundCreditsTheSpanSinceTheForegroundCappedAndNeverNegative) {
    for (const Span& span : kSpans) {
        sdk->applicationWillEnterForeground();
        const int total = store->getGameTotalTimeSec();
        const int login = VorlundUserData::getInstance()->getCurPlayGameTimeSec();
        engine::Clock::instance().jump(span.seconds);
        sdk->applicationDidEnterBackground();
        EXPECT_EQ(store->getGameTotalTimeSec() - total, span.credited) << span.seconds;
        EXPECT_EQ(VorlundUserData::getInstance()->getCurPlayGameTimeSec() - login, span.credited) << span.seconds;
        // Time in the background is not credited: the foreground starts the count again.
        engine::Clock::instance().jump(500);
    }
}

TEST_F(VorlundSdkTest, ALevelEndCreditsTheWholeLevelAndTheCappedPlayAndCountsPlayAgain) {
    for (const Span& span : kSpans) {
        sdk->applicationWillEnterForeground();
        sdk->levelStart(3);
        const int levels = store->getLevelTotalTimeSec();
        const int total = store->getGameTotalTimeSec();
        engine::Clock::instance().jump(span.seconds);
        sdk->levelEnd(3, 1);
        EXPECT_EQ(store->getLevelTotalTimeSec() - levels, std::max(span.seconds, 0)) << span.seconds;
        EXPECT_EQ(store->getGameTotalTimeSec() - total, span.credited) << span.seconds;
        // The play time counts again from the level end.
        engine::Clock::instance().jump(20);
        sdk->applicationDidEnterBackground();
        EXPECT_EQ(store->getGameTotalTimeSec() - total, span.credited + 20) << span.seconds;
    }
    EXPECT_EQ(store->getPlayNumForLevel(3), static_cast<int>(std::size(kSpans)));
}

TEST_F(VorlundSdkTest, TheDeviceIdIsAskedOfJavaOnlyWhileNoneIsStored) {
    sdk->requestDeviceId();
    EXPECT_EQ(countJavaCalls("requestDeviceId"), 1);
    clearJavaCalls();
    store->setDeviceId("known-device");
    sdk->requestDeviceId();
    EXPECT_EQ(countJavaCalls("requestDeviceId"), 0);
}

/// A configuration answer from the gateway around a configuration text and a version.
std::string answer(const std::string& configuration, const pz::Json& version) {
    pz::Json::object data{{"adJson", VorlundTool::getInstance()->encrypt(configuration)}};
    if (!version.is_null()) data["adVersion"] = version;
    return pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump();
}

TEST_F(VorlundSdkTest, AnswersThatDoNotUnpackToJsonStoreNothing) {
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    const std::string stored = javaStored(kStoreKey);
    const std::string failures[] = {
        "NETWORK_FAIL",
        "[1,2]",
        R"({"status":1})",
        R"({"data":"adJson"})",
        R"({"data":{"adVersion":"8"}})",
        R"({"data":{"adJson":"not scrambled","adVersion":"8"}})",
        answer("{\"ad\":", pz::Json("8")),
    };
    for (const std::string& text : failures) {
        sdk->onConfigDataAnswer(text);
        EXPECT_EQ(javaStored(kStoreKey), stored) << text;
        EXPECT_EQ(store->getServerConfigAdVersion(), 0) << text;
        EXPECT_EQ(config->getParametersForKey("GV"), "0") << text;
    }
}

TEST_F(VorlundSdkTest, AConfigurationWithAdIsStoredSortedAndCompactAndItsParametersApplyAtOnce) {
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    const std::string startUp = config->getJsonServerConfig().dump();
    const std::string received = R"({ "parameters": "{\"GV\":\"31\"}", "ad": { "z": 1, "a": [1, 2] } })";
    sdk->onConfigDataAnswer(answer(received, pz::Json("12")));
    EXPECT_EQ(javaStored(kStoreKey), R"({"ad":{"a":[1,2],"z":1},"parameters":"{\"GV\":\"31\"}"})");
    EXPECT_EQ(config->getParametersForKey("GV"), "31");
    EXPECT_EQ(store->getServerConfigAdVersion(), 12);
    // The ads read the configuration only at start-up; the next launch sees it.
    EXPECT_EQ(config->getJsonServerConfig().dump(), startUp);
}

TEST_F(VorlundSdkTest, AConfigurationWithoutAdStoresOnlyTheVersion) {
    VorlundServerConfig* config = VorlundServerConfig::getInstance();
    const std::string stored = javaStored(kStoreKey);
    sdk->onConfigDataAnswer(answer(R"({"parameters":"{\"GV\":\"31\"}"})", pz::Json("6")));
    EXPECT_EQ(javaStored(kStoreKey), stored);
    EXPECT_EQ(config->getParametersForKey("GV"), "0");
    EXPECT_EQ(store->getServerConfigAdVersion(), 6);
    // A version that is not a text stores 0; an answer without one keeps the stored version.
    sdk->onConfigDataAnswer(answer(R"({"parameters":""})", pz::Json(7)));
    EXPECT_EQ(store->getServerConfigAdVersion(), 0);
    store->setServerConfigAdVersion(4);
    sdk->onConfigDataAnswer(answer(R"({"parameters":""})", pz::Json()));
    EXPECT_EQ(store->getServerConfigAdVersion(), 4);
}

/// The whole start-up against a gateway that answers every host.
class VorlundSdkStartTest : public VorlundSdkTest {
protected:
    static constexpr const char* kEvents = "/v1/events?";
    static constexpr const char* kConfig = "/adsaccount/www/gateway.php?act=105&data=";

    void SetUp() override {
        VorlundSdkTest::SetUp();
        BuildSettings settings;
        std::string error;
        ASSERT_TRUE(settings.set("host.default", gateway.host(), error)) << error;
        BuildSettings::install(settings);
        // The ads network's ids from an earlier attribution answer.
        UnityEventManager::GetUnityEventManager()->SaveActData("campaign", "record", "game");
    }
    void TearDown() override {
        gateway.stop();
        VorlundSdkTest::TearDown();
    }

    /// Starts the SDK and runs frames until the configuration request and `more` others have reached the
    /// gateway, and a little longer.
    void start(size_t more) {
        sdk->init(&delegate, 1, 1);
        EXPECT_TRUE(runFramesUntil([&] { return gateway.requestsTo(kConfig).size() == 1; }, 5));
        runFramesUntil([&] { return gateway.requestsTo(kEvents).size() >= more; }, 2);
        runFrames(30);
    }

    VorlundDelegate delegate;
    LoopbackGateway gateway;
};

TEST_F(VorlundSdkStartTest, AKnownAdvertisingIdSendsTheLaunchSessionEventWithIt) {
    engine::UserDefault::getInstance()->setStringForKey(IDFATool::kIdentifierKey, "ad-id-7");
    start(1);
    const std::vector<LoopbackGateway::Request> events = gateway.requestsTo(kEvents);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_NE(events[0].target.find("aid=ad-id-7&"), std::string::npos) << events[0].target;
    EXPECT_NE(events[0].target.find("session"), std::string::npos) << events[0].target;
    EXPECT_EQ(store->getLoginGameNum(), 1);
}

TEST_F(VorlundSdkStartTest, WithoutAnAdvertisingIdNoSessionEventIsSent) {
    start(0);
    EXPECT_TRUE(gateway.requestsTo(kEvents).empty());
}

/// The configuration request through the gateway client, with the SDK log on, against answers too large to take.
class VorlundSdkConfigRequestTest : public VorlundSdkTest {
protected:
    static constexpr const char* kConfig = "/adsaccount/www/gateway.php?act=105&data=";
    /// The log's words for a body or an unpacked text that passes `limit`.
    static std::string pastTheLimit(size_t limit) { return "passes the limit of " + std::to_string(limit) + " bytes"; }

    void SetUp() override {
        VorlundSdkTest::SetUp();
        ASSERT_EQ(engine::net::HttpClient::kMaxAnswerBytes, size_t{1} << 20);
        BuildSettings settings;
        std::string error;
        ASSERT_TRUE(settings.set("host.default", gateway.host(), error)) << error;
        BuildSettings::install(settings);
        VorlundTool::SetLogMode(true);
    }
    void TearDown() override {
        VorlundTool::SetLogMode(false);
        gateway.stop();
        VorlundSdkTest::TearDown();
    }

    /// Sends the request and runs frames until a line holding `awaited` is written; returns every line.
    std::vector<std::string> requestUntil(const std::string& awaited) {
        StderrWatch watch;
        sdk->requestConfigDataFromServer();
        EXPECT_TRUE(runFramesUntil([&] { return watch.saw(awaited); }, 20)) << awaited;
        return watch.lines();
    }
    static size_t count(const std::vector<std::string>& lines, const std::string& part) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(part) != std::string::npos; });
    }
    void expectNothingTaken(const std::string& stored) {
        EXPECT_EQ(javaStored(kStoreKey), stored);
        EXPECT_EQ(VorlundServerConfig::getInstance()->getParametersForKey("GV"), "0");
        EXPECT_EQ(store->getServerConfigAdVersion(), 0);
    }

    /// A configuration the game takes, which a padding member of `padding` bytes can make as large as needed.
    static std::string configuration(size_t padding) {
        return R"({"ad":{},"parameters":"{\"GV\":\"31\"}","padding":")" + std::string(padding, ' ') + "\"}";
    }

    LoopbackGateway gateway;
};

TEST_F(VorlundSdkConfigRequestTest, AnAnswerPastTheLimitFailsAfterTheRetryWithOneLineForEachTry) {
    const std::string stored = javaStored(kStoreKey);
    pz::Json::object body = pz::Json::parse(answer(configuration(0), pz::Json("9"))).object_items();
    body["padding"] = std::string(engine::net::HttpClient::kMaxAnswerBytes, ' ');
    gateway.script(kConfig, {LoopbackGateway::ok(pz::Json(body).dump())});

    const std::vector<std::string> lines = requestUntil("NETWORK_FAIL");
    EXPECT_EQ(gateway.requestsTo(kConfig).size(), 2u) << "one try and one retry";
    EXPECT_EQ(count(lines, pastTheLimit(engine::net::HttpClient::kMaxAnswerBytes)), 2u);
    expectNothingTaken(stored);
}

TEST_F(VorlundSdkConfigRequestTest, AConfigurationThatUnpacksPastTheLimitIsRefusedAndTheAnswerLoggedCut) {
    const std::string stored = javaStored(kStoreKey);
    const std::string text = answer(configuration(sdk::packing::kMaxUnpackedBytes), pz::Json("9"));
    ASSERT_LT(text.size(), 16u * 1024) << "a small answer";
    gateway.script(kConfig, {LoopbackGateway::ok(text)});

    const std::vector<std::string> lines = requestUntil("data.adJson不能被解析为json");
    EXPECT_EQ(gateway.requestsTo(kConfig).size(), 1u);
    EXPECT_EQ(count(lines, pastTheLimit(sdk::packing::kMaxUnpackedBytes)), 1u);
    expectNothingTaken(stored);
    // The answer's line shows its start and the line's whole length; no line is much longer than 300 bytes.
    const auto answerLine = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("发送广告配置请求回调") != std::string::npos;
    });
    ASSERT_NE(answerLine, lines.end());
    EXPECT_NE(answerLine->find(text.substr(0, 100)), std::string::npos) << *answerLine;
    EXPECT_NE(answerLine->find(" bytes in all)"), std::string::npos) << *answerLine;
    for (const std::string& line : lines)
        EXPECT_LE(line.size(), 340u) << line.substr(0, 340);
}

}  // namespace
}  // namespace tembril::test
