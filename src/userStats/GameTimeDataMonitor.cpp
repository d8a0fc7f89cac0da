/// The play-time monitor: seconds per launch day and per UTC day, counted in 5 s steps.
#include "userStats/GameTimeDataMonitor.h"

#include <algorithm>
#include <new>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "util/Json.h"

namespace {

// Stored keys; the spelling must stay.
constexpr const char* kDaysKey = "GameLoginAndPlayTimeVector";
constexpr const char* kDaysKeyUTC = "GameLoginAndPlayTimeVector_UTC";
constexpr const char* kTodayKey = "GameDataTimeMonitorTodayPlayTime";
constexpr const char* kTodayKeyUTC = "GameDataTimeMonitorTodayPlayTime_UTC";

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// The position in the stored array is the day index, so order and gaps matter: a day without play
// must be kept as 0.
std::vector<int> readDays(const char* key) {
    std::vector<int> days;
    const pz::Json json = pz::Json::parse(store()->getStringForKey(key));
    for (const pz::Json& item : json.array_items())
        days.push_back(item.int_value());
    return days;
}

void saveDays(const char* key, const std::vector<int>& days) {
    store()->setStringForKey(key, pz::Json(days).dump());
}

bool inRange(const std::vector<int>& days, int day) {
    return day >= 0 && day < static_cast<int>(days.size());
}

/// Brings the array to exactly index + 1 entries; an index below 0 leaves it empty.
void fitDays(std::vector<int>& days, int index) {
    // The floor of 0 matters because a negative number cast to size_t would ask for a huge array.
    // Entries past the index are cut off: index 3 leaves four entries.
    days.resize(static_cast<size_t>(std::max(index + 1, 0)), 0);
}

/// Puts back a count that a process ended with before saving: it belongs to the last day that was stored.
void creditUnsaved(std::vector<int>& days, int lastStored, const char* key) {
    const int unsaved = store()->getIntegerForKey(key, 0);
    // The running count already includes what the day had before, so the larger value replaces the
    // entry instead of being added. A stored 300 and an unsaved 340 give 340, not 640.
    if (unsaved != 0 && inRange(days, lastStored) && unsaved > days[lastStored]) days[lastStored] = unsaved;
    // Cleared even when nothing was credited, so that the count cannot be applied to a later day.
    store()->setIntegerForKey(key, 0);
}

std::pair<int, int> lastLoginDay(const std::vector<int>& days, int today) {
    if (!inRange(days, today)) return {today, 0};
    // Today is skipped in the search. With {50, 0, 0, 20} and today 3 the result is day 0 with 50;
    // with {0, 0, 0, 20} it is day 3 with 20.
    for (int day = today - 1; day >= 0; --day)
        if (days[day] > 0) return {day, days[day]};
    return {today, days[today]};
}

int loginDaysUpTo(const std::vector<int>& days, int today) {
    if (!inRange(days, today)) return 0;
    // Today counts even with no seconds yet, and the scan stops before it. {60, 0, 30, 0} with
    // today 3 gives 1 + 2 = 3.
    return 1 + static_cast<int>(std::count_if(days.begin(), days.begin() + today, [](int s) { return s > 0; }));
}

/// The longest run of consecutive days in first..last that count, continuing a run of `run` days before first.
template <class Counts>
int longestRun(const std::vector<int>& days, int first, int last, Counts counts, int run) {
    // The range check comes first, so a bad bound gives -1 even when last is below first.
    if (first < 0 || last >= static_cast<int>(days.size())) return -1;
    if (last < first) return 0;
    int best = 0;
    for (int day = first; day <= last; ++day) {
        // A day that does not count resets the run, the part brought in included. With a run of 2
        // and days that count, fail, count, count, the run goes 3, 0, 1, 2 and the result is 3.
        run = counts(days[day]) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

/// Moves a system to a new day index. A step forward pads the array up to it, however many days were skipped.
bool moveDay(std::vector<int>& days, int& index, int& todaySec, int& loginDays, int newIndex) {
    // A move from 4 to 7 leaves eight entries with 5 and 6 at zero, and adds one login day, not
    // three. A move backwards changes only the index: the array, the running seconds and the login
    // days stay.
    const bool forward = newIndex > index;
    if (forward) {
        fitDays(days, newIndex);
        todaySec = 0;
        loginDays += 1;
    }
    index = newIndex;
    return forward;
}

}  // namespace

GameTimeDataMonitor* GameTimeDataMonitor::getInstance() {
    // Built once, on the first call. Nothing reached from _init may call getInstance, because
    // entering a static's initialisation again is undefined. If the allocation fails, the null
    // result is kept and every caller gets it.
    static GameTimeDataMonitor* instance = [] {
        auto* monitor = new (std::nothrow) GameTimeDataMonitor();
        if (monitor != nullptr) monitor->_init();
        return monitor;
    }();
    return instance;
}

void GameTimeDataMonitor::_init() {
    VorlundTool* tool = VorlundTool::getInstance();
    // The launch-day number is lowered by one to become an index, while the UTC number is used as
    // it comes. _updateSystemDay has to convert both in the same way.
    _dayIndex = tool->getIntervalDayForFirstLaunch() - 1;
    _dayIndexUTC = tool->getIntervalDayForFirstLaunchUTC();
    _readVector();
    // Taken before _checkVectorSize changes the lengths; afterwards the last entry would be
    // today's, and an old unsaved count would be credited to the wrong day.
    const int lastStored = static_cast<int>(_days.size()) - 1;
    const int lastStoredUTC = static_cast<int>(_daysUTC.size()) - 1;
    _checkVectorSize();
    // Must come before today's seconds are read below: when the last stored day is today, the
    // count put back is part of them.
    _checkNoSaveData(lastStored, lastStoredUTC);
    // Today's count goes on from what earlier processes of the day played.
    _todaySec = inRange(_days, _dayIndex) ? _days[_dayIndex] : 0;
    _todaySecUTC = inRange(_daysUTC, _dayIndexUTC) ? _daysUTC[_dayIndexUTC] : 0;
    _saveVector();
    _updateTotalLoginDay();
    _scheduler();
}

void GameTimeDataMonitor::_checkNoSaveData(int lastStored, int lastStoredUTC) {
    creditUnsaved(_days, lastStored, kTodayKey);
    creditUnsaved(_daysUTC, lastStoredUTC, kTodayKeyUTC);
}

void GameTimeDataMonitor::_readVector() {
    _days = readDays(kDaysKey);
    _daysUTC = readDays(kDaysKeyUTC);
}

void GameTimeDataMonitor::_checkVectorSize() {
    fitDays(_days, _dayIndex);
    fitDays(_daysUTC, _dayIndexUTC);
}

void GameTimeDataMonitor::_saveVector() {
    saveDays(kDaysKey, _days);
    saveDays(kDaysKeyUTC, _daysUTC);
}

void GameTimeDataMonitor::_updateTotalLoginDay() {
    // With the index outside the array the former count is kept.
    if (inRange(_days, _dayIndex)) _loginDays = loginDaysUpTo(_days, _dayIndex);
    if (inRange(_daysUTC, _dayIndexUTC)) _loginDaysUTC = loginDaysUpTo(_daysUTC, _dayIndexUTC);
}

void GameTimeDataMonitor::_scheduler() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // Removing the timer first means a repeated call leaves one step running, so time is not
    // counted twice.
    scheduler->unschedule(kScheduleKey, this);
    scheduler->schedule([this](float) { _step(); }, this, kStepSeconds, false, kScheduleKey);
}

void GameTimeDataMonitor::_step() {
    constexpr int kStep = static_cast<int>(kStepSeconds);
    _todaySec += kStep;
    _todaySecUTC += kStep;
    // The entry gets the whole running count rather than five more seconds, so array and counter
    // agree after each step.
    if (inRange(_days, _dayIndex)) _days[_dayIndex] = _todaySec;
    if (inRange(_daysUTC, _dayIndexUTC)) _daysUTC[_dayIndexUTC] = _todaySecUTC;
    store()->setIntegerForKey(kTodayKey, _todaySec);
    store()->setIntegerForKey(kTodayKeyUTC, _todaySecUTC);
    // Last in the step, so the five seconds just counted go to the day on which they began.
    _updateSystemDay();
}

void GameTimeDataMonitor::_updateSystemDay() {
    VorlundTool* tool = VorlundTool::getInstance();
    // Both results are stored before they are combined. Calling moveDay inside the || would skip
    // the UTC move whenever the launch day had changed.
    const bool launchDayChanged =
        moveDay(_days, _dayIndex, _todaySec, _loginDays, tool->getIntervalDayForFirstLaunch() - 1);
    const bool utcDayChanged =
        moveDay(_daysUTC, _dayIndexUTC, _todaySecUTC, _loginDaysUTC, tool->getIntervalDayForFirstLaunchUTC());
    // The stored running counts belong to the last stored day, so a new day is stored before it is counted.
    if (launchDayChanged || utcDayChanged) onApplicationPauseOrLeverStart();
}

void GameTimeDataMonitor::onApplicationPauseOrLeverStart() {
    if (inRange(_days, _dayIndex)) _days[_dayIndex] = _todaySec;
    if (inRange(_daysUTC, _dayIndexUTC)) _daysUTC[_dayIndexUTC] = _todaySecUTC;
    _saveVector();
    // Zeroed only after the arrays are saved. If the process ends in between, the leftover count
    // equals the entry, and creditUnsaved changes nothing because it needs a larger one. The next
    // step writes the full running count again.
    store()->setIntegerForKey(kTodayKey, 0);
    store()->setIntegerForKey(kTodayKeyUTC, 0);
}

int GameTimeDataMonitor::getPlayTimeInDaySec(int day) const {
    return inRange(_days, day) ? _days[day] : -1;
}

void GameTimeDataMonitor::setOneDayPlayTimeSec(int day, int minutes) {
    // Changes only the array in memory. For today's index the value lasts until the next step or
    // save, which writes _todaySec over it.
    if (inRange(_days, day)) _days[day] = minutes * 60;
}

bool GameTimeDataMonitor::isLoginDay(int day) const {
    return inRange(_days, day) && _days[day] != 0;
}

bool GameTimeDataMonitor::isLoginDayUTC(int day) const {
    return inRange(_daysUTC, day) && _daysUTC[day] != 0;
}

std::pair<int, int> GameTimeDataMonitor::getLastLoginDay() const {
    return lastLoginDay(_days, _dayIndex);
}

std::pair<int, int> GameTimeDataMonitor::getLastLoginDayUTC() const {
    return lastLoginDay(_daysUTC, _dayIndexUTC);
}

int GameTimeDataMonitor::loginDaysBetween(int first, int last) const {
    if (first < 0 || last >= static_cast<int>(_days.size())) return -1;
    // A range with last below first skips the loop and gives 0. For {60, 0, 30}, days 0 to 2 give
    // 2.
    int count = 0;
    for (int day = first; day <= last; ++day)
        count += _days[day] > 0 ? 1 : 0;
    return count;
}

int GameTimeDataMonitor::continuousLoginDayBetween(int first, int last) const {
    return longestRun(
        _days, first, last, [](int seconds) { return seconds > 0; }, 0);
}

int GameTimeDataMonitor::continuousLoginDayOverTimeBetween(int first, int last, int minutes) const {
    // The limit itself is enough: for 30 minutes, 1800 seconds count and 1799 break the run. With
    // 0 minutes even a day without play counts.
    const int need = minutes * 60;
    return longestRun(
        _days, first, last, [need](int seconds) { return seconds >= need; }, 0);
}

int GameTimeDataMonitor::OldDataHandle5DayLoginOver30minNum(int first, int last, int minutes, int run) const {
    const int need = minutes * 60;
    // The earlier run helps only if the first day continues it. With a run of 3 and 30 minutes,
    // {1800, 1900, 0} gives 5, while {0, 1800} gives 1.
    return longestRun(
        _days, first, last, [need](int seconds) { return seconds >= need; }, run);
}
