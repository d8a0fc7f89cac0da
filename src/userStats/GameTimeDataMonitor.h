/// Seconds played on every day since the first launch, in two day systems at once: launch days (1440 minutes
/// from the first-launch minute) and UTC days. A repeating 5 s step counts the time and keeps today's running
/// count in the settings store, so that an abrupt end loses at most one step; the per-day arrays are saved at
/// level starts and ends, on the way to the background and at start-up.
#pragma once

#include <utility>
#include <vector>

class GameTimeDataMonitor {
public:
    /// The single monitor; the first call reads the stored days and starts the 5 s step.
    static GameTimeDataMonitor* getInstance();

    /// Writes today's counts into both arrays and saves them.
    void onApplicationPauseOrLeverStart();

    /// Seconds of a launch day; -1 outside the array.
    int getPlayTimeInDaySec(int day) const;
    /// Sets a launch day's seconds to `minutes` x 60; ignored outside the array.
    void setOneDayPlayTimeSec(int day, int minutes);
    bool isLoginDay(int day) const;
    bool isLoginDayUTC(int day) const;
    /// (day, seconds) of the latest earlier day with play time; else today's index and entry (0 when outside).
    std::pair<int, int> getLastLoginDay() const;
    std::pair<int, int> getLastLoginDayUTC() const;
    int getTotalLoginDays() const { return _loginDays; }
    int getTotalLoginDaysUTC() const { return _loginDaysUTC; }
    int getTodayPlayTimeSecUTC() const { return _todaySecUTC; }

    // Range queries on the launch-day array: -1 when first < 0 or last is past the end, 0 when last < first.
    int loginDaysBetween(int first, int last) const;
    int continuousLoginDayBetween(int first, int last) const;
    int continuousLoginDayOverTimeBetween(int first, int last, int minutes) const;
    /// As the previous, with a run of `run` days already counted before `first`.
    int OldDataHandle5DayLoginOver30minNum(int first, int last, int minutes, int run) const;

    /// The step's timer key on the monitor.
    static constexpr const char* kScheduleKey = "GameDataTimeMonitor_ScheduleCountUserLoginAndPlayTime";
    static constexpr float kStepSeconds = 5.0f;

private:
    GameTimeDataMonitor() = default;

    void _init();
    void _readVector();
    void _checkVectorSize();
    /// Puts back the running counts of a process that ended unsaved, onto the last days it had stored.
    void _checkNoSaveData(int lastStored, int lastStoredUTC);
    void _saveVector();
    void _updateTotalLoginDay();
    void _scheduler();
    void _step();
    void _updateSystemDay();

    int _dayIndex = -1;
    int _todaySec = 0;
    int _loginDays = 0;
    int _dayIndexUTC = -1;
    int _todaySecUTC = 0;
    int _loginDaysUTC = 0;
    std::vector<int> _days;
    std::vector<int> _daysUTC;
};
