/// The rating workers and the board simulation they run.
#include "gemGame/rules/TB_NextLine.h"

#include <algorithm>
#include <thread>

#include "app/Tembril_GameWorld.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/LineData.h"

namespace {
constexpr float kClearWeight = 1.0f;
constexpr float kHeightWeight = -0.4f;
constexpr float kWidthWeight = -0.3f;
constexpr float kShare = 0.5f;
constexpr float kScale = 10.0f;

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

LineSimulation::~LineSimulation() {
    clearBoard(_working);
    clearBoard(_snapshot);
    for (LogCell* cell : _cache) delete cell;
}

LogCell* LineSimulation::creatCellRef() {
    if (_cache.empty()) return new LogCell();
    LogCell* cell = _cache.front();
    _cache.pop_front();
    cell->lineId = 0;
    return cell;
}

void LineSimulation::simu_fillCell(Board& board, LogCell* cell, int column, int row, int width) {
    for (int c = column; c < column + width && c < kColumns; ++c) board[row * kColumns + c] = cell;
}

void LineSimulation::simu_clearline(Board& board, int row) {
    for (int c = 0; c < kColumns;) {
        LogCell* cell = board[row * kColumns + c];
        if (!cell) {
            ++c;
            continue;
        }
        const int width = std::max(cell->width, 1);
        simu_fillCell(board, nullptr, cell->column, row, width);
        pushCacheRef(cell);
        c = cell->column + width;
    }
}

void LineSimulation::clearBoard(Board& board) {
    for (int row = 0; row < kRows; ++row) simu_clearline(board, row);
}

void LineSimulation::simu_initCellRef(GameEngine* engine) {
    clearBoard(_snapshot);
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            const CellRef* block = engine->getCellRef(c, row);
            if (!block) {
                ++c;
                continue;
            }
            LogCell* cell = creatCellRef();
            cell->width = block->width;
            cell->column = static_cast<int>(block->x);
            cell->row = row;
            cell->colour = block->colour;
            cell->lineId = block->blockId;
            simu_fillCell(_snapshot, cell, cell->column, row, cell->width);
            c = cell->column + std::max(cell->width, 1);
        }
    }
}

void LineSimulation::simu_copyCellRef() {
    clearBoard(_working);
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            const LogCell* source = _snapshot[row * kColumns + c];
            if (!source) {
                ++c;
                continue;
            }
            LogCell* cell = creatCellRef();
            *cell = *source;
            simu_fillCell(_working, cell, cell->column, row, cell->width);
            c = cell->column + std::max(cell->width, 1);
        }
    }
}

void LineSimulation::simu_fillline(int row, const std::string& text) {
    int column = 0;
    int id = 1;
    for (char c : text) {
        if (column > kColumns - 1) break;
        if (c == '0') {
            ++column;
            continue;
        }
        const int width = std::min(c - '0', kColumns - column);
        LogCell* cell = creatCellRef();
        cell->width = width;
        cell->column = column;
        cell->row = row;
        cell->colour = 0;
        cell->lineId = id++;
        simu_fillCell(_working, cell, column, row, width);
        column += width;
    }
}

int LineSimulation::simu_theheight() const {
    for (int row = kRows - 1; row >= 0; --row) {
        for (int c = 0; c < kColumns; ++c) {
            if (_working[row * kColumns + c]) return row;
        }
    }
    return -1;
}

std::string LineSimulation::lineText(const Board& board, int row) {
    std::string out;
    for (int c = 0; c < kColumns;) {
        const LogCell* cell = board[row * kColumns + c];
        if (!cell) {
            out += '0';
            ++c;
            continue;
        }
        out += static_cast<char>('0' + cell->width);
        c = cell->column + std::max(cell->width, 1);
    }
    return out;
}

bool LineSimulation::simu_testcollapse() {
    bool moved = false;
    for (int row = 1; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            LogCell* cell = _working[row * kColumns + c];
            if (!cell) {
                ++c;
                continue;
            }
            int landing = 0;
            for (int below = row - 1; below >= 0 && landing == 0; --below) {
                for (int k = cell->column; k < cell->column + cell->width; ++k) {
                    if (_working[below * kColumns + k]) {
                        landing = below + 1;
                        break;
                    }
                }
            }
            if (landing < row) {
                simu_fillCell(_working, nullptr, cell->column, row, cell->width);
                cell->row = landing;
                simu_fillCell(_working, cell, cell->column, landing, cell->width);
                moved = true;
            }
            c = cell->column + std::max(cell->width, 1);
        }
    }
    return moved;
}

int LineSimulation::simu_testremove() {
    int cleared = 0;
    for (int row = 0; row < kRows; ++row) {
        bool full = true;
        for (int c = 0; c < kColumns && full; ++c) full = _working[row * kColumns + c] != nullptr;
        if (full) {
            simu_clearline(_working, row);
            ++cleared;
        }
    }
    return cleared;
}

int LineSimulation::settle() {
    int cleared = 0;
    while (simu_testcollapse()) cleared += simu_testremove();
    return cleared;
}

void LineSimulation::simu_insertnewline(const std::string& text) {
    simu_clearline(_working, kRows - 1);
    for (int row = kRows - 2; row >= 0; --row) {
        for (int c = 0; c < kColumns; ++c) {
            LogCell* cell = _working[row * kColumns + c];
            _working[(row + 1) * kColumns + c] = cell;
            _working[row * kColumns + c] = nullptr;
            if (cell && cell->column == c) cell->row = row + 1;
        }
    }
    simu_fillline(0, text);
}

bool LineSimulation::simu_calthedifficulty(const S1_LineData& table, const std::string& candidate, float& rating) {
    if (S1_LineData::canCrash(lineText(_snapshot, 0), candidate)) return false;
    const int width = widthSum(candidate);
    simu_copyCellRef();
    const int base = simu_theheight();
    std::vector<float> scores;
    for (int row = 0; row < kRows; ++row) {
        const LineData* pattern = table.record(table.findLine(lineText(_working, row)));
        if (!pattern) continue;
        for (int entry : pattern->firstList) {
            const LineData* replacement = table.record(entry);
            if (!replacement) continue;
            simu_clearline(_working, row);
            simu_fillline(row, replacement->text);
            int cleared = settle();
            simu_insertnewline(candidate);
            cleared += settle();
            scores.push_back(cleared * kClearWeight / kScale +
                             (simu_theheight() - base) * kHeightWeight / kScale);
            simu_copyCellRef();
        }
    }
    clearBoard(_working);
    std::sort(scores.begin(), scores.end());
    const int n = static_cast<int>(scores.size());
    const int k = static_cast<int>(n * kShare);
    float sum = 0;
    int count = 0;
    for (int i = k + 1; i < n; ++i, ++count) sum += scores[i];
    const float average = count > 0 ? sum / count : 0.0f;
    rating = average + width * kWidthWeight / kScale;
    return true;
}

void TB_NextLine::prepare(int index, GameEngine* engine) {
    _index = index;
    _state.store(kRunning, std::memory_order_relaxed);
    _results.clear();
    _table = engine->sysLineData();
    _simulation.simu_clearall();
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

void TB_NextLine::simu_BeginCalcuInThread() {
    if (_table) {
        for (const std::string& candidate : _table->bucket(_index)) {
            float rating = 0;
            if (_simulation.simu_calthedifficulty(*_table, candidate, rating)) _results.emplace_back(candidate, rating);
        }
    }
    simu_endcalcu();
}

void TB_NextLine::simu_UsedCalcuResult() {
    _results.clear();
    _state.store(kTaken, std::memory_order_release);
}

TB_NextLine* tbnextline_calcu_all(TB_NextLine* worker) {
    worker->simu_BeginCalcuInThread();
    return worker;
}
