/// The local history of played levels: one row per level play in the table level_action of "database.db" in
/// the writable path, with its start and end second, level type and number, how it ended and its play time.
/// A pause while a level is open parks a provisional copy in the settings store, so that a level the process
/// does not outlive is still stored at the next start. From the history comes the average play time of the last
/// five levels, which the banner bidders read.
#pragma once

#include <string>
#include <vector>

#include "util/Json.h"

/// One level play.
struct LevelAction {
    int level_id = 0;
    int level_type = 0;
    int start_time = 0;
    int end_time = 0;
    /// 1 while open; the end kind after (2 finish, 3 fail, 4 quit, 5 replay); 0 in a pause copy; -1 blank.
    int end_state = -1;
    int play_time = 0;
};

class LevelActionStatistics {
public:
    static constexpr const char* kDatabaseFile = "database.db";
    static constexpr const char* kTable = "level_action";
    /// Settings-store key of the records waiting for the database; the spelling must stay.
    static constexpr const char* kPendingKey = "LevelActionStatistics_Temp_LevelAction_Data";
    static constexpr const char* kInsertErrorEvent = "LevelActionStatistics_database_insert_error";
    static constexpr const char* kPlayTimeTimer = "LevelActionAddPlayTimeScheduler";

    /// The first call opens the history: creates or migrates the table and stores what the last run parked.
    static LevelActionStatistics* getInstance();

    /// A level report: kind 1 opens the level, any other kind closes it. Levels of 0 and below are ignored.
    void levelActionHandle(int levelType, int level, int kind);
    /// Parks a provisional copy of the open level record.
    void onPause();
    /// The newest `count` finished levels that qualify for the averages, newest first.
    std::vector<LevelAction> getLastLevelAction(int count);
    /// The average play time over `count` slots; a missing level counts 50 seconds.
    float getLastLevelAverageTime(int count);
    /// The average play time in whole seconds of the last five finished levels, cached.
    float getLastFiveLevelAverageTime();

    const LevelAction& getOpenRecord() const { return _open; }
    static std::string databasePath();

private:
    LevelActionStatistics() = default;
    void _init();
    void _setScheduler();
    void _levelStartHandle(int levelType, int level);
    void _levelEndHandle(int levelType, int level, int kind);
    static bool _checkIsCanInsert(const LevelAction& record);
    static std::string _formatSqlString(const LevelAction& record, const std::string& table = kTable);
    bool _insertRecordToDataBase(const LevelAction& record, const std::string& sql);
    bool _insertRecord(const LevelAction& record, const std::string& sql);
    void _saveDataToUserDefault(const LevelAction& record);
    pz::Json::array _parseDataToUserDefault();
    void _saveLastGameNoSaveData();
    void _changeTableToNewStucture();
    static void storePending(const pz::Json::array& items);

    LevelAction _open;
    int _fiveLevelAverage = -1;
};
