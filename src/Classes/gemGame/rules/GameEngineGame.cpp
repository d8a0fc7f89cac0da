/// Starting, restoring and restarting a game; the game-over test, the one revive, the game-over sequence and
/// the level statistics.
#include <algorithm>
#include <cmath>

#include "ad/GameADController.h"
#include "analytics/VorlundLevelStatistics.h"
#include "app/TembrilABTest.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/GameSceneView.h"
#include "util/PzCoreAudio.h"

namespace {
// The revive takes rows 4 and 5, counted from row 0 at the bottom.
constexpr int kReviveFirstRow = 4;
constexpr int kReviveRows = 2;
// The last three delays count from the moment the removal is drawn, not from the call. Gravity
// therefore comes 0.8 + 1.25 = 2.05 after the call, and the blocks are released at 3.8.
constexpr float kReviveDelay = 0.8f, kReviveSound = 0.1f, kReviveGravity = 1.25f, kReviveRelease = 3;
constexpr float kGameOverExtra = 0.2f;
constexpr int kMaxOffset = 320;
constexpr int kMinDivisor = 50;
constexpr int kGamesBeforeAdaptive = 10;

// A row applies when the finished game had strictly more moves than aboveMoves; add raises the
// record's targetOffset and factor scales its scoreDivisor.
struct AdaptiveStep {
    int aboveMoves;
    int add;
    double factor;
};
// The order must stay descending, because the search stops at the first row that fits: 85 moves
// take the row for 80. The final -1 catches every remaining count, including a game of zero moves.
constexpr AdaptiveStep kAdaptiveSteps[] = {{100, 32, 0.8}, {90, 28, 0.85}, {80, 25, 0.9}, {70, 21, 0.93},
                                           {60, 15, 0.95}, {50, 10, 0.98}, {30, 5, 0.99}, {-1, 1, 0.999}};
}  // namespace

// Either continues the saved board or deals a first line. The board's origin and cell size are
// copied before restoreLines, which needs them to position the restored sprites.
void GameEngine::startNewGame(GameBoardView* board) {
    initGame();
    _gameLayer = board;
    if (board) {
        _originX = board->boardOriginX();
        _originY = board->boardOriginY();
        _cellSize = board->cellSize();
    }
    _tutorialLineIndex = 0;
    if (!restoreLines()) {
        // The buffer must hold a line before the first spawn can place one.
        generateNextLine();
        spawnNewBottomLines();
        // During the tutorial the start is not reported here; findTutorialCell does so once the
        // tutorial has ended.
        if (!_gameData->getInTutorial()) lvlStart();
    }
    GameADController::preloadGameXer(1);
    if (_gameView) {
        _gameView->startGame();
        _gameView->freshJigsawTip(_gameData->jigsawCount);
        _gameView->fresh5StarTip(_gameData->starCount);
    }
}

void GameEngine::restartGame(GameBoardView* board, bool failed) {
    // Reported before initGame, while the combo histogram still belongs to the abandoned game.
    if (failed) lvlFail();
    initGame();
    _gameLayer = board;
    if (board) {
        _originX = board->boardOriginX();
        _originY = board->boardOriginY();
        _cellSize = board->cellSize();
    }
    _tutorialLineIndex = 0;
    updateLevelWithScore();
    generateNextLine();
    spawnNewBottomLines();
    // The abandoned game leaves nothing behind in the record.
    _gameData->jigsawCount = 0;
    _gameData->starCount = 0;
    _gameData->score2 = 0;
    _gameData->score1 = 0;
    _gameData->currentMoves = 0;
    _gameData->comboCounts.clear();
    _gameData->savedBlocks.clear();
    if (_gameView) {
        _gameView->startGame();
        _gameView->freshJigsawTip(0);
        _gameView->fresh5StarTip(0);
    }
    GameADController::preloadGameXer(1);
    lvlStart();
    // Saving comes last, so that the stored record holds the zeroed scores and the empty block
    // list.
    _gameData->saveFile();
}

// Returns true only if at least one saved block was placed. Scores, moves and mark counts are
// copied before that is known, so they stay loaded on a false return as well.
bool GameEngine::restoreLines() {
    const std::vector<CellRef> saved = _gameData->restoreRefs();
    if (_restoreReviveSwitch) _canRevive = _gameData->reviveLeft;
    _score2 = _gameData->score2;
    _score1 = _gameData->score1;
    _moveCount = _gameData->currentMoves;
    _jigsawMarkCount = _gameData->jigsawCount;
    _rankStarCount = _gameData->starCount;
    updateLevelWithScore();
    if (saved.empty()) return false;
    bool placed = false;
    for (const CellRef& entry : saved) {
        const int x = static_cast<int>(entry.x);
        const int y = static_cast<int>(entry.y);
        // A damaged save: outside the board, too wide, or over another block.
        if (entry.width < 1 || entry.width > 4 || x < 0 || x + entry.width > kColumns || y < 0 || y > kRows - 1) {
            continue;
        }
        bool rowFree = true;
        for (int c = x; c < x + entry.width; ++c)
            rowFree = rowFree && !getCellRef(c, y);
        // When two saved entries overlap, the earlier one in the list keeps its cells and the
        // later one is skipped whole.
        if (!rowFree) continue;
        engine::Node* sprite = _gameLayer ? _gameLayer->createCell(entry.colour, entry.width, 0) : nullptr;
        // With a board layer, a block without a sprite is dropped; with no layer at all, it is
        // kept with null nodes so that the rules still run.
        if (_gameLayer && !sprite) continue;
        CellRef* ref = creatCellRef();
        ref->sprite = sprite;
        ref->shadow = _gameLayer ? _gameLayer->createCellShadow(entry.colour, entry.width) : nullptr;
        ref->colour = entry.colour;
        ref->width = entry.width;
        ref->x = entry.x;
        ref->y = entry.y;
        ref->mark = 0;
        const float px = restoreXPosForRef(ref);
        if (ref->sprite) ref->sprite->setPosition(px, rowCentreY(y));
        if (ref->shadow) ref->shadow->setPosition(px, rowCentreY(y));
        fillCellRefs(ref, x, y, ref->width);
        placed = true;
    }
    if (!placed) return false;  // nothing usable: start as with no saved blocks
    const std::vector<int>& combos = _gameData->comboCounts;
    for (size_t i = 0; i < combos.size() && i < _comboHistogram.size(); ++i)
        _comboHistogram[i] = combos[i];
    _isIdle = true;
    bool lineValid = true;
    // Walks the saved line in runs of equal ids, each zero being a run of its own. A run longer
    // than four cells makes the line unusable: 1 1 1 1 1 0 2 2 is refused for its first block.
    for (size_t c = 0; c < _gameData->nextLine.size();) {
        const int id = _gameData->nextLine[c];
        size_t end = c + 1;
        while (end < _gameData->nextLine.size() && id != 0 && _gameData->nextLine[end] == id)
            ++end;
        lineValid = lineValid && (id == 0 || end - c <= 4);
        c = end;
    }
    if (_restoreNextLineSwitch && lineValid) {
        std::copy(_gameData->nextLine.begin(), _gameData->nextLine.end(), _nextLine.begin());
        willRefreshForecast();
    } else {
        generateNextLine();
    }
    // A restored game goes on outside the tutorial, so later lines no longer come from the
    // tutorial list.
    _gameData->setInTutorial(false);
    resetTipTime();
    return true;
}

// Returns true as soon as the stack is more than nine rows high, which does not yet mean that the
// game has ended: the rate view or the revive offer may come first.
bool GameEngine::testGameOver() {
    if (countHeight() <= 9) return false;
    _tipArmed = false;
    if (_gameLayer) _gameLayer->hideTips();
    if (_gameData->needShowRate()) {
        if (_gameView) _gameView->showRateView1();
    } else if (_canRevive && GameADController::hasVideo(1)) {
        // The revive is used up by the offer itself, whether or not the player accepts it.
        _canRevive = false;
        _gameData->reviveLeft = false;
        if (_gameView) _gameView->showRiverView(_score1);
    } else {
        GameADController::preloadVideo(1);
        willShowGameOver();
    }
    return true;
}

// The blocks leave the model at once, while drawing, gravity and release follow as timed steps.
// After game over the call does nothing.
void GameEngine::RewardVideo_Remove2Line() {
    if (_isGameOver) return;
    std::vector<CellRef*> removed;
    for (int row = kReviveFirstRow; row < kReviveFirstRow + kReviveRows; ++row) {
        for (int c = 0; c < kColumns;) {
            CellRef* ref = getCellRef(c, row);
            if (!ref) {
                ++c;
                continue;
            }
            // The right edge is read before the block is taken off; a block at column 2 with width
            // 3 continues the scan at column 5.
            c = static_cast<int>(ref->x) + ref->width;
            takeOffBoard(ref);
            removed.push_back(ref);
        }
    }
    // The list is captured by value because the local one is gone when the step runs.
    addCallBack(
        [this, removed] {
            if (_gameLayer) {
                for (CellRef* ref : removed)
                    _gameLayer->removeLineCell1(ref);
                _gameLayer->lineRemoveTips(kReviveFirstRow, kReviveRows);
            }
            addCallBack([] { PzCoreAudio::instance().playEFSound("be1.mp3", 0.5f); }, kReviveSound);
            addCallBack(
                [this] {
                    testAllCellsCollapsing();
                    resetTipTime();
                },
                kReviveGravity);
            // Released only after gravity has started, since the removal animation still uses
            // these blocks.
            releaseLater(removed, kReviveRelease);
        },
        kReviveDelay);
}

// The flag makes a second call harmless to the statistics and the count of finished games.
void GameEngine::willShowGameOver() {
    if (_isGameOver) return;
    _isGameOver = true;
    _isIdle = false;
    lvlFinish();
    _gameData->score1 = 0;
    _gameData->score2 = 0;
    _gameData->comboCounts.clear();
    const int shown = getShowScore();
    bool isNewRecord = false;
    if (shown > _gameData->bestScore) {
        _gameData->bestScore = shown;
        isNewRecord = true;
    }
    // generateNextLineDepth compares the current move count with this best.
    _gameData->bestMoves = std::max(_gameData->bestMoves, _moveCount);
    _gameData->currentMoves = 0;
    std::vector<std::vector<CellRef*>> rows;
    getGameOverRefs(rows);
    // Without a board layer there is no animation, and the game-over view waits only the extra
    // 0.2.
    const float duration = _gameLayer ? _gameLayer->gameOver(rows) : 0;
    _gameData->savedBlocks.clear();
    if (_gameView) _gameView->showGameOver(duration + kGameOverExtra, shown, _gameData->bestScore, isNewRecord);
    _gameData->saveFile();
}

// Reports the game under the count of games finished before it, then raises that count and adapts
// the stored difficulty values.
void GameEngine::lvlFinish() {
    _gameData->lastGameMoves = _moveCount;
    int combos = 0;
    for (int count : _comboHistogram)
        combos += count;
    const int group = g_TBTest.getGTUserGroup();
    const bool byStage = g_TBTest.is5ScoreType() || group == 3;
    VorlundLevelStatistics::getInstance()->levelFinish_statistics(
        group, _gameData->finishedGames, _moveCount, byStage ? _score1 : _score2, byStage ? _stage : _level,
        _comboHistogram[1], combos, "");
    _gameData->finishedGames += 1;
    // The eleventh finished game is the first to change the values below.
    if (_gameData->finishedGames <= kGamesBeforeAdaptive) return;
    for (const AdaptiveStep& step : kAdaptiveSteps) {
        if (_moveCount > step.aboveMoves) {
            // For 85 moves an offset of 300 becomes 325 and is capped at 320.
            _gameData->targetOffset = std::min(_gameData->targetOffset + step.add, kMaxOffset);
            // In double precision, as the stored divisor always was.
            const int divisor = static_cast<int>(_gameData->scoreDivisor * step.factor);
            // The product is cut to a whole number before the floor applies: 55 * 0.9 = 49.5
            // becomes 49, then 50.
            _gameData->scoreDivisor = divisor < kMinDivisor ? kMinDivisor : divisor;
            break;
        }
    }
}

void GameEngine::lvlStart() {
    VorlundLevelStatistics::getInstance()->levelStart_statistics(g_TBTest.getGTUserGroup(), _gameData->finishedGames);
}

// Unlike lvlFinish, this neither raises the count of finished games nor touches the difficulty
// values.
void GameEngine::lvlFail() {
    int combos = 0;
    for (int count : _comboHistogram)
        combos += count;
    VorlundLevelStatistics::getInstance()->levelFail_statistics(g_TBTest.getGTUserGroup(), _gameData->finishedGames,
                                                                _comboHistogram[1], combos, "");
}
