/// The app's Java classes, one static call each. The engine's helper derives every descriptor from the C++
/// types, frees the call's local references and logs a method it cannot find.
#include "sdk/NativeUtilities.h"

#include <cstdint>
#include <utility>

#include "engine/java/JniHelper.h"

using engine::java::JniHelper;

namespace {

// Returned by the integer calls when the Java method is missing or threw. A caller cannot tell it
// from a real answer of -1.
constexpr int kMissingInt = -1;

/// Makes one call; a missing method, or one that threw, gives the value given.
template <typename Result, typename... Args>
Result callOr(Result missing, const std::string& className, const std::string& method, const Args&... args) {
    // Result has to be named by the caller: it selects the Java return type, and it lets {} stand
    // for an empty string as the fallback. The fallback is used only when the helper has no value,
    // so an empty string or a 0 that Java did return is passed on unchanged.
    return JniHelper::callStatic<Result>(className, method, args...).value_or(missing);
}

template <typename... Args>
void callVoid(const std::string& className, const std::string& method, const Args&... args) {
    // With no result to fall back on, a failed call looks like a successful one to the caller;
    // only the helper's log shows it.
    JniHelper::callStaticVoidMethod(className, method, args...);
}

}  // namespace

namespace CP {

// The wrappers in this group have one fixed signature each, spelled in the name: result first,
// then arguments in order. voidArgStrStrInt, for one, reaches a Java method with the descriptor
// (Ljava/lang/String;Ljava/lang/String;I)V. A Java method with another parameter list is not
// found, even under the right name.
std::string strArgVoid(const std::string& className, const std::string& method) {
    return callOr<std::string>({}, className, method);
}

std::string strArgStr(const std::string& className, const std::string& method, const std::string& text) {
    return callOr<std::string>({}, className, method, text);
}

void voidArgVoid(const std::string& className, const std::string& method) {
    callVoid(className, method);
}

void voidArgStr(const std::string& className, const std::string& method, const std::string& text) {
    callVoid(className, method, text);
}

void voidArgStrStr(const std::string& className, const std::string& method, const std::string& first,
                   const std::string& second) {
    callVoid(className, method, first, second);
}

void voidArgStrStrStr(const std::string& className, const std::string& method, const std::string& first,
                      const std::string& second, const std::string& third) {
    callVoid(className, method, first, second, third);
}

// False covers both a Java answer of false and a call that failed.
bool boolArgStr(const std::string& className, const std::string& method, const std::string& text) {
    return callOr<bool>(false, className, method, text);
}

int intArgVoid(const std::string& className, const std::string& method) {
    return callOr<int32_t>(kMissingInt, className, method);
}

void voidArgInt(const std::string& className, const std::string& method, int value) {
    // The braces fix the argument to the 32-bit type that matches a Java int, and turn a narrowing
    // conversion into a compile error.
    callVoid(className, method, int32_t{value});
}

void voidArgStrInt(const std::string& className, const std::string& method, const std::string& text, int value) {
    callVoid(className, method, text, int32_t{value});
}

void voidArgStrStrInt(const std::string& className, const std::string& method, const std::string& first,
                      const std::string& second, int value) {
    callVoid(className, method, first, second, int32_t{value});
}

}  // namespace CP

// The native-utilities class.

namespace CP {

// The start and finish calls share one argument list; the fail call carries a further text at the
// end. Each mix of integers and texts goes straight to callVoid, as no wrapper above has that
// shape.
void onEvent_startLevel(const int& type, const int& level, const std::string& text) {
    callVoid(kAppUtilsClass, "onEvent_startLevel", int32_t{type}, int32_t{level}, text);
}

void onEvent_failLevel(const int& type, const int& level, const std::string& text, const std::string& info) {
    callVoid(kAppUtilsClass, "onEvent_failLevel", int32_t{type}, int32_t{level}, text, info);
}

void onEvent_finishLevel(const int& type, const int& level, const std::string& text) {
    callVoid(kAppUtilsClass, "onEvent_finishLevel", int32_t{type}, int32_t{level}, text);
}

}  // namespace CP

void onEvent(const std::string& name) {
    CP::voidArgStr(kAppUtilsClass, "onEvent", name);
}

// The Java name differs from the C++ one here, as in several functions below. The lookup uses the
// quoted text, so a C++ function can be renamed freely, but the text has to match the Java method.
void setIntSpareListForIndex(const int& index, const int& value) {
    callVoid(kAppUtilsClass, "return_setIntSpareListForIndex", int32_t{index}, int32_t{value});
}

void setGroup1_10(int group) {
    CP::voidArgInt(kAppUtilsClass, "return_setGroup1_10", group);
}

// The integer comes before the text, the reverse of voidArgStrInt, so that wrapper cannot be used;
// its descriptor would not match.
void ShowHighScore(int score, const std::string& leaderboard) {
    callVoid(kAppUtilsClass, "showHighScore", int32_t{score}, leaderboard);
}

void ShowShare(const std::string& text) {
    CP::voidArgStr(kAppUtilsClass, "ShowShare", text);
}

// All three arguments have the same type, so a swapped pair still compiles and is found by the
// lookup; the order is recipient, subject, body.
void sendMail(const std::string& to, const std::string& subject, const std::string& body) {
    CP::voidArgStrStrStr(kAppUtilsClass, "sendMail", to, subject, body);
}

void showEvaluateDialogForDefault() {
    CP::voidArgVoid(kAppUtilsClass, "showEvaluateDialogForDefault");
}

void goRating() {
    CP::voidArgVoid(kAppUtilsClass, "goRating");
}

void goMoreApp(const std::string& developer) {
    CP::voidArgStr(kAppUtilsClass, "goMoreApp", developer);
}

void goToAppStore(const std::string& packageName) {
    CP::voidArgStr(kAppUtilsClass, "goToAppStore", packageName);
}

// A failed call reads as not installed.
bool isAppInstalled(const std::string& packageName) {
    return CP::boolArgStr(kAppUtilsClass, "isAppInstalled", packageName);
}

std::string getAppName() {
    return CP::strArgVoid(kAppUtilsClass, "getAppName");
}

std::string getCurVersion() {
    return CP::strArgVoid(kAppUtilsClass, "getCurVersion");
}

std::string getAppIdOrPackageName() {
    return CP::strArgVoid(kAppUtilsClass, "getPackNameStr");
}

std::string getOpenUUid() {
    return CP::strArgVoid(kAppUtilsClass, "getInstallationUUID");
}

std::string getDeviceInfo() {
    return CP::strArgVoid(kAppUtilsClass, "getDeviceInfo");
}

std::string getUmAppKey() {
    return CP::strArgVoid(kAppUtilsClass, "getUmAppKey");
}

std::string getCrashReportId() {
    return CP::strArgVoid(kAppUtilsClass, "getCrashKey");
}

std::string getChannel() {
    return CP::strArgVoid(kAppUtilsClass, "getSdkChannel");
}

std::string getPrefXmlsSize() {
    return CP::strArgVoid(kAppUtilsClass, "getPrefXmlSizeInfo");
}

// Gives -1 when the call fails, so test for that before using the value as a size.
int getDeviceMemory() {
    return CP::intArgVoid(kAppUtilsClass, "getDeviceMemory");
}

void sendGpCustomEvent(const std::string& name, int value) {
    CP::voidArgStrInt(kAppUtilsClass, "sendGpCustomEvent", name, value);
}

void setScreenKeepOn() {
    CP::voidArgVoid(kAppUtilsClass, "setScreenKeepOn");
}

// The directory goes first and the file name second, as in createShareImg; both are texts, so
// nothing catches a swap.
void createSaveImg(const std::string& directory, const std::string& fileName) {
    CP::voidArgStrStr(kAppUtilsClass, "createSaveImg", directory, fileName);
}

void createShareImg(const std::string& directory, const std::string& fileName) {
    CP::voidArgStrStr(kAppUtilsClass, "createShareImg", directory, fileName);
}

// The two leading integers and the final float are accepted but not passed on, and the order
// changes: Java gets the directory before the prefix. A call with (720, 1280, "f", 59, "/tmp",
// 30.0f) reaches Java as ("/tmp", "f", 59).
void createSaveMp4(int, int, const std::string& prefix, int lastFrame, const std::string& directory, float) {
    CP::voidArgStrStrInt(kAppUtilsClass, "createSaveMp4", directory, prefix, lastFrame);
}

// Drops and reorders its arguments exactly as createSaveMp4 does, so the two should change
// together.
void createShareMp4(int, int, const std::string& prefix, int lastFrame, const std::string& directory, float) {
    CP::voidArgStrStrInt(kAppUtilsClass, "createShareMp4", directory, prefix, lastFrame);
}

// The default is taken by value so that it can be moved into the fallback. It is returned when the
// Java call itself fails; what Java answers for an unknown key is up to that method.
std::string GetConfig(const std::string& key, std::string defaultValue) {
    return callOr<std::string>(std::move(defaultValue), kAppUtilsClass, "GetUMConfig", key);
}

// The activity class.

bool beOfferWallPlayer() {
    // From here on the calls go to kAppActivityClass, no longer to kAppUtilsClass; a method looked
    // up in the wrong class counts as missing and yields the fallback.
    return callOr<bool>(false, kAppActivityClass, "beOfferWallPlayer");
}

int getABTestManual() {
    return CP::intArgVoid(kAppActivityClass, "getABTestManual");
}

// Reports no failure, so a value that has to be there can only be confirmed by reading it back
// with getInt under the same group and key.
void putInt(const std::string& group, const std::string& key, int value) {
    CP::voidArgStrStrInt(kAppActivityClass, "putIntForKey", group, key, value);
}

void putString(const std::string& group, const std::string& key, const std::string& value) {
    CP::voidArgStrStrStr(kAppActivityClass, "putStringForKey", group, key, value);
}

// A failed call gives -1, not 0, so code that keeps counters here must not add to the result
// unchecked.
int getInt(const std::string& group, const std::string& key) {
    return callOr<int32_t>(kMissingInt, kAppActivityClass, "getIntForKey", group, key);
}

// A failed call and a stored empty text both come back as an empty string.
std::string getString(const std::string& group, const std::string& key) {
    return callOr<std::string>({}, kAppActivityClass, "getStringForKey", group, key);
}

// No Java call on this platform.

void shakeDevice() {}

float getSafeAeraTopPercent() {
    return 0.0f;
}

// Does nothing with its arguments; ShowHighScore is the function here that passes a score and a
// leaderboard to Java.
void reportHighScoreIos(int, const std::string&) {}
