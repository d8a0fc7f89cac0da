/// The level-action history: the open record of the level in progress, its row in level_action at the level's
/// end, the records parked at a pause or after a failed insert, the migration of the table's older layout, and
/// the averages over the newest rows.
#include "analytics/LevelActionStatistics.h"

#include <cstdlib>
#include <new>

#include "analytics/KelGoogleAnalytics.h"
#include "analytics/SQLiteManager.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "util/PzStr.h"

namespace {

// The table's statement; "level_action" in it is replaced to make the migration's new table.
constexpr const char* kCreateTableSql =
    "CREATE TABLE level_action ("
    "start_time INTEGER PRIMARY KEY UNIQUE ON CONFLICT ROLLBACK NOT NULL ON CONFLICT ROLLBACK, "
    "end_time INTEGER NOT NULL, "
    "level_type INTEGER NOT NULL, "
    "level_id INTEGER NOT NULL, "
    "end_state INTEGER NOT NULL, "
    "play_time INTEGER NOT NULL)";
constexpr const char* kNewTableSuffix = "New";
constexpr const char* kLevelTypeColumn = "level_type";
constexpr const char* kOldLevelSeparator = "_";
constexpr int kMigratedRows = 10;

constexpr int kStateOpen = 1;
constexpr int kStatePaused = 0;
constexpr int kStateBlank = -1;
constexpr int kStartKind = 1;
constexpr int kAverageLevels = 5;
/// What a level missing from the history counts in the averages, in seconds.
constexpr float kMissingLevelSeconds = 50;

// Members of a parked record; the spellings must stay.
constexpr const char* kStartTime = "start_time";
constexpr const char* kEndTime = "end_time";
constexpr const char* kLevelType = "level_type";
constexpr const char* kLevelId = "level_id";
constexpr const char* kEndState = "end_state";
constexpr const char* kPlayTime = "play_time";

int currentSecond() {
    return static_cast<int>(engine::Clock::instance().nowSeconds());
}

int columnInt(char** values, int columns, int index) {
    return index < columns && values[index] != nullptr ? std::atoi(values[index]) : 0;
}

/// Splits an older level text "type_level"; false when it has no second piece.
bool splitOldLevel(const std::string& text, LevelAction& record) {
    const std::vector<std::string> pieces = split1(text, kOldLevelSeparator);
    if (pieces.size() < 2) return false;
    record.level_type = string2Int(pieces[0]);
    record.level_id = string2Int(pieces[1]);
    return true;
}

/// Rows in the table's layout.
int queryFunction(void* context, int columns, char** values, char**) {
    LevelAction row;
    row.start_time = columnInt(values, columns, 0);
    row.end_time = columnInt(values, columns, 1);
    row.level_type = columnInt(values, columns, 2);
    row.level_id = columnInt(values, columns, 3);
    row.end_state = columnInt(values, columns, 4);
    row.play_time = columnInt(values, columns, 5);
    static_cast<std::vector<LevelAction>*>(context)->push_back(row);
    return 0;
}

/// Rows of the older five-column layout, whose third column is the level text "type_level".
int queryFunctionOld(void* context, int columns, char** values, char**) {
    LevelAction row;
    row.start_time = columnInt(values, columns, 0);
    row.end_time = columnInt(values, columns, 1);
    row.end_state = columnInt(values, columns, 3);
    row.play_time = columnInt(values, columns, 4);
    const std::string level = columns > 2 && values[2] != nullptr ? values[2] : "";
    // A level text without its separator names no level; such a row is not carried over.
    if (splitOldLevel(level, row)) static_cast<std::vector<LevelAction>*>(context)->push_back(row);
    return 0;
}

pz::Json toJson(const LevelAction& record) {
    return pz::Json::object{{kStartTime, record.start_time}, {kEndTime, record.end_time},
                            {kLevelType, record.level_type}, {kLevelId, record.level_id},
                            {kEndState, record.end_state},   {kPlayTime, record.play_time}};
}

/// A parked record as stored by this or an earlier version; false when it names no level.
bool fromJson(const pz::Json& item, LevelAction& record) {
    if (!item.is_object()) return false;
    record.start_time = item[kStartTime].int_value();
    record.end_time = item[kEndTime].int_value();
    record.end_state = item[kEndState].int_value();
    record.play_time = item[kPlayTime].int_value();
    if (!item[kLevelType].is_null()) {
        record.level_type = item[kLevelType].int_value();
        record.level_id = item[kLevelId].int_value();
        return true;
    }
    return splitOldLevel(item[kLevelId].string_value(), record);
}

/// Whether a later element of the list has the same start time: then this one is an earlier copy of that level.
bool supersededLater(const pz::Json::array& items, size_t index) {
    const pz::Json& start = items[index][kStartTime];
    for (size_t later = index + 1; later < items.size(); ++later)
        if (items[later].is_object() && items[later][kStartTime] == start) return true;
    return false;
}

}  // namespace

LevelActionStatistics* LevelActionStatistics::getInstance() {
    static LevelActionStatistics* instance = nullptr;
    if (instance == nullptr) {
        instance = new (std::nothrow) LevelActionStatistics();
        instance->_init();
    }
    return instance;
}

std::string LevelActionStatistics::databasePath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kDatabaseFile;
}

void LevelActionStatistics::_init() {
    _setScheduler();
    SQLiteManager* db = SQLiteManager::getInstance();
    db->initDB(databasePath());
    if (db->tableIsExist(kTable))
        _changeTableToNewStucture();
    else
        db->createTable(kCreateTableSql, kTable);
    _saveLastGameNoSaveData();
    db->closeDB();
}

void LevelActionStatistics::_setScheduler() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // A repeat count of 0, as the history always had: the count runs only while a level is open, and the stored
    // play times are taken from the clock, never from it.
    scheduler->schedule([this](float) { ++_open.play_time; }, this, 1.0f, 0, 0.0f, false, kPlayTimeTimer);
    scheduler->pauseTarget(this);
}

void LevelActionStatistics::levelActionHandle(int levelType, int level, int kind) {
    if (level <= 0) return;
    if (kind == kStartKind) {
        _levelStartHandle(levelType, level);
        return;
    }
    _levelEndHandle(levelType, level, kind);
    _fiveLevelAverage = static_cast<int>(getLastLevelAverageTime(kAverageLevels));
}

void LevelActionStatistics::_levelStartHandle(int levelType, int level) {
    _open = LevelAction{level, levelType, currentSecond(), 0, kStateOpen, 0};
    engine::Director::getInstance()->getScheduler()->resumeTarget(this);
}

void LevelActionStatistics::_levelEndHandle(int, int, int kind) {
    engine::Director::getInstance()->getScheduler()->pauseTarget(this);
    const int now = currentSecond();
    _open.end_time = now;
    _open.play_time = now - _open.start_time;
    _open.end_state = kind;
    _insertRecordToDataBase(_open, _formatSqlString(_open));
    _open.level_id = 0;
    _open.level_type = 0;
    _open.start_time = 0;
}

bool LevelActionStatistics::_checkIsCanInsert(const LevelAction& record) {
    return record.start_time < record.end_time && record.play_time >= 1 && record.end_state != kStateBlank &&
           record.level_id > 0;
}

std::string LevelActionStatistics::_formatSqlString(const LevelAction& record, const std::string& table) {
    return format("INSERT INTO %s VALUES (%d, %d, %d, %d, %d, %d);", table.c_str(), record.start_time, record.end_time,
                  record.level_type, record.level_id, record.end_state, record.play_time);
}

bool LevelActionStatistics::_insertRecordToDataBase(const LevelAction& record, const std::string& sql) {
    if (!_checkIsCanInsert(record)) return false;
    SQLiteManager* db = SQLiteManager::getInstance();
    db->initDB(databasePath());
    const bool inserted = _insertRecord(record, sql);
    db->closeDB();
    return inserted;
}

bool LevelActionStatistics::_insertRecord(const LevelAction& record, const std::string& sql) {
    SQLiteManager* db = SQLiteManager::getInstance();
    const int code = db->insertData(sql);
    if (code == 0) return true;
    _saveDataToUserDefault(record);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onKelANACustomEvent(
        kInsertErrorEvent,
        std::map<std::string, std::string>{{"errorCode", std::to_string(code)}, {"errorMsg", db->getErrorMsg()}});
    return false;
}

void LevelActionStatistics::storePending(const pz::Json::array& items) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    store->setStringForKey(kPendingKey, pz::Json(items).dump());
    store->flush();
}

void LevelActionStatistics::_saveDataToUserDefault(const LevelAction& record) {
    pz::Json::array items = _parseDataToUserDefault();
    items.push_back(toJson(record));
    storePending(items);
}

pz::Json::array LevelActionStatistics::_parseDataToUserDefault() {
    const std::string text = engine::UserDefault::getInstance()->getStringForKey(kPendingKey, "");
    if (text.empty()) return {};
    std::string error;
    const pz::Json parsed = pz::Json::parse(text, error);
    if (!error.empty() || !parsed.is_array()) return {};
    return parsed.array_items();
}

void LevelActionStatistics::onPause() {
    if (_open.end_state != kStateOpen) return;
    LevelAction copy = _open;
    copy.end_time = currentSecond();
    copy.end_state = kStatePaused;
    copy.play_time = copy.end_time - copy.start_time;
    _saveDataToUserDefault(copy);
}

void LevelActionStatistics::_saveLastGameNoSaveData() {
    const pz::Json::array items = _parseDataToUserDefault();
    if (items.empty()) return;
    SQLiteManager* db = SQLiteManager::getInstance();
    pz::Json::array kept;
    for (size_t i = 0; i < items.size(); ++i) {
        // Of several copies of one level the last is the truest: an end record comes after its pause copies.
        if (supersededLater(items, i)) continue;
        LevelAction record;
        if (!fromJson(items[i], record)) continue;
        const int count =
            db->getDataCount(format("SELECT * FROM level_action WHERE start_time = %d;", record.start_time));
        if (count == 0)
            _insertRecord(record, _formatSqlString(record));
        else if (count != 1)
            kept.push_back(items[i]);
    }
    // This replaces whatever the failed inserts of the pass added to the stored list.
    storePending(kept);
}

void LevelActionStatistics::_changeTableToNewStucture() {
    SQLiteManager* db = SQLiteManager::getInstance();
    if (db->tableColumnIsExist(kTable, kLevelTypeColumn)) return;
    const std::string newTable = std::string(kTable) + kNewTableSuffix;
    db->createTable(replaceString(kCreateTableSql, kTable, newTable), newTable);
    std::vector<LevelAction> rows;
    db->getDataInfo(
        format("SELECT * FROM level_action WHERE end_state != 0 ORDER BY start_time DESC LIMIT %d;", kMigratedRows),
        queryFunctionOld, &rows);
    for (const LevelAction& row : rows)
        _insertRecord(row, _formatSqlString(row, newTable));
    db->deleteTable(format("DROP TABLE %s", kTable), kTable);
    db->alterTableName(newTable, kTable);
}

std::vector<LevelAction> LevelActionStatistics::getLastLevelAction(int count) {
    SQLiteManager* db = SQLiteManager::getInstance();
    db->initDB(databasePath());
    std::vector<LevelAction> rows;
    db->getDataInfo(format("SELECT * FROM level_action WHERE end_state != 0 AND level_id > 0 AND level_id < 10000 "
                           "AND play_time > 20 ORDER BY start_time DESC LIMIT %d;",
                           count),
                    queryFunction, &rows);
    db->closeDB();
    return rows;
}

float LevelActionStatistics::getLastLevelAverageTime(int count) {
    const std::vector<LevelAction> rows = getLastLevelAction(count);
    float sum = 0;
    for (const LevelAction& row : rows)
        sum += static_cast<float>(row.play_time);
    sum += static_cast<float>(count - static_cast<int>(rows.size())) * kMissingLevelSeconds;
    return sum / static_cast<float>(count);
}

float LevelActionStatistics::getLastFiveLevelAverageTime() {
    if (_fiveLevelAverage == -1) _fiveLevelAverage = static_cast<int>(getLastLevelAverageTime(kAverageLevels));
    return static_cast<float>(_fiveLevelAverage);
}
