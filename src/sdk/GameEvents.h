/// Free functions through which the game's screens report level events and custom counters to the statistics
/// services and the app's Java layer, and through which the activity's notices become engine events. Each level
/// event goes first to the level statistics, then to the Java layer, then to the debug event log.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/Json.h"

/// Every notice received through `executeCppNotiFun`, by name, in arrival order. It only grows.
extern std::map<std::string, std::vector<pz::Json>> g_notifyEventsMap;

/// The text and the flag are accepted and not used.
void onEvent_startLevel(const int& type, const int& level, const std::string& text, bool flag);
void onEvent_failLevel(const int& type, const int& level, const std::string& text, const std::string& info);
/// The level statistics get `info`, not `text`.
void onEvent_finishLevel(const int& type, const int& level, const std::string& text, const std::string& info, int moves,
                         int score, int star, int curLevelSkill, int skillLv);
void onEvent_replayLevel(const int& type, const int& level, const std::string& info);
void onEvent_quitLevel(const int& type, const int& level, const std::string& info);

/// The remark reaches only the debug log.
void onEvent_customInt(const std::string& remark, int key, int value);
void onEvent_customInt3(const std::string& remark, int value);
void onEvent_customInt4(const std::string& remark, int value);
/// Only logged: the user record's fifth custom int is left alone.
void onEvent_customInt5(const std::string& remark, int value);
void onEvent_firebase(const std::string& name, const std::map<std::string, std::string>& params);

/// Parses the text (not JSON: the null value), dispatches the engine custom event `name` with the parsed `Json`
/// as its payload, then keeps the value in `g_notifyEventsMap`.
void executeCppNotiFun(const std::string& name, const std::string& jsonText);

/// App name + "_" + (the package name when asked, else nothing) + "_" + the version name.
std::string getAppInfo(bool withPackageName);

/// Posts [level, score, "", text] to the score server with act -1; the reply and any failure are ignored. The
/// server is the build setting `host.score` (else `host.default`); with neither nothing is sent.
void g7070LevelScoreRport(int level, int score, const std::string& text);
