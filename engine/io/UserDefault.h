/// The settings store: typed values under any UTF-8 key, kept in an SQLite database in the writable folder.
/// Every set is written through at once (WAL journal, synchronous=NORMAL), so a value survives the process
/// being killed even without a flush. Values are stored as text (bytes as they are), so any getter can read a
/// value written by another; floats and doubles are written with enough digits to come back bit for bit.
///
/// A damaged database file is set aside under another name, never deleted, and the store starts empty. When
/// the data folder cannot be written the store keeps working in memory and `isPersistent` says so, with the
/// reason in `getOpenError`, so that the host can stop with one clear line. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/io/Bytes.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
public:
    /// The database's file name inside the writable folder.
    static constexpr const char* kFileName = "UserDefault.sqlite";

    static UserDefault* getInstance();
    /// Closes the database; the next getInstance opens it again (from the then writable path).
    static void destroyInstance();

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    int64_t getInt64ForKey(const std::string& key, int64_t defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");
    Bytes getDataForKey(const std::string& key, const Bytes& defaultValue = {});

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setInt64ForKey(const std::string& key, int64_t value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void setDataForKey(const std::string& key, const Bytes& value);

    /// Whether the key holds a value.
    bool hasKey(const std::string& key);
    /// The stored bytes of a key, if it has any.
    std::optional<std::string> getRawValue(const std::string& key);
    void deleteValueForKey(const std::string& key);
    /// Moves the journal into the main file. Values are already safe from a crash of the process without it.
    void flush();

    /// Whether values reach the disk; false when the data folder or database could not be opened for writing.
    bool isPersistent() const { return _persistent; }
    /// Why the store is not persistent, "" when it is.
    const std::string& getOpenError() const { return _openError; }
    /// The name a damaged database was moved to at open, "" when none was.
    const std::string& getSetAsidePath() const { return _setAsidePath; }
    /// The database file, "" when the store lives in memory.
    const std::string& getDatabasePath() const { return _path; }

private:
    UserDefault();
    ~UserDefault();

    enum class Health { Ok, Damaged, Unusable };

    bool openAt(const std::string& path);
    bool openInMemory();
    Health prepareSchema();
    Health failure() const;
    void close();
    void setAside(const std::string& path);
    void put(const std::string& key, const std::string& value, bool asBlob);

    sqlite3* _db = nullptr;
    sqlite3_stmt* _select = nullptr;
    sqlite3_stmt* _upsert = nullptr;
    sqlite3_stmt* _delete = nullptr;
    bool _persistent = false;
    std::string _path;
    std::string _openError;
    std::string _setAsidePath;
};

}  // namespace engine
