// The analytics tests' shared helpers.
#include "analytics/AnalyticsSupport.h"

#include <sqlite3.h>

#include "effects/UrlEncodeHelper.h"
#include "support/SdkTestSupport.h"

namespace tembril::test {
namespace {

constexpr const char* kEventCall = "SendGoogleAnalyticsEventLog(";

/// Reads one quoted argument of a Java call record from `at`, undoing its escapes; moves `at` past it.
std::string quoted(const std::string& record, size_t& at) {
    std::string text;
    // Without an opening quote the result is empty and `at` stays where it was.
    if (at >= record.size() || record[at] != '"') return text;
    for (++at; at < record.size() && record[at] != '"'; ++at) {
        // The character after a backslash is taken as it stands, so an escaped quote becomes part
        // of the text and does not end the argument.
        if (record[at] == '\\' && at + 1 < record.size()) ++at;
        text += record[at];
    }
    // Steps over the closing quote, which leaves `at` on the separator before the next argument.
    ++at;
    return text;
}

}  // namespace

std::vector<SentEvent> sentEvents() {
    std::vector<SentEvent> events;
    for (const std::string& record : javaCalls()) {
        // Only records that begin with the call's name count; other Java calls are passed over.
        if (record.rfind(kEventCall, 0) != 0) continue;
        size_t at = std::string(kEventCall).size();
        SentEvent event;
        event.name = quoted(record, at);
        at += 2;  // ", "
        event.json = quoted(record, at);
        event.params = pz::Json::parse(event.json);
        events.push_back(event);
    }
    return events;
}

std::vector<SentEvent> sentEvents(const std::string& name) {
    std::vector<SentEvent> events;
    for (const SentEvent& event : sentEvents())
        if (event.name == name) events.push_back(event);
    return events;
}

pz::Json levelPostObject(const std::string& body, const std::string& start) {
    const std::string end = "]&test=1";
    // The length is checked before the end is compared, so that the two fixed parts cannot overlap
    // and the length passed to substr below cannot wrap around.
    if (body.rfind(start, 0) != 0 || body.size() < start.size() + end.size() ||
        body.compare(body.size() - end.size(), end.size(), end) != 0)
        return {};
    return pz::Json::parse(
        UrlEncodeHelper::url_decode(body.substr(start.size(), body.size() - start.size() - end.size())));
}

std::vector<LevelAction> tableRows(const std::string& databasePath) {
    sqlite3* db = nullptr;
    std::vector<LevelAction> rows;
    if (sqlite3_open(databasePath.c_str(), &db) == SQLITE_OK) {
        // The callback reads its values by position, so its order has to follow the column list of
        // the SELECT.
        sqlite3_exec(
            db,
            "SELECT start_time, end_time, level_type, level_id, end_state, play_time FROM level_action ORDER BY "
            "start_time",
            [](void* context, int, char** values, char**) {
                LevelAction row;
                row.start_time = std::atoi(values[0]);
                row.end_time = std::atoi(values[1]);
                row.level_type = std::atoi(values[2]);
                row.level_id = std::atoi(values[3]);
                row.end_state = std::atoi(values[4]);
                row.play_time = std::atoi(values[5]);
                static_cast<std::vector<LevelAction>*>(context)->push_back(row);
                // Any other value than 0 would make SQLite stop after this row.
                return 0;
            },
            &rows, nullptr);
    }
    // SQLite wants the handle closed even when opening failed; the caller then gets an empty list.
    sqlite3_close(db);
    return rows;
}

void runSql(const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_EQ(sqlite3_open(LevelActionStatistics::databasePath().c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int code = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    EXPECT_EQ(code, SQLITE_OK) << (message != nullptr ? message : "") << "\n" << sql;
    // The message belongs to SQLite's allocator. It is null after a success, which sqlite3_free
    // accepts.
    sqlite3_free(message);
    sqlite3_close(db);
}

}  // namespace tembril::test
