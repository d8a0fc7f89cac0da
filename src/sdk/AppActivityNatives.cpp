/// The natives of the app's activity class: its notices to the game, and the two facts of the host that the
/// Java layer needs on a desktop (opening an address, the data folder).
#include <jni.h>

#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/java/JniHelper.h"
#include "sdk/GameEvents.h"

using engine::java::JniHelper;

extern "C" {

JNIEXPORT void JNICALL Java_tembril_app_GameActivity_CPPNotiFun(JNIEnv* env, jclass, jstring name, jstring json) {
    const std::string eventName = JniHelper::toString(env, name);
    const std::string jsonText = JniHelper::toString(env, json);
    // The name is outside text: it is a value of the line, never its format.
    engine::log("CPPNotiFun: %s", eventName.c_str());
    executeCppNotiFun(eventName, jsonText);
}

JNIEXPORT jboolean JNICALL Java_tembril_app_GameActivity_nativeOpenURL(JNIEnv* env, jclass, jstring url) {
    return engine::Application::instance().openURL(JniHelper::toString(env, url)) ? JNI_TRUE : JNI_FALSE;
}

JNIEXPORT jstring JNICALL Java_tembril_app_GameActivity_nativeDataFolder(JNIEnv* env, jclass) {
    return JniHelper::newString(env, engine::FileUtils::getInstance()->getWritablePath());
}

}  // extern "C"
