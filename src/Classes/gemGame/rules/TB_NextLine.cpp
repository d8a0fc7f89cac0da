/// The rating workers and the board simulation they run.
#include "gemGame/rules/TB_NextLine.h"

#include <algorithm>
#include <thread>

#include "app/Tembril_GameWorld.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/LineData.h"

namespace {
// Rates candidate lines by simulated play. The engine's board is copied into a snapshot and a
// compact base board, prepareScenarios plays the changes that do not depend on a candidate, and
// simu_calthedifficulty then adds each candidate to copies of those boards. The copy must be made
// before the thread starts, because the worker reads its own snapshot and not the engine's board.
// The atomic state hands the results back to the owner.
constexpr float kClearWeight = 1.0f;
constexpr float kHeightWeight = -0.4f;
constexpr float kWidthWeight = -0.3f;
constexpr float kShare = 0.5f;
constexpr float kScale = 10.0f;

// Wide blocks weigh more than their cells: "23000" gives 3 + 5 + 3 = 11, which later lowers the
// rating by 0.33.
int widthSum(const std::string& text) {
    int sum = 0;
    for (char c : text) {
        switch (c) {
            case '0':
            case '1': sum += 1; break;
            case '2': sum += 3; break;
            case '3': sum += 5; break;
            case '4': sum += 7; break;
            default: break;
        }
    }
    return sum;
}
}  // namespace

// Clearing the snapshot first moves its cells into the cache, so the one loop frees every cell
// exactly once.
LineSimulation::~LineSimulation() {
    clearSnapshot();
    for (LogCell* cell : _cache)
        delete cell;
}

// A reused cell keeps its old width, column, row and colour; the caller must set them all.
LogCell* LineSimulation::creatCellRef() {
    if (_cache.empty()) return new LogCell();
    LogCell* cell = _cache.front();
    _cache.pop_front();
    cell->lineId = 0;
    return cell;
}

void LineSimulation::clearSnapshot() {
    for (int i = 0; i < kRows * kColumns; ++i) {
        LogCell* cell = _snapshot[i];
        if (!cell) continue;
        // A block is referenced from every cell it covers. Dropping all of them together keeps the
        // outer loop from caching the same block twice.
        for (int c = cell->column; c < cell->column + cell->width; ++c)
            _snapshot[cell->row * kColumns + c] = nullptr;
        pushCacheRef(cell);
    }
}

void LineSimulation::simu_initCellRef(GameEngine* engine) {
    clearSnapshot();
    clear(_base);
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            const CellRef* block = engine->getCellRef(c, row);
            if (!block) {
                ++c;
                continue;
            }
            LogCell* cell = creatCellRef();
            cell->width = std::clamp(block->width, 1, kColumns);
            cell->column = static_cast<int>(block->x);
            cell->row = row;
            cell->colour = block->colour;
            cell->lineId = block->blockId;
            const int slot = _base.count++;
            _base.width[slot] = static_cast<int8_t>(cell->width);
            _base.column[slot] = static_cast<int8_t>(cell->column);
            _base.row[slot] = static_cast<int8_t>(row);
            for (int k = cell->column; k < cell->column + cell->width && k < kColumns; ++k) {
                _snapshot[row * kColumns + k] = cell;
                _base.at[row * kColumns + k] = static_cast<int8_t>(slot);
            }
            // The snapshot holds the cell (its column is on the board) and hands it back to the cache.
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.NewDeleteLeaks)
            c = cell->column + cell->width;
        }
    }
    // The height before any change is the zero point for every score of this run.
    _baseHeight = height(_base);
    _scenarios.clear();
}

// Only the grid and the count are reset; the slot arrays hold stale values until a block is
// written.
void LineSimulation::clear(Compact& board) {
    board.at.fill(-1);
    board.count = 0;
}

// Renumbers the blocks still on the grid. Cleared blocks leave their slots used, so the count only
// grows until this runs. A block is copied when the scan meets its leftmost cell, hence once.
void LineSimulation::pack(Compact& board) {
    Compact packed;
    clear(packed);
    for (int i = 0; i < kRows * kColumns; ++i) {
        const int slot = board.at[i];
        if (slot < 0 || board.row[slot] * kColumns + board.column[slot] != i) continue;
        const int to = packed.count++;
        packed.width[to] = board.width[slot];
        packed.column[to] = board.column[slot];
        packed.row[to] = board.row[slot];
        for (int k = 0; k < board.width[slot]; ++k)
            packed.at[i + k] = static_cast<int8_t>(to);
    }
    board = packed;
}

void LineSimulation::fillLine(Compact& board, int row, const std::string& text) {
    // One line adds at most 8 blocks. Packing above 120 keeps the slots below 128, within both the
    // arrays and int8_t; a packed board has at most 80.
    if (board.count > kSlots - kColumns) pack(board);
    int column = 0;
    for (char c : text) {
        if (column > kColumns - 1) break;
        if (c == '0') {
            ++column;
            continue;
        }
        // A block reaching past the right edge is cut to the columns left.
        const int width = std::min(c - '0', kColumns - column);
        const int slot = board.count++;
        board.width[slot] = static_cast<int8_t>(width);
        board.column[slot] = static_cast<int8_t>(column);
        board.row[slot] = static_cast<int8_t>(row);
        for (int k = column; k < column + width; ++k)
            board.at[row * kColumns + k] = static_cast<int8_t>(slot);
        column += width;
    }
}

void LineSimulation::clearLine(Compact& board, int row) {
    for (int c = 0; c < kColumns; ++c)
        board.at[row * kColumns + c] = -1;
}

void LineSimulation::insertLine(Compact& board, const std::string& text) {
    // Runs from the top down so that each cell is read before it is overwritten.
    for (int i = kRows * kColumns - 1; i >= kColumns; --i)
        board.at[i] = board.at[i - kColumns];
    for (int c = 0; c < kColumns; ++c)
        board.at[c] = -1;
    // Row numbers of the lifted blocks rise by one; the blocks of row 9 fell off with the shift.
    for (int i = kColumns; i < kRows * kColumns; ++i) {
        const int slot = board.at[i];
        if (slot >= 0 && board.column[slot] == i % kColumns) board.row[slot] = static_cast<int8_t>(i / kColumns);
    }
    fillLine(board, 0, text);
}

// One pass from row 1 upwards, so whatever lies below a block has already landed. A block falls as
// a whole and stops on the first occupied cell under any of its columns: with width 2 at row 4 and
// one of its columns filled up to row 1, it lands in row 2.
bool LineSimulation::gravity(Compact& board) {
    bool moved = false;
    for (int row = 1; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            const int slot = board.at[row * kColumns + c];
            if (slot < 0) {
                ++c;
                continue;
            }
            const int x = board.column[slot];
            const int w = board.width[slot];
            int landing = 0;
            for (int below = row - 1; below >= 0 && landing == 0; --below) {
                for (int k = x; k < x + w; ++k) {
                    if (board.at[below * kColumns + k] >= 0) {
                        landing = below + 1;
                        break;
                    }
                }
            }
            if (landing < row) {
                for (int k = x; k < x + w; ++k) {
                    board.at[row * kColumns + k] = -1;
                    board.at[landing * kColumns + k] = static_cast<int8_t>(slot);
                }
                board.row[slot] = static_cast<int8_t>(landing);
                moved = true;
            }
            c = x + w;
        }
    }
    return moved;
}

// Removed rows leave a gap; the blocks above come down in the next gravity pass.
int LineSimulation::removeFull(Compact& board) {
    int cleared = 0;
    for (int row = 0; row < kRows; ++row) {
        bool full = true;
        for (int c = 0; c < kColumns && full; ++c)
            full = board.at[row * kColumns + c] >= 0;
        if (full) {
            clearLine(board, row);
            ++cleared;
        }
    }
    return cleared;
}

// Full rows are looked for only after a pass that moved something. The loop ends because each such
// pass lowers at least one block.
int LineSimulation::settle(Compact& board) {
    int cleared = 0;
    while (gravity(board))
        cleared += removeFull(board);
    return cleared;
}

// Index of the highest occupied row, so a board with blocks only in row 0 gives 0 and an empty one
// -1.
int LineSimulation::height(const Compact& board) {
    for (int i = kRows * kColumns - 1; i >= 0; --i) {
        if (board.at[i] >= 0) return i / kColumns;
    }
    return -1;
}

// Reverses fillLine: one digit per block and a 0 per empty cell, the form the table is searched
// by.
std::string LineSimulation::lineText(const Compact& board, int row) {
    std::string out;
    for (int c = 0; c < kColumns;) {
        const int slot = board.at[row * kColumns + c];
        if (slot < 0) {
            out += '0';
            ++c;
            continue;
        }
        out += static_cast<char>('0' + board.width[slot]);
        c = board.column[slot] + board.width[slot];
    }
    return out;
}

std::string LineSimulation::snapshotText(const Board& board, int row) {
    std::string out;
    for (int c = 0; c < kColumns;) {
        const LogCell* cell = board[row * kColumns + c];
        if (!cell) {
            out += '0';
            ++c;
            continue;
        }
        out += static_cast<char>('0' + cell->width);
        c = cell->column + cell->width;
    }
    return out;
}

// Makes one scenario for each row and each entry in that row's firstList; rows whose text has no
// record add none. The cost of the first settling is thus paid once and not again for every
// candidate.
void LineSimulation::prepareScenarios(const S1_LineData& table) {
    _scenarios.clear();
    for (int row = 0; row < kRows; ++row) {
        const LineData* pattern = table.record(table.findLine(lineText(_base, row)));
        if (!pattern) continue;
        for (int entry : pattern->firstList) {
            const LineData* replacement = table.record(entry);
            if (!replacement) continue;
            Scenario scenario{_base, 0};
            clearLine(scenario.board, row);
            fillLine(scenario.board, row, replacement->text);
            scenario.cleared = settle(scenario.board);
            // Packing here leaves at most 80 slots, so inserting a candidate into a copy never has
            // to pack again.
            pack(scenario.board);
            _scenarios.push_back(scenario);
        }
    }
}

// A scenario that clears 2 rows in all and ends one row higher than the base scores 0.2 - 0.04 =
// 0.16. Higher ratings mean more clears, a lower board and narrower blocks.
bool LineSimulation::simu_calthedifficulty(const std::string& candidate, float& rating) {
    // Tested against the bottom row as it stands now, not against the scenarios' changed rows.
    if (S1_LineData::canCrash(snapshotText(_snapshot, 0), candidate)) return false;
    const int width = widthSum(candidate);
    std::vector<float> scores;
    scores.reserve(_scenarios.size());
    Compact working;
    for (const Scenario& scenario : _scenarios) {
        working = scenario.board;
        insertLine(working, candidate);
        const int cleared = scenario.cleared + settle(working);
        scores.push_back(cleared * kClearWeight / kScale + (height(working) - _baseHeight) * kHeightWeight / kScale);
    }
    std::sort(scores.begin(), scores.end());
    const int n = static_cast<int>(scores.size());
    // Only the better half of the ascending scores counts, without the element at k: ten scores
    // give k = 5 and average the last four. With two or fewer nothing is left and the average is
    // 0.
    const int k = static_cast<int>(n * kShare);
    float sum = 0;
    int count = 0;
    for (int i = k + 1; i < n; ++i, ++count)
        sum += scores[i];
    const float average = count > 0 ? sum / count : 0.0f;
    rating = average + width * kWidthWeight / kScale;
    return true;
}

// Must finish before the thread starts. Starting a thread makes the earlier writes visible to it,
// so the relaxed store is enough here.
void TB_NextLine::prepare(int index, GameEngine* engine) {
    _index = index;
    _state.store(kRunning, std::memory_order_relaxed);
    _results.clear();
    _table = engine->sysLineData();
    _simulation.simu_initCellRef(engine);
}

void TB_NextLine::starCalcuNextLine(int index, GameEngine* engine) {
    prepare(index, engine);
    // The thread owns no reference: the engine, or the world after it, keeps the worker until it is done.
    std::thread(tbnextline_calcu_all, this).detach();
}

void TB_NextLine::calculateHere(int index, GameEngine* engine) {
    prepare(index, engine);
    simu_BeginCalcuInThread();
}

// The done state is stored even without a table, so that an owner polling for it does not wait for
// ever.
void TB_NextLine::simu_BeginCalcuInThread() {
    if (_table) {
        _simulation.prepareScenarios(*_table);
        for (const std::string& candidate : _table->bucket(_index)) {
            float rating = 0;
            // Skipped candidates leave no entry, so there may be fewer results than lines in the
            // bucket.
            if (_simulation.simu_calthedifficulty(candidate, rating)) _results.emplace_back(candidate, rating);
        }
    }
    simu_endcalcu();
}

// Call only after the done state was seen and the results were copied, since this empties them.
void TB_NextLine::simu_UsedCalcuResult() {
    _results.clear();
    _state.store(kTaken, std::memory_order_release);
}

TB_NextLine* tbnextline_calcu_all(TB_NextLine* worker) {
    worker->simu_BeginCalcuInThread();
    return worker;
}
