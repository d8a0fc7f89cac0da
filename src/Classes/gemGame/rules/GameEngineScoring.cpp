/// Clearing full rows, the blast block, scores, combos, and the level and stage that follow them.
#include <algorithm>
#include <cstdio>

#include "app/TembrilABTest.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/GameSceneView.h"
#include "util/PzCoreAudio.h"

namespace {
// Indexed by combo number. Entry 0 is a placeholder, since willGotScore1 returns before the lookup
// for a combo below 1. The entries are whole numbers, so the cast to int there loses nothing.
constexpr float kScoreTable[] = {0, 1, 2, 4, 6, 9, 11, 15, 19, 24, 29, 35, 41, 48, 55};
constexpr int kScoreTableLast = 14;
constexpr int kStageMoveLimits[] = {0, 60, 100, 140, 180, 220, 260, 300, 350, 400};
constexpr int kBlastColour = 6;
constexpr int kHistogramSize = 20;
constexpr int kLastStage = 9;
constexpr int kLastLevel = 35;
constexpr float kReleaseDelay = 2, kReleaseDelayBlast = 5, kTutorialExtra = 1;
constexpr float kSoundDelay = 0.1f, kSoundDelayBlast = 1;
constexpr float kScoreDelay = 1, kScoreDelayBlast = 2;
constexpr float kGravityDelay = 0.25f, kGravityDelayBlast = 1.2f, kGravityDelayTutorial = 1.25f;
}  // namespace

// The points grow with the block's width and its row's combo: a block of width 3 in the fourth row
// of a chain gets 3 * 6 = 18.
int GameEngine::willGotScore1(int width, int combo) const {
    if (combo < 1) return 0;
    if (combo <= kScoreTableLast) return width * static_cast<int>(kScoreTable[combo]);
    return width;
}

// _rowMultiplier holds the turn's starting multiplier on the first clearing pass, and on a later
// pass the number of rows the pass before it cleared.
int GameEngine::willGotScore2(int width, int combo) const {
    return _rowMultiplier * std::min(_level, 6) * width * comboScoreFactor(combo);
}

// Marks 1 to 9 count as a jigsaw piece and marks above 10 as a star; exactly 10 raises neither
// count. The data file is written once per marked block.
void GameEngine::countMark(const CellRef* ref) {
    if (ref->mark <= 0) return;
    if (ref->mark < 10) _gameData->jigsawCount += 1;
    if (ref->mark > 10) _gameData->starCount += 1;
    _gameData->saveFile();
}

// Works in two passes. All full rows leave the board first, and only then are the blocks scored,
// so a blast finds only blocks that were not in a full row, and the second score sees the final
// combo count.
void GameEngine::testAllCellsRemoving() {
    std::vector<std::pair<CellRef*, int>> removed;
    bool blast = false;
    int rowsCleared = 0;
    for (int row = 0; row < kRows; ++row) {
        bool full = true;
        for (int c = 0; c < kColumns && full; ++c)
            full = _cells[row * kColumns + c] != nullptr;
        if (!full) continue;
        _comboCount += 1;
        for (int c = 0; c < kColumns;) {
            CellRef* ref = _cells[row * kColumns + c];
            c = static_cast<int>(ref->x) + ref->width;
            takeOffBoard(ref);
            // Each block keeps the combo number of its own row for the first score. If two rows
            // clear as combos 3 and 4, their blocks use 3 and 4 there, but all use 4 for the
            // second score.
            removed.emplace_back(ref, _comboCount);
            blast = blast || ref->colour == kBlastColour;
        }
        ++rowsCleared;
    }
    const bool tutorial = _gameData->getInTutorial();
    const float release = (blast ? kReleaseDelayBlast : kReleaseDelay) + (tutorial ? kTutorialExtra : 0);
    int total1 = 0;
    int total2 = 0;
    std::vector<CellRef*> later;
    for (const auto& [ref, combo] : removed) {
        const int s1 = willGotScore1(ref->width, combo);
        const int s2 = willGotScore2(ref->width, _comboCount);
        countMark(ref);
        total1 += s1;
        total2 += s2;
        if (ref->colour == kBlastColour) {
            // The order matters: widespreadRemoving1 takes the neighbours off the board and scores
            // them, and widespreadRemoving2 then adds points only for the blast block. The blast
            // block stays out of the later list because widespreadRemoving1 already queues it for
            // release.
            total1 += widespreadRemoving1(ref, combo);
            total2 += widespreadRemoving2(ref, _rowMultiplier * _comboCount);
        } else {
            if (_gameLayer) _gameLayer->lineRemoveCell(ref, s1, blast);
            later.push_back(ref);
        }
    }
    if (!later.empty()) releaseLater(std::move(later), release);
    if (total1 > 0) {
        _score1 += total1;
        _score2 += total2;
        _gameData->score1 = _score1;
        _gameData->score2 = _score2;
        if (tutorial && _gameLayer) _gameLayer->lineRemoveTutorialCell();
        if (_gameLayer) _gameLayer->getAllScoreEffect(g_TBTest.show2Score() ? total2 : total1);
        if (_comboCount > 1 && _gameLayer) _gameLayer->showCombo(_comboCount - 1, 0);
        // One entry per pass, filed under the combo reached at its end: two rows cleared at once
        // from zero raise index 1 only. Combos of 20 and above are not recorded.
        if (_comboCount < kHistogramSize) {
            _comboHistogram[_comboCount - 1] += 1;
            _gameData->comboCounts.assign(_comboHistogram.begin(), _comboHistogram.end());
        }
        addCallBack(
            [this] {
                char name[32];
                std::snprintf(name, sizeof name, "be%d.mp3", std::min(_comboCount, 6));
                PzCoreAudio::instance().playEFSound(name, 0.5f);
            },
            blast ? kSoundDelayBlast : kSoundDelay);
        addCallBack(
            [this] {
                if (_gameView) _gameView->freshScore(getShowScore());
            },
            blast ? kScoreDelayBlast : kScoreDelay);
        if (blast) PzCoreAudio::instance().playEFSound("flash.mp3", -1);
    }
    // Runs even when no row was cleared, because the stage depends on the number of moves and not
    // on the score.
    updateLevelWithScore();
    const auto gravity = [this] {
        testAllCellsCollapsing();
        resetTipTime();
    };
    if (rowsCleared > 0) {
        // Set after scoring, so it affects the next pass: two rows cleared here double the base of
        // the second score there.
        _rowMultiplier = rowsCleared;
        addCallBack(gravity, tutorial ? kGravityDelayTutorial : (blast ? kGravityDelayBlast : kGravityDelay));
    } else {
        // With nothing cleared there is no animation to wait for, so gravity runs at once and
        // decides whether a line is due or the turn ends.
        gravity();
    }
}

// Collects what touches the blast block above, below and at both ends. Each block found is taken
// off the board immediately, so a wide one is collected once, even if it reaches beyond the blast
// block's span.
void GameEngine::seachCellRound(CellRef* blast, std::vector<CellRef*>& found) {
    const int x = static_cast<int>(blast->x);
    const int y = static_cast<int>(blast->y);
    const auto scanRow = [&](int row) {
        for (int c = x; c < x + blast->width;) {
            CellRef* ref = getCellRef(c, row);
            if (!ref) {
                ++c;
                continue;
            }
            c = static_cast<int>(ref->x) + ref->width;
            takeOffBoard(ref);
            found.push_back(ref);
        }
    };
    if (y <= 8) scanRow(y + 1);
    if (y > 0) scanRow(y - 1);
    const auto takeAt = [&](int c) {
        if (CellRef* ref = getCellRef(c, y)) {
            takeOffBoard(ref);
            found.push_back(ref);
        }
    };
    if (x > 0) takeAt(x - 1);
    if (x + blast->width <= 7) takeAt(x + blast->width);
}

int GameEngine::widespreadRemoving1(CellRef* blast, int combo) {
    std::vector<CellRef*> found;
    seachCellRound(blast, found);
    int sum = 0;
    for (CellRef* ref : found) {
        countMark(ref);
        sum += willGotScore1(ref->width, combo);
        ref->blastOrigin = blast;
        // The layer gets the running sum, not the block's own points: neighbours of widths 1 and 3
        // at combo 2 are passed 2 and then 8, and the blast block 8.
        if (_gameLayer) _gameLayer->lineRemoveCell(ref, sum, true);
    }
    if (_gameLayer) _gameLayer->lineRemoveCell(blast, sum, true);
    found.push_back(blast);
    releaseLater(std::move(found), kReleaseDelayBlast);
    return sum;
}

int GameEngine::widespreadRemoving2(CellRef* blast, int base) {
    std::vector<CellRef*> found;
    seachCellRound(blast, found);  // the neighbours are gone already
    if (!found.empty()) releaseLater(std::move(found), kReleaseDelayBlast);
    // With a row multiplier of 2, combo 3 and a blast block of width 2, the base is 6 and the
    // result 6 * 3 = 18.
    return base * (1 + blast->width);
}

void GameEngine::updateProbability() {
    _stageMoveLimit = kStageMoveLimits[std::clamp(_stage, 0, kLastStage)];
    _levelScoreLimit = 40 * _level * _level;
}

void GameEngine::updateLevelWithScore() {
    // The limits are brought up to date first: a restored game or the tutorial's end leaves stale ones.
    updateProbability();
    // A loop, since several limits may have been passed at once. The comparison is strict: with a
    // limit of 60, the 61st move leads to stage 2. The break at the last stage is needed, as the
    // limit stops growing there.
    while (_stageMoveLimit < _moveCount) {
        if (_stage + 1 > kLastStage - 1) {
            _stage = kLastStage;
            break;
        }
        _stage += 1;
        updateProbability();
    }
    initBlockLine();
    updateProbability();
    // Levels follow the second score: level 1 ends above 40 points, level 2 above 160.
    while (_levelScoreLimit < _score2) {
        if (_level + 1 > kLastLevel - 1) {
            _level = kLastLevel;
            break;
        }
        _level += 1;
        updateProbability();
    }
    if (_gameData->getInTutorial()) {
        _level = 1;
        _stage = 1;
    }
}
