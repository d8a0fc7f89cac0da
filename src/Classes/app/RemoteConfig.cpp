/// The calls into the remote-configuration class and its native callback.
#include "app/RemoteConfig.h"

#include <jni.h>

#include <cstdint>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/java/JniHelper.h"

using engine::java::JniHelper;

namespace CP {

void initFirebaseRemoteConfig() {
    JniHelper::callStaticVoidMethod(kRemoteConfigClass, "initFirebaseRemoteConfig");
}

// A failed call and a stored zero both come back as 0, so callers have to treat 0 as no answer.
// `refreshUserGroupByFBRemoteConfig` does this by ignoring every group that is not positive.
int remoteConfigGetInt(const std::string& key) {
    return JniHelper::callStatic<int32_t>(kRemoteConfigClass, "remoteConfigGetInt", key).value_or(0);
}

double remoteConfigGetDouble(const std::string& key) {
    return JniHelper::callStatic<double>(kRemoteConfigClass, "remoteConfigGetDouble", key).value_or(0.0);
}

std::string remoteConfigGetString(const std::string& key) {
    return JniHelper::callStatic<std::string>(kRemoteConfigClass, "remoteConfigGetString", key).value_or("");
}

}  // namespace CP

// The payload is the caller's own string and not a lasting copy, so a listener that needs the text
// later has to copy it while it handles the event.
void executeCppFunWithParam(const std::string& name, const std::string& param) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, param);
}

extern "C" {

// Java finds this function by its exported name, which spells out the package, class and method.
// Renaming the Java class means changing both this name and `kRemoteConfigClass`.
JNIEXPORT void JNICALL Java_tembril_app_RemoteConfig_nativeFirebaseCallBack(JNIEnv* env, jclass, jstring name,
                                                                            jstring param) {
    const std::string eventName = JniHelper::toString(env, name);
    const std::string text = JniHelper::toString(env, param);
    // The name is outside text: it is a value of the line, never its format.
    engine::log("nativeFirebaseCallBack: %s", eventName.c_str());
    executeCppFunWithParam(eventName, text);
}

}  // extern "C"
