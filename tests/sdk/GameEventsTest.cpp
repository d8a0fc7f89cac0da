// The game-facing events: what reaches the Java layer, the activity's notices as engine events with a JSON
// payload, the app info text and the score report.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "app/BuildSettings.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/java/JniHelper.h"
#include "sdk/GameEvents.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/SdkTestSupport.h"
#include "util/PzHttp.h"
#include "util/PzLog.h"

namespace tembril::test {
namespace {

class GameEventsTest : public SdkJavaTest {
protected:
    void TearDown() override {
        // A level event starts the ad bookkeeping, whose requests (with no host set) fail in a later frame; their
        // answers must land before the director goes, or the hand-back would make a new one.
        for (int frame = 0; frame < 30; ++frame) {
            engine::Director::getInstance()->mainLoop(0, false);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // The engine's objects made during the test go with it.
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        SdkJavaTest::TearDown();
    }
};

TEST_F(GameEventsTest, LevelEventsReachTheJavaLayerWithEmptyTexts) {
    const struct {
        std::function<void()> event;
        std::vector<std::string> records;
    } cases[] = {
        {[] { onEvent_startLevel(8, 1001, "any", true); }, {"onEvent_startLevel(8, 1001, \"\")"}},
        {[] { onEvent_failLevel(8, 2, "text", "info"); }, {"onEvent_failLevel(8, 2, \"\", \"\")"}},
        {[] { onEvent_finishLevel(8, 3, "text", "info", 10, 200, 3, 1, 2); }, {"onEvent_finishLevel(8, 3, \"\")"}},
        {[] { onEvent_replayLevel(8, 4, "info"); }, {}},
        {[] { onEvent_quitLevel(8, 5, "info"); }, {}},
        {[] { onEvent_customInt("note", 1003, 1); }, {}},
        {[] {
             onEvent_firebase("name", {{"k", "v"}});
         },
         {}},
    };
    for (const auto& entry : cases) {
        clearJavaCalls();
        entry.event();
        // The level statistics behind these events read and write the Java store too; only the events count here.
        std::vector<std::string> events;
        for (const std::string& call : javaCalls())
            if (call.rfind("onEvent_", 0) == 0) events.push_back(call);
        EXPECT_EQ(events, entry.records);
    }
}

TEST_F(GameEventsTest, TheDebugLogGetsEachEventsParameters) {
    PzLog::instance().setEnable(true);
    onEvent_startLevel(8, 1001, "any", false);
    onEvent_finishLevel(8, 3, "text", "info", 10, 200, 3, 1, 2);
    onEvent_customInt("note", 1003, 1);
    onEvent_customInt5("five", 7);
    onEvent_firebase("tap", {{"k", "v"}});
    EXPECT_EQ(PzLog::AllLog, (std::vector<std::string>{
                                 "平台:GT\n事件:onEvent_startLevel\n参数:level:1001,type:8,",
                                 "平台:GT\n事件:onEvent_finishLevel\n参数:curLevelSkill:1,level:3,moves:10,score:200,"
                                 "skillLv:2,star:3,type:8,",
                                 "平台:GT\n事件:CustomInt\n参数:1003:1,备注:note,",
                                 "平台:GT\n事件:CustomInt5\n参数:5:7,备注:five,",
                                 "平台:Firebase\n事件:tap\n参数:k:v,",
                             }));
    PzLog::instance().setEnable(false);
}

TEST_F(GameEventsTest, NoticesDispatchTheirParsedJsonAndAreKeptInArrivalOrder) {
    std::vector<pz::Json> heard;
    int other = 0;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    events->addCustomEventListener("VMPercent", [&](engine::EventCustom* event) {
        if (const pz::Json* value = event->payload<pz::Json>()) {
            heard.push_back(*value);
        } else {
            ++other;
        }
    });
    executeCppNotiFun("VMPercent", "{\"percent\":40}");
    executeCppNotiFun("VMPercent", "not json");
    executeCppNotiFun("VMPercent", "{\"percent\":100}");
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[0]["percent"].int_value(), 40);
    EXPECT_TRUE(heard[1].is_null());
    EXPECT_EQ(heard[2]["percent"].int_value(), 100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(g_notifyEventsMap["VMPercent"], heard);
    events->removeCustomEventListeners("VMPercent");
}

TEST_F(GameEventsTest, AppInfoJoinsNamePackageAndVersion) {
    ASSERT_TRUE(engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", "app.name", "Game"));
    ASSERT_TRUE(engine::java::JniHelper::callStaticVoidMethod("tembril/host/Device", "set", "app.versionName", "1.0"));
    EXPECT_EQ(getAppInfo(false), "Game__1.0");
    EXPECT_EQ(getAppInfo(true), std::string("Game_") + kTestPackage + "_1.0");
}

TEST_F(GameEventsTest, TheScoreReportPostsItsArrayToTheConfiguredServer) {
    LoopbackServer server;
    std::string body;
    server.http().Post("/", [&](const httplib::Request& request, httplib::Response& response) {
        body = request.body;
        response.set_content("ignored", "text/plain");
    });
    server.start();
    std::string error;
    const std::optional<BuildSettings> settings = BuildSettings::load("", {{"host.default", server.url("")}}, error);
    ASSERT_TRUE(settings) << error;
    BuildSettings::install(*settings);
    g7070LevelScoreRport(5, 120, "t \"x\"");
    // A few frames more let the ignored answer arrive, so that nothing is left in flight.
    int frames = 0;
    EXPECT_TRUE(runFramesUntil([&] { return server.requestCount() > 0 && ++frames > 10; }));
    EXPECT_EQ(body, "act=-1&data=" + pz::http::UrlEncode("[5,120,\"\",\"t \\\"x\\\"\"]"));
    BuildSettings::install(BuildSettings());
}

TEST_F(GameEventsTest, AnUnconfiguredBuildSendsNoScore) {
    BuildSettings::install(BuildSettings());
    LoopbackServer server;
    server.start();
    g7070LevelScoreRport(5, 120, "t");
    runFrames(10);
    EXPECT_EQ(server.requestCount(), 0u);
}

}  // namespace
}  // namespace tembril::test
