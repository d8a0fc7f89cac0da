/// The jigsaw profile's load, save and changes, the gallery counts over it and the two score functions.
#include "jigsaw/data/CDataCenter.h"

#include <algorithm>

#include "analytics/VorlundLevelStatistics.h"
#include "jigsaw/PzGallery.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawStart.h"
#include "util/PzJson.h"

// Holds the player's profile in memory and mirrors it as one JSON object in the settings store.
// Construction fills in defaults, lays the stored values over them and then makes sure that at
// least one picture is open. Raising the opened count saves first, then looks for more online
// levels and requests packages near the new count. The gallery counts read this pointer and the
// tuning record, and give 0 while the one they need is still null.
CDataCenter* g_data = nullptr;

namespace {

// Stored keys; the spelling must stay.
constexpr const char* kVersion = "ver";
constexpr const char* kOpenedCount = "_openedJigsawCnt";
constexpr const char* kOlderSuffixA = "21";
constexpr const char* kOlderSuffixB = "31";
constexpr int kOpeningEvent = 8;
constexpr int kOpeningLevelBase = -351;
constexpr int kOnlineListMargin = 2;
constexpr int kLevelCodeModulo = 10000;

pz::Json toJson(const CDataCenter::IntMap& map) {
    pz::Json::object object;
    for (const auto& [key, value] : map)
        object[key] = value;
    return object;
}

int cfgLevelCount() {
    return g_bCfg ? g_bCfg->lvlsCnt : 0;
}

/// A level code as stored; a non-numeric key is read as level 0 rather than throwing.
int levelOfKey(const std::string& key) {
    // Taking the remainder at every digit keeps the value below 10000, so a long key cannot
    // overflow. The result is the last four digits: "123456" gives 3456 and "10007" gives 7. An
    // empty key gives 0.
    long value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return 0;
        value = (value * 10 + (c - '0')) % kLevelCodeModulo;
    }
    return static_cast<int>(value);
}

}  // namespace

CDataCenter* CDataCenter::instance() {
    static CDataCenter profile;
    return &profile;
}

CDataCenter::CDataCenter() {
    init();
}

void CDataCenter::init() {
    colorStyle = 0;
    // With the one configured mode this sets "level_othl8_normal" to 1. It must come before the
    // load, which replaces the whole map when a stored profile is accepted. A mode whose number is
    // missing from either name table makes `at` throw.
    for (const ModeCfg& cfg : modeCfgs) {
        _lvlsPlaying["level_" + boardTypeNames.at(cfg.boardType) + "_" + modeNames.at(cfg.mode)] = cfg.firstLevel;
    }
    loadData();
    // The pointer goes into a const vector of this object, so it stays valid as long as the
    // profile. An index out of range leaves it null.
    if (_playModeIdx >= 0 && _playModeIdx < static_cast<int>(modeCfgs.size())) curModeCfg = &modeCfgs[_playModeIdx];
    // A damaged store may hold a negative count, which would index the quotas before their start.
    if (_openedJigsawCnt < 0) _openedJigsawCnt = 0;
    // A count of 0 means a new profile or one that was not accepted. Passing 1 opens the first
    // picture, saves and reports it, but stays below the limit at which downloads are requested.
    if (_openedJigsawCnt == 0) setOpenedJigsawCnt(1);
}

// Picks the entry for both loading and saving, so a profile found under a suffixed key goes on
// being written there. If both suffixed entries exist, the one with more opened pictures wins, and
// a tie goes to suffix "31". The plain key serves when neither exists. The store is read again on
// each call.
std::string CDataCenter::getSaveKey() const {
    std::string base = CbCfg::instance()->cfgSaveKey;
    std::string keyA = base + kOlderSuffixA, keyB = base + kOlderSuffixB;
    const pz::Json a = _loadData(keyA, false), b = _loadData(keyB, false);
    if (!a.is_null() && !b.is_null()) return a[kOpenedCount].int_value() > b[kOpenedCount].int_value() ? keyA : keyB;
    if (!a.is_null()) return keyA;
    if (!b.is_null()) return keyB;
    return base;
}

void CDataCenter::saveData() {
    pz::Json::object object;
    object[kVersion] = version;
    object["colorStyle"] = colorStyle;
    object["_playModeIdx"] = _playModeIdx;
    object["_openModeIdxDic"] = toJson(_openModeIdxDic);
    object["_lvlsPlaying"] = toJson(_lvlsPlaying);
    object["_finishedJigsawDic"] = toJson(_finishedJigsawDic);
    object["_everFinishedJigsawDic"] = toJson(_everFinishedJigsawDic);
    object[kOpenedCount] = _openedJigsawCnt;
    object["_jigsawPiecesLeft"] = _jigsawPiecesLeft;
    object["_giftPercent"] = _giftPercent;
    object["_jigsawSavedLvlsVec"] = _jigsawSavedLvlsVec;
    object["_coins"] = _coins;
    object["_curPlayCd"] = _curPlayCd;
    object["_boughtCdsArr"] = _boughtCdsArr;
    object["_jigsawSBPiecesLeft"] = _jigsawSBPiecesLeft;
    object["_ownStoryBookArr"] = _ownStoryBookArr;
    object["_sbPlaying"] = toJson(_sbPlaying);
    object["_sbOpened"] = toJson(_sbOpened);
    object["_sbFinished"] = toJson(_sbFinished);
    object["_mp_1"] = toJson(_mp_1);
    _saveData(getSaveKey(), pz::Json(std::move(object)), false);
}

void CDataCenter::loadData() {
    const pz::Json root = _loadData(getSaveKey(), false);
    // A missing profile or one with another version leaves the defaults standing. The opened count
    // is then 0, so `init` goes on to save a fresh profile; changing the version string thus
    // resets players' progress.
    if (root.is_null() || root[kVersion].string_value() != version) return;
    const auto present = [&](const char* key) { return root.object_items().count(key) != 0; };
    colorStyle = root["colorStyle"].int_value();
    _openModeIdxDic = pz::json::json2MapInt(root["_openModeIdxDic"]);
    _lvlsPlaying = pz::json::json2MapInt(root["_lvlsPlaying"]);
    _openedJigsawCnt = root[kOpenedCount].int_value();
    _jigsawPiecesLeft = root["_jigsawPiecesLeft"].int_value();
    _giftPercent = root["_giftPercent"].int_value();
    _finishedJigsawDic = pz::json::json2MapInt(root["_finishedJigsawDic"]);
    _everFinishedJigsawDic = pz::json::json2MapInt(root["_everFinishedJigsawDic"]);
    // Fields that may be absent from a stored profile are read behind a check, so that their
    // defaults survive: without "_coins" the player keeps the initial 10.
    if (present("_jigsawSavedLvlsVec")) _jigsawSavedLvlsVec = pz::json::json2VecInt(root["_jigsawSavedLvlsVec"]);
    if (present("_coins")) _coins = root["_coins"].int_value();
    if (present("_boughtCdsArr")) _boughtCdsArr = pz::json::json2VecInt(root["_boughtCdsArr"]);
    if (present("_curPlayCd")) _curPlayCd = root["_curPlayCd"].int_value();
    if (root["_jigsawSBPiecesLeft"].is_number()) _jigsawSBPiecesLeft = root["_jigsawSBPiecesLeft"].int_value();
    if (root["_ownStoryBookArr"].is_array()) _ownStoryBookArr = pz::json::json2VecInt(root["_ownStoryBookArr"]);
    const std::pair<const char*, IntMap*> maps[] = {
        {"_sbPlaying", &_sbPlaying}, {"_sbOpened", &_sbOpened}, {"_sbFinished", &_sbFinished}, {"_mp_1", &_mp_1}};
    // These maps are replaced just when the stored value is an object; a missing or differently
    // typed entry leaves the current map alone.
    for (const auto& [key, map] : maps) {
        if (root[key].is_object()) *map = pz::json::json2MapInt(root[key]);
    }
}

void CDataCenter::setOpenedJigsawCnt(int count) {
    _openedJigsawCnt = count;
    saveData();
    if (count > 1) {
        // The online list is asked for shortly before the local pictures run out: with 20 local
        // pictures, from an opened count of 18.
        if (g_bCfg && g_bCfg->useOnlineList && _openedJigsawCnt >= localJigsawCnt - kOnlineListMargin) {
            updateJigsawOnlineCfg();
        }
        checkDownloadJigsawsWhenUnlock();
    }
    // The count is sent as a negative level, so 5 opened pictures are reported as -356.
    VorlundLevelStatistics::getInstance()->statistics_event_with_level(kOpeningEvent, kOpeningLevelBase - count);
}

// Opened pictures are numbered from 0, so the count is also the index of the next closed one. With
// quotas 0, 5, 10, 15, a count of 1 and 12 pieces, picture 1 costs 5 and leaves 7; picture 2 needs
// 10 and stays closed. `opened` receives 1 and 2, and the count ends at 2. When the levels run
// out, no closed index is added.
void CDataCenter::dealPieceLeftAutoMultiOpenJigsaws(std::vector<int>& opened) {
    const std::vector<int> none;
    const std::vector<int>& quotas = g_bCfg ? g_bCfg->lvlOpenPieces : none;
    for (;;) {
        const int index = std::max(_openedJigsawCnt, 0);
        if (index >= cfgLevelCount()) return;
        // A quota list shorter than the level count (set up elsewhere) ends the opening like a closed picture.
        if (index >= static_cast<int>(quotas.size()) || quotas[static_cast<size_t>(index)] > _jigsawPiecesLeft) {
            opened.push_back(index);
            return;
        }
        _jigsawPiecesLeft -= quotas[static_cast<size_t>(index)];
        saveData();
        setOpenedJigsawCnt(index + 1);
        opened.push_back(index);
    }
}

void CDataCenter::setJigsawState(int levelCode, int state, bool ever) {
    const std::string code = std::to_string(levelCode);
    (ever ? _everFinishedJigsawDic : _finishedJigsawDic)[code] = state;
    saveData();
    // Any nonzero state also marks the level as finished at some time, and a later reset to 0 in
    // the current map leaves that mark in place. An existing nonzero mark is kept, which also
    // spares the second save.
    if (state != 0 && _everFinishedJigsawDic[code] == 0) {
        _everFinishedJigsawDic[code] = 1;
        saveData();
    }
}

void CDataCenter::setOnlineJigsawScanedVideoAd(int index) {
    _mp_1[std::to_string(index)] = 1;
}

bool CDataCenter::beOnlineJigsawScanedVideoAd(int index) {
    // Looking up an unknown index adds it with 0, which reads as not watched; this is why the
    // method is not const.
    return _mp_1[std::to_string(index)] == 1;
}

// One line gives 10 and three lines give 20.
int getPerLineAddScoreByCnt(int lines) {
    return 5 * lines + 5;
}

// Sums the steps up to the level: level 1 is 80, level 2 adds 100 for 180, level 3 adds 130 for
// 310. The last term is a whole-number division, so it first counts at level 10, whose step is 300
// + 40 + 40 = 380. Levels below 1 give 0.
int getLevelScore(int level) {
    int score = level >= 1 ? 80 : 0;
    for (int n = 2; n <= level; ++n)
        score += 30 * n + 40 + 40 * (n / 10);
    return score;
}

int PzGallery::getCfg_jigsaw_lvlsCnt() {
    return cfgLevelCount();
}

int PzGallery::getData_OpenedJigsawCnt() {
    return g_data ? g_data->_openedJigsawCnt : 0;
}

int PzGallery::getCfg_jigsaw_dicePieces() {
    return g_bCfg ? g_bCfg->dicePieces : 0;
}

int PzGallery::getData_UnfinishedJigsawCnt() {
    if (!g_data) return 0;
    std::map<int, bool> seen;
    int finished = 0;
    for (const auto& [key, value] : g_data->_finishedJigsawDic) {
        // Keys that reduce to the same level count once, and the first in text order decides:
        // "10007" comes before "7", so its value is the one used for level 7. Non-numeric keys
        // share level 0 in the same way.
        if (!seen.emplace(levelOfKey(key), true).second) continue;
        if (value == 1) ++finished;
    }
    return g_data->_openedJigsawCnt - finished;
}
