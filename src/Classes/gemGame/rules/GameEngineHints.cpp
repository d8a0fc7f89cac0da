/// The idle hint, found by trying slides on a copy of the board, and the tutorial's flow.
#include "gemGame/rules/GETips.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"

namespace {
constexpr float kLevelStartDelay = 1;
// Only ids above 10 mark a block as a tutorial target; the closing line's ids 1, 2 and 4 never do.
constexpr int kTutorialIdFloor = 10;
}  // namespace

// Nearest block at or left of col, or null; a negative col finds nothing.
CellRef* GameEngine::findPreCell(int col, int row) const {
    for (int c = col; c >= 0; --c) {
        if (CellRef* ref = getCellRef(c, row)) return ref;
    }
    return nullptr;
}

CellRef* GameEngine::findNextCell(int col, int row) const {
    if (col < 0) col = 0;
    for (int c = col; c < kColumns; ++c) {
        if (CellRef* ref = getCellRef(c, row)) return ref;
    }
    return nullptr;
}

// Tries the empty cells from the bottom row up and from left to right, and shows the first slide
// that the trial accepts.
void GameEngine::findOneTips() {
    _tips->copyCellRef();
    for (int row = 0; row < kRows - 1; ++row) {
        for (int col = 0; col < kColumns;) {
            if (CellRef* occupied = getCellRef(col, row)) {
                col = static_cast<int>(occupied->x) + occupied->width;
                continue;
            }
            if (CellRef* pre = findPreCell(col, row)) {
                // Puts the block's right edge on the empty cell: width 3 and col 6 give target 4,
                // covering columns 4 to 6.
                const int target = col - pre->width + 1;
                if (_tips->moveTipRefToNewPos(static_cast<int>(pre->x), row, target)) {
                    if (_gameLayer) _gameLayer->showTips(pre, target);
                    return;
                }
                // A failed trial may have changed the copy, so it is taken afresh before the next
                // one.
                _tips->copyCellRef();
            }
            if (CellRef* next = findNextCell(col, row)) {
                // A block from the right slides left until its left edge is on the empty cell.
                if (_tips->moveTipRefToNewPos(static_cast<int>(next->x), row, col)) {
                    if (_gameLayer) _gameLayer->showTips(next, col);
                    return;
                }
                _tips->copyCellRef();
            }
            ++col;
        }
    }
}

bool GameEngine::tutorialAdditionalLine() const {
    if (!_gameData->getInTutorial()) return false;
    switch (_spawnCount) {
        case 4:
        case 5:
        case 6:
        case 9:
        case 10:
        case 12: return true;
        default: return false;
    }
}

// The target is the block with the highest id above the floor.
void GameEngine::findTutorialCell() {
    _tutorialRef = nullptr;
    for (CellRef* ref : _cells) {
        if (ref && ref->blockId > kTutorialIdFloor && (!_tutorialRef || ref->blockId > _tutorialRef->blockId)) {
            _tutorialRef = ref;
        }
    }
    if (_gameLayer) _gameLayer->enterTutorialMode(_tutorialRef);
    // The tutorial ends only when no target is left and the closing line has been generated.
    if (_tutorialRef || !_tutorialLinesUsedUp) return;
    if (_gameLayer) _gameLayer->tutorialEnd();
    _gameData->setInTutorial(false);
    _gameData->saveFile();
    addCallBack([this] { lvlStart(); }, kLevelStartDelay);
}

GameEngine::TutorialStep GameEngine::getCurStepTutorialClip() const {
    // Column -1 stands for no step left.
    if (_tutorialSteps.empty()) return {-1, 0, 0};
    return _tutorialSteps.front();
}

void GameEngine::goNextTutorial() {
    if (!_tutorialSteps.empty()) _tutorialSteps.pop_front();
}
