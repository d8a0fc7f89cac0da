/// A thin layer over one SQLite connection: open a database file, run statements given as SQL text, count and
/// read result rows, test whether a table or a column exists, rename a table, and read the result code and
/// message of the last operation. It holds no schema; callers open before each use and close after.
#pragma once

#include <string>

struct sqlite3;

class SQLiteManager {
public:
    /// SQLite's exec row callback: context, column count, column texts, column names; returns 0 to go on.
    using RowCallback = int (*)(void* context, int columns, char** values, char** names);

    static SQLiteManager* getInstance();
    ~SQLiteManager();
    SQLiteManager(const SQLiteManager&) = delete;
    SQLiteManager& operator=(const SQLiteManager&) = delete;

    /// Opens (creating when absent) the database at `path`. An open connection is closed first.
    int initDB(const std::string& path);
    void closeDB();
    bool isOpen() const { return _db != nullptr; }

    // Each runs its statement and returns and keeps the result code; the table names are not used.
    int createTable(const std::string& sql, const std::string& table);
    int deleteTable(const std::string& sql, const std::string& table);
    int insertData(const std::string& sql);
    int updateData(const std::string& sql);
    int deleteData(const std::string& sql);
    /// The number of rows the statement yields, or -1 when it fails.
    int getDataCount(const std::string& sql);
    int getDataInfo(const std::string& sql, RowCallback callback, void* context);
    int alterTableName(const std::string& oldName, const std::string& newName);

    /// Table and column names come from the program itself, never from outside input.
    bool tableIsExist(const std::string& table);
    bool tableColumnIsExist(const std::string& table, const std::string& column);

    int getErrorCode() const { return _errorCode; }
    /// The message of the last failed statement; empty when the last one succeeded.
    std::string getErrorMsg() const;

    // Row callbacks of the existence checks and the count.
    static int isExisted(void* context, int columns, char** values, char** names);
    static int loadRecordCount(void* context, int columns, char** values, char** names);
    static int isColumnExisted(void* context, int columns, char** values, char** names);

private:
    SQLiteManager() = default;
    int run(const std::string& sql, RowCallback callback, void* context);
    void freeErrorMsg();

    sqlite3* _db = nullptr;
    char* _errorMsg = nullptr;
    std::string _lastCheckSql;
    int _errorCode = 0;
};
