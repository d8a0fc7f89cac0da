/// The calls of "a/a/a/platform". Each member names its Java method once; the descriptor comes from the C++
/// types. Members whose absence matters to the SDK's own diagnostics log a second line naming the method.
#include "sdk/VorlundPlatform.h"

#include <new>

#include "ad/AdConditionGameResume.h"
#include "engine/core/Log.h"
#include "engine/java/JniHelper.h"

using engine::java::JniHelper;

namespace {

/// Whether a missing method gets a line of its own besides the helper's.
enum class Report { HELPER_ONLY, ALSO_OWN_LINE };

template <typename Result, typename... Args>
void reportMissing(Report report, const char* className, const char* method) {
    if (report != Report::ALSO_OWN_LINE) return;
    const std::string signature = JniHelper::signatureOf<Result, engine::java::detail::ArgType<Args>...>();
    engine::log("VorlundPlatform: no method %s.%s%s", className, method, signature.c_str());
}

/// One static call of a method with a result; the neutral value of the type when the call fails.
template <typename Result, typename... Args>
Result call(Report report, const char* className, const char* method, const Args&... args) {
    std::optional<Result> result = JniHelper::callStatic<Result>(className, method, args...);
    if (result) return *result;
    reportMissing<Result, Args...>(report, className, method);
    return Result{};
}

template <typename... Args>
void callVoid(Report report, const char* className, const char* method, const Args&... args) {
    if (JniHelper::callStatic<void>(className, method, args...)) return;
    reportMissing<void, Args...>(report, className, method);
}

constexpr const char* kPlatform = VorlundPlatform::kClassName;
constexpr Report kPlain = Report::HELPER_ONLY;
constexpr Report kNamed = Report::ALSO_OWN_LINE;

}  // namespace

VorlundPlatform* VorlundPlatform::getInstance() {
    static VorlundPlatform* instance = new (std::nothrow) VorlundPlatform();
    return instance;
}

// Key/value store.

int VorlundPlatform::getIntForKey(const std::string& key, int defaultValue) {
    return call<int32_t>(kNamed, kPlatform, "getIntForKey", key, int32_t{defaultValue});
}
void VorlundPlatform::setIntForKey(const std::string& key, int value) {
    callVoid(kPlain, kPlatform, "setIntForKey", key, int32_t{value});
}
std::string VorlundPlatform::getStringForKey(const std::string& key) {
    return call<std::string>(kPlain, kPlatform, "getStringForKey", key);
}
void VorlundPlatform::setStringForKey(const std::string& key, const std::string& value) {
    callVoid(kPlain, kPlatform, "setStringForKey", key, value);
}
bool VorlundPlatform::getBoolForKey(const std::string& key) {
    return call<bool>(kNamed, kPlatform, "getBoolForKey", key);
}
void VorlundPlatform::setBoolForKey(const std::string& key, bool value) {
    callVoid(kNamed, kPlatform, "setBoolForKey", key, value);
}
int VorlundPlatform::getLongForKey(const std::string& key, int defaultValue) {
    return call<int32_t>(kPlain, kPlatform, "getLongForKey", key, int32_t{defaultValue});
}
void VorlundPlatform::setLongForKey(const std::string& key, int value) {
    callVoid(kPlain, kPlatform, "setLongForKey", key, int32_t{value});
}
int64_t VorlundPlatform::getLongForKey(const std::string& key) {
    return call<int64_t>(kPlain, kPlatform, "getLongForKey", key);
}

// Device and app facts.

std::string VorlundPlatform::getAndroidVersion() {
    return call<std::string>(kPlain, kPlatform, "getAndroidVersion");
}
int VorlundPlatform::getAndroidAPIVersion() {
    return call<int32_t>(kNamed, kPlatform, "getAndroidAPIVersion");
}
std::string VorlundPlatform::getDeviceResolution() {
    return call<std::string>(kPlain, kPlatform, "getDeviceResolution");
}
std::string VorlundPlatform::getDeviceName() {
    return call<std::string>(kPlain, kPlatform, "getDeviceName");
}
std::string VorlundPlatform::getCountryCode() {
    return call<std::string>(kPlain, kPlatform, "getCountryCode");
}
std::string VorlundPlatform::getDeviceCountryCode() {
    return call<std::string>(kNamed, kPlatform, "getDeviceCountryCode");
}
std::string VorlundPlatform::getScreenOrientation() {
    return call<std::string>(kPlain, kPlatform, "getScreenOrientation");
}
std::string VorlundPlatform::getPackageName() {
    return call<std::string>(kPlain, kPlatform, "getPackageName");
}
int VorlundPlatform::getAppVersion() {
    return call<int32_t>(kNamed, kPlatform, "getAppVersion");
}
int VorlundPlatform::getTotalMemory() {
    return call<int32_t>(kNamed, kPlatform, "getTotalMemory");
}
int VorlundPlatform::getLocalTimeZoneHour() {
    return call<int32_t>(kNamed, kPlatform, "getLocalTimeZoneHour");
}
std::string VorlundPlatform::getLocalSharedDeviceId() {
    return call<std::string>(kNamed, kPlatform, "getLocalSharedDeviceId");
}
bool VorlundPlatform::isNetworkAvailable() {
    return call<bool>(kNamed, kPlatform, "isNetworkAvailable");
}
bool VorlundPlatform::isInstalledApp(const std::string& packageName) {
    return call<bool>(kPlain, kPlatform, "isInstalledApp", packageName);
}
std::string VorlundPlatform::getGoogleS2SAgent() {
    return call<std::string>(kNamed, kPlatform, "getGoogleS2SAgent");
}
std::string VorlundPlatform::getUserChannel() {
    return call<std::string>(kNamed, kPlatform, "getUserChannel");
}
std::string VorlundPlatform::getUserSubChannel() {
    return call<std::string>(kNamed, kPlatform, "getUserSubChannel");
}
std::string VorlundPlatform::getSubChannel() {
    return call<std::string>(kNamed, kPlatform, "getSubChannel");
}

// Store pages, mail and dialogs.

// A store page sends the app to the background; the return from it is caused by the SDK and shows no resume ad.
void VorlundPlatform::showMarketForVorlund(const std::string& packageName) {
    ad::AdConditionGameResume::shared()->resumeBySdk();
    callVoid(kPlain, kPlatform, "showMarketForVorlund", packageName);
}
void VorlundPlatform::showMarket(const std::string& packageName) {
    ad::AdConditionGameResume::shared()->resumeBySdk();
    callVoid(kPlain, kPlatform, "showMarket", packageName);
}
void VorlundPlatform::showSelfMarket() {
    ad::AdConditionGameResume::shared()->resumeBySdk();
    callVoid(kPlain, kPlatform, "showSelfMarket");
}
void VorlundPlatform::sendMail(const std::string& address, const std::string& subject, const std::string& body) {
    callVoid(kPlain, kPlatform, "sendMail", address, subject, body);
}
void VorlundPlatform::showUpdateGameDialog(const std::string& packageName) {
    callVoid(kNamed, kPlatform, "showUpdateGameDialog", packageName);
}
void VorlundPlatform::forceUpdateGame(const std::string& packageName) {
    callVoid(kNamed, kPlatform, "forceUpdateGame", packageName);
}

// SDK state.

void VorlundPlatform::setGameLaunchFinished() {
    callVoid(kNamed, kPlatform, "setGameLaunchFinished");
}
void VorlundPlatform::requestDeviceId() {
    callVoid(kNamed, kPlatform, "requestDeviceId");
}
void VorlundPlatform::setLogMode(bool on) {
    callVoid(kNamed, kPlatform, "setLogMode", on);
}
void VorlundPlatform::setCanShowAdXall() {
    callVoid(kPlain, kPlatform, "setCanShowAdXall");
}
void VorlundPlatform::SetGoogleAnalyticsUserID(const std::string& id) {
    callVoid(kNamed, kPlatform, "SetGoogleAnalyticsUserID", id);
}
void VorlundPlatform::setLoadingFinished() {
    callVoid(kPlain, kPlatform, "setLoadingFinished");
}
void VorlundPlatform::setMultipleTouchEnabled(bool on) {
    callVoid(kNamed, kPlatform, "setMultipleTouchEnabled", on);
}
void VorlundPlatform::setReturnUserGroup(int group) {
    callVoid(kNamed, kPlatform, "setReturnUserGroup", int32_t{group});
}

// Analytics and value events.

void VorlundPlatform::UserAdWorthEventAllIn1(int eventKind, float value) {
    callVoid(kNamed, kPlatform, "EventUserAdWorthEventAllIn1", int32_t{eventKind}, value);
}
void VorlundPlatform::UserLogCustomerEvent(const std::string& name, const std::map<std::string, pz::Json>& params) {
    callVoid(kNamed, kPlatform, "EventUserLogCustomerEvent", name, pz::Json(params).dump());
}
void VorlundPlatform::sendFirebaseOnAdShowEvent(const std::string& first, const std::string& second,
                                                const std::string& third, float value) {
    callVoid(kNamed, kAnalyticsClassName, "sendOnAdShowEvent", first, second, third, value);
}
void VorlundPlatform::SendGoogleAnalyticsEventLog(const std::string& name, const std::string& paramsJson) {
    callVoid(kNamed, kPlatform, "SendGoogleAnalyticsEventLog", name, paramsJson);
}
void VorlundPlatform::UserAdWorthLogCustomerEvent(const std::string& name, const std::string& params) {
    callVoid(kNamed, kPlatform, "EventUserAdWorthLogCustomerEvent", name, params);
}
void VorlundPlatform::UserAdWorthChanged(float value) {
    callVoid(kNamed, kPlatform, "EventUserAdWorthChanged", value);
}
void VorlundPlatform::UserDay1Login() {
    callVoid(kNamed, kPlatform, "EventUserDay1Login");
}
void VorlundPlatform::UserDay0Mins20() {
    callVoid(kNamed, kPlatform, "EventUserDay0Mins20");
}
void VorlundPlatform::UserDay0Mins40() {
    callVoid(kNamed, kPlatform, "EventUserDay0Mins40");
}
void VorlundPlatform::UserDay0Mins60() {
    callVoid(kNamed, kPlatform, "EventUserDay0Mins60");
}
void VorlundPlatform::UserEvery10Mins() {
    callVoid(kNamed, kPlatform, "EventUserEvery10Mins");
}
void VorlundPlatform::UserDay1Mins120() {
    callVoid(kNamed, kPlatform, "EventUserDay1Mins120");
}
void VorlundPlatform::UserAdWorthGet0005() {
    callVoid(kNamed, kPlatform, "EventUserAdWorthGet0005");
}
void VorlundPlatform::UserAdWorthTest11111() {
    callVoid(kNamed, kPlatform, "sendEventUserAdWorthTest11111");
}
void VorlundPlatform::UserAdWorthTest22222() {
    callVoid(kNamed, kPlatform, "sendEventUserAdWorthTest22222");
}
void VorlundPlatform::UserAdWorthTest33333() {
    callVoid(kNamed, kPlatform, "sendEventUserAdWorthTest33333");
}
void VorlundPlatform::UserAdWorthTest44444() {
    callVoid(kNamed, kPlatform, "sendEventUserAdWorthTest44444");
}
void VorlundPlatform::UserAdWorthTest55555() {
    callVoid(kNamed, kPlatform, "sendEventUserAdWorthTest55555");
}
