/// The hint copy of the board.
#include "gemGame/rules/GETips.h"

#include <set>

#include "gemGame/rules/GameEngine.h"

namespace {
// Cells are stored row by row from the bottom, so column 3 of row 2 is index 2 * 8 + 3 = 19, and
// the 80 slots are exactly these ten rows of eight.
constexpr int kRows = 10;
constexpr int kColumns = 8;
}  // namespace

// A block three cells wide appears three times in the cells. The set keeps one entry per record,
// so each is deleted once.
GETips::~GETips() {
    std::set<CellRef*> records(_cache.begin(), _cache.end());
    for (CellRef* ref : _cells) {
        if (ref) records.insert(ref);
    }
    for (CellRef* ref : records)
        delete ref;
}

// A recycled record gets only its id and blast origin reset; width, x and y still hold the
// previous block's values, so every caller sets all three.
CellRef* GETips::creatCellRef() {
    if (_cache.empty()) return new CellRef();
    CellRef* ref = _cache.front();
    _cache.pop_front();
    ref->blockId = 0;
    ref->blastOrigin = nullptr;
    return ref;
}

// The range is not checked: x to x + width - 1 must stay within 0..7. Column 8 of row 2 would be
// index 24, which is column 0 of row 3.
void GETips::fillCellRefs(CellRef* ref, int x, int y, int width) {
    for (int c = x; c < x + width; ++c)
        _cells[y * kColumns + c] = ref;
}

// The old cells are cleared while y still names the old row; setting y first would leave the block
// standing in both rows. The same steps serve for falling and for rising.
void GETips::collapseRef(CellRef* ref, int row) {
    fillCellRefs(nullptr, static_cast<int>(ref->x), static_cast<int>(ref->y), ref->width);
    ref->y = static_cast<float>(row);
    fillCellRefs(ref, static_cast<int>(ref->x), row, ref->width);
}

int GETips::countHeight() const {
    for (int row = kRows - 1; row >= 0; --row) {
        for (int c = 0; c < kColumns; ++c) {
            if (_cells[row * kColumns + c]) return row + 1;
        }
    }
    return 0;
}

// Each row's old records go into the cache before its new ones are drawn, so repeated copies reuse
// records instead of allocating. Only width and position are taken over; the copied blocks have id
// 0.
void GETips::copyCellRef() {
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            CellRef* ref = _cells[row * kColumns + c];
            if (!ref) {
                ++c;
                continue;
            }
            fillCellRefs(nullptr, static_cast<int>(ref->x), row, ref->width);
            pushCacheRef(ref);
            c = static_cast<int>(ref->x) + ref->width;
        }
        for (int c = 0; c < kColumns;) {
            const CellRef* source = _owner->getCellRef(c, row);
            if (!source) {
                ++c;
                continue;
            }
            CellRef* ref = creatCellRef();
            ref->width = source->width;
            ref->x = source->x;
            ref->y = source->y;
            fillCellRefs(ref, static_cast<int>(ref->x), row, ref->width);
            // Jumps past the whole block: one at column 2 with width 3 continues at column 5.
            // Stepping by one cell would copy the same block once for each cell it covers.
            c = static_cast<int>(ref->x) + ref->width;
        }
    }
}

// Any column the block covers will do for x. Obstacles are not checked, so the caller must pass a
// column the block can reach. A slide alone leaves the number of filled cells in its row
// unchanged, so only a following fall can complete a row.
bool GETips::moveTipRefToNewPos(int x, int y, int col) {
    CellRef* ref = at(x, y);
    if (!ref || static_cast<int>(ref->x) == col) return false;
    fillCellRefs(nullptr, static_cast<int>(ref->x), y, ref->width);
    ref->x = static_cast<float>(col);
    fillCellRefs(ref, col, y, ref->width);
    return testAllCellsCollapsing();
}

// Rows are settled from the bottom up, so each block lands on blocks that have already come to
// rest and one pass is enough. Row 0 lies on the floor and is skipped.
bool GETips::testAllCellsCollapsing() {
    bool moved = false;
    for (int row = 1; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            CellRef* ref = _cells[row * kColumns + c];
            if (!ref) {
                ++c;
                continue;
            }
            const int x = static_cast<int>(ref->x);
            // Zero means that nothing was found below, so the block drops to the floor. A block in
            // row 5 over columns 2 to 4, with its nearest obstacle in row 2 at column 4, gets
            // landing 3.
            int landing = 0;
            for (int below = row - 1; below >= 0 && landing == 0; --below) {
                for (int k = x; k < x + ref->width; ++k) {
                    if (_cells[below * kColumns + k]) {
                        landing = below + 1;
                        break;
                    }
                }
            }
            if (landing < row) {
                collapseRef(ref, landing);
                moved = true;
            }
            c = x + ref->width;
        }
    }
    return moved && testAllCellsRemoving();
}

bool GETips::testAllCellsRemoving() const {
    for (int row = 0; row < kRows; ++row) {
        bool full = true;
        for (int c = 0; c < kColumns && full; ++c)
            full = _cells[row * kColumns + c] != nullptr;
        if (full) return true;
    }
    return false;
}

// A run of equal ids becomes one block and 0 leaves a gap: 1,1,0,0,2,2,2,2 gives width 2 at column
// 0 and width 4 at column 4. Two touching blocks therefore need different ids. Row 0 must be empty
// beforehand, because its cells are overwritten.
void GETips::fillBottomLine() {
    for (int start = 0; start < kColumns;) {
        const int id = _nextLineSplit[start];
        int end = start + 1;
        while (end < kColumns && id != 0 && _nextLineSplit[end] == id)
            ++end;
        if (id != 0) {
            CellRef* ref = creatCellRef();
            ref->width = end - start;
            ref->x = static_cast<float>(start);
            ref->y = 0;
            ref->blockId = id;
            fillCellRefs(ref, start, 0, ref->width);
        }
        start = end;
    }
}

bool GETips::spawnNewBottomLines() {
    // Working from the top down moves each row into the one just vacated; from the bottom up, a
    // raised block would overwrite the row above it.
    for (int row = kRows - 2; row >= 0; --row) {
        for (int c = 0; c < kColumns;) {
            CellRef* ref = _cells[row * kColumns + c];
            if (!ref) {
                ++c;
                continue;
            }
            collapseRef(ref, row + 1);
            c = static_cast<int>(ref->x) + ref->width;
        }
    }
    fillBottomLine();
    return testAllCellsCollapsing();
}
