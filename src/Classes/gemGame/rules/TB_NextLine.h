/// A rating worker: on a thread of its own it rates one bucket of candidate lines against a snapshot of the
/// board, by playing every one-slide change of every row, then the candidate as the next bottom line.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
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

/// The board simulation a worker runs: a snapshot of the engine's board in block records, and compact working
/// boards (block slots and a cell grid of slot numbers) that copy in one move.
class LineSimulation {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 8;
    static constexpr int kSlots = 128;
    using Board = std::array<LogCell*, kRows * kColumns>;

    /// A working board: every cell holds the slot of its block, or -1.
    struct Compact {
        std::array<int8_t, kRows * kColumns> at;
        std::array<int8_t, kSlots> width, column, row;
        int count = 0;
    };

    LineSimulation() = default;
    ~LineSimulation();
    LineSimulation(const LineSimulation&) = delete;
    LineSimulation& operator=(const LineSimulation&) = delete;

    /// Clears the snapshot, then copies the engine's blocks into it (main thread).
    void simu_initCellRef(GameEngine* engine);
    /// Plays every scenario's first part (one row replaced by a row one slide away, then settled) once; it does
    /// not depend on the candidate.
    void prepareScenarios(const S1_LineData& table);
    /// Rates one candidate against the prepared scenarios; false when it is skipped because it would clear at once.
    bool simu_calthedifficulty(const std::string& candidate, float& rating);
    const Board& snapshot() const { return _snapshot; }

    // The compact board's operations, public for tests of the simulation.
    static void clear(Compact& board);
    static void fillLine(Compact& board, int row, const std::string& text);
    static void clearLine(Compact& board, int row);
    /// Empties row 9 (its blocks are lost), lifts the rest by one row and writes the text into row 0.
    static void insertLine(Compact& board, const std::string& text);
    /// Gravity, then full rows removed, until nothing falls. Returns the rows cleared.
    static int settle(Compact& board);
    static int height(const Compact& board);
    static std::string lineText(const Compact& board, int row);

private:
    struct Scenario {
        Compact board;
        int cleared;
    };
    LogCell* creatCellRef();
    void pushCacheRef(LogCell* cell) { _cache.push_back(cell); }
    void clearSnapshot();
    static bool gravity(Compact& board);
    static int removeFull(Compact& board);
    static void pack(Compact& board);
    static std::string snapshotText(const Board& board, int row);

    Board _snapshot{};
    std::deque<LogCell*> _cache;
    Compact _base;
    int _baseHeight = -1;
    std::vector<Scenario> _scenarios;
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
