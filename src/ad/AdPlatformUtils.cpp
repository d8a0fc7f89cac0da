/// The calls into the Java ad bridge. The engine's helper derives each descriptor from the argument types,
/// frees every local reference and logs a missing method; the bridge then answers false or an empty text.
#include "ad/AdPlatformUtils.h"

#include <cstdint>

#include "engine/java/JniHelper.h"

namespace ad {
namespace {

using engine::java::JniHelper;

/// The engine's native-view class, which holds the native ad's media view.
constexpr const char* kNativeViewClass = "tembril/host/NativeView";

// The descriptor follows from the C++ argument types, so a changed type here looks for a different
// Java method. Integers are therefore wrapped as int32_t at the call sites, and the braces reject
// a narrowing conversion at compile time.
template <typename... Args>
void call(const char* method, const Args&... args) {
    JniHelper::callStaticVoidMethod(AdPlatformUtils::kJavaClass, method, args...);
}

}  // namespace

void AdPlatformUtils::init(const std::string& adId, const std::string& adKey, int adType) {
    call("init", adId, adKey, int32_t{adType});
}

void AdPlatformUtils::initPlatformAdpters(int platform, const std::string& appId) {
    call("initPlatformAdpters", int32_t{platform}, appId);
}

// Shares its Java name with the two-argument form. The extra string changes the descriptor, and
// that alone selects the other Java overload.
void AdPlatformUtils::initPlatformAdpters(int platform, const std::string& appId, const std::string& extra) {
    call("initPlatformAdpters", int32_t{platform}, appId, extra);
}

void AdPlatformUtils::preInit_vungle(const std::string& first, const std::string& second) {
    call("preInit_vungle", first, second);
}

void AdPlatformUtils::preload(const std::string& adKey) {
    call("preload", adKey);
}

// A call that yields no value counts as not ready, so a broken bridge keeps ads from being offered
// instead of offering one that can't be shown.
bool AdPlatformUtils::isReady(const std::string& adKey) {
    return JniHelper::callStaticBooleanMethod(kJavaClass, "isReady", adKey).value_or(false);
}

void AdPlatformUtils::show(const std::string& adKey) {
    call("show", adKey);
}

void AdPlatformUtils::showVideo(const std::string& adKey) {
    show(adKey);
}

void AdPlatformUtils::showBanner(const std::string& adKey) {
    call("show", adKey);
}

void AdPlatformUtils::showWithAlpha(const std::string& adKey, float alpha) {
    call("showWithAlpha", adKey, alpha);
}

// The names cross over between the two sides: this method calls Java "showBanner", while the C++
// showBanner calls Java "show". Matching them up by name would swap first display with mere
// visibility.
void AdPlatformUtils::visibleShowBanner(const std::string& adKey) {
    call("showBanner", adKey);
}

void AdPlatformUtils::visibleHideBanner(const std::string& adKey) {
    call("hideBanner", adKey);
}

void AdPlatformUtils::nativeAdShow(const std::string& adKey) {
    call("nativeAdShow", adKey);
}

void AdPlatformUtils::nativeAdClicked(const std::string& adKey) {
    call("nativeAdClicked", adKey);
}

void AdPlatformUtils::nativeAdClosed(const std::string& adKey) {
    call("nativeAdClosed", adKey);
}

void AdPlatformUtils::nativeAdChoiceClicked(const std::string& adKey) {
    call("nativeAdChoiceClicked", adKey);
}

// An empty result can mean either that Java answered with an empty text or that the call gave no
// value. Callers can't tell the two apart.
std::string AdPlatformUtils::getNativeAdContent(const std::string& adKey) {
    return JniHelper::callStaticStringMethod(kJavaClass, "getNativeAdContent", adKey).value_or("");
}

std::string AdPlatformUtils::getFacebookAdCacheDir() {
    return JniHelper::callStaticStringMethod(kJavaClass, "getFacebookAdCacheDir").value_or("");
}

void AdPlatformUtils::bidQueryPrice(const std::string& key) {
    call("bidQueryPrice", key);
}

// The price must stay a float, since a double would produce another descriptor and miss a Java
// method that takes a float.
void AdPlatformUtils::bidNotifyWin(const std::string& key, float price) {
    call("bidNotifyWin", key, price);
}

void AdPlatformUtils::bidNotifyLoss(const std::string& key, float price) {
    call("bidNotifyLoss", key, price);
}

void AdPlatformUtils::destructCallback(const std::string& key) {
    call("destructCallback", key);
}

// Bypasses the call helper because that one is tied to kJavaClass. The four integers are passed on
// unchanged and in the same order.
void AdPlatformUtils::setNativeMediaViewFrame(int a, int b, int c, int d) {
    JniHelper::callStaticVoidMethod(kNativeViewClass, "setNativeMediaViewFrame", int32_t{a}, int32_t{b}, int32_t{c},
                                    int32_t{d});
}

}  // namespace ad
