// Saving the user statistics record, as every counted event and ad placement does on the main thread: the
// whole record as one JSON text, written to the settings store. Measured for records of 90 to 730 logged-in
// days with a busy day's levels, uses and placements each, to show that the cost grows with the size alone.
// A full record of 730 days should save in under 2 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Ref.h"
#include "engine/io/UserDefault.h"
#include "userStats/GTDataUser.h"

namespace {

constexpr int kLevelsPerDay = 12;
constexpr const char* kPlacements[] = {"After", "Before", "revive", "lanuch"};

/// A record whose first `days` days were all played.
engine::RefPtr<gtuser2::GTDataUser> busyRecord(int days) {
    engine::RefPtr<gtuser2::GTDataUser> user(gtuser2::GTDataUser::create());
    user->firstLoginTime = 1699920000;
    user->deviceId = "device-0123456789";
    user->randomUUID = std::string(50, 'r');
    for (int i = 0; i < days; ++i) {
        gtuser2::GTDataDay* day = gtuser2::GTDataDay::create();
        day->loginGame();
        day->playSeconds = 1800 + i;
        day->uses = 3;
        for (int level = 0; level < kLevelsPerDay; ++level) {
            day->levelsStarted += 1;
            day->levels.push_back({i * kLevelsPerDay + level, 1 + level % 4, 95});
        }
        for (int use = 0; use < 3; ++use)
            day->interrupted.push_back({i * kLevelsPerDay, 1});
        for (const char* placement : kPlacements) {
            day->shouldDisplayPlacement(placement);
            day->hasDisplayPlacement(placement);
        }
        user->setDay(i, day);
        user->submitCounts[static_cast<size_t>(i)] = i % 4;
    }
    for (int key = 0; key < 40; ++key)
        user->customIntDic[key] = key * 11;
    return user;
}

void SaveRecord(benchmark::State& state) {
    const engine::RefPtr<gtuser2::GTDataUser> user = busyRecord(static_cast<int>(state.range(0)));
    engine::UserDefault* store = engine::UserDefault::getInstance();
    size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = user->toJsonString();
        store->setStringForKey(gtuser2::GTDataUser::kStoreKey, text);
        bytes = text.size();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
    state.SetComplexityN(state.range(0));
}

void TextOnly(benchmark::State& state) {
    const engine::RefPtr<gtuser2::GTDataUser> user = busyRecord(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(user->toJsonString());
}
BENCHMARK(TextOnly)->Arg(730)->Unit(benchmark::kMicrosecond);

/// The bare baseline: the full record's text, made beforehand, written to the same store.
void BareStoreWrite(benchmark::State& state) {
    const std::string text = busyRecord(static_cast<int>(state.range(0)))->toJsonString();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    for (auto _ : state)
        store->setStringForKey(gtuser2::GTDataUser::kStoreKey, text);
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BareStoreWrite)->Arg(730)->Unit(benchmark::kMicrosecond);

BENCHMARK(SaveRecord)->Arg(90)->Arg(180)->Arg(365)->Arg(730)->Unit(benchmark::kMicrosecond)->Complexity();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    char pattern[] = "/tmp/tembril-stats-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string folder = std::string(pattern) + "/";
    setenv("TEMBRIL_DATA_DIR", folder.c_str(), 1);
    benchmark::RunSpecifiedBenchmarks();
    engine::UserDefault::destroyInstance();
    std::filesystem::remove_all(folder);
    return 0;
}
