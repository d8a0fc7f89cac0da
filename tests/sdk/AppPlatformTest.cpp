// The app's Java classes as the library reaches them: every function calls its Java method with its arguments in
// order, every native the classes declare binds, and on a desktop links, pictures and videos behave as a phone's
// would from the game's side.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "JavaNatives.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JavaRuntime.h"
#include "engine/java/JniHelper.h"
#include "engine/render/Image.h"
#include "sdk/GameEvents.h"
#include "sdk/NativeUtilities.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

using engine::java::JniHelper;

// Tests the app's native functions against a Java layer that runs on the desktop. A table compares
// the Java call each listed function makes with an expected record, and the other tests look at
// effects: answers, opened links, copied pictures, an exported video and dispatched notices. The
// fixture points the writable path at the test's data folder and collects opened addresses. Links
// and video steps are queued by the call and happen only when deliver() runs the callback queue.
// The last test needs a process without a JVM.
struct AppCall {
    std::function<void()> call;
    const char* record;  ///< the Java layer's record of the call
};

/// Every function that makes a Java call, each once, with the record its arguments must give.
std::vector<AppCall> everyCall() {
    // The function and the recorded method often differ in name: getOpenUUid() is recorded as
    // getInstallationUUID(). The record also shows what is held back, as with GetConfig, which
    // passes on its key but not the fallback.
    return {
        {[] { CP::onEvent_startLevel(8, 1001, "t"); }, "onEvent_startLevel(8, 1001, \"t\")"},
        {[] { CP::onEvent_failLevel(8, 2, "a", "b"); }, "onEvent_failLevel(8, 2, \"a\", \"b\")"},
        {[] { CP::onEvent_finishLevel(1, 3, "t"); }, "onEvent_finishLevel(1, 3, \"t\")"},
        {[] { onEvent("rate2shop"); }, "onEvent(\"rate2shop\")"},
        {[] { setIntSpareListForIndex(3, 7); }, "return_setIntSpareListForIndex(3, 7)"},
        {[] { setGroup1_10(4); }, "return_setGroup1_10(4)"},
        {[] { ShowHighScore(120, "board"); }, "showHighScore(120, \"board\")"},
        {[] { ShowShare("share me"); }, "ShowShare(\"share me\")"},
        {[] { sendMail("", "s", "b"); }, "sendMail(\"\", \"s\", \"b\")"},
        {[] { showEvaluateDialogForDefault(); }, "showEvaluateDialogForDefault()"},
        {[] { goRating(); }, "goRating()"},
        {[] { goMoreApp("dev"); }, "goMoreApp(\"dev\")"},
        {[] { goToAppStore("org.example.x"); }, "goToAppStore(\"org.example.x\")"},
        {[] { isAppInstalled("org.example.x"); }, "isAppInstalled(\"org.example.x\")"},
        {[] { getAppName(); }, "getAppName()"},
        {[] { getCurVersion(); }, "getCurVersion()"},
        {[] { getAppIdOrPackageName(); }, "getPackNameStr()"},
        {[] { getOpenUUid(); }, "getInstallationUUID()"},
        {[] { getDeviceInfo(); }, "getDeviceInfo()"},
        {[] { getUmAppKey(); }, "getUmAppKey()"},
        {[] { getCrashReportId(); }, "getCrashKey()"},
        {[] { getChannel(); }, "getSdkChannel()"},
        {[] { getPrefXmlsSize(); }, "getPrefXmlSizeInfo()"},
        {[] { getDeviceMemory(); }, "getDeviceMemory()"},
        {[] { sendGpCustomEvent("e", 5); }, "sendGpCustomEvent(\"e\", 5)"},
        {[] { setScreenKeepOn(); }, "setScreenKeepOn()"},
        {[] { createSaveImg("dir", "pic.png"); }, "createSaveImg(\"dir\", \"pic.png\")"},
        {[] { createShareImg("dir", "pic.png"); }, "createShareImg(\"dir\", \"pic.png\")"},
        // The directory comes first; size and frame rate stay behind.
        {[] { createSaveMp4(480, 640, "frame", 9, "dir", 24.0f); }, "createSaveMp4(\"dir\", \"frame\", 9)"},
        {[] { createShareMp4(480, 640, "frame", 9, "dir", 24.0f); }, "createShareMp4(\"dir\", \"frame\", 9)"},
        {[] { GetConfig("key", "fallback"); }, "GetUMConfig(\"key\")"},
        {[] { beOfferWallPlayer(); }, "beOfferWallPlayer()"},
        {[] { getABTestManual(); }, "getABTestManual()"},
        {[] { putInt("a", "b", 3); }, "putIntForKey(\"a\", \"b\", 3)"},
        {[] { putString("a", "b", "c"); }, "putStringForKey(\"a\", \"b\", \"c\")"},
        {[] { getInt("a", "b"); }, "getIntForKey(\"a\", \"b\")"},
        {[] { getString("a", "b"); }, "getStringForKey(\"a\", \"b\")"},
    };
}

class AppPlatformTest : public SdkJavaTest {
protected:
    // The base set-up goes first; the writable path and the link handler are then put in place for
    // this test alone.
    void SetUp() override {
        SdkJavaTest::SetUp();
        engine::FileUtils::getInstance()->setWritablePath(dataDir());
        // The handler holds a pointer to this fixture, so TearDown has to remove it before the
        // fixture is gone. Returning true reports the address as opened, and no real browser is
        // involved.
        engine::Application::instance().setOpenURLHandler([this](const std::string& url) {
            opened.push_back(url);
            return true;
        });
    }
    void TearDown() override {
        engine::Application::instance().setOpenURLHandler(nullptr);
        // The engine's objects made during the test go with it.
        engine::Director::destroyInstance();
        // Drained after the director is destroyed, so that objects released into the pool during
        // its destruction are freed as well, and before the base class tears down.
        engine::AutoreleasePool::current().drain();
        SdkJavaTest::TearDown();
    }

    static void setFact(const std::string& name, const std::string& value) {
        // A failed assertion here leaves only this helper; the calling test is marked as failed
        // but runs on.
        ASSERT_TRUE(JniHelper::callStaticVoidMethod("tembril/host/Device", "set", name, value));
    }
    // Runs only the callback queue, not the director's main loop, and each round counts as a 60th
    // of a second.
    static void deliver(int frames) {
        for (int i = 0; i < frames; ++i)
            engine::java::deliverQueuedCallbacks(1.0 / 60);
    }

    // Addresses passed to the link handler, in the order they were opened.
    std::vector<std::string> opened;
};

TEST_F(AppPlatformTest, EveryFunctionCallsItsJavaMethodWithItsArgumentsInOrder) {
    for (const AppCall& entry : everyCall()) {
        // Cleared for each entry, because the comparison below expects exactly one call: a
        // function that made a second Java call would fail as well.
        clearJavaCalls();
        // A method that cannot be found or that throws shows up on the error output, so those two
        // messages are searched for. Other lines are allowed, since for example a link without an
        // address reports that nothing was opened.
        const std::vector<std::string> errors = stderrOf([&] { entry.call(); });
        for (const std::string& line : errors) {
            EXPECT_EQ(line.find("java: no Java"), std::string::npos) << entry.record << ": " << line;
            EXPECT_EQ(line.find("Java exception"), std::string::npos) << entry.record << ": " << line;
        }
        EXPECT_EQ(javaCalls(), std::vector<std::string>{entry.record});
    }
}

TEST_F(AppPlatformTest, EveryNativeTheJavaClassesDeclareIsExported) {
    for (const char* owner : {kAppActivityClass, "a/a/a/platform"}) {
        const std::vector<std::string> natives = nativeMethodsOf(owner);
        // Without this check an empty list would skip the loop and the test would pass without
        // looking at a single method.
        EXPECT_FALSE(natives.empty()) << owner;
        for (const std::string& method : natives)
            EXPECT_TRUE(isExported(jniExportName(owner, method))) << jniExportName(owner, method);
    }
    // This class declares no natives, so it needs no exports; one added later fails here until it
    // is covered.
    EXPECT_EQ(nativeMethodsOf(kAppUtilsClass), std::vector<std::string>{});
}

TEST_F(AppPlatformTest, AnswersComeFromTheJavaLayer) {
    EXPECT_EQ(getAppName(), "Tembril");
    EXPECT_EQ(getAppIdOrPackageName(), kTestPackage);
    EXPECT_TRUE(isAppInstalled(kTestPackage));
    EXPECT_FALSE(isAppInstalled("org.example.other"));
    // A number that was never stored reads as -1, so a stored -1 cannot be told from a missing
    // one.
    EXPECT_EQ(getInt("scores", "best"), -1);
    EXPECT_EQ(getString("scores", "name"), "");
    // The pair "scores" and "best" joins to "scoresbest", just as "score" and "sbest" do. The
    // lookup with the second pair further down would find this 42 if the store used a joined key.
    putInt("scores", "best", 42);
    putString("scores", "name", kTestPackage);
    EXPECT_EQ(getInt("scores", "best"), 42);
    EXPECT_EQ(getString("scores", "name"), kTestPackage);
    // The two texts are a pair, not one joined key.
    EXPECT_EQ(getInt("score", "sbest"), -1);
    const std::string id = getOpenUUid();
    EXPECT_FALSE(id.empty());
    // The identifier is kept between calls, not made anew for each.
    EXPECT_EQ(getOpenUUid(), id);
    // While Java runs, an unset key does not bring back the fallback; that value is returned when
    // the Java method cannot be called, as the test without a JVM shows.
    EXPECT_EQ(GetConfig("unset", "fallback"), "");
    // The fact's name is the config key behind "config.", so "interval" is answered from
    // "config.interval".
    setFact("config.interval", "30");
    EXPECT_EQ(GetConfig("interval", "fallback"), "30");
    EXPECT_EQ(getSafeAeraTopPercent(), 0.0f);
}

TEST_F(AppPlatformTest, LinksOpenInALaterFrameOnlyWhenTheirAddressIsSet) {
    // None of the three calls has an address yet, and each reports this in a line of its own.
    const std::vector<std::string> lines = stderrOf([] {
        goRating();
        goToAppStore("org.example.x");
        sendMail("", "subject", "body");
    });
    EXPECT_EQ(lines.size(), 3u);
    for (const std::string& line : lines)
        EXPECT_NE(line.find("nothing opened"), std::string::npos) << line;

    setFact("link.rating", "https://store.example/rate");
    setFact("link.store", "https://store.example/app?id=");
    goRating();
    // The "&" has to come out as "%26"; left as it is, it would end the id and start another query
    // parameter.
    goToAppStore("org.example.x&y");
    sendMail("help@example.org", "Feedback for Game", "Please tell us:\n");
    // The calls only queue the links. One round of delivery then opens all three in call order,
    // with the mail's spaces, colon and line break percent-encoded.
    EXPECT_TRUE(opened.empty());
    deliver(1);
    EXPECT_EQ(opened, (std::vector<std::string>{
                          "https://store.example/rate",
                          "https://store.example/app?id=org.example.x%26y",
                          "mailto:help@example.org?subject=Feedback%20for%20Game&body=Please%20tell%20us%3A%0A",
                      }));
}

TEST_F(AppPlatformTest, ASharedOrSavedPictureIsCopiedIntoTheDataFolder) {
    // The hex escape ends at "P", which is no hex digit. The text is not a real picture, so equal
    // contents show that the bytes are copied and not decoded and saved again.
    const std::string picture = "\x89PNG picture bytes";
    std::filesystem::create_directories(dataDir() + "work");
    { std::ofstream(dataDir() + "work/pic.png", std::ios::binary) << picture; }
    createShareImg(dataDir() + "work", "pic.png");
    createSaveImg(dataDir() + "work", "pic.png");
    // The prefix keeps the two copies of one picture apart, so sharing does not overwrite a saved
    // one.
    for (const char* copy : {"Pictures/shared-pic.png", "Pictures/saved-pic.png"}) {
        std::ifstream in(dataDir() + copy, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), picture) << copy;
    }
    // A missing picture is reported and leaves nothing behind.
    const std::vector<std::string> lines = stderrOf([] { createSaveImg(dataDir() + "work", "none.png"); });
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "Pictures/saved-none.png"));
}

TEST_F(AppPlatformTest, AVideoExportWritesAnAnimatedPictureAndReportsItsProgress) {
    std::vector<double> percents;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // The listener writes into a local vector, so it has to be removed before the test returns.
    events->addCustomEventListener("VMPercent", [&](engine::EventCustom* event) {
        if (const pz::Json* value = event->payload<pz::Json>()) percents.push_back((*value)["percent"].number_value());
    });
    // 8 by 6 pixels of four bytes each, 192 bytes in all.
    const std::vector<uint8_t> grey(8 * 6 * 4, 128);
    for (int i = 0; i < 3; ++i) {
        engine::RefPtr<engine::Image> frame(engine::Image::create());
        ASSERT_TRUE(frame->initWithRawData(grey.data(), 8, 6));
        ASSERT_TRUE(frame->saveToFile(dataDir() + "frame" + std::to_string(i) + ".jpg", true));
    }
    // The number is the index of the last frame, not a count: 2 stands for frames 0, 1 and 2.
    createShareMp4(480, 640, "frame", 2, dataDir(), 24.0f);
    EXPECT_TRUE(percents.empty());
    deliver(4);
    // Each finished frame reports its share rounded down: 1 of 3 gives 33, 2 of 3 gives 66 and the
    // last gives 100.
    EXPECT_EQ(percents, (std::vector<double>{33, 66, 100}));
    std::ifstream video(dataDir() + "Videos/shared-frame.gif", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(video), {}).substr(0, 6), "GIF89a");

    // Frames 3 to 5 are missing: the export fails there and leaves no file behind.
    percents.clear();
    createSaveMp4(480, 640, "frame", 5, dataDir(), 24.0f);
    deliver(6);
    // Index 5 means six frames, so the three existing ones report 16, 33 and 50. The missing
    // fourth reports -1 and ends the export, as nothing follows it.
    EXPECT_EQ(percents, (std::vector<double>{16, 33, 50, -1}));
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "Videos/saved-frame.gif"));
    // A failed export may leave neither the final name nor the temporary one.
    EXPECT_FALSE(std::filesystem::exists(dataDir() + "Videos/saved-frame.gif.tmp"));
    events->removeCustomEventListeners("VMPercent");
}

TEST_F(AppPlatformTest, ANoticeNameIsLoggedAsTextAndStillDispatched) {
    int heard = 0;
    engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    // The name holds printf directives. Used as a format string, it would read arguments that were
    // never passed and the log line would not show it unchanged.
    events->addCustomEventListener("100%s%n", [&](engine::EventCustom*) { ++heard; });
    const std::vector<std::string> lines =
        stderrOf([] { JniHelper::callStaticVoidMethod(kAppActivityClass, "CPPNotiFun", "100%s%n", "{\"a\":1}"); });
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines.front().find("CPPNotiFun: 100%s%n"), std::string::npos) << lines.front();
    // The listener has run although no queued callbacks were delivered: this notice is dispatched
    // during the call itself.
    EXPECT_EQ(heard, 1);
    // Looking up a missing name in the map creates an empty entry, and front() on an empty list is
    // undefined, so the test has to stop here if nothing was kept.
    ASSERT_EQ(g_notifyEventsMap["100%s%n"].size(), 1u);
    EXPECT_EQ(g_notifyEventsMap["100%s%n"].front()["a"].int_value(), 1);
    events->removeCustomEventListeners("100%s%n");
}

// No JVM in this process: every function gives its value for a missing method.
TEST(AppPlatformWithoutJava, MissingMethodsGiveTheirNeutralValues) {
    // The test uses no fixture, so it does not start Java itself. If something else in the process
    // had started it, the values below would come from real methods and prove nothing.
    ASSERT_FALSE(engine::java::JavaRuntime::isRunning());
    // The captured lines are dropped; the wrapper just keeps the expected messages about missing
    // methods out of the test output.
    stderrOf([] {
        EXPECT_EQ(getDeviceMemory(), -1);
        EXPECT_EQ(getABTestManual(), -1);
        EXPECT_EQ(getInt("a", "b"), -1);
        EXPECT_EQ(getAppName(), "");
        EXPECT_EQ(getString("a", "b"), "");
        EXPECT_EQ(GetConfig("key", "fallback"), "fallback");
        EXPECT_FALSE(isAppInstalled("x"));
        EXPECT_FALSE(beOfferWallPlayer());
        // There is no value to compare here; the call only has to return without Java.
        goRating();
        EXPECT_EQ(getSafeAeraTopPercent(), 0.0f);
    });
}

}  // namespace
}  // namespace tembril::test
