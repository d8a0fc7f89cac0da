/// The natives of the Java ad bridge's class AdJniHelper: the Java side reports what happened to a unit, and
/// the price of a bidder, by key. Each native finds its receiver and runs the whole reaction before it returns;
/// a key with no unit or bidder is logged and dropped.
#include <jni.h>

#include <string>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "engine/java/JniHelper.h"
#include "sdk/Tool/VorlundTool.h"

using engine::java::JniHelper;

namespace {

// Turns the Java key into a std::string and asks the unit factory for it. The result is null for
// an unknown key, so each native tests it in its own if and does nothing more on null. The native
// argument only names the caller in the log line, which is how a dropped report can be traced to
// its event.
ad::AdAdapter* unitFor(JNIEnv* env, jstring key, const char* native) {
    const std::string name = JniHelper::toString(env, key);
    ad::AdAdapter* unit = ad::AdAdapterFactory::getInstance()->getAdapter(name);
    if (unit == nullptr) VorlundTool::AdLog("%s: no ad unit for key \"%s\"", native, name.c_str());
    return unit;
}

// The bidder counterpart of unitFor, with a separate factory behind it. A key known to one factory
// says nothing about the other, so price reports have to come through here and load or show
// reports through unitFor.
ad::AdBidder* bidderFor(JNIEnv* env, jstring key, const char* native) {
    const std::string name = JniHelper::toString(env, key);
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder(name);
    if (bidder == nullptr) VorlundTool::AdLog("%s: no bidder for key \"%s\"", native, name.c_str());
    return bidder;
}

}  // namespace

extern "C" {

// The exported name is the binding: JNI finds it from the package com.facebook.appevents.a, the
// class AdJniHelper and the method name. Renaming any of these on one side only makes the Java
// call fail with an UnsatisfiedLinkError. This native has no key because it concerns the whole
// app: it clears the flag that isResumeCanShow reads, and the flag stays cleared until onResume
// sets it again.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnPauseGameByAd(JNIEnv*, jclass) {
    ad::AdConditionGameResume::shared()->resumeBySdk();
}

// The unit is looked up anew on every report and no pointer is kept between calls, so a key that
// gains or loses its unit is seen at the next event.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdStartLoading(JNIEnv* env, jclass,
                                                                                        jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnAdStartLoading")) unit->sdkCallbackOnAdStartLoading();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoaded(JNIEnv* env, jclass, jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnAdLoaded")) unit->sdkCallbackOnAdLoaded();
}

// The flag goes to the unit as a plain bool, hence the comparison with JNI_TRUE. The message is
// converted only once the unit is found, so an unknown key costs no second string conversion.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdLoadError(JNIEnv* env, jclass, jstring key,
                                                                                     jboolean flag, jstring message) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnAdLoadError")) {
        unit->sdkCallbackOnAdLoadError(flag == JNI_TRUE, JniHelper::toString(env, message));
    }
}

// Separate from nativeOnAdLoadError: it carries neither flag nor message and reaches a different
// callback of the unit, so the two reports can't stand in for each other.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnChangeLoadedState2Failed(JNIEnv* env, jclass,
                                                                                                  jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnChangeLoadedState2Failed")) {
        unit->sdkCallbackChangeLoadedState2Failed();
    }
}

// The one keyed native whose Java name lacks the "native" prefix. The symbol and the text given to
// the log both follow that Java name, so adding the prefix here alone would break the binding.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_onSdkAdContinue(JNIEnv* env, jclass, jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "onSdkAdContinue")) unit->sdkCallbackOnSdkAdContinue();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdShow(JNIEnv* env, jclass, jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnAdShow")) unit->sdkCallbackOnAdShow();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClicked(JNIEnv* env, jclass, jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnAdClicked")) unit->sdkCallbackOnAdClicked();
}

// Closing and rewarding are two independent reports. Nothing here derives one from the other or
// puts them in order, so the unit sees them in the order in which Java calls.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnAdClosed(JNIEnv* env, jclass, jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnAdClosed")) unit->sdkCallbackOnAdClosed();
}

JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeOnVideoAdRewardGot(JNIEnv* env, jclass,
                                                                                          jstring key) {
    if (ad::AdAdapter* unit = unitFor(env, key, "nativeOnVideoAdRewardGot")) unit->sdkCallbackOnAdVideoAdRewardGot();
}

// The price is handed over as the float Java sent, with no conversion or range check here;
// whatever the bidder needs to know about the value has to be handled in the bidder.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceReady(JNIEnv* env, jclass,
                                                                                            jstring key, jfloat price) {
    if (ad::AdBidder* bidder = bidderFor(env, key, "nativeCallbackOnPriceReady")) {
        bidder->nativeCallbackOnPriceReady(price);
    }
}

// A failed price query arrives with a text instead of a price. It goes to a different bidder
// method, so no special price value is needed to mean failure.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnPriceError(JNIEnv* env, jclass,
                                                                                            jstring key,
                                                                                            jstring message) {
    if (ad::AdBidder* bidder = bidderFor(env, key, "nativeCallbackOnPriceError")) {
        bidder->nativeCallbackOnPriceError(JniHelper::toString(env, message));
    }
}

// The text is passed on exactly as converted from the Java string; this layer neither decodes it
// nor takes a price from it.
JNIEXPORT void JNICALL Java_com_facebook_appevents_a_AdJniHelper_nativeCallbackOnFacebookGotEncryptCPM(JNIEnv* env,
                                                                                                       jclass,
                                                                                                       jstring key,
                                                                                                       jstring text) {
    if (ad::AdBidder* bidder = bidderFor(env, key, "nativeCallbackOnFacebookGotEncryptCPM")) {
        bidder->nativeCallbackOnFacebookGotEncryptCPM(JniHelper::toString(env, text));
    }
}

}  // extern "C"
