// The remote configuration through the real Java layer: the getters, their defaults, and the named events the
// Java class sends back, which reach listeners as text and never as JSON.
#include <gtest/gtest.h>

#include <jni.h>

#include <string>
#include <vector>

#include "AppJava.h"
#include "app/RemoteConfig.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JniHelper.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using engine::java::JniHelper;

// Checks the CP remote configuration functions against a JVM whose device facts supply the values,
// and once without a JVM. Values travel from the facts through the Java class to the getters.
// Events travel the other way: callBack invokes the Java class's native method, which dispatches a
// custom event that a Listener records. The fixture starts the JVM after output capture begins, so
// warnings from the JVM's own checks also fail a test.
constexpr int kAppVersion = 12;

/// What one custom event's listener saw.
struct Seen {
    int count = 0;
    // Kept apart from the text, so that an empty string can be told from an event that carried no
    // string.
    bool hadText = false;
    std::string text;
    bool hadJson = false;
};

/// Listens for `name` while it lives.
class Listener {
public:
    explicit Listener(const std::string& name) {
        // The callback holds this object's address, so a Listener must stay where it was made and
        // must not be copied. The destructor removes the registration before that address goes
        // stale.
        _listener = dispatcher()->addCustomEventListener(name, [this](engine::EventCustom* event) {
            ++seen.count;
            // The payload is asked for by type and comes back null when the event holds another
            // type; hadText and hadJson both rest on that.
            const std::string* text = event->payload<std::string>();
            seen.hadText = text != nullptr;
            if (text) seen.text = *text;
            seen.hadJson = event->payload<pz::Json>() != nullptr;
        });
    }
    ~Listener() { dispatcher()->removeEventListener(_listener); }
    Seen seen;

private:
    static engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
    engine::EventListener* _listener;
};

/// Calls the Java class's native callback as the Java side does; a null pointer passes a null string.
void callBack(const char* name, const char* param) {
    JNIEnv* env = JniHelper::getEnv();
    ASSERT_NE(env, nullptr);
    jclass owner = env->FindClass(CP::kRemoteConfigClass);
    ASSERT_NE(owner, nullptr);
    // The signature stands for two strings and no result; it has to match the Java declaration
    // exactly or the lookup returns null.
    jmethodID method =
        env->GetStaticMethodID(owner, "nativeFirebaseCallBack", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_NE(method, nullptr);
    jstring jname = name ? env->NewStringUTF(name) : nullptr;
    jstring jparam = param ? env->NewStringUTF(param) : nullptr;
    env->CallStaticVoidMethod(owner, method, jname, jparam);
    // Checked right after the call, because most JNI functions may not be called while an
    // exception is pending.
    EXPECT_FALSE(env->ExceptionCheck());
    // The test calls in from native code and never returns to Java, which is when local references
    // would be released, so they are deleted by hand.
    if (jname) env->DeleteLocalRef(jname);
    if (jparam) env->DeleteLocalRef(jparam);
    env->DeleteLocalRef(owner);
}

class RemoteConfigJava : public AppJavaTest {
protected:
    void SetUp() override {
        // The base set-up comes first, so that warnings printed while the JVM starts are captured
        // too.
        AppJavaTest::SetUp();
        // The facts carry the prefix "remote." and the getters leave it out: remote.userGroup is
        // read as userGroup.
        ASSERT_TRUE(startAppJvm(kAppVersion, {{"remote.userGroup", "3"},
                                              {"remote.ratio", "0.25"},
                                              {"remote.greeting", "hello"},
                                              {"remote.broken", "x1"}}));
    }
};

TEST_F(RemoteConfigJava, GettersReturnTheJavaValuesAndTheDefaultsForMissingKeys) {
    EXPECT_EQ(CP::remoteConfigGetInt("userGroup"), 3);
    EXPECT_DOUBLE_EQ(CP::remoteConfigGetDouble("ratio"), 0.25);
    EXPECT_EQ(CP::remoteConfigGetString("greeting"), "hello");
    EXPECT_EQ(CP::remoteConfigGetInt("absent"), 0);
    EXPECT_DOUBLE_EQ(CP::remoteConfigGetDouble("absent"), 0.0);
    EXPECT_EQ(CP::remoteConfigGetString("absent"), "");
    // The key exists, but "x1" is no number. The result is 0 as for a missing key, so a caller
    // cannot tell the two apart.
    EXPECT_EQ(CP::remoteConfigGetInt("broken"), 0);
    EXPECT_DOUBLE_EQ(CP::remoteConfigGetDouble("broken"), 0.0);
}

TEST_F(RemoteConfigJava, ACallbackDispatchesItsNameWithTheParameterAsText) {
    Listener listener("userGroup");
    callBack("userGroup", "2");
    // No frame runs in between: the event is dispatched before the native call returns.
    EXPECT_EQ(listener.seen.count, 1);
    EXPECT_TRUE(listener.seen.hadText);
    EXPECT_EQ(listener.seen.text, "2");
    EXPECT_FALSE(listener.seen.hadJson);
}

TEST_F(RemoteConfigJava, ListenersExpectingJsonReadNothingFromOutsideNames) {
    for (const char* name : {"JigsawDownloading", "VMPercent"}) {
        Listener listener(name);
        // The parameter is valid JSON on purpose: it is still delivered as text, so a listener
        // that asks for pz::Json gets null and has to cope with it.
        callBack(name, "{\"percent\":50}");
        EXPECT_EQ(listener.seen.count, 1) << name;
        EXPECT_FALSE(listener.seen.hadJson) << name;
    }
}

TEST_F(RemoteConfigJava, NullStringsReadAsEmptyText) {
    Listener named("VMPercent");
    callBack("VMPercent", nullptr);
    EXPECT_EQ(named.seen.count, 1);
    EXPECT_TRUE(named.seen.hadText);
    EXPECT_EQ(named.seen.text, "");
    // A null name is dispatched as the event whose name is empty, so that is the name to listen
    // for.
    Listener unnamed("");
    callBack(nullptr, nullptr);
    EXPECT_EQ(unnamed.seen.count, 1);
}

TEST_F(RemoteConfigJava, TheNameIsLoggedLiterally) {
    ::testing::internal::CaptureStderr();
    // The percent signs show that the name is printed as data; used as a format, it would not come
    // out unchanged.
    callBack("100%s%n%d", "x");
    const std::string log = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("nativeFirebaseCallBack: 100%s%n%d"), std::string::npos) << log;
}

TEST_F(RemoteConfigJava, StartingReportsReadinessOnALaterFrame) {
    Listener listener("remoteConfigReady");
    CP::initFirebaseRemoteConfig();
    // Readiness is queued rather than dispatched, so a listener added just after the start call
    // would still hear it; the next line delivers the queue.
    EXPECT_EQ(listener.seen.count, 0);
    engine::java::deliverQueuedCallbacks(0.0);
    EXPECT_EQ(listener.seen.count, 1);
}

// A plain TEST without the fixture, so no JVM is started here. The start call must then do no
// harm, and the getters fall back to the same values as for a missing key.
TEST(RemoteConfig, WithoutTheJavaLayerEveryGetterGivesItsDefault) {
    CP::initFirebaseRemoteConfig();
    EXPECT_EQ(CP::remoteConfigGetInt("userGroup"), 0);
    EXPECT_DOUBLE_EQ(CP::remoteConfigGetDouble("ratio"), 0.0);
    EXPECT_EQ(CP::remoteConfigGetString("greeting"), "");
}

}  // namespace
}  // namespace tembril::test
