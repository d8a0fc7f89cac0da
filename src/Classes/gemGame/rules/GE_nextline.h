/// The older single-object rater: eight threads rate the eight buckets of the candidate table, each on a board
/// of its own copied from the engine, and the object then joins, sorts and picks one line. The game uses the
/// worker pool instead; this one rates and picks the same way, with the same board simulation.
#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include "gemGame/rules/RatedPick.h"
#include "gemGame/rules/TB_NextLine.h"

class GameData;
class GameEngine;
class S1_LineData;

class GE_nextline {
public:
    static constexpr int kThreads = 8;
    static constexpr int kCells = 8;

    GE_nextline(GameEngine* engine, GameData* data);
    GE_nextline(const GE_nextline&) = delete;
    GE_nextline& operator=(const GE_nextline&) = delete;

    /// Takes the table whose buckets the threads rate.
    void simu_init(const S1_LineData* table);
    /// Main thread: empties the results, copies the engine's board for every thread and starts the eight
    /// threads. A calculation still running goes on with its own boards and is forgotten.
    void simu_startcal();
    /// Whether every thread of the last start has finished.
    bool isAllDone() const;
    /// Joins the eight result lists, sorts them and picks one line; false (nothing kept) until every thread is
    /// done or when nothing was rated.
    bool simu_NextLine();
    /// The block ids of the picked line.
    const std::array<int, kCells>& pickedLine() const { return _picked; }
    int tableCount() const { return _count; }

    static bool cmpby(const RatedLine& a, const RatedLine& b) { return a.second > b.second; }

private:
    /// What the threads of one start share; each holds it for its run, so it outlives this object if needed.
    struct Calculation {
        std::array<LineSimulation, kThreads> boards;
        std::array<std::vector<RatedLine>, kThreads> results;
        std::array<std::atomic<bool>, kThreads> done{};
        const S1_LineData* table = nullptr;
    };

    static void nextline_calcu_all(const std::shared_ptr<Calculation>& calculation, int board);
    static void simu_endcalcu(Calculation& calculation, int board);

    GameEngine* _engine;
    GameData* _data;
    const S1_LineData* _table = nullptr;
    int _count = 0;
    std::shared_ptr<Calculation> _calculation;
    MinimalStandard _generator;
    std::array<int, kCells> _picked{};
};
