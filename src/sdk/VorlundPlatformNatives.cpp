/// The natives of the SDK's Java class: the Java half asks whether a device id is stored, delivers it once it has
/// one, forwards messages that become engine events, hands a house-ad message to the game and asks whether a
/// house interstitial is ready. Each runs its whole reaction before it returns; a null Java string reads as empty.
#include <jni.h>

#include <string>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/java/JniHelper.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"

using engine::java::JniHelper;

extern "C" {

JNIEXPORT jboolean JNICALL Java_a_a_a_platform_nativeIsVorlundHasDeviceId(JNIEnv*, jclass) {
    return VorlundFile::getInstance()->getDeviceId().empty() ? JNI_FALSE : JNI_TRUE;
}

/// The device id has arrived: the house interstitials first, then the icon, then the icon table.
JNIEXPORT void JNICALL Java_a_a_a_platform_nativeVorlundRequesInterstitialAdMapCallback(JNIEnv* env, jclass,
                                                                                        jstring deviceId) {
    const std::string id = JniHelper::toString(env, deviceId);
    VorlundAdController::getInstance()->firstRequestAdMap(id);
    VorlundIconAdController::getInstance()->firstRequestAd(id);
    VorlundTableViewAdController::getInstance()->firstRequestAd(id);
}

/// Dispatches the event `name` with the data as a text payload, so that a listener that expects JSON under the
/// same name finds no JSON and ignores it. Before the engine has its view, the message is dropped.
JNIEXPORT void JNICALL Java_a_a_a_platform_nativeSendMessage2Cpp(JNIEnv* env, jclass, jstring name, jstring data) {
    engine::Director* director = engine::Director::getInstance();
    if (director->getOpenGLView() == nullptr) return;
    const std::string eventName = JniHelper::toString(env, name);
    std::string text = JniHelper::toString(env, data);
    director->getEventDispatcher()->dispatchCustomEvent(eventName, std::move(text));
}

JNIEXPORT void JNICALL Java_a_a_a_platform_nativeVorlundInterstitialAdCallback(JNIEnv* env, jclass, jstring message) {
    VorlundDelegate* delegate = VorlundSdk::getInstance()->getVorlundDelegate();
    if (delegate == nullptr) return;  // before the SDK's start-up
    delegate->vorlundInterstitialAdCallback(JniHelper::toString(env, message));
}

JNIEXPORT jboolean JNICALL Java_a_a_a_platform_nativeIsHasVorlundInterstitialAd(JNIEnv* env, jclass, jstring key) {
    return VorlundAdController::getInstance()->isHasAd(JniHelper::toString(env, key)) ? JNI_TRUE : JNI_FALSE;
}

}  // extern "C"
