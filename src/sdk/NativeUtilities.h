/// The native side of the app's own Java classes: the native-utilities class (app events, rating, mail, sharing,
/// picture and video export, app facts) and the activity class (a small key/value store and two switches). Every
/// function is one static Java call; a Java method that cannot be found gives the value noted at the function,
/// never an error.
#pragma once

#include <string>

/// The two Java classes, as JNI names them.
inline constexpr const char* kAppUtilsClass = "tembril/app/NativeUtils";
inline constexpr const char* kAppActivityClass = "tembril/app/GameActivity";

/// One call helper per descriptor shape. Each takes the class and the method name first. Texts give an empty
/// text, bools false and ints -1 when the method is missing.
namespace CP {
std::string strArgVoid(const std::string& className, const std::string& method);
std::string strArgStr(const std::string& className, const std::string& method, const std::string& text);
void voidArgVoid(const std::string& className, const std::string& method);
void voidArgStr(const std::string& className, const std::string& method, const std::string& text);
void voidArgStrStr(const std::string& className, const std::string& method, const std::string& first,
                   const std::string& second);
void voidArgStrStrStr(const std::string& className, const std::string& method, const std::string& first,
                      const std::string& second, const std::string& third);
bool boolArgStr(const std::string& className, const std::string& method, const std::string& text);
int intArgVoid(const std::string& className, const std::string& method);
void voidArgInt(const std::string& className, const std::string& method, int value);
void voidArgStrInt(const std::string& className, const std::string& method, const std::string& text, int value);
void voidArgStrStrInt(const std::string& className, const std::string& method, const std::string& first,
                      const std::string& second, int value);
}  // namespace CP

// The native-utilities class.

/// The Java layer's level events. They live with the helpers because the game-facing level events (GameEvents.h)
/// have the same names, and the failure event the very same parameters.
namespace CP {
void onEvent_startLevel(const int& type, const int& level, const std::string& text);
void onEvent_failLevel(const int& type, const int& level, const std::string& text, const std::string& info);
void onEvent_finishLevel(const int& type, const int& level, const std::string& text);
}  // namespace CP

void onEvent(const std::string& name);
/// Passes the index first, then the value.
void setIntSpareListForIndex(const int& index, const int& value);
void setGroup1_10(int group);
void ShowHighScore(int score, const std::string& leaderboard);
void ShowShare(const std::string& text);
void sendMail(const std::string& to, const std::string& subject, const std::string& body);
void showEvaluateDialogForDefault();
void goRating();
void goMoreApp(const std::string& developer);
void goToAppStore(const std::string& packageName);
bool isAppInstalled(const std::string& packageName);
std::string getAppName();
/// The version name.
std::string getCurVersion();
std::string getAppIdOrPackageName();
std::string getOpenUUid();
std::string getDeviceInfo();
std::string getUmAppKey();
std::string getCrashReportId();
std::string getChannel();
std::string getPrefXmlsSize();
/// -1 when the method is missing.
int getDeviceMemory();
void sendGpCustomEvent(const std::string& name, int value);
void setScreenKeepOn();
void createSaveImg(const std::string& directory, const std::string& fileName);
void createShareImg(const std::string& directory, const std::string& fileName);
/// Java receives (directory, prefix, last frame); the size and the frame rate are not passed on. The frames are
/// prefix + index + ".jpg" in the directory, and the progress comes back as "VMPercent" notices.
void createSaveMp4(int width, int height, const std::string& prefix, int lastFrame, const std::string& directory,
                   float fps);
void createShareMp4(int width, int height, const std::string& prefix, int lastFrame, const std::string& directory,
                    float fps);
/// The configured value; the caller's default only when the method is missing.
std::string GetConfig(const std::string& key, std::string defaultValue);

// The activity class.
bool beOfferWallPlayer();
/// -1 when the method is missing.
int getABTestManual();
void putInt(const std::string& group, const std::string& key, int value);
void putString(const std::string& group, const std::string& key, const std::string& value);
/// -1 when the method is missing.
int getInt(const std::string& group, const std::string& key);
std::string getString(const std::string& group, const std::string& key);

// No Java call on this platform.
void shakeDevice();
/// The share of the screen height that the top safe area takes: 0 here.
float getSafeAeraTopPercent();
void reportHighScoreIos(int score, const std::string& leaderboard);
