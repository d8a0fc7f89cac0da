/// The turn: the player's drag, then gravity, clearing and new bottom lines as a chain of timed steps.
#include <algorithm>

#include "ad/GameADController.h"
#include "app/TembrilABTest.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "util/PzCoreAudio.h"

namespace {
constexpr float kMoveDelay = 0.01f;
constexpr float kClearDelay = 0.3f;
constexpr float kFillDelay = 0.01f;
constexpr float kSpawnGravityDelay = 0.21f;
constexpr float kIdleHintSeconds = 10;
constexpr int kRevideoSeconds = 3660;
constexpr int kMaxLowStack = 5;
}  // namespace

// A block may also be dragged while a turn is still running, outside the tutorial and while the
// stack is at most 9 high. The commit code therefore has to cope with a board that changed during
// the drag.
bool GameEngine::canTouch() const {
    if (_isIdle) return true;
    return !_gameData->getInTutorial() && countHeight() <= 9 && !_isGameOver;
}

CellRef* GameEngine::onTouchBegin(int col, int row) {
    CellRef* block = getCellRef(col, row);
    if (!block) return nullptr;
    std::tie(_moveScopeMin, _moveScopeMax) = getRefMoveXScope(block);
    _comboCount = 0;
    _tipArmed = false;
    _touchedRef = block;
    return block;
}

// Counts the free cells on both sides in the block's row and returns the range as x positions, not
// columns. With two free cells on the left and a cell size of 80, the lower end is the centre
// minus 160.
std::pair<float, float> GameEngine::getRefMoveXScope(const CellRef* ref) const {
    const int x = static_cast<int>(ref->x);
    const int y = static_cast<int>(ref->y);
    int left = 0;
    for (int c = x - 1; c >= 0 && !getCellRef(c, y); --c)
        ++left;
    int right = 0;
    for (int c = x + ref->width; c < kColumns && !getCellRef(c, y); ++c)
        ++right;
    const float centre = static_cast<float>(static_cast<int>(restoreXPosForRef(ref)));
    return {centre - left * _cellSize, centre + right * _cellSize};
}

// Only the drawn position changes here; the board keeps the block in its old column until the drag
// is committed.
void GameEngine::onTouchMoved(float dx) {
    if (!_touchedRef) return;
    const float x = std::clamp(_touchedRef->getXPosition() + dx, _moveScopeMin, _moveScopeMax);
    _touchedRef->setXPosition(x);
}

// Returns true only when a tutorial step was completed; an ordinary move returns false even if the
// block changed column.
bool GameEngine::onTouchEnd() {
    if (!_touchedRef) return false;
    float x = getActualXPosForRef(_touchedRef);
    bool completed = false;
    bool moved = false;
    if (_gameData->getInTutorial() && _tutorialRef) {
        // In the tutorial a drop counts only in the column the current step asks for. Anywhere
        // else the block goes back to where it stood and the board is unchanged.
        if (getCurCellXpos(_tutorialRef) == getCurStepTutorialClip().column) {
            moveRefToNewPos(_touchedRef);
            completed = true;
        } else {
            x = restoreXPosForRef(_touchedRef);
        }
    } else {
        moved = moveRefToNewPos(_touchedRef);
    }
    // The commit may have clamped the block to its free span.
    if (_touchedRef && !completed && !_gameData->getInTutorial()) x = restoreXPosForRef(_touchedRef);
    if (completed) x = restoreXPosForRef(_touchedRef);
    if (_touchedRef) _touchedRef->setXPosition(x);
    // A fall that began during the drag was aimed at the column the block left; it is aimed at the new one.
    if (moved && _gameLayer) _gameLayer->moveCellToNewPosition(_touchedRef);
    if (_gameLayer) _gameLayer->touchEndCallBack(completed ? 1 : 0, x);
    resetTipTime();
    _touchedRef = nullptr;
    return completed;
}

bool GameEngine::moveRefToNewPosNoTest(CellRef* ref) {
    const int oldCol = static_cast<int>(ref->x);
    const int y = static_cast<int>(ref->y);
    // The range was computed at the touch; blocks may have fallen since, so the column is clamped to the
    // block's free span on the present board.
    int low = oldCol;
    while (low > 0 && !getCellRef(low - 1, y))
        --low;
    int high = oldCol;
    while (high + ref->width < kColumns && !getCellRef(high + ref->width, y))
        ++high;
    // For a block of width 2 in column 3 with a neighbour in column 6, high stops at 4, so a drop
    // at column 5 ends in column 4.
    const int newCol = std::clamp(getCurCellXpos(ref), low, high);
    if (newCol == oldCol) return false;
    if (!_gameData->getInTutorial()) {
        _moveCount += 1;
        _gameData->currentMoves = _moveCount;
    }
    // The old cells are cleared before the new ones are filled because the spans can overlap.
    // Moving a block of width 3 from column 2 to 3 shares columns 3 and 4, which the reverse order
    // would wipe.
    fillCellRefs(nullptr, oldCol, y, ref->width);
    ref->x = static_cast<float>(newCol);
    fillCellRefs(ref, newCol, y, ref->width);
    return true;
}

int GameEngine::turnMultiplier() const {
    return g_TBTest.is5ScoreType() ? 1 : std::min(_level, 6);
}

// Starts a turn only from the idle state. During a running turn the move is just entered on the
// board, so that a second chain of timed steps does not start beside the first.
bool GameEngine::moveRefToNewPos(CellRef* ref) {
    if (!moveRefToNewPosNoTest(ref)) return false;
    if (!_isIdle) return true;  // the running turn's next passes see the move
    _rowMultiplier = turnMultiplier();
    PzCoreAudio::instance().playEFSound("put1.mp3", -1);
    _isIdle = false;
    addCallBack(
        [this] {
            // Makes a new line due after the move whatever the height of the stack. The flag lasts
            // through the falling and clearing passes until a line is spawned.
            _forceNewLine = true;
            testAllCellsCollapsing();
        },
        kMoveDelay);
    return true;
}

// The hub of the turn. A fall leads to the clearing test, which comes back here; with nothing
// falling, the game ends, a new line rises and leads back here, or the turn closes.
void GameEngine::testAllCellsCollapsing() {
    bool fell = false;
    // Goes from the bottom up, so that each block is tested against rows this pass has already
    // dealt with.
    for (int row = 1; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            CellRef* block = _cells[row * kColumns + c];
            if (!block) {
                ++c;
                continue;
            }
            const int x = static_cast<int>(block->x);
            int landing = 0;
            // Looks down for the nearest row with a filled cell under any part of the block. From
            // row 5 with a filled cell in row 2, landing is 3; with nothing below it stays 0, and
            // with support directly below it equals row, so the block stays.
            for (int below = row - 1; below >= 0 && landing == 0; --below) {
                for (int k = x; k < x + block->width; ++k) {
                    if (_cells[below * kColumns + k]) {
                        landing = below + 1;
                        break;
                    }
                }
            }
            if (landing < row) {
                collapseRef(block, landing);
                fell = true;
            }
            c = x + block->width;
        }
    }
    if (fell) {
        addCallBack([this] { testAllCellsRemoving(); }, kClearDelay);
    } else if (testGameOver()) {
        return;
    } else if (showNextBottomLines()) {
        _forceNewLine = false;
        spawnNewBottomLines();
        _spawnCount += 1;
    } else {
        endTurn();
    }
}

void GameEngine::endTurn() {
    _isIdle = true;
    // Clearing passes leave their row count in the multiplier, so it is put back for the next
    // turn.
    _rowMultiplier = turnMultiplier();
    _comboCount = 0;
    std::vector<CellRef*> blocks;
    getAllRefs(blocks, true, 0);
    _gameData->serializeRefs(blocks);
    _gameData->saveFile();
    if (_gameData->getInTutorial()) findTutorialCell();
    if (_gameLayer) _gameLayer->showWaring(checkGameStat());
    resetTipTime();
}

bool GameEngine::showNextBottomLines() {
    if (tutorialAdditionalLine()) return true;
    if (_forceNewLine) return true;
    // Preset lines come in groups: another line is due while the next one belongs to the group just placed.
    if (_presetOn) return _presetGroup == _previousPresetGroup;
    const int limit = g_TBTest.is5ScoreType() ? _stage : _level;
    // At level 3 lines keep coming while the stack is at most 3 high; from level 5 on the bound
    // stays at 5.
    return countHeight() <= std::min(limit, kMaxLowStack);
}

// Ends a drag before the lines rise, because the block is about to change its row. Later touch
// moves then do nothing, as no block is held. A turn is already running, so the variant that
// starts none is used.
void GameEngine::commitDrag() {
    if (!_touchedRef) return;
    CellRef* ref = _touchedRef;
    moveRefToNewPosNoTest(ref);
    ref->setXPosition(restoreXPosForRef(ref));
    if (_gameLayer) _gameLayer->moveCellToNewPosition(ref);
    _touchedRef = nullptr;
}

void GameEngine::spawnNewBottomLines() {
    commitDrag();
    // Goes from the top down, so each row moves into one that has already been lifted, and row 0
    // is left free for fillBottomLine.
    for (int row = kRows - 2; row >= 0; --row) {
        for (int c = 0; c < kColumns;) {
            CellRef* block = _cells[row * kColumns + c];
            if (!block) {
                ++c;
                continue;
            }
            collapseRef(block, row + 1);
            c = static_cast<int>(block->x) + block->width;
        }
    }
    PzCoreAudio::instance().playEFSound("appear1.mp3", -1);
    addCallBack([this] { fillBottomLine(); }, kFillDelay);
    addCallBack([this] { testAllCellsCollapsing(); }, kSpawnGravityDelay);
}

void GameEngine::update(float dt) {
    // No hint during a drag: the move would not hide it.
    if (_tipArmed && !_touchedRef) {
        _tipTimer += dt;
        if (_tipTimer > kIdleHintSeconds) {
            _tipTimer -= kIdleHintSeconds;
            findOneTips();
            // The hint comes once per wait; resetTipTime has to arm it again.
            _tipArmed = false;
        }
    }
    _secondTimer += dt;
    if (_secondTimer > 1) {
        // Subtracting instead of zeroing keeps the fraction, so the played time does not drift:
        // 1.02 leaves 0.02 for the next second.
        _secondTimer -= 1;
        _playSeconds += 1;
        _gameData->secondsPlayed += 1;
        if (_playSeconds % kRevideoSeconds == 0) GameADController::timeOver60min(1);
    }
    if (_workersOn) newNextLineJudge();
}

void GameEngine::resetTipTime() {
    if (_gameData->getInTutorial() || _isGameOver) return;
    _tipArmed = true;
    _tipTimer = 0;
}
