/// A rating worker: on a thread of its own it rates one bucket of candidate lines against a snapshot of the
/// board, by playing every one-slide change of every row, then the candidate as the next bottom line.
#pragma once

#include <array>
#include <atomic>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

class GameEngine;
class S1_LineData;

/// One block of the simulated board.
struct LogCell {
    int width = 0;
    int column = 0;
    int row = 0;
    int colour = 0;
    int lineId = 0;
};

/// The board simulation a worker runs: a working board and a snapshot of the engine's board.
class LineSimulation {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 8;
    using Board = std::array<LogCell*, kRows * kColumns>;

    LineSimulation() = default;
    ~LineSimulation();
    LineSimulation(const LineSimulation&) = delete;
    LineSimulation& operator=(const LineSimulation&) = delete;

    /// Clears the snapshot, then copies the engine's blocks into it (main thread).
    void simu_initCellRef(GameEngine* engine);
    /// Rates one candidate against the snapshot; false when it is skipped because it would clear at once.
    bool simu_calthedifficulty(const S1_LineData& table, const std::string& candidate, float& rating);

    void simu_clearall() { clearBoard(_working); }
    int simu_theheight() const;
    std::string simu_findlinestr(int row) const { return lineText(_working, row); }
    const Board& working() const { return _working; }
    const Board& snapshot() const { return _snapshot; }
    // Board edits on the working board, public for tests of the simulation.
    void simu_fillline(int row, const std::string& text);
    void simu_insertnewline(const std::string& text);
    /// Settles the working board: gravity, then full rows removed, until nothing falls. Returns rows cleared.
    int settle();

private:
    LogCell* creatCellRef();
    void pushCacheRef(LogCell* cell) { _cache.push_back(cell); }
    void simu_fillCell(Board& board, LogCell* cell, int column, int row, int width);
    void simu_clearline(Board& board, int row);
    void clearBoard(Board& board);
    void simu_copyCellRef();
    bool simu_testcollapse();
    int simu_testremove();
    static std::string lineText(const Board& board, int row);

    Board _working{};
    Board _snapshot{};
    std::deque<LogCell*> _cache;
};

class TB_NextLine : public engine::Ref {
public:
    enum State : int { kIdle = 0, kRunning = 1, kDone = 2, kTaken = 3 };

    TB_NextLine() = default;

    /// Main thread: prepares the worker for bucket `index` and starts its detached thread.
    void starCalcuNextLine(int index, GameEngine* engine);
    /// Thread body: rates the bucket; storing the done state is its last access to the worker.
    void simu_BeginCalcuInThread();

    bool IsCalcuEnd() const { return _state.load(std::memory_order_acquire) == kDone; }
    bool IsFreeObj() const { return _state.load(std::memory_order_acquire) == kTaken; }
    bool CanDelete() const {
        const int state = _state.load(std::memory_order_acquire);
        return state == kDone || state == kTaken;
    }
    int state() const { return _state.load(std::memory_order_acquire); }
    /// Main thread, after seeing the done state: the results, which the caller copies.
    const std::vector<std::pair<std::string, float>>& results() const { return _results; }
    void simu_UsedCalcuResult();
    int index() const { return _index; }

    /// Runs the whole bucket on the calling thread; for tests and the benchmark.
    void calculateHere(int index, GameEngine* engine);

protected:
    ~TB_NextLine() override = default;

private:
    void prepare(int index, GameEngine* engine);
    void simu_endcalcu() { _state.store(kDone, std::memory_order_release); }

    int _index = 0;
    const S1_LineData* _table = nullptr;
    std::vector<std::pair<std::string, float>> _results;
    LineSimulation _simulation;
    std::atomic<int> _state{kIdle};
};

/// Thread entry of a worker.
TB_NextLine* tbnextline_calcu_all(TB_NextLine* worker);
