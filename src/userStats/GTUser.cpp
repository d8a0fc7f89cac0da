/// The user statistics owner: set-up, uses and play time, levels, placements, custom values and gems.
#include "userStats/GTUser.h"

#include <algorithm>
#include <limits>

#include "adWorth/AdWorthLogSender.h"
#include "analytics/KelGoogleAnalytics.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "sdk/GameToolNet.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "userStats/DeviceIdUtils.h"
#include "userStats/GTDayNumbers.h"
#include "util/PzStr.h"

// Turns game events (uses, levels, ads, gems, custom values) into counts on two records: the
// lifetime record in _user and the current day's record in _today. setup must run first: until
// then _user is empty and the counting methods return without effect. Nearly every event first
// calls _loadCurrentDayIndex, which picks the day's record afresh, so an event after midnight
// lands on the new day. It then changes the counters and ends in _saveToFile or _sendDataToServer.
// Outside the 730 days of the table most counting stops, while the lifetime getters still answer.
gtuser2::GTUser* g_gt2 = nullptr;

namespace gtuser2 {

namespace {

// Stored keys; the spellings must stay.
constexpr const char* kLastStartLevelKey = "user_data_gt_last_startLevel_201";
constexpr const char* kLastEndStateKey = "user_data_gt_last_startLevel_finishState_201";
// Stored together with the send count, which holds only for the day named here.
constexpr const char* kTodayIndexKey = "user_date_gt_today_index";
constexpr const char* kTodaySendCountKey = "user_date_gt_today_send_to_server_count";
constexpr const char* kSubmitUpdatedKey = "user_date_gt_is_updated_hasSubmit";

/// A return from the background after more than this many seconds is a new use.
constexpr int kNewUseSeconds = 120;
/// Play time is counted in spans of 1 s up to a day; a longer span is dropped whole.
constexpr int kMaxCountedSpan = 86399;
/// The old bookkeeping counted days once; they are lifted past the upload's limit.
constexpr int kOldSubmitCount = 1;
constexpr int kRetiredSubmitCount = 3;

// The numbers index the tables in levelEnd and are stored in the settings and in the day's level
// entries, so they must not be reordered.
enum EndState { kNotEnded = 0, kWon = 1, kFailed = 2, kReplayed = 3, kQuit = 4 };

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

int64_t nowMillis() {
    return engine::Clock::instance().nowMillis();
}

std::string withoutQuotes(const std::string& text) {
    return replace(text, "'", "");
}

}  // namespace

// The instance is made on the first call and does nothing by itself until setup has loaded a
// record.
GTUser* GTUser::getInstance() {
    static GTUser* instance = new GTUser();  // kept for the whole run
    return instance;
}

// ---- Set-up and life cycle ----

void GTUser::setup(int group) {
    // Both are cleared before loading, so nothing counts on an earlier record if setup runs again.
    _user = nullptr;
    _today = nullptr;
    engine::RefPtr<GTDataUser> user(GTDataUser::create());
    user->init();
    // Set only after init has read the saved text, so _user is either empty or fully loaded.
    _user = user;
    // The blacklist is checked here only, so addStatisticsBlacklist has to be called before setup
    // for an id to take effect in this run.
    const std::string deviceId = DeviceIdUtils::getDeviceId();
    if (std::find(_blacklist.begin(), _blacklist.end(), deviceId) != _blacklist.end()) {
        _blacklisted = true;
        VorlundFile::getInstance()->setGTStatisticsUser(false);
    }
    _user->userGroup = group;
    // Needs _user, and sets the _dayIndex that the two last steps of setup rely on.
    if (_loadCurrentDayIndex()) _today->loginGame();
    _lastAcknowledgedSec = 0;
    // Zero marks a fresh start: _checkOnResumeTimeCount below then counts one use whatever the
    // clock says.
    _lastPauseSec = 0;
    _lastTimeCheckSec = getTime();
    // The last level and its end state must be read back before _checkOnResumeTimeCount, because
    // the use counted there records them as what the previous run left off with. -1 means that no
    // level was ever started.
    _lastStartLevel = store()->getIntegerForKey(kLastStartLevelKey, -1);
    _lastEndState = store()->getIntegerForKey(kLastEndStateKey, kNotEnded);
    _levelStartMs = -1;
    _pauseStartMs = -1;
    _pausedInLevelMs = 0;
    _checkOnResumeTimeCount();
    _checkIsUpdatedOldUserSubmitCount();
    _initTodaySendCount();
}

void GTUser::onResume() {
    if (!_user) return;
    _checkOnResumeTimeCount();
    _sendDataToServer();
}

// Notes the moment of leaving on two clocks: seconds, to tell a new use from a short break, and
// milliseconds, to take the break out of the running level's time.
void GTUser::onPause() {
    if (!_user) return;
    _lastPauseSec = getTime();
    if (_loadCurrentDayIndex()) {
        _today->loginGame();
        _pauseStartMs = nowMillis();
    }
    _sendDataToServer();
}

// Finds the day's index and record, and makes the record if the slot is empty. The index is the
// difference of two local day numbers, not elapsed time divided by 24 hours: a first login at
// 23:50 is day 0, and twenty minutes later it is day 1. Returns false without a user, with a clock
// set back before the first day, or from index 730 on; _dayIndex is still updated in the last two
// cases, but currentDayIndex keeps its last valid value.
bool GTUser::_loadCurrentDayIndex() {
    if (!_user) return false;
    _dayIndex = todayTo19000101() - localDayTo19000101(_user->firstLoginTime);
    if (_dayIndex < 0 || _dayIndex >= GTDataUser::kDayCount) return false;
    _user->currentDayIndex = _dayIndex;
    _today = _user->day(_dayIndex);
    if (_today == nullptr) {
        _today = GTDataDay::create();
        _user->setDay(_dayIndex, _today);
        // A new day starts with no sends. The zero is stored at once, so a restart on the same day
        // does not pick up the count of the day before.
        _todaySendCount = 0;
        _saveTodaySendCount();
    }
    return true;
}

// Decides whether coming to the front is a new use, then restarts the time marks. A return after
// 120 seconds continues the old use; after 121 it is a new one.
void GTUser::_checkOnResumeTimeCount() {
    const int now = getTime();
    const int diff = now - _lastPauseSec;
    VorlundTool::Log("on resume: time diff = %d", diff);
    if (_lastPauseSec == 0) {
        VorlundTool::Log("on resume: 重新启动游戏， 次数+1");
        _addGameCount();
    } else if (diff > kNewUseSeconds) {
        VorlundTool::Log("on resume: 120S以上后台返回， 次数+1");
        _addGameCount();
    }
    // Moves the play-time mark to now, so the time spent in the background is not counted as
    // played.
    _lastTimeCheckSec = now;
    _lastPauseSec = now;
    // Closes the pause that onPause opened. Several pauses in one level add up, and -1 means that
    // none is open.
    if (_pauseStartMs != -1) {
        _pausedInLevelMs += nowMillis() - _pauseStartMs;
        _pauseStartMs = -1;
    }
}

void GTUser::_addGameCount() {
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    _today->uses += 1;
    _user->totalUseCount += 1;
    // Keeps with each use the level last started and how it ended, so a level left with kNotEnded
    // shows where play broke off.
    _today->interrupted.push_back({_lastStartLevel, _lastEndState, _lastThirdValue});
    _saveToFile();
}

// Adds the seconds since the last check to the play time. The mark moves even when the span is
// dropped, so a clock set back or a jump of 86400 seconds or more costs that one span and counting
// goes on from the new time.
void GTUser::_checkUserTimeAndCount() {
    const int now = getTime();
    const int elapsed = now - _lastTimeCheckSec;
    if (elapsed >= 1 && elapsed <= kMaxCountedSpan) _addGameTime(elapsed);
    _lastTimeCheckSec = now;
}

void GTUser::_addGameTime(int seconds) {
    if (!_loadCurrentDayIndex()) return;
    VorlundTool::Log("增加用户使用的时长:%d", seconds);
    _today->loginGame();
    _today->playSeconds += seconds;
    // The day and the lifetime total grow by the same amount. A span that crosses midnight goes
    // whole to the new day.
    _user->totalPlaySeconds += seconds;
    _saveToFile();
}

// Writes the whole lifetime record with all its day records as one text, so each call costs more
// as the record grows.
void GTUser::_saveToFile() {
    if (!_user) return;
    store()->setStringForKey(GTDataUser::kStoreKey, _user->toJsonString());
}

// ---- Levels ----

int GTUser::_getLevelSeconds() {
    int seconds = 0;
    if (_levelStartMs != -1) {
        const int64_t played = (nowMillis() - _levelStartMs - _pausedInLevelMs) / 1000;
        seconds = static_cast<int>(
            std::clamp<int64_t>(played, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    _levelStartMs = -1;
    _pauseStartMs = -1;
    _pausedInLevelMs = 0;
    return seconds;
}

void GTUser::_saveLastLevelInfo() {
    store()->setIntegerForKey(kLastStartLevelKey, _lastStartLevel);
    store()->setIntegerForKey(kLastEndStateKey, _lastEndState);
}

// Ad value and analytics are told before the day check, so they hear of the level even when the
// day table has ended.
void GTUser::addStartLevel(int level) {
    VorlundTool::Log("add start level: %d", level);
    ad::AdWorthLogSender::getInstance()->onLevelStart(level);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onLevelStart(level);
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    _today->levelsStarted += 1;
    // The entry starts as not ended with 0 seconds; levelEnd fills in the last entry of the list.
    _today->levels.push_back({level, kNotEnded, 0});
    _sendDataToServer();
    _lastStartLevel = level;
    _lastEndState = kNotEnded;
    _saveLastLevelInfo();
    _levelStartMs = nowMillis();
    // Pauses made before the level, in a menu for example, must not be taken off its time.
    _pausedInLevelMs = 0;
    _pauseStartMs = -1;
}

// The common end of the four methods below. The state must be 1 to 4, as it indexes both the log
// texts and the counters, and slot 0 of the counters is null.
void GTUser::levelEnd(int level, int state, int moves) {
    static const char* const kLogs[] = {"", "add win level", "add fail level", "add replay level", "add quit level"};
    // Taken before the day check, so the level clock is reset even when nothing is counted.
    const int seconds = _getLevelSeconds();
    VorlundTool::Log("%s: %d", kLogs[state], level);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onLevelEnd(
        level, static_cast<kelAnalytics::KelGoogleAnalytics::ANA_LEVEL_END_TYPE>(state), seconds, moves);
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    int* const counters[] = {nullptr, &_today->levelsWon, &_today->levelsFailed, &_today->levelsReplayed,
                             &_today->levelsQuit};
    *counters[state] += 1;
    // A level begun on an earlier day keeps its entry there.
    if (level == _lastStartLevel) {
        // The list is empty when the level began before midnight and nothing has started since.
        // The day's counter above has still been raised, so a day can show more ends than starts.
        if (!_today->levels.empty()) {
            _today->levels.back().state = state;
            _today->levels.back().seconds = seconds;
        }
        _lastEndState = state;
        _saveLastLevelInfo();
    }
    _sendDataToServer();
}

void GTUser::addWinLevel(int level, int moves) {
    levelEnd(level, kWon, moves);
}

void GTUser::addFailLevel(int level) {
    levelEnd(level, kFailed, 0);
}

void GTUser::addReplayLevel(int level) {
    levelEnd(level, kReplayed, 0);
}

void GTUser::addQuitLevel(int level) {
    levelEnd(level, kQuit, 0);
}

void GTUser::setMaxLv(int level) {
    if (!_user) return;
    _user->maxLevel = level;
    _saveToFile();
}

// ---- Ad placements ----

void GTUser::shouldDisplayPlacement(const std::string& name) {
    VorlundFile::getInstance()->aASSN();
    VorlundTool::Log("广告准备展示：%s", name.c_str());
    VorlundTool::Log("GT2_shouldDisplayPlacement: %s", name.c_str());
    // Asked once, so the analytics call and the day's online count agree even if the network
    // changes in between.
    const bool online = VorlundPlatform::getInstance()->isNetworkAvailable();
    if (online) {
        VorlundTool::Log("广告准备展示(网络判断后)：%s", name.c_str());
        VorlundTool::Log("GT2_netShouldDisplayPlacement: %s", name.c_str());
        kelAnalytics::KelGoogleAnalytics::getInstance()->onInternetOKShouldShowAd(name);
    }
    if (!_loadCurrentDayIndex()) return;
    _today->shouldDisplayPlacement(name);
    if (online) _today->netShouldDisplayPlacement(name);
    _saveToFile();
}

void GTUser::cancelDisplayPlacement(const std::string& name) {
    // Cancels count only while online, as a counterpart to the online count of
    // shouldDisplayPlacement.
    if (!VorlundPlatform::getInstance()->isNetworkAvailable()) return;
    VorlundTool::Log("广告准备展示取消：%s", name.c_str());
    VorlundTool::Log("GT2_cancelDisplayPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    _today->cancelDisplayPlacement(name);
    _saveToFile();
}

void GTUser::hasDisplayPlacement(const std::string& name, bool isHouseAd, const std::string&) {
    VorlundTool::Log("广告展示成功：%s", name.c_str());
    VorlundTool::Log("GT2_hasDisplayPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    _today->hasDisplayPlacement(name);
    // A house ad counts in both of the day's figures, but only once in the lifetime total.
    if (isHouseAd) _today->vorlundDisplayPlacement(name);
    _user->totalAdShow += 1;
    _saveToFile();
}

void GTUser::clickPlacement(const std::string& name) {
    VorlundTool::Log("广告点击成功：%s", name.c_str());
    VorlundTool::Log("GT2_clickPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    _today->clickPlacement(name);
    _saveToFile();
}

void GTUser::vorlundDisplayPlacement(const std::string& name) {
    VorlundTool::Log("内推展示成功：%s", name.c_str());
    VorlundTool::Log("GT2_vorlundDisplayPlacement: %s", name.c_str());
    if (!_loadCurrentDayIndex()) return;
    _today->vorlundDisplayPlacement(name);
    _saveToFile();
}

// ---- Custom values ----

void GTUser::customInt(int type, int value) {
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    if (type >= 1 && type <= static_cast<int>(_user->customInts.size()))
        _user->customInts[static_cast<size_t>(type - 1)] = value;
    _sendDataToServer();  // saves first
}

void GTUser::setCustomInt3(int value) {
    customInt(3, value);
}

void GTUser::setCustomInt4(int value) {
    customInt(4, value);
}

void GTUser::setCustomInt5(int value) {
    customInt(5, value);
}

// Reads the current value and hands the sum to customInt, so the day check and the sending happen
// there.
void GTUser::customInt3add(int delta) {
    if (_user) customInt(3, _user->customInts[2] + delta);
}

void GTUser::customInt4add(int delta) {
    if (_user) customInt(4, _user->customInts[3] + delta);
}

void GTUser::customInt5add(int delta) {
    if (_user) customInt(5, _user->customInts[4] + delta);
}

void GTUser::updateCustomIntDic(int key, int value) {
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    // Ad-value keys are overwritten with fresh figures whenever the dictionary's text is made, so
    // a value set here under such a key does not last.
    _user->customIntDic[key] = value;
    _sendDataToServer();
}

// Sets many keys with a single send. Zero values are left out and do not clear an earlier value:
// {7: 0, 8: 5} changes only key 8. The single-key form above does store a zero.
void GTUser::updateCustomIntDic(const std::map<int, int>& values) {
    if (values.empty() || !_loadCurrentDayIndex()) return;
    std::map<int, int> changed;
    for (const auto& [key, value] : values)
        if (value != 0) changed.emplace(key, value);
    if (changed.empty()) return;
    _today->loginGame();
    for (const auto& [key, value] : changed)
        _user->customIntDic[key] = value;
    _sendDataToServer();
}

// ---- Gems and debug text ----

void GTUser::userCostGem(int count) {
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    _user->gemCount -= count;
    _user->gemsCost += count;
    _today->gemsCost += count;
    _sendDataToServer();
}

void GTUser::userGotGem(int count) {
    if (!_loadCurrentDayIndex()) return;
    _today->loginGame();
    _user->gemCount += count;
    _sendDataToServer();
}

// Splits a signed change into a cost or a gain: -20 becomes a cost of 20, and 0 does nothing, not
// even a send.
void GTUser::userAlterGem(int delta) {
    if (delta < 0) userCostGem(-delta);
    if (delta > 0) userGotGem(delta);
}

void GTUser::dbgInfo(const std::string& text) {
    if (!_loadCurrentDayIndex()) return;
    _user->dbg = withoutQuotes(text);
    _saveToFile();
    _sendDataToServer();
}

// Unlike dbgInfo it adds to the text, and it needs only a user, so it also works past the end of
// the day table.
void GTUser::appendDbgInfo(const std::string& text) {
    if (!_user) return;
    _user->dbg += withoutQuotes(text);
    _saveToFile();
    _sendDataToServer();
}

// ---- Statistics users ----

bool GTUser::_isGTStatisticsUser() {
    if (VorlundFile::getInstance()->getGTStatisticsUserState() > 0) return true;
    VorlundTool::Log("不是GT统计用户");
    return false;
}

void GTUser::addStatisticsBlacklist(const std::string& deviceId) {
    _blacklist.push_back(deviceId);
}

void GTUser::neworkIsOk(const std::function<void(const std::string&)>& callback) {
    constexpr int kRetries = 3;
    constexpr int kDelaySeconds = 5;
    GameToolNet::getInstance()->sendHttp(NET_ACT_NETWORK_PROBE, "", callback, kRetries, kDelaySeconds);
}

// ---- Getters ----

int GTUser::getUserTotalUseCount() const {
    return _user ? _user->totalUseCount : 0;
}

// Counts logged-in days rather than existing records, because ad events and even getTodayGameTime
// can create a day's record without calling loginGame.
int GTUser::getUserTotalUseDays() const {
    if (!_user) return 0;
    int days = 0;
    for (int i = 0; i < GTDataUser::kDayCount; ++i) {
        const GTDataDay* day = _user->day(i);
        days += day != nullptr && day->isLoggedIn() ? 1 : 0;
    }
    return days;
}

float GTUser::getUserTotalPaySum() const {
    return _user ? _user->paySum : 0;
}

int GTUser::getUserTotalPayCount() const {
    return _user ? _user->payCount : 0;
}

int GTUser::getUserTotalCostGems() const {
    return _user ? _user->gemsCost : 0;
}

int GTUser::getUserTotalGotGems() const {
    // No separate total is kept: what is left plus what was spent gives what was received.
    return _user ? _user->gemCount + _user->gemsCost : 0;
}

// True for a logged-in day with at least two level events. Starting and winning one level makes 2
// and is enough; a start alone is not.
bool GTUser::isOneDayUserLoginAndPlay(int index) const {
    if (!_user || index < 0 || index > _user->currentDayIndex) return false;
    const GTDataDay* day = _user->day(index);
    if (day == nullptr || !day->isLoggedIn()) return false;
    const int levels = day->levelsStarted + day->levelsWon + day->levelsFailed + day->levelsReplayed + day->levelsQuit;
    return levels > 1;
}

// Not const: the first call after midnight creates the new day's record and resets the send count.
int GTUser::getTodayGameTime() {
    return _loadCurrentDayIndex() ? _today->playSeconds : 0;
}

int GTUser::getTotalGameTime() {
    return _loadCurrentDayIndex() ? _user->totalPlaySeconds : 0;
}

int GTUser::getUserGroup() const {
    return _user ? _user->userGroup : 0;
}

// ---- Send counter ----

void GTUser::_saveTodaySendCount() {
    store()->setIntegerForKey(kTodayIndexKey, _dayIndex);
    store()->setIntegerForKey(kTodaySendCountKey, _todaySendCount);
}

// A restart on the same day goes on with the stored count; a different stored day means the count
// is stale and starts at zero.
void GTUser::_initTodaySendCount() {
    if (store()->getIntegerForKey(kTodayIndexKey, 0) == _dayIndex) {
        _todaySendCount = store()->getIntegerForKey(kTodaySendCountKey, 0);
    } else {
        _todaySendCount = 0;
        _saveTodaySendCount();
    }
}

// Runs once per installation, guarded by a stored flag, since a later count of 1 must be left
// alone. It covers only the days before the current one: with _dayIndex 5, days 0 to 4 change from
// 1 to 3 and day 5 keeps its count. On day 0, or with a negative index, the loop does nothing.
void GTUser::_checkIsUpdatedOldUserSubmitCount() {
    if (!_user || store()->getBoolForKey(kSubmitUpdatedKey, false)) return;
    // The day index is kept even past the table's end; the walk stops at the table's last day.
    const int end = std::min(_dayIndex, GTDataUser::kDayCount);
    for (int i = 0; i < end; ++i) {
        int& count = _user->submitCounts[static_cast<size_t>(i)];
        if (count == kOldSubmitCount) count = kRetiredSubmitCount;
    }
    store()->setBoolForKey(kSubmitUpdatedKey, true);
    _saveToFile();
}

}  // namespace gtuser2
