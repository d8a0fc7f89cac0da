/// The settings store on SQLite: one table of key and value bytes, written through on every set.
#include "engine/io/UserDefault.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/core/Clock.h"
#include "engine/io/FileUtils.h"

namespace engine {
namespace {

// Keeps one store object that opens its database on first use and serves typed gets and sets
// through three prepared statements. The constructor tries the file in the writable folder, may
// move a damaged one away and try once more, and otherwise falls back to a database in memory.
// Setters turn values into text or bytes and go through put; getters fetch the bytes with
// getRawValue and parse them. The statement members are null while no database is open, and in
// that state reads find nothing and writes do nothing.
UserDefault* g_instance = nullptr;

constexpr int kBusyTimeoutMs = 2000;
constexpr const char* kSetAsideMark = ".damaged-";
constexpr const char* kJournalSuffixes[] = {"-wal", "-shm"};

// A BLOB column converts nothing on the way in, so the text "1.50" comes back with the same four
// characters.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID";
constexpr const char* kSelect = "SELECT value FROM entries WHERE key = ?1";
constexpr const char* kUpsert =
    "INSERT INTO entries(key, value) VALUES(?1, ?2) "
    "ON CONFLICT(key) DO UPDATE SET value = excluded.value";
constexpr const char* kDelete = "DELETE FROM entries WHERE key = ?1";

/// Open failures that mean the file is not a sound database, as opposed to one we may not write.
bool isDamage(int code) {
    // Extended codes carry the primary code in their low byte: SQLITE_CORRUPT_VTAB is 267, and 267
    // & 0xff gives 11, SQLITE_CORRUPT.
    const int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

bool exists(const std::string& path) {
    struct stat info {};
    // lstat doesn't follow links, so a dangling link also counts as a taken name.
    return ::lstat(path.c_str(), &info) == 0;
}

template <class Number>
std::string formatNumber(Number value) {
    char buffer[64];
    // Without a precision to_chars writes the shortest text that reads back to the same value of
    // that type, so the float 0.1f becomes "0.1". It adds no terminator; result.ptr marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

/// Parses a leading number the way the C library's converters do: leading blanks and a '+' are allowed and
/// the text may go on after the number. False when no number starts the text.
template <class Number>
bool parseNumber(const std::string& text, Number& value) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    while (begin < end && (*begin == ' ' || *begin == '\t'))
        ++begin;
    // from_chars itself refuses a leading '+' or blank, hence the skipping: " +12abc" gives 12. A
    // number out of range for the type leaves an error code, so it counts as unparsable.
    if (begin < end && *begin == '+') ++begin;
    return std::from_chars(begin, end, value).ec == std::errc();
}

}  // namespace

UserDefault* UserDefault::getInstance() {
    if (!g_instance) g_instance = new UserDefault();
    return g_instance;
}

// Pointers handed out by getInstance dangle after this. Deleting null is harmless, so a repeated
// call does nothing.
void UserDefault::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

UserDefault::UserDefault() {
    auto* files = FileUtils::getInstance();
    const std::string folder = files->getWritablePath();
    if (!files->createDirectory(folder)) {
        _openError = "cannot create the data folder " + folder + ": " + std::strerror(errno);
    } else if (openAt(folder + kFileName)) {
        return;
    }
    // Reached on either failure above, with _openError already set and _persistent still false.
    openInMemory();
}

UserDefault::~UserDefault() {
    close();
}

bool UserDefault::openAt(const std::string& path) {
    // The second round exists only for a damaged file: once it has been moved away, the same path
    // opens as a new, empty database. Any other failure returns in the first round.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int code = sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        const Health health = code == SQLITE_OK ? prepareSchema() : Health::Unusable;
        if (health == Health::Ok) {
            _persistent = true;
            _path = path;
            _openError.clear();
            return true;
        }
        // The message belongs to the connection, so it must be copied before close. SQLite usually
        // hands back a handle even when opening fails; without one only the code can be explained.
        const std::string why = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(code);
        close();
        _openError = "cannot open the settings store " + path + ": " + why;
        if (health != Health::Damaged || attempt > 0) return false;
        setAside(path);
        // An empty path means the rename failed and the damaged file is still in place, so another
        // try would meet it again.
        if (_setAsidePath.empty()) return false;
    }
    return false;
}

bool UserDefault::openInMemory() {
    if (sqlite3_open_v2(":memory:", &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) == SQLITE_OK &&
        prepareSchema() == Health::Ok) {
        return true;
    }
    close();
    return false;
}

// Reads the error of the connection's latest failed call, so it has to run before another
// statement overwrites that or close drops the connection.
UserDefault::Health UserDefault::failure() const {
    return isDamage(sqlite3_extended_errcode(_db)) ? Health::Damaged : Health::Unusable;
}

// Opening alone barely touches the file, so a file that is no database shows up in the first
// statements here. On failure the statements already prepared stay in the members; both callers
// then run close, which frees them.
UserDefault::Health UserDefault::prepareSchema() {
    sqlite3_busy_timeout(_db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(_db, 1);
    const char* file = sqlite3_db_filename(_db, "main");
    const bool inMemory = file == nullptr || *file == '\0';

    // The journal mode answers with the mode in force; for a file anything but WAL means it cannot be written.
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK) return failure();
    const bool stepped = sqlite3_step(mode) == SQLITE_ROW;
    // The text belongs to the statement and dies with sqlite3_finalize, so it is copied first.
    const std::string journal = stepped ? reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)) : "";
    sqlite3_finalize(mode);
    if (!stepped) return failure();
    // A database in memory can't use WAL and answers "memory", so only files are held to it.
    if (!inMemory && journal != "wal") return Health::Unusable;

    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(_db, "PRAGMA quick_check", -1, &check, nullptr) != SQLITE_OK) return failure();
    // quick_check gives a single row "ok" for a sound file and rows describing problems otherwise,
    // so the first row decides.
    const int checked = sqlite3_step(check);
    const bool healthy =
        checked == SQLITE_ROW && std::strcmp(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok") == 0;
    sqlite3_finalize(check);
    if (checked != SQLITE_ROW) return failure();
    if (!healthy) return Health::Damaged;

    // The order matters: preparing a statement fails unless its table exists. BEGIN IMMEDIATE
    // takes the write lock without changing anything, so a file that can't be written is found
    // here and not at the first set.
    const bool ready = sqlite3_exec(_db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) == SQLITE_OK &&
                       sqlite3_exec(_db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK &&
                       sqlite3_exec(_db, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK &&
                       sqlite3_prepare_v2(_db, kSelect, -1, &_select, nullptr) == SQLITE_OK &&
                       sqlite3_prepare_v2(_db, kUpsert, -1, &_upsert, nullptr) == SQLITE_OK &&
                       sqlite3_prepare_v2(_db, kDelete, -1, &_delete, nullptr) == SQLITE_OK;
    if (!ready) return failure();
    // SQLite may open a protected file read-only although writing was asked for.
    return sqlite3_db_readonly(_db, "main") ? Health::Unusable : Health::Ok;
}

// Works on a half-opened store too, since finalizing null does nothing. Statements go before the
// connection they belong to.
void UserDefault::close() {
    for (sqlite3_stmt** statement : {&_select, &_upsert, &_delete}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// The connection must be closed before this runs, as openAt does. If the name is taken, endings
// "-2", "-3" and so on are tried, so an earlier copy is not overwritten.
void UserDefault::setAside(const std::string& path) {
    std::string target = path + kSetAsideMark + std::to_string(Clock::instance().nowSeconds());
    for (int n = 2; exists(target); ++n) {
        target = path + kSetAsideMark + std::to_string(Clock::instance().nowSeconds()) + "-" + std::to_string(n);
    }
    auto* files = FileUtils::getInstance();
    if (!files->renameFile(path, target)) return;
    // The journal belongs to the damaged file; left beside a fresh one it would be replayed into it.
    for (const char* suffix : kJournalSuffixes) {
        // The side files keep their suffix after the new name, so they still pair with the moved
        // database.
        if (exists(path + suffix)) files->renameFile(path + suffix, target + suffix);
    }
    _setAsidePath = target;
    std::fprintf(stderr, "settings store: damaged database moved to %s\n", target.c_str());
}

std::optional<std::string> UserDefault::getRawValue(const std::string& key) {
    if (!_select) return std::nullopt;
    sqlite3_bind_text(_select, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    std::optional<std::string> value;
    if (sqlite3_step(_select) == SQLITE_ROW) {
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(_select, 0));
        const int size = sqlite3_column_bytes(_select, 0);
        // SQLite returns a null pointer for a zero-length blob. An empty value therefore becomes
        // an empty string, distinct from nullopt for a missing key.
        value.emplace(bytes ? std::string(bytes, static_cast<size_t>(size)) : std::string());
    }
    // Resetting ends the read that the step began; it must follow the copy above, because the
    // column's bytes are valid only until then.
    sqlite3_reset(_select);
    sqlite3_clear_bindings(_select);
    return value;
}

void UserDefault::put(const std::string& key, const std::string& value, bool asBlob) {
    if (!_upsert) return;
    sqlite3_bind_text(_upsert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (asBlob) {
        // data() is not null even for an empty string, so this binds a zero-length blob; a null
        // pointer would bind NULL, which the column refuses.
        sqlite3_bind_blob(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    } else {
        sqlite3_bind_text(_upsert, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(_upsert) != SQLITE_DONE) {
        std::fprintf(stderr, "settings store: cannot write a value: %s\n", sqlite3_errmsg(_db));
    }
    sqlite3_reset(_upsert);
    sqlite3_clear_bindings(_upsert);
}

bool UserDefault::hasKey(const std::string& key) {
    return getRawValue(key).has_value();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
    const auto value = getRawValue(key);
    if (!value) return defaultValue;
    if (*value == "true") return true;
    if (*value == "false") return false;
    // Parsed as a double so that "0.5" counts as true instead of being cut to 0. Text such as
    // "abc" gives the default.
    double number = 0;
    return parseNumber(*value, number) ? number != 0 : defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
    return static_cast<int>(getInt64ForKey(key, defaultValue));
}

int64_t UserDefault::getInt64ForKey(const std::string& key, int64_t defaultValue) {
    const auto value = getRawValue(key);
    if (!value) return defaultValue;
    if (*value == "true") return 1;
    if (*value == "false") return 0;
    int64_t number = 0;
    // Parsing stops at the first character that is no digit, so a stored "3.7" gives 3.
    // "9223372036854775808", one past the maximum, gives the default.
    return parseNumber(*value, number) ? number : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
    const auto value = getRawValue(key);
    float number = 0;
    // Unlike the integer getters, a stored "true" is no number here and gives the default.
    return value && parseNumber(*value, number) ? number : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
    const auto value = getRawValue(key);
    double number = 0;
    return value && parseNumber(*value, number) ? number : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return getRawValue(key).value_or(defaultValue);
}

Bytes UserDefault::getDataForKey(const std::string& key, const Bytes& defaultValue) {
    const auto value = getRawValue(key);
    return value ? toBytes(*value) : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    put(key, value ? "true" : "false", false);
}
void UserDefault::setIntegerForKey(const std::string& key, int value) {
    put(key, std::to_string(value), false);
}
void UserDefault::setInt64ForKey(const std::string& key, int64_t value) {
    put(key, std::to_string(value), false);
}
void UserDefault::setFloatForKey(const std::string& key, float value) {
    put(key, formatNumber(value), false);
}
void UserDefault::setDoubleForKey(const std::string& key, double value) {
    put(key, formatNumber(value), false);
}
void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    put(key, value, false);
}
void UserDefault::setDataForKey(const std::string& key, const Bytes& value) {
    put(key, toString(value), true);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    if (!_delete) return;
    sqlite3_bind_text(_delete, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(_delete);
    sqlite3_reset(_delete);
    sqlite3_clear_bindings(_delete);
}

void UserDefault::flush() {
    // A passive checkpoint copies what it can without waiting for other readers or writers.
    if (_db && _persistent) sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
