/// Calls into the Java attribution class; a missing method is reported by the JNI helper and otherwise ignored.
#include "sdk/AdSource/AdSourcePlatformUtils.h"

#include "engine/java/JniHelper.h"

namespace adsource {

namespace {

void callJava(const char* method) {
    engine::java::JniHelper::callStaticVoidMethod(AdSourcePlatformUtils::kClassName, method);
}

}  // namespace

void AdSourcePlatformUtils::callFacebookApi() {
    callJava("callFacebookApi_strata");
}

void AdSourcePlatformUtils::callGoogleReferrerApi() {
    callJava("callGoogleReferrerApi");
}

void AdSourcePlatformUtils::requestGoogleReferrerBroadcast() {
    callJava("requestGoogleReferrerBroadcast");
}

void AdSourcePlatformUtils::sendUserRetain() {
    callJava("sendUserRetain");
}

void AdSourcePlatformUtils::requestServerDate() {
    callJava("requestServerDate");
}

}  // namespace adsource
