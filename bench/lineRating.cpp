// One rating cycle of the adaptive next line on a full board: the eight buckets rated one after another on one
// core (total processor time), and the same cycle on eight threads as the game runs it (time to the last result).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "engine/core/Ref.h"
#include "engine/io/FileUtils.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/LineData.h"
#include "gemGame/rules/TB_NextLine.h"
#include "support/TestEnvironment.h"

namespace {

// Nine rows of a settled board, each one block short of full, so that each row has first-list scenarios.
constexpr const char* kRows[] = {"4210", "2140", "1420", "4120", "2410", "1240", "4201", "2401", "0421"};

struct FullBoard {
    FullBoard() {
        tembril::test::prepareProcess();
        const std::string text =
            engine::FileUtils::getInstance()->getStringFromFile(tembril::test::assetsDir() + "res/lll2.txt");
        table.loadFromText(text);
        rules = GameEngine::create();
        rules->setSysLineData(&table);
        for (int row = 0; row < 9; ++row) {
            int column = 0;
            for (const char* c = kRows[row]; *c; ++c) {
                const int width = *c - '0';
                if (width == 0) {
                    ++column;
                    continue;
                }
                CellRef* ref = rules->creatCellRef();
                ref->x = static_cast<float>(column), ref->y = static_cast<float>(row), ref->width = width;
                rules->fillCellRefs(ref, column, row, width);
                column += width;
            }
        }
    }
    S1_LineData table;
    engine::RefPtr<GameEngine> rules;
};

FullBoard& board() {
    static FullBoard* shared = new FullBoard();
    return *shared;
}

void RatingCycleOnOneCore(benchmark::State& state) {
    FullBoard& full = board();
    std::vector<engine::RefPtr<TB_NextLine>> workers;
    for (int i = 0; i < 8; ++i)
        workers.push_back(engine::makeRef<TB_NextLine>());
    size_t rated = 0;
    for (auto _ : state) {
        rated = 0;
        for (int i = 0; i < 8; ++i) {
            workers[i]->calculateHere(i, full.rules.get());
            rated += workers[i]->results().size();
            workers[i]->simu_UsedCalcuResult();
        }
    }
    state.counters["candidates"] = static_cast<double>(rated);
}
BENCHMARK(RatingCycleOnOneCore)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void RatingCycleOnEightThreads(benchmark::State& state) {
    FullBoard& full = board();
    std::vector<engine::RefPtr<TB_NextLine>> workers;
    for (int i = 0; i < 8; ++i)
        workers.push_back(engine::makeRef<TB_NextLine>());
    for (auto _ : state) {
        for (int i = 0; i < 8; ++i)
            workers[i]->starCalcuNextLine(i, full.rules.get());
        for (auto& worker : workers) {
            while (!worker->IsCalcuEnd())
                std::this_thread::yield();
            worker->simu_UsedCalcuResult();
        }
    }
}
BENCHMARK(RatingCycleOnEightThreads)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
