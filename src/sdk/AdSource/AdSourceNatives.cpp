/// The natives of the Java attribution class: it starts the server request and the snapshot upload, and hands
/// over the answers of the deep-link and referrer APIs. A null Java string reads as empty.
#include <jni.h>

#include "engine/java/JniHelper.h"
#include "sdk/AdSource/AdSourceUtils.h"

using engine::java::JniHelper;

extern "C" {

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_nativeCallS2S(JNIEnv*, jclass) {
    adsource::AdSourceUtils::getInstance()->callS2SApi();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_nativeSendLog(JNIEnv*, jclass) {
    adsource::AdSourceUtils::getInstance()->sendLogs();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerApi(JNIEnv* env, jclass,
                                                                                            jstring referrer) {
    adsource::AdSourceUtils::getInstance()->platformCallback_onGoogleReferrerApiGot(JniHelper::toString(env, referrer));
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveGoogleReferrerBroadcast(JNIEnv* env, jclass,
                                                                                                  jstring referrer) {
    adsource::AdSourceUtils::getInstance()->platformCallback_onGoogleReferrerBroadcastGot(
        JniHelper::toString(env, referrer));
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_b_AdSourceUtils_receiveFacebookApi(JNIEnv* env, jclass,
                                                                                      jstring deepLink) {
    adsource::AdSourceUtils::getInstance()->platformCallback_onFacebookApiGot(JniHelper::toString(env, deepLink));
}

}  // extern "C"
