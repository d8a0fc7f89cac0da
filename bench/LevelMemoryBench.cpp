// What a jigsaw level costs in resident memory through the real host: in the line game, on the picture wall, at the
// first opening of the first level, at its sixth opening after going back to the wall each time, and on the wall
// after that. A level reopened should cost what it cost once, and the wall after it about what it cost before.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "BenchMain.h"
#include "support/TestEnvironment.h"
#include "support/WholeGame.h"

namespace {

using tembril::test::WholeGame;

constexpr int kOpenings = 6;
/// The free slides after the line game's tutorial that open its jigsaw button.
constexpr int kMovesToJigsaw = 4;
constexpr double kKilobytesPerMegabyte = 1024.0;

/// The resident memory of a process, from its status file; -1 when it cannot be read.
double residentMegabytes(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string field = "VmRSS:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::atof(line.c_str() + field.size()) / kKilobytesPerMegabyte;
    return -1;
}

/// The screen settles, one picture is drawn, and the memory is read.
struct Reading {
    double megabytes = -1;
    double objects = -1;
};
Reading settle(WholeGame& game) {
    game.host.ask("wait 2");
    const pz::Json stats = game.host.askJson("stats");
    return {residentMegabytes(game.host.pid()), stats["objects"].number_value()};
}

bool reachLineGame(WholeGame& game) {
    if (!game.open()) return false;
    tembril::test::playTutorial(game);
    for (int move = 0; move < kMovesToJigsaw; ++move)
        if (!game.freeMove()) return false;
    return true;
}

bool showWall(WholeGame& game, const std::string& button) {
    if (game.host.ask("tap " + button) != "ok") return false;
    game.host.ask("wait 3");
    return game.host.ask("until btnStartJigsaw") == "ok";
}

bool openLevel(WholeGame& game) {
    return game.host.ask("tap btnStartJigsaw") == "ok" && game.host.ask("until btnBack") == "ok" &&
           game.host.ask("wait 3") == "ok";
}

/// The readings of one run on a fresh device, in the order of the bench's rows.
struct Run {
    Reading line, wall, first, sixth, wallAfter;
};

/// One run: the line game, the wall, and the first level opened six times from it. Empty when it went through,
/// else where it stopped.
std::string runOpenings(WholeGame& game, Run& run) {
    if (!reachLineGame(game)) return "the line game did not open its jigsaw button";
    run.line = settle(game);
    if (!showWall(game, "cb_jigsaw")) return "the wall did not open";
    run.wall = settle(game);
    for (int opening = 1; opening <= kOpenings; ++opening) {
        if (!openLevel(game)) return "the level did not open";
        const Reading level = settle(game);
        if (opening == 1) run.first = level;
        if (opening == kOpenings) run.sixth = level;
        if (!showWall(game, "btnBack")) return "the level did not go back to the wall";
    }
    run.wallAfter = settle(game);
    return "";
}

void BM_LevelOpenedSixTimes(benchmark::State& state) {
    for (auto _ : state) {
        const std::string data = tembril::test::dataDir() + "levelMemory";
        std::filesystem::remove_all(data);
        const auto begin = std::chrono::steady_clock::now();
        WholeGame game(data, "1", {"--set", "ab.jigsaw=1"});
        Run run;
        const std::string stopped = runOpenings(game, run);
        game.host.finish();
        if (!stopped.empty()) {
            state.SkipWithError(stopped.c_str());
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count());
        state.counters["line_MB"] = run.line.megabytes;
        state.counters["wall_MB"] = run.wall.megabytes;
        state.counters["first_open_MB"] = run.first.megabytes;
        state.counters["sixth_open_MB"] = run.sixth.megabytes;
        state.counters["wall_after_MB"] = run.wallAfter.megabytes;
        state.counters["wall_objects"] = run.wall.objects;
        state.counters["wall_after_objects"] = run.wallAfter.objects;
    }
}
BENCHMARK(BM_LevelOpenedSixTimes)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    return tembril::bench::runInDataFolder(argc, argv);
}
