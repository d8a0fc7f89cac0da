/// The next-line buffer: tutorial lines, the depth generator, the level-based random line, and turning the
/// buffer into blocks in row 0.
#include <algorithm>
#include <cstdlib>

#include "app/TembrilABTest.h"
#include "engine/core/Clock.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/rules/LineData.h"
#include "jigsaw/PzGallery.h"

namespace {
// Equal neighbouring ids form one block and 0 is an empty cell, so this line holds blocks of width
// 3, 2 and 1.
constexpr GameEngine::Line kTutorialLastLine = {1, 1, 1, 0, 0, 2, 2, 4};
// Each digit is a block width and each 0 one empty cell, together filling the eight columns: 430
// is 4 + 3 + 1. The weight tables below use the same index, so all three must change together.
constexpr const char* kLineTypes[] = {"430",    "4210",  "4200",   "41110",  "41100",  "3310",    "3300",
                                      "3220",   "32110", "32100",  "41000",  "311110", "32000",   "22210",
                                      "311000", "22200", "311100", "221110", "221100", "2111110", "2111100"};
// A weight is the number of copies put in the pool. These add up to 163, so type 430 comes up in
// 20 of 163 draws, and the last four types never do.
constexpr int kLineTypeWeights[] = {20, 14, 11, 12, 10, 20, 14, 10, 10, 9, 8, 6, 3, 6, 2, 6, 2, 0, 0, 0, 0};
// One row per stage, stage 1 first; stages above 9 use the last row.
constexpr int kStageLineTypeWeights[9][21] = {{10, 10, 10, 3, 3, 6, 6, 6, 6, 6, 0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0},
                                              {10, 10, 10, 3, 3, 6, 6, 6, 6, 6, 0, 0, 0, 5, 0, 5, 0, 0, 0, 0, 0},
                                              {10, 10, 10, 3, 3, 6, 6, 6, 6, 6, 0, 0, 0, 4, 0, 4, 0, 0, 0, 0, 0},
                                              {10, 10, 10, 3, 3, 6, 6, 6, 6, 6, 0, 0, 0, 4, 0, 4, 0, 0, 0, 0, 0},
                                              {10, 10, 10, 3, 3, 7, 7, 7, 7, 7, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},
                                              {11, 11, 11, 2, 2, 8, 8, 8, 8, 8, 0, 0, 0, 3, 0, 3, 0, 0, 0, 0, 0},
                                              {12, 12, 12, 2, 2, 9, 9, 9, 9, 9, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0},
                                              {13, 13, 13, 2, 2, 11, 11, 11, 12, 12, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0},
                                              {17, 16, 16, 2, 2, 13, 13, 13, 14, 14, 0, 0, 0, 2, 0, 2, 0, 0, 0, 0, 0}};
constexpr int kSpecialColour = 6;
constexpr int kSpecialId = 100;
constexpr int kLinesBeforeSpecial = 7;
constexpr int kPresetIdsPerColour = 8;

int uniform(int low, int high) {
    return engine::Seeds::instance().randomInt(low, high);
}

// Mean and deviation of the normal draws by level; levels 6 and above in single precision.
std::pair<float, float> levelSpread(int level) {
    // Level 3 gives a deviation of 2.0; level 4 would give 2.5 and is held at 2.3.
    if (level <= 5) return {3.0f, std::min(1.0f + 0.5f * (level - 1), 2.3f)};
    // Level 8 gives mean 10 and deviation 1.7.
    if (level <= 11) return {5.0f + 2.5f * (level - 6), std::min(1.1f + 0.3f * (level - 6), 2.3f)};
    return {17.0f + 0.68f * (level - 12), std::min(1.3f + 0.1f * (level - 12), 3.0f)};
}
}  // namespace

void GameEngine::willRefreshForecast() {
    willRefreshForecast(_nextLine);
}

// Stores the line in the record as well as showing it, which lets restoreLines bring it back. The
// engine's own buffer is left alone, so a caller may show a line other than the buffered one.
void GameEngine::willRefreshForecast(const Line& line) {
    _gameData->nextLine = line;
    if (_gameLayer) _gameLayer->refreshForecast(std::vector<int>(line.begin(), line.end()));
}

// A missing table or record counts as no clear.
bool GameEngine::canCrush(int a, int b) const {
    const LineData* row = _sysLineData ? _sysLineData->record(a) : nullptr;
    const LineData* candidate = _sysLineData ? _sysLineData->record(b) : nullptr;
    if (!row || !candidate) return false;
    return S1_LineData::canCrash(row->text, candidate->text);
}

// Fills the buffer from the first source that applies: preset queue, tutorial list, depth
// generator, level-based draw.
void GameEngine::generateNextLine() {
    if (_presetOn) {
        if (_presetLines.empty()) {
            _presetOn = false;
            return;
        }
        _nextLine = _presetLines.front();
        _presetLines.pop_front();
        // The current group moves to previous before the new one is read, so that both are at hand
        // for comparison; a missing group counts as 0.
        _previousPresetGroup = _presetGroup;
        _presetGroup = _presetGroups.empty() ? 0 : _presetGroups.front();
        if (!_presetGroups.empty()) _presetGroups.pop_front();
        willRefreshForecast();
        return;
    }
    _nextLine.fill(0);
    if (_gameData->getInTutorial()) {
        if (_tutorialLineIndex < static_cast<int>(_tutorialLines.size())) {
            _nextLine = _tutorialLines[_tutorialLineIndex];
        } else {
            _nextLine = kTutorialLastLine;
            // Tells findTutorialCell that the tutorial may end once no target block remains.
            _tutorialLinesUsedUp = true;
        }
        _tutorialLineIndex += 1;
        willRefreshForecast();
        return;
    }
    if (g_TBTest.is5ScoreType()) {
        generateNextLineDepth(0);
        return;
    }
    randomNextLineByLevel();
    if (_adaptive) startCycle();
}

void GameEngine::randomNextLineByLevel() {
    _nextLine.fill(0);
    for (int p = 0, id = 1; p <= kColumns - 1; ++id) {
        const int w = normalRandomBlock();
        for (int c = p; c < p + w && c < kColumns; ++c)
            _nextLine[c] = id;
        p += w;
    }
    const int holes = normalRandomSpace();
    // The same cell can be drawn twice, so the drawn number is an upper limit on the holes.
    for (int i = 0; i < holes; ++i) {
        const int c = uniform(0, kColumns - 1);
        // A hole strictly inside a block splits it, and the ids to its right go up by one so that
        // the two parts differ. A hole at column 1 of 1 1 1 1 2 2 2 2 gives 1 0 2 2 3 3 3 3. The
        // column test keeps both neighbours within the row.
        if (_nextLine[c] != 0 && c >= 1 && c <= 6 && _nextLine[c - 1] == _nextLine[c] &&
            _nextLine[c + 1] == _nextLine[c]) {
            for (int k = c + 1; k < kColumns; ++k) {
                if (_nextLine[k] != 0) _nextLine[k] += 1;
            }
        }
        _nextLine[c] = 0;
    }
    willRefreshForecast();
}

namespace {
// Picks a character of the string by a normal draw whose mean moves further along it as the level
// rises. A draw of 2.7 is cut to index 2.
int drawDigit(GameEngine& engine, const std::string& digits, int level, int empty) {
    if (digits.empty()) return empty;
    const int fallback = uniform(0, static_cast<int>(digits.size()) - 1);
    const auto [mean, deviation] = levelSpread(level);
    int index = static_cast<int>(engine.normalDraw(mean, deviation));
    // Draws off either end are replaced by a uniform pick rather than clamped, which would pile
    // them up on the end digits.
    if (index < 0 || index >= static_cast<int>(digits.size())) index = fallback;
    return digits[index] - '0';
}
}  // namespace

int GameEngine::normalRandomBlock() {
    return drawDigit(*this, _blockWidthDigits, _level, 4);
}

int GameEngine::normalRandomSpace() {
    return drawDigit(*this, _holeCountDigits, _level, 1);
}

// Spells the row in the table's notation and looks it up; width 2, a gap, width 4 and a gap read
// as 2040. Without a table the result is -1.
int GameEngine::findLineIdx(int row) const {
    std::string text;
    for (int c = 0; c < kColumns;) {
        const CellRef* ref = getCellRef(c, row);
        if (!ref) {
            text += '0';
            ++c;
            continue;
        }
        text += std::to_string(ref->width);
        c = static_cast<int>(ref->x) + ref->width;
    }
    return _sysLineData ? _sysLineData->findLine(text) : -1;
}

// Repeats each type by its weight, so that a plain uniform index into the pool is a weighted draw.
// With the five-score type the weights depend on the stage, so the pool has to be rebuilt when the
// stage changes.
void GameEngine::initBlockLine() {
    _lineTypePool.clear();
    const int* weights = kLineTypeWeights;
    if (g_TBTest.is5ScoreType()) weights = kStageLineTypeWeights[std::clamp(_stage, 1, 9) - 1];
    for (int t = 0; t < 21; ++t) {
        for (int i = 0; i < weights[t]; ++i)
            _lineTypePool.emplace_back(kLineTypes[t]);
    }
}

// Follows the table's links from the present bottom row, and falls back to a weighted type from
// the pool. Every path fills the buffer and returns true.
bool GameEngine::generateNextLineDepth(int) {
    const S1_LineData* table = _sysLineData;
    const int m = _moveCount;
    const int b = _gameData->bestMoves;
    bool rowFiveHolds = false;
    for (int c = 0; c < kColumns; ++c)
        rowFiveHolds = rowFiveHolds || getCellRef(c, 5);
    // The linked pick serves the early part of a game, and only while row 5 holds a block. With a
    // best of 200 moves it applies up to move 139; with a best of 69 or less, up to move 69.
    if (table && (m < 0.7 * b || (b <= 69 && m <= 69)) && rowFiveHolds) {
        const LineData* r = table->record(findLineIdx(0));
        if (r && !r->firstList.empty()) {
            const LineData* q = table->record(r->firstList[uniform(0, static_cast<int>(r->firstList.size()) - 1)]);
            if (q && !q->secondList.empty()) {
                std::vector<int> collection;
                for (int entry : q->secondList) {
                    // Keeps the entries that only q lists: 3, 5, 8 against an r with 5 leaves 3
                    // and 8.
                    if (std::find(r->secondList.begin(), r->secondList.end(), entry) == r->secondList.end()) {
                        collection.push_back(entry);
                    }
                }
                if (!collection.empty()) {
                    const LineData* pick =
                        table->record(collection[uniform(0, static_cast<int>(collection.size()) - 1)]);
                    if (pick) {
                        // The buffer has eight cells and the copy has no bound of its own, so a
                        // record must not hold more ids than that.
                        std::copy(pick->ids.begin(), pick->ids.end(), _nextLine.begin());
                        willRefreshForecast();
                        return true;
                    }
                }
            }
        }
    }
    // Pool fallback; an empty pool or a type with no record (no table) keeps to the level-based line.
    const std::vector<int>* records = nullptr;
    if (table && !_lineTypePool.empty()) {
        records = table->recordsOfType(_lineTypePool[uniform(0, static_cast<int>(_lineTypePool.size()) - 1)]);
    }
    if (!records || records->empty()) {
        randomNextLineByLevel();
        return true;
    }
    const LineData* pick = table->record((*records)[uniform(0, static_cast<int>(records->size()) - 1)]);
    std::copy(pick->ids.begin(), pick->ids.end(), _nextLine.begin());
    willRefreshForecast();
    return true;
}

// The rules run from weakest to strongest, each overwriting the colour before it: random or
// special, then tutorial, then preset.
int GameEngine::getFillBottomColor(int id) {
    int colour = uniform(1, 5);
    if (id > kSpecialId) {
        colour = kSpecialColour;
    } else if (_linesSinceSpecial > kLinesBeforeSpecial && std::rand() * (1.0 / 2147483648.0) > 0.5) {
        colour = kSpecialColour;
        _linesSinceSpecial = 0;
    }
    if (_gameData->getInTutorial()) {
        colour = uniform(1, 5);
        // In the tutorial colour 2 is redrawn as 3 to 5, and the special colour cannot appear.
        if (colour == 2) colour = uniform(3, 5);
    }
    // Preset ids carry their colour in groups of eight: 1 to 7 give colour 1, 8 to 15 colour 2,
    // and 17 gives 3.
    if (_presetOn) colour = id / kPresetIdsPerColour + 1;
    return colour;
}

int GameEngine::getBottomJigsaw(int colour) {
    if (!g_TBTest.hasJigsaw()) return 0;
    const int opened = PzGallery::getData_OpenedJigsawCnt();
    if (opened == PzGallery::getCfg_jigsaw_lvlsCnt()) return 0;
    const int k = _jigsawMarkCount;
    // The bar rises with each mark given and takes an extra step after every seventh. With 3
    // opened and k = 8 it is 30 + 100 + 800 + 50 = 980.
    const int threshold = std::min(10 * opened, 250) + 100 + 100 * k + 50 * (k / 7);
    // Above the bar, a block still has only a 30 in 100 chance.
    if (_score1 <= threshold || uniform(0, 99) >= 30) return 0;
    _linesSinceMark = 0;
    _jigsawMarkCount += 1;
    return colour;
}

// A mark already given is kept, so a block never carries both kinds. The bar grows quadratically:
// 70 for the first star, 250 once two have been given.
int GameEngine::getRankStar(int mark) {
    if (mark != 0) return mark;
    const int s = _rankStarCount;
    if (_score1 <= s * (5 * s + 80) + 70 || uniform(0, 99) >= 30) return 0;
    _rankStarCount += 1;
    return 11;
}

// Turns each run of equal ids into one block in row 0, then prepares the following line.
void GameEngine::fillBottomLine() {
    // An open adaptive cycle is settled first, before the buffer is cut into blocks.
    if (_adaptive && !_judged) {
        collectFinished(true);
        randomNextLineUseNew();
    }
    for (int start = 0; start < kColumns;) {
        const int id = _nextLine[start];
        int end = start + 1;
        while (end < kColumns && id != 0 && _nextLine[end] == id)
            ++end;
        if (id == 0) {
            start = end;
            continue;
        }
        const int width = end - start;
        const int colour = getFillBottomColor(id);
        int mark = getBottomJigsaw(colour);
        if (g_TBTest.hasRank() && !g_TBTest.rankForHighScore()) mark = getRankStar(mark);
        // Row 0 must be free here; a block dragged into it meanwhile is committed before the lift.
        bool rowFree = true;
        for (int c = start; c < end; ++c)
            rowFree = rowFree && !getCellRef(c, 0);
        if (!rowFree) {
            start = end;
            continue;
        }
        CellRef* ref = creatCellRef();
        ref->sprite = _gameLayer ? _gameLayer->createCell(colour, width, mark) : nullptr;
        ref->shadow = _gameLayer ? _gameLayer->createCellShadow(colour, width) : nullptr;
        // The centre of the run: start 2 and width 3 lie 3.5 cells from the origin.
        const float px = _originX + _cellSize * (start + width / 2.0f);
        // Starts half a cell below the board, from where the board layer moves the block up into
        // row 0.
        const float py = _originY - _cellSize / 2.0f;
        if (ref->sprite) ref->sprite->setPosition(px, py);
        if (ref->shadow) ref->shadow->setPosition(px, py);
        ref->width = width;
        ref->x = static_cast<float>(start);
        ref->y = 0;
        ref->colour = colour;
        ref->blockId = id;
        ref->mark = mark;
        if (_gameLayer) _gameLayer->moveCellToNewPosition(ref);
        fillCellRefs(ref, start, 0, width);
        start = end;
    }
    // These count lines, not blocks, so they go up once per call.
    _linesSinceSpecial += 1;
    _linesSinceMark += 1;
    // Must come after the loop, since it overwrites the buffer the loop reads.
    generateNextLine();
}
