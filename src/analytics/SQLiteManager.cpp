/// The SQLite access layer: one connection, statements run through SQLite's one-shot exec, and the result code
/// and message of the last operation kept for the caller.
#include "analytics/SQLiteManager.h"

#include <sqlite3.h>

#include <cstring>
#include <new>

namespace {

/// What the column check looks for, and whether it was found.
struct ColumnQuery {
    const char* wanted;
    bool found = false;
};

/// The second column of a table-info row is the column's name.
constexpr int kTableInfoNameColumn = 1;

}  // namespace

SQLiteManager* SQLiteManager::getInstance() {
    static SQLiteManager* instance = new (std::nothrow) SQLiteManager();
    return instance;
}

SQLiteManager::~SQLiteManager() {
    closeDB();
    freeErrorMsg();
}

int SQLiteManager::initDB(const std::string& path) {
    // A second open without a close would lose the first handle.
    closeDB();
    _errorCode = sqlite3_open(path.c_str(), &_db);
    if (_errorCode != SQLITE_OK) {
        // SQLite hands out a handle even when the open fails; it still has to be closed.
        sqlite3_close(_db);
        _db = nullptr;
    }
    return _errorCode;
}

void SQLiteManager::closeDB() {
    if (_db == nullptr) return;
    sqlite3_close(_db);
    _db = nullptr;
}

void SQLiteManager::freeErrorMsg() {
    sqlite3_free(_errorMsg);
    _errorMsg = nullptr;
}

int SQLiteManager::run(const std::string& sql, RowCallback callback, void* context) {
    // Each statement replaces the message of the one before, which would otherwise leak.
    freeErrorMsg();
    if (_db == nullptr) return _errorCode = SQLITE_MISUSE;
    _errorCode = sqlite3_exec(_db, sql.c_str(), callback, context, &_errorMsg);
    return _errorCode;
}

int SQLiteManager::createTable(const std::string& sql, const std::string&) {
    return run(sql, nullptr, nullptr);
}

int SQLiteManager::deleteTable(const std::string& sql, const std::string&) {
    return run(sql, nullptr, nullptr);
}

int SQLiteManager::insertData(const std::string& sql) {
    return run(sql, nullptr, nullptr);
}

int SQLiteManager::updateData(const std::string& sql) {
    return run(sql, nullptr, nullptr);
}

int SQLiteManager::deleteData(const std::string& sql) {
    return run(sql, nullptr, nullptr);
}

int SQLiteManager::getDataCount(const std::string& sql) {
    int count = 0;
    if (run(sql, loadRecordCount, &count) != SQLITE_OK) return -1;
    return count;
}

int SQLiteManager::getDataInfo(const std::string& sql, RowCallback callback, void* context) {
    return run(sql, callback, context);
}

int SQLiteManager::alterTableName(const std::string& oldName, const std::string& newName) {
    return run("ALTER TABLE " + oldName + " RENAME TO " + newName, nullptr, nullptr);
}

bool SQLiteManager::tableIsExist(const std::string& table) {
    _lastCheckSql = "select count(type) from sqlite_master where type='table' and name ='" + table + "'";
    bool exists = false;
    run(_lastCheckSql, isExisted, &exists);
    return exists;
}

bool SQLiteManager::tableColumnIsExist(const std::string& table, const std::string& column) {
    if (!tableIsExist(table)) return false;
    _lastCheckSql = "PRAGMA table_info(" + table + ")";
    ColumnQuery query{column.c_str()};
    run(_lastCheckSql, isColumnExisted, &query);
    return query.found;
}

std::string SQLiteManager::getErrorMsg() const {
    return _errorMsg != nullptr ? _errorMsg : "";
}

int SQLiteManager::isExisted(void* context, int columns, char** values, char**) {
    if (columns > 0 && values[0] != nullptr) *static_cast<bool*>(context) = values[0][0] != '0';
    return 0;
}

int SQLiteManager::loadRecordCount(void* context, int, char**, char**) {
    ++*static_cast<int*>(context);
    return 0;
}

int SQLiteManager::isColumnExisted(void* context, int columns, char** values, char**) {
    auto* query = static_cast<ColumnQuery*>(context);
    if (columns > kTableInfoNameColumn && values[kTableInfoNameColumn] != nullptr &&
        std::strcmp(values[kTableInfoNameColumn], query->wanted) == 0)
        query->found = true;
    return 0;
}
