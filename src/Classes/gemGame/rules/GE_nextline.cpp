/// The older rater: one calculation of eight threads over the table's buckets, then the pick.
#include "gemGame/rules/GE_nextline.h"

#include <thread>

#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/LineData.h"

GE_nextline::GE_nextline(GameEngine* engine, GameData* data) : _engine(engine), _data(data) {}

void GE_nextline::simu_init(const S1_LineData* table) {
    _table = table;
    _count = table ? table->bucketedCount() : 0;
}

// Each detached thread holds its own shared pointer, so the boards and results live until the last
// thread ends, even after a new start replaces the member. The table is a plain pointer and must
// outlive the threads.
void GE_nextline::simu_startcal() {
    auto calculation = std::make_shared<Calculation>();
    calculation->table = _table;
    // The engine's board is read here, on the main thread, before any thread starts.
    for (LineSimulation& board : calculation->boards)
        board.simu_initCellRef(_engine);
    _calculation = calculation;
    for (int board = 0; board < kThreads; ++board)
        std::thread(nextline_calcu_all, calculation, board).detach();
}

// A thread touches only the board, result list and flag of its own index, so no lock is needed.
// Without a table it still sets its flag, with an empty list, so that isAllDone can become true.
void GE_nextline::nextline_calcu_all(const std::shared_ptr<Calculation>& calculation, int board) {
    if (const S1_LineData* table = calculation->table) {
        LineSimulation& simulation = calculation->boards[board];
        simulation.prepareScenarios(*table);
        for (const std::string& candidate : table->bucket(board)) {
            float rating = 0;
            if (simulation.simu_calthedifficulty(candidate, rating))
                calculation->results[board].emplace_back(candidate, rating);
        }
    }
    simu_endcalcu(*calculation, board);
}

void GE_nextline::simu_endcalcu(Calculation& calculation, int board) {
    // The results are published with the flag; the thread then only drops its share of the calculation.
    calculation.done[board].store(true, std::memory_order_release);
}

// The acquire load pairs with the release store in simu_endcalcu: whoever sees the flag set also
// sees that thread's complete results.
bool GE_nextline::isAllDone() const {
    if (!_calculation) return false;
    for (const std::atomic<bool>& done : _calculation->done) {
        if (!done.load(std::memory_order_acquire)) return false;
    }
    return true;
}

bool GE_nextline::simu_NextLine() {
    if (!isAllDone()) return false;
    std::vector<RatedLine> joined;
    for (const std::vector<RatedLine>& results : _calculation->results)
        joined.insert(joined.end(), results.begin(), results.end());
    // The results have been copied by now. Dropping the calculation makes isAllDone false, so one
    // start yields at most one pick.
    _calculation.reset();
    if (joined.empty() || !_table) return false;
    // The index drawn below is a position in rating order, so the sort has to come first.
    sortByRating(joined, _table);
    const int i = ratedPickIndex(static_cast<int>(joined.size()), _engine->score2(), *_data, _generator.normal(0, 1));
    const LineData* record = _table->record(_table->findLine(joined[i].first));
    // A line the table cannot resolve leaves the previously picked ids in place.
    if (!record) return false;
    std::copy(record->ids.begin(), record->ids.end(), _picked.begin());
    return true;
}
