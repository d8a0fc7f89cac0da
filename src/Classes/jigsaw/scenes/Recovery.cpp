/// The resume record: the last jigsaw scene and its parameters, and the reopening of an unfinished level.
#include "jigsaw/scenes/Recovery.h"

#include "app/CGConst.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "sdk/GameEvents.h"

// Stored keys and parameter names; the spelling must stay.
const std::string Recovery::Track = "0";
const std::string Recovery::ExtraData = "1";
const std::string Recovery::RecoveryFromJigsaw = "2";
const std::string Recovery::RecoveryFromStory = "3";
const std::string Recovery::RecoveryFrom7070 = "4";
const std::string Recovery::RecoveryFromMap = "5";
const std::string Recovery::PlayLevel = "playLvl";
const std::string Recovery::StoryMode = "storyMode";
const std::string Recovery::BookIndex = "bookIdx";
const std::string Recovery::Over = "over";
const std::string Recovery::Score = "score";
const std::string Recovery::MainDataKey = "2021_11_16_13_55_RECOVER_DATA_BY_PVM";

namespace {

// Analytics ids of the three ways a start can go.
constexpr int kResumedJigsawEvent = 10002;
constexpr int kResumedStoryEvent = 10003;
constexpr int kNotResumedEvent = 10000;

/// A stored flag may be a bool or an integer.
bool flagOf(const pz::Json& value) {
    return value.is_bool() ? value.bool_value() : value.int_value() != 0;
}

/// Whether a saved level state says the level is still being played: an "over" entry that is false.
bool isUnfinished(const pz::Json& state) {
    const pz::Json& over = state[Recovery::Over];
    return (over.is_bool() || over.is_number()) && !flagOf(over);
}

}  // namespace

Recovery* Recovery::getInstance() {
    // Kept for the whole run, like every service.
    static Recovery* const instance = new Recovery();
    return instance;
}

Recovery::Recovery() = default;
Recovery::~Recovery() = default;

void Recovery::enableInit() {
    _store.setMainDataKey(MainDataKey, false);
    _store.setBackEvent(CGConst::instance()->eventEnterBackground);
}

void Recovery::trackGame(int type, const JigsawSceneParams& params) {
    if (!enable()) return;
    _lastParams = params;
    _store.setIntegerForKey(Track, type);
    _store.setJson(ExtraData, pz::Json(params));
    _store.flush();
}

void Recovery::toNextJigsaw(int level) {
    if (!enable()) return;
    const auto it = _lastParams.find(PlayLevel);
    if (it == _lastParams.end() || it->second.is_null()) return;
    JigsawSceneParams params = _lastParams;
    params[PlayLevel] = level;
    trackGame(kJigsaw, params);
}

bool Recovery::quickStart() {
    if (!enable()) return false;
    pz::Json extra;
    _store.getJson(ExtraData, extra);
    const int type = _store.getIntegerForKey(Track, 0);
    if (extra.is_null()) return false;
    if (type == kJigsaw) {
        const int level = extra[PlayLevel].int_value();
        const bool storyMode = flagOf(extra[StoryMode]);
        const int book = extra[BookIndex].int_value();
        // A level that the tables do not hold (a changed list, a damaged record) cannot be reopened.
        if (_JigsawLevelExists(storyMode, level, book)) {
            const pz::Json state = _loadData(_JigsawProfileKey(storyMode, level, book), true, false);
            if (isUnfinished(state)) {
                const std::string& counter = storyMode ? RecoveryFromStory : RecoveryFromJigsaw;
                const int count = _store.trigger(counter, 1);
                onEvent_customInt(storyMode ? "从故事集恢复" : "从拼图恢复",
                                  storyMode ? kResumedStoryEvent : kResumedJigsawEvent, count);
                _toJigsawScene(extra.object_items(), false);
                return true;
            }
        }
    }
    const int count = _store.trigger(RecoveryFromMap, 1);
    onEvent_customInt("从地图恢复", kNotResumedEvent, count);
    return false;
}
