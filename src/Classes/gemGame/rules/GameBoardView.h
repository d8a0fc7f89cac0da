/// What the rules engine asks of the board layer, which owns every sprite. The rules see only this, so that
/// they run without drawing; the board layer implements it.
#pragma once

#include <vector>

#include "gemGame/rules/CellRef.h"

namespace engine {
class Node;
struct Vec2;
}  // namespace engine

class GameBoardView {
public:
    virtual ~GameBoardView() = default;

    /// Lower left corner of the board and the cell edge, in pixels.
    virtual float boardOriginX() const = 0;
    virtual float boardOriginY() const = 0;
    virtual int cellSize() const = 0;

    /// A new block sprite (and its shadow) already on the board, or null.
    virtual engine::Node* createCell(int colour, int width, int mark) = 0;
    virtual engine::Node* createCellShadow(int colour, int width) = 0;
    /// Animates a block to the cell its record names.
    virtual void moveCellToNewPosition(CellRef* ref) = 0;
    /// After a drag: 1 for a completed tutorial step, else 0; x is the block's final centre x.
    virtual void touchEndCallBack(int completedStep, float x) = 0;
    /// Warning level 0, 1 or 2 of the stack height.
    virtual void showWaring(int level) = 0;

    /// Removal effect of one cleared block, showing its score.
    virtual void lineRemoveCell(CellRef* ref, int score, bool withBlast) = 0;
    /// Tutorial glow; the board layer then advances the engine's tutorial step.
    virtual void lineRemoveTutorialCell() = 0;
    virtual void getAllScoreEffect(int points) = 0;
    virtual void showCombo(int extraCombo, int kind) = 0;
    virtual void refreshForecast(const std::vector<int>& line) = 0;

    virtual void showTips(CellRef* ref, int column) = 0;
    virtual void hideTips() = 0;
    virtual void enterTutorialMode(CellRef* ref) = 0;
    virtual void tutorialEnd() = 0;

    /// Plays the board explosion over the rows (row 9 first) and returns its length in seconds.
    virtual float gameOver(const std::vector<std::vector<CellRef*>>& rows) = 0;
    /// Revive: removal animation of one block and of the two rows' tips.
    virtual void removeLineCell1(CellRef* ref) = 0;
    virtual void lineRemoveTips(int firstRow, int rowCount) = 0;
};
