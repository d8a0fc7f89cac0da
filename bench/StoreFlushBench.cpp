// A flush of the JSON key/value store (dump the map, write the entry, ask the settings store to flush) beside a
// bare SQLite upsert of the same text into a database with the same journal settings, in the same process.
// Prints both times and their ratio; the store should cost at most three bare writes.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/io/UserDefault.h"
#include "util/GB_UserDefault.h"

namespace {

constexpr const char* kEntry = "tbril_v1";
constexpr int kLevels = 60;
constexpr int kTexts = 1024;
std::string g_folder;

/// A store shaped like the line game's profile: counters, a board row list, history and settings.
void fill(GB_UserDefault& store) {
    for (int i = 0; i < kLevels; ++i)
        store.setIntegerForKey("level_" + std::to_string(i), i * 37);
    std::vector<std::vector<int>> board(10, std::vector<int>(8, 3));
    store.setMultIntArrayForKey("board", board);
    store.setInt64ListForKey("moves", std::vector<int>(200, 1234), 2);
    store.setStringForKey("name", "player");
    store.setDoubleForKey("volume", 0.75);
}

void StoreFlush(benchmark::State& state) {
    GB_UserDefault store;
    store.setMainDataKey(kEntry, false);
    fill(store);
    int turn = 0;
    for (auto _ : state) {
        store.setIntegerForKey("turn", ++turn);
        store.flush();
    }
}

void BareSqliteWrite(benchmark::State& state) {
    // The texts the store writes on successive turns, made beforehand so that only the write is timed.
    GB_UserDefault shaped;
    fill(shaped);
    std::vector<std::string> texts(kTexts);
    for (int turn = 0; turn < kTexts; ++turn) {
        shaped.setIntegerForKey("turn", turn + 1);
        texts[turn] = shaped.log("");
    }
    size_t turn = 0;
    sqlite3* db = nullptr;
    sqlite3_open((g_folder + "bare.sqlite").c_str(), &db);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS entries(key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* upsert = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO entries(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = "
                       "excluded.value",
                       -1, &upsert, nullptr);
    for (auto _ : state) {
        sqlite3_bind_text(upsert, 1, kEntry, -1, SQLITE_STATIC);
        const std::string& text = texts[turn++ % kTexts];
        sqlite3_bind_text(upsert, 2, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        sqlite3_step(upsert);
        sqlite3_reset(upsert);
    }
    sqlite3_finalize(upsert);
    sqlite3_close(db);
}

BENCHMARK(BareSqliteWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(StoreFlush)->Unit(benchmark::kMicrosecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
                times[run.benchmark_name()] = run.real_accumulated_time / double(run.iterations);
            }
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/tembril-store-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    g_folder = std::string(pattern) + "/";
    setenv("TEMBRIL_DATA_DIR", g_folder.c_str(), 1);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double bare = reporter.times["BareSqliteWrite"], flush = reporter.times["StoreFlush"];
    if (bare > 0 && flush > 0) {
        std::printf("bare SQLite write %.1f us, store flush %.1f us, ratio %.2f (at most 3 wanted)\n", bare * 1e6,
                    flush * 1e6, flush / bare);
    }
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(g_folder);
    return 0;
}
