// The SDK's start-up across launches of the app: each launch is a child process of the test, in the test's data
// folder, with the real JVM and the loopback gateway answering the configuration request. A child reports what
// it saw in a small JSON file, which the test reads once it has ended.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

#include "app/BuildSettings.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/java/JniHelper.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"
#include "sdk/VorlundServerConfig.h"
#include "support/LoopbackGateway.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

constexpr const char* kConfigPath = "/adsaccount/www/gateway.php?act=105&data=";
constexpr const char* kGatewayVariable = "TEMBRIL_TEST_GATEWAY";
constexpr const char* kVersionVariable = "TEMBRIL_TEST_APP_VERSION";
constexpr const char* kReportName = "launch-report.json";
/// The parameter that tells the built-in configuration ("0") from the server's.
constexpr const char* kProbe = "GV";

std::string reportPath() {
    return dataDir() + kReportName;
}

/// Runs frames of 1/60 s until `done` or a wall-clock deadline.
bool runUntil(const std::function<bool()>& done, double wallSeconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::Director::getInstance()->mainLoop(1.0f / 60, false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One launch of the app, run only by a parent test below, which names the gateway and the app version.
TEST(SdkLaunch, DISABLED_OneLaunchForAParentTest) {
    const char* gateway = std::getenv(kGatewayVariable);
    const char* version = std::getenv(kVersionVariable);
    if (gateway == nullptr || version == nullptr) GTEST_SKIP() << "run by a parent test";
    ::testing::internal::CaptureStdout();
    ASSERT_TRUE(startSdkJvm());
    engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", std::string("app.version"),
                                                  std::string(version));
    BuildSettings settings;
    std::string error;
    ASSERT_TRUE(settings.set("host.default", gateway, error)) << error;
    BuildSettings::install(settings);
    engine::FileUtils::getInstance()->addSearchPath(assetsDir() + "res/");

    VorlundFile* store = VorlundFile::getInstance();
    const int storedVersion = store->getServerConfigAdVersion();
    const std::string atStart = VorlundServerConfig::getInstance()->getParametersForKey(kProbe);
    VorlundDelegate delegate;
    VorlundSdk::getInstance()->init(&delegate, 1, 1);
    const bool answered = runUntil([&] { return store->getServerConfigAdVersion() != storedVersion; });

    pz::Json::object report{{"answered", answered},
                            {"atStart", atStart},
                            {"afterAnswer", VorlundServerConfig::getInstance()->getParametersForKey(kProbe)},
                            {"logins", store->getLoginGameNum()},
                            {"uid", store->getRandomUUID()},
                            {"adVersion", store->getServerConfigAdVersion()}};
    const std::string output = ::testing::internal::GetCapturedStdout();
    report["jniWarnings"] = output.find("WARNING") != std::string::npos;
    std::ofstream(reportPath()) << pz::Json(report).dump();
}

class SdkLaunchTest : public ::testing::Test {
protected:
    void TearDown() override {
        gateway.stop();
        // A wrong value in a report tells little by itself: what each launch printed and what the store holds
        // now go out with the failure.
        if (HasFailure())
            std::cout << launchLogs << "Java store at the end:\n" << readFile(dataDir() + "java_store.properties");
    }

    /// The configuration answer: `adJson` scrambled as the server sends it, and the configuration's version.
    static LoopbackGateway::Answer answer(const std::string& probe, const std::string& version) {
        const std::string asset = engine::FileUtils::getInstance()->getStringFromFile(assetsDir() + "res/ad.json");
        pz::Json::object configuration = pz::Json::parse(asset).object_items();
        configuration["parameters"] = pz::Json(pz::Json::object{{kProbe, probe}, {"LSR", "1000"}}).dump();
        const std::string adJson = VorlundTool::getInstance()->encrypt(pz::Json(configuration).dump());
        const pz::Json body =
            pz::Json::object{{"status", 1}, {"data", pz::Json::object{{"adJson", adJson}, {"adVersion", version}}}};
        return LoopbackGateway::ok(body.dump());
    }

    /// Runs one launch of the app at `appVersion` and returns its report.
    pz::Json launch(int appVersion) {
        std::remove(reportPath().c_str());
        char self[4096] = {};
        const ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
        EXPECT_GT(length, 0);
        const std::string command = std::string("/usr/bin/env ") + kSharedDataDirVariable + "='" + dataDir() + "' " +
                                    kGatewayVariable + "='" + gateway.host() + "' " + kVersionVariable + "=" +
                                    std::to_string(appVersion) + " '" + self +
                                    "' --gtest_also_run_disabled_tests"
                                    " --gtest_filter=SdkLaunch.DISABLED_OneLaunchForAParentTest > '" +
                                    dataDir() + "launch.log' 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << readFile(dataDir() + "launch.log");
        launchLogs += "Launch " + std::to_string(++launches) + " at app version " + std::to_string(appVersion) + ":\n" +
                      readFile(dataDir() + "launch.log") + "\n";
        const pz::Json report = pz::Json::parse(readFile(reportPath()));
        EXPECT_TRUE(report["answered"].bool_value()) << readFile(dataDir() + "launch.log");
        EXPECT_FALSE(report["jniWarnings"].bool_value()) << readFile(dataDir() + "launch.log");
        return report;
    }

    /// The configuration requests so far, as the JSON objects they carried.
    std::vector<pz::Json> configRequests() const {
        std::vector<pz::Json> sent;
        for (const LoopbackGateway::Request& request : gateway.requestsTo(kConfigPath)) {
            EXPECT_EQ(request.method, "GET");
            sent.push_back(
                pz::Json::parse(UrlEncodeHelper::url_decode(request.target.substr(std::string(kConfigPath).size()))));
        }
        return sent;
    }

    static std::string readFile(const std::string& path) {
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    LoopbackGateway gateway;
    int launches = 0;
    std::string launchLogs;
};

TEST_F(SdkLaunchTest, TheFirstLaunchAsksOnceAndTheScrambledAnswerAppliesAtOnce) {
    gateway.script(kConfigPath, {answer("42", "5")});
    const pz::Json first = launch(kTestAppVersion);

    const std::vector<pz::Json> sent = configRequests();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0]["adVersion"], pz::Json("0"));
    EXPECT_EQ(sent[0]["appVersion"], pz::Json(std::to_string(kTestAppVersion)));
    EXPECT_EQ(sent[0]["sdkVersion"], pz::Json("3"));
    EXPECT_EQ(sent[0]["packname"], pz::Json(kTestPackage));
    EXPECT_EQ(sent[0]["uid"], first["uid"]);
    EXPECT_EQ(first["uid"].string_value().size(), 50u);
    EXPECT_EQ(first["atStart"], pz::Json("0"));
    EXPECT_EQ(first["afterAnswer"], pz::Json("42"));
    EXPECT_EQ(first["adVersion"], pz::Json(5));
    EXPECT_EQ(first["logins"], pz::Json(1));
}

TEST_F(SdkLaunchTest, ASecondLaunchSendsTheStoredVersionAndTheSameUserAndCountsTwoLogins) {
    gateway.script(kConfigPath, {answer("42", "5"), answer("43", "6")});
    const pz::Json first = launch(kTestAppVersion);
    const pz::Json second = launch(kTestAppVersion);

    const std::vector<pz::Json> sent = configRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["adVersion"], pz::Json("5"));
    EXPECT_EQ(sent[1]["uid"], first["uid"]);
    EXPECT_EQ(second["uid"], first["uid"]);
    EXPECT_EQ(second["logins"], pz::Json(2));
    // The second launch starts from what the first one received.
    EXPECT_EQ(second["atStart"], pz::Json("42"));
    EXPECT_EQ(second["afterAnswer"], pz::Json("43"));
}

TEST_F(SdkLaunchTest, ANewAppVersionStartsFromTheBuiltInConfigurationAgain) {
    gateway.script(kConfigPath, {answer("42", "5"), answer("44", "7")});
    launch(kTestAppVersion);
    const pz::Json updated = launch(kTestAppVersion + 1);

    const std::vector<pz::Json> sent = configRequests();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1]["appVersion"], pz::Json(std::to_string(kTestAppVersion + 1)));
    EXPECT_EQ(updated["atStart"], pz::Json("0"));
    EXPECT_EQ(updated["afterAnswer"], pz::Json("44"));
    EXPECT_EQ(updated["logins"], pz::Json(2));
}

}  // namespace
}  // namespace tembril::test
