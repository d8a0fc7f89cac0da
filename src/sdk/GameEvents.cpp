/// The game's level events and counters, and the activity's notices as engine events.
#include "sdk/GameEvents.h"

#include "analytics/KelGoogleAnalytics.h"
#include "analytics/VorlundLevelStatistics.h"
#include "app/BuildSettings.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "sdk/NativeUtilities.h"
#include "userStats/GTUser.h"
#include "util/PzHttp.h"
#include "util/PzLog.h"

// Passes game events to the services that record them, and turns named notices with JSON text into
// engine custom events. Starting, failing and finishing a level call the level statistics, then
// the function of the same name in `CP`, then the debug log; replaying and quitting skip `CP`. The
// custom counters and analytics events go to their global object if it exists and are logged
// either way. Notices go the other way: parsed, dispatched to listeners, then kept in this map,
// which is the state this code itself owns.
std::map<std::string, std::vector<pz::Json>> g_notifyEventsMap;

namespace {

using Params = std::map<std::string, std::string>;

// This label and the next only tag entries in the debug log; where an event is sent does not
// depend on them.
constexpr const char* kGamePlatform = "GT";
constexpr const char* kAnalyticsPlatform = "Firebase";
/// The remark's key in the debug log; the spelling must stay.
constexpr const char* kRemarkKey = "备注";
constexpr const char* kScoreServer = "score";
/// The score server's path below its address.
constexpr const char* kScorePath = "";
constexpr int kScoreAct = -1;

void debugLog(const std::string& platform, const std::string& event, const Params& params) {
    PzLog::instance().visualLog(platform, event, params);
}

// Both numbers become text, so type 1 and level 25 give {"level": "25", "type": "1"}. The result
// is a fresh map that a caller may extend, as the finish event does.
Params levelParams(int type, int level) {
    return {{"type", std::to_string(type)}, {"level", std::to_string(level)}};
}

// The counter's number is itself the map key. Callers pass digits there, so it cannot collide with
// the remark's key, where the map would keep just the first of the two.
void logCustomInt(const std::string& event, const std::string& key, int value, const std::string& remark) {
    debugLog(kGamePlatform, event, {{key, std::to_string(value)}, {kRemarkKey, remark}});
}

}  // namespace

void onEvent_startLevel(const int& type, const int& level, const std::string&, bool) {
    VorlundLevelStatistics::getInstance()->levelStart_statistics(type, level);
    CP::onEvent_startLevel(type, level, std::string());
    debugLog(kGamePlatform, "onEvent_startLevel", levelParams(type, level));
}

void onEvent_failLevel(const int& type, const int& level, const std::string&, const std::string& info) {
    // No counts reach this function, so both numbers between the level and `info` are passed as 0.
    VorlundLevelStatistics::getInstance()->levelFail_statistics(type, level, 0, 0, info);
    // The `CP::` qualifier is essential: this function takes the same four arguments, so an
    // unqualified call would call itself without end. `info` is held back here and goes to the
    // statistics alone.
    CP::onEvent_failLevel(type, level, std::string(), std::string());
    debugLog(kGamePlatform, "onEvent_failLevel", levelParams(type, level));
}

void onEvent_finishLevel(const int& type, const int& level, const std::string&, const std::string& info, int moves,
                         int score, int star, int curLevelSkill, int skillLv) {
    // `info` comes before the counts in this function's parameters but last in this call. The
    // counts are all plain ints, so swapping two of them would still compile.
    VorlundLevelStatistics::getInstance()->levelFinish_statistics(type, level, moves, score, star, curLevelSkill,
                                                                  skillLv, info);
    CP::onEvent_finishLevel(type, level, std::string());
    // The shared pair is extended with the five results; `info` is left out of the log entry.
    Params params = levelParams(type, level);
    params["moves"] = std::to_string(moves);
    params["score"] = std::to_string(score);
    params["star"] = std::to_string(star);
    params["curLevelSkill"] = std::to_string(curLevelSkill);
    params["skillLv"] = std::to_string(skillLv);
    debugLog(kGamePlatform, "onEvent_finishLevel", params);
}

void onEvent_replayLevel(const int& type, const int& level, const std::string& info) {
    VorlundLevelStatistics::getInstance()->levelReplay_statistics(type, level, 0, 0, info);
    debugLog(kGamePlatform, "onEvent_replayLevel", levelParams(type, level));
}

void onEvent_quitLevel(const int& type, const int& level, const std::string& info) {
    VorlundLevelStatistics::getInstance()->levelQuit_statistics(type, level, 0, 0, info);
    debugLog(kGamePlatform, "onEvent_quitLevel", levelParams(type, level));
}

void onEvent_customInt(const std::string& remark, int key, int value) {
    // Without a user record the counter is not stored, yet the log line below still appears. A
    // line in the log therefore does not prove that the value was kept.
    if (g_gt2 != nullptr) g_gt2->updateCustomIntDic(key, value);
    logCustomInt("CustomInt", std::to_string(key), value, remark);
}

void onEvent_customInt3(const std::string& remark, int value) {
    if (g_gt2 != nullptr) g_gt2->setCustomInt3(value);
    logCustomInt("CustomInt3", "3", value, remark);
}

void onEvent_customInt4(const std::string& remark, int value) {
    if (g_gt2 != nullptr) g_gt2->setCustomInt4(value);
    logCustomInt("CustomInt4", "4", value, remark);
}

void onEvent_customInt5(const std::string& remark, int value) {
    logCustomInt("CustomInt5", "5", value, remark);
}

void onEvent_firebase(const std::string& name, const std::map<std::string, std::string>& params) {
    if (g_rga != nullptr) g_rga->onKelANACustomEvent(name, params);
    debugLog(kAnalyticsPlatform, name, params);
}

void executeCppNotiFun(const std::string& name, const std::string& jsonText) {
    // Bad JSON does not stop the notice: listeners still get the event, and a null value is stored
    // under the name.
    pz::Json value = pz::Json::parse(jsonText);  // the null value when it is not JSON
    // The listeners read the payload as a Json value, which lives to the end of the dispatch.
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(name, value);
    // The move empties `value`, so it has to follow the dispatch. The index creates the list on a
    // name's first notice.
    g_notifyEventsMap[name].push_back(std::move(value));
}

std::string getAppInfo(bool withPackageName) {
    // Both underscores stay when the package name is left out: app "Demo" at version "1.2" gives
    // "Demo__1.2". Code that splits the text at underscores then finds an empty middle field.
    return getAppName() + "_" + (withPackageName ? getAppIdOrPackageName() : std::string()) + "_" + getCurVersion();
}

void g7070LevelScoreRport(int level, int score, const std::string& text) {
    const std::string address = BuildSettings::current().serverAddress(kScoreServer);
    if (address.empty()) return;  // an unconfigured build sends nothing
    // The fields are told apart by position alone, so the empty third one must stay. Level 12,
    // score 3400 and text "a" become [12, 3400, "", "a"].
    const pz::Json report = pz::Json::array{pz::Json(level), pz::Json(score), pz::Json(""), pz::Json(text)};
    pz::http::getStrFromServer(
        address + kScorePath, report, kScoreAct, [](const std::string&) {}, nullptr);
}
