// One rating cycle of the adaptive next line on a full board: the eight buckets rated one after another on one
// core (total processor time), and the same cycle on eight threads as the game runs it (time to the last result).
// The bare baseline rates as many candidate lines in as many scenarios on bit-mask rows in one plain loop.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <bitset>
#include <chrono>
#include <cstdint>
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

/// 462 candidate rows, each tried in 25 scenarios (a shift of its blocks and a row it lands under), on nine
/// bit-mask rows of eight columns: push the row in, clear the full rows, score holes and height.
void BareBitMaskRating(benchmark::State& state) {
    constexpr int kCandidates = 462, kScenarios = 25, kColumns = 8, kBoardRows = 9;
    constexpr uint16_t kFull = (1u << kColumns) - 1;
    uint16_t rows[kBoardRows];
    for (int row = 0; row < kBoardRows; ++row) {
        uint16_t mask = 0;
        int column = 0;
        for (const char* c = kRows[row]; *c; ++c) {
            const int width = *c - '0';
            if (width) mask = uint16_t(mask | (((1u << width) - 1) << column));
            column += width ? width : 1;
        }
        rows[row] = mask;
    }
    long best = 0;
    for (auto _ : state) {
        best = 0;
        for (int candidate = 0; candidate < kCandidates; ++candidate) {
            const uint16_t line = uint16_t((candidate * 2654435761u >> 7) & kFull & ~1u);
            for (int scenario = 0; scenario < kScenarios; ++scenario) {
                const auto shifted = uint16_t(((line << (scenario % 3)) | (line >> (3 - scenario % 3))) & kFull);
                uint16_t board[kBoardRows + 1];
                board[0] = shifted;
                for (int row = 0; row < kBoardRows; ++row)
                    board[row + 1] = rows[row];
                const int under = scenario % (kBoardRows + 1);
                board[under] = uint16_t(board[under] | shifted);
                int cleared = 0, holes = 0, height = 0;
                for (int row = 0; row <= kBoardRows; ++row) {
                    if (board[row] == kFull) {
                        ++cleared;
                        continue;
                    }
                    if (board[row]) height = row + 1 - cleared;
                    holes += kColumns - int(std::bitset<16>(board[row]).count());
                }
                best = std::max(best, long(cleared * 100 - holes * 3 - height));
            }
        }
        benchmark::DoNotOptimize(best);
    }
    state.counters["candidates"] = kCandidates;
}
BENCHMARK(BareBitMaskRating)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

}  // namespace

BENCHMARK_MAIN();
