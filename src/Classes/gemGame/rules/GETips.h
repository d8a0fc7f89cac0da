/// The hint engine's private copy of the board: slides are tried here, without sprites or animation.
#pragma once

#include <array>
#include <deque>

#include "gemGame/rules/CellRef.h"

class GameEngine;

class GETips {
public:
    explicit GETips(GameEngine* owner) : _owner(owner) {}
    ~GETips();
    GETips(const GETips&) = delete;
    GETips& operator=(const GETips&) = delete;

    void copyCellRef();
    /// Moves the copy's block at (x, y) to the column; true when some block then falls and a row is full.
    bool moveTipRefToNewPos(int x, int y, int col);
    bool testAllCellsCollapsing();
    bool testAllCellsRemoving() const;
    void fillCellRefs(CellRef* ref, int x, int y, int width);
    void collapseRef(CellRef* ref, int row);
    int countHeight() const;
    CellRef* creatCellRef();
    void pushCacheRef(CellRef* ref) { _cache.push_back(ref); }
    void setNextLineSplit(int i, int id) { _nextLineSplit[i] = id; }
    void fillBottomLine();
    bool spawnNewBottomLines();
    bool testGameOver() const { return countHeight() > 9; }
    CellRef* at(int x, int y) const { return _cells[y * 8 + x]; }

private:
    GameEngine* _owner;
    std::array<CellRef*, 80> _cells{};
    std::deque<CellRef*> _cache;
    std::array<int, 8> _nextLineSplit{};
};
