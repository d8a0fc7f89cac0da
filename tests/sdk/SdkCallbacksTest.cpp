// The SDK class's natives, called the way the Java layer calls them: the device id's arrival, messages that
// become engine events, and the house-ad questions and message.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/java/CallbackQueue.h"
#include "engine/java/JniHelper.h"
#include "engine/render/GLView.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"
#include "support/Frames.h"
#include "support/SdkTestSupport.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using engine::java::JniHelper;

constexpr const char* kPlatform = "a/a/a/platform";

class HeadlessView : public engine::GLView {
public:
    bool isOpenGLReady() const override { return false; }
    void swapBuffers() override {}
};

bool hasDeviceId() {
    return JniHelper::callStaticBooleanMethod(kPlatform, "nativeIsVorlundHasDeviceId").value_or(false);
}

/// Calls the message native with Java strings, either of which may be null.
void sendMessage(const char* name, const char* data) {
    JNIEnv* env = JniHelper::getEnv();
    jclass owner = env->FindClass(kPlatform);
    ASSERT_NE(owner, nullptr);
    jmethodID method =
        env->GetStaticMethodID(owner, "nativeSendMessage2Cpp", "(Ljava/lang/String;Ljava/lang/String;)V");
    ASSERT_NE(method, nullptr);
    jstring javaName = name == nullptr ? nullptr : env->NewStringUTF(name);
    jstring javaData = data == nullptr ? nullptr : env->NewStringUTF(data);
    env->CallStaticVoidMethod(owner, method, javaName, javaData);
    EXPECT_FALSE(JniHelper::clearException(env, "nativeSendMessage2Cpp"));
    if (javaName != nullptr) env->DeleteLocalRef(javaName);
    if (javaData != nullptr) env->DeleteLocalRef(javaData);
    env->DeleteLocalRef(owner);
}

struct Heard {
    std::vector<std::string> texts;
    int json = 0;
};

class SdkCallbacksTest : public SdkJavaTest {
protected:
    void TearDown() override {
        // The engine's objects made during the test go with it.
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
        SdkJavaTest::TearDown();
    }
};

TEST_F(SdkCallbacksTest, TheDeviceIdArrivesInALaterFrameAfterItIsRequested) {
    EXPECT_FALSE(hasDeviceId());
    VorlundPlatform::getInstance()->requestDeviceId();
    EXPECT_FALSE(hasDeviceId());
    engine::java::deliverQueuedCallbacks(0);
    EXPECT_TRUE(hasDeviceId());
    EXPECT_EQ(VorlundFile::getInstance()->getDeviceId(), "test-device");
    EXPECT_EQ(javaStored("UserDeviceId"), "test-device");
}

TEST_F(SdkCallbacksTest, MessagesBecomeTextEventsOnlyOnceTheViewExists) {
    engine::Director* director = engine::Director::getInstance();
    engine::EventDispatcher* events = director->getEventDispatcher();
    Heard heard;
    for (const char* name : {"resetSendDay", "VMPercent", ""}) {
        events->addCustomEventListener(name, [&heard](engine::EventCustom* event) {
            if (const std::string* text = event->payload<std::string>()) heard.texts.push_back(*text);
            if (event->payload<pz::Json>() != nullptr) ++heard.json;
        });
    }
    sendMessage("resetSendDay", "1");
    EXPECT_TRUE(heard.texts.empty());

    auto* view = new HeadlessView;
    director->setOpenGLView(view);
    view->release();
    sendMessage("resetSendDay", "1");
    // A listener that reads JSON under the same name finds text and ignores it.
    sendMessage("VMPercent", "{\"percent\":100}");
    sendMessage("resetSendDay", nullptr);
    sendMessage(nullptr, "no name");
    EXPECT_EQ(heard.texts, (std::vector<std::string>{"1", "{\"percent\":100}", "", "no name"}));
    EXPECT_EQ(heard.json, 0);
    director->setOpenGLView(nullptr);
    for (const char* name : {"resetSendDay", "VMPercent", ""})
        events->removeCustomEventListeners(name);
}

TEST_F(SdkCallbacksTest, ANetworkChangeReachesTheLibraryAsAMessageInALaterFrame) {
    engine::Director* director = engine::Director::getInstance();
    auto* view = new HeadlessView;
    director->setOpenGLView(view);
    view->release();
    std::vector<std::string> heard;
    director->getEventDispatcher()->addCustomEventListener("NetworkOnChange", [&heard](engine::EventCustom* event) {
        if (const std::string* text = event->payload<std::string>()) heard.push_back(*text);
    });
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kPlatform, "setNetworkAvailable", false));
    EXPECT_EQ(VorlundPlatform::getInstance()->isNetworkAvailable(), false);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kPlatform, "setNetworkAvailable", true));
    engine::java::deliverQueuedCallbacks(0);
    EXPECT_EQ(heard, (std::vector<std::string>{"0", "1"}));
    EXPECT_EQ(VorlundPlatform::getInstance()->isNetworkAvailable(), true);
    director->getEventDispatcher()->removeCustomEventListeners("NetworkOnChange");
    director->setOpenGLView(nullptr);
}

TEST_F(SdkCallbacksTest, AHouseAdMessageReachesTheDelegateOnceTheSdkHasOne) {
    struct Delegate : VorlundDelegate {
        std::vector<std::string> messages;
        void vorlundInterstitialAdCallback(std::string message) override { messages.push_back(message); }
    };
    // The SDK keeps its delegate for the whole process, as the game's controller lives that long.
    static Delegate delegate;
    const std::string message = "221 \xE4\xBD\xA0\xE5\xA5\xBD";
    // Before the start-up there is no delegate, and the message is dropped.
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kPlatform, "nativeVorlundInterstitialAdCallback", message));
    VorlundSdk::getInstance()->init(&delegate, 1, 1);
    EXPECT_TRUE(JniHelper::callStaticVoidMethod(kPlatform, "nativeVorlundInterstitialAdCallback", message));
    EXPECT_EQ(delegate.messages, std::vector<std::string>{message});
    // The start-up's requests, which no host answers, fail in the next frames.
    runFrames(30);
}

TEST_F(SdkCallbacksTest, APlacementThatNothingRegisteredHasNoHouseAd) {
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kPlatform, "nativeIsHasVorlundInterstitialAd", "unknown"), false);
    EXPECT_EQ(JniHelper::callStaticBooleanMethod(kPlatform, "nativeIsHasVorlundInterstitialAd", ""), false);
}

}  // namespace
}  // namespace tembril::test
