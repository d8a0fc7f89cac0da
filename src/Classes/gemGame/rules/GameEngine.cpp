/// The rules engine's board model, its life cycle, its timed steps and the adaptive pick of next lines.
#include "gemGame/rules/GameEngine.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "app/TembrilABTest.h"
#include "app/Tembril_GameWorld.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "gemGame/rules/GETips.h"
#include "gemGame/rules/GameBoardView.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/LineData.h"
#include "gemGame/rules/TB_NextLine.h"

namespace {
// Marks the child nodes that carry timed steps. cancelSteps removes every child with this tag, so
// no other child may use it.
constexpr int kStepTag = 0x7e57;
}  // namespace

void CellRef::setXPosition(float centreX) {
    if (sprite) sprite->setPositionX(centreX);
    if (shadow) shadow->setPositionX(centreX);
}

float CellRef::getXPosition() const {
    if (sprite) return sprite->getPositionX();
    if (shadow) return shadow->getPositionX();
    return 0;
}

GameEngine* GameEngine::create() {
    auto* engine = new GameEngine();
    if (!engine->init()) {
        delete engine;
        return nullptr;
    }
    engine->autorelease();
    return engine;
}

GameEngine::GameEngine() {
    // Each line holds eight ids, one per column, where equal neighbours form one block and 0 is a
    // gap: the first has block 31 over columns 0 and 1 and block 32 over columns 3 to 5.
    _tutorialLines = {{31, 31, 0, 32, 32, 32, 0, 0}, {1, 1, 2, 2, 2, 0, 0, 0},    {1, 1, 0, 0, 2, 2, 2, 2},
                      {1, 1, 0, 0, 30, 30, 2, 2},    {1, 1, 1, 0, 0, 2, 2, 2},    {0, 0, 1, 1, 2, 2, 2, 2},
                      {1, 1, 1, 1, 2, 2, 0, 0},      {1, 1, 0, 0, 29, 29, 29, 0}, {1, 1, 2, 2, 2, 0, 0, 0},
                      {1, 1, 0, 0, 2, 2, 0, 0},      {0, 0, 0, 0, 2, 2, 3, 3},    {1, 1, 0, 0, 3, 3, 3, 4},
                      {1, 1, 1, 1, 0, 2, 2, 4},      {1, 1, 0, 0, 3, 3, 3, 4},    {1, 1, 0, 0, 3, 3, 4, 4},
                      {1, 1, 1, 2, 0, 3, 4, 4},      {1, 1, 1, 0, 0, 3, 3, 4}};
    _tutorialSteps = {{5, 2, 1}, {2, 2, 1}, {3, 5, 4}, {3, 5, 3}, {3, 5, 2}, {5, 2, 1}};
}

bool GameEngine::init() {
    if (!Node::init()) return false;
    Tembril_GameWorld::getInstance()->setEngine(this);
    _gameData = GameData::SharedData();
    _gameData->engineStarts += 1;
    // The choice between the two ways of picking lines is read once here and then kept in the
    // members, so this engine does not look it up again in this function's callees.
    _adaptive = g_TBTest.isNewNextLineType();
    _workersOn = _adaptive;
    _cells.fill(nullptr);
    // Removing the commas makes a position in the string count digits and not separators: "1,2,3"
    // becomes "123".
    _blockWidthDigits.erase(std::remove(_blockWidthDigits.begin(), _blockWidthDigits.end(), ','),
                            _blockWidthDigits.end());
    _holeCountDigits.erase(std::remove(_holeCountDigits.begin(), _holeCountDigits.end(), ','), _holeCountDigits.end());
    _tips = new GETips(this);
    _tipTimer = 0;
    _sysLineData = Tembril_GameWorld::getInstance()->getSysLineData();
    _slots.fill(nullptr);
    return true;
}

GameEngine::~GameEngine() {
    Tembril_GameWorld* world = Tembril_GameWorld::getInstance();
    // Unregisters only itself: if another engine has been registered meanwhile, that one stays.
    if (world->getEngine() == this) world->setEngine(nullptr);
    delete _tips;
    for (TB_NextLine* worker : _workers) {
        // A worker that cannot be deleted yet moves to the world's list together with the
        // reference held here. getNextUnuse of a later engine can take it over once its
        // calculation has ended.
        if (worker->CanDelete()) {
            worker->release();
        } else {
            world->parkedWorkers().push_back(worker);  // its thread may still run
        }
    }
    _workers.clear();
    // Every record the engine made: on the board, held by pending steps, in the cache.
    std::set<CellRef*> records(_heldRefs.begin(), _heldRefs.end());
    // One record can stand in several cells, so all sources are merged into a set before anything
    // is deleted.
    for (CellRef* ref : _cells) {
        if (ref) records.insert(ref);
    }
    records.insert(_cellCache.begin(), _cellCache.end());
    for (CellRef* ref : records)
        delete ref;
}

void GameEngine::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// ---- board ----

CellRef* GameEngine::getCellRef(int x, int y) const {
    // Null stands for an empty cell as well as for one outside the board, so callers may probe
    // neighbours without checking the range, but cannot tell the two apart.
    if (x < 0 || x >= kColumns || y < 0 || y >= kRows) return nullptr;
    return _cells[y * kColumns + x];
}

// Columns and rows off the board are skipped: a block of width 4 at column 6 fills only columns 6
// and 7.
void GameEngine::fillCellRefs(CellRef* ref, int x, int y, int width) {
    for (int c = x; c < x + width; ++c) {
        if (c >= 0 && c < kColumns && y >= 0 && y < kRows) _cells[y * kColumns + c] = ref;
    }
}

// The clearing needs the old y, so it comes first. The view is told last, because it animates to
// the cell the record then names. Without a game layer only the model changes.
void GameEngine::collapseRef(CellRef* ref, int row) {
    fillCellRefs(nullptr, static_cast<int>(ref->x), static_cast<int>(ref->y), ref->width);
    ref->y = static_cast<float>(row);
    fillCellRefs(ref, static_cast<int>(ref->x), row, ref->width);
    if (_gameLayer) _gameLayer->moveCellToNewPosition(ref);
}

int GameEngine::countHeight() const {
    for (int row = kRows - 1; row >= 0; --row) {
        for (int c = 0; c < kColumns; ++c) {
            if (_cells[row * kColumns + c]) return row + 1;
        }
    }
    return 0;
}

// Lists blocks from the bottom row up and from left to right, each once, because the loop jumps
// past a block's full width. Colour 0 accepts every colour, and withSingles false leaves out
// blocks of width 1. The results are appended; out is not cleared.
void GameEngine::getAllRefs(std::vector<CellRef*>& out, bool withSingles, int colour) const {
    for (int row = 0; row < kRows; ++row) {
        for (int c = 0; c < kColumns;) {
            CellRef* ref = _cells[row * kColumns + c];
            if (!ref) {
                ++c;
                continue;
            }
            if ((withSingles || ref->width != 1) && (colour == 0 || ref->colour == colour)) out.push_back(ref);
            c = static_cast<int>(ref->x) + ref->width;
        }
    }
}

// Appends exactly ten lists, row 9 first, with an empty list for an empty row, so in a fresh
// vector index i stands for row 9 - i.
void GameEngine::getGameOverRefs(std::vector<std::vector<CellRef*>>& out) const {
    for (int row = kRows - 1; row >= 0; --row) {
        std::vector<CellRef*> list;
        for (int c = 0; c < kColumns;) {
            CellRef* ref = _cells[row * kColumns + c];
            if (!ref) {
                ++c;
                continue;
            }
            list.push_back(ref);
            c = static_cast<int>(ref->x) + ref->width;
        }
        out.push_back(std::move(list));
    }
}

// The result does not rise with the stack: 1 means that row 8 is occupied, 2 that row 7 is while
// row 8 is empty. Row 8 must therefore be tested first.
int GameEngine::checkGameStat() const {
    for (int c = 0; c < kColumns; ++c) {
        if (_cells[8 * kColumns + c]) return 1;
    }
    for (int c = 0; c < kColumns; ++c) {
        if (_cells[7 * kColumns + c]) return 2;
    }
    return 0;
}

int GameEngine::getShowScore() const {
    return g_TBTest.show2Score() ? _score2 : _score1;
}

// Only the id and the blast origin are reset here, so the caller must set the other fields of a
// reused record.
CellRef* GameEngine::creatCellRef() {
    if (_cellCache.empty()) return new CellRef();
    CellRef* ref = _cellCache.front();
    _cellCache.pop_front();
    ref->blockId = 0;
    ref->blastOrigin = nullptr;
    return ref;
}

// With origin 0 and cells of 74, a block of width 3 at column 2 has its centre at 74 * 3.5 = 259.
float GameEngine::restoreXPosForRef(const CellRef* ref) const {
    // Halves are real divisions: a width-1 block sits half a cell in.
    return _originX + _cellSize * (ref->x + ref->width / 2.0f);
}

// Steps back from the block's centre to the centre of its leftmost cell, then truncates to a
// column. With origin 0, cells of 74 and width 3, x 259 gives 185 / 74 = 2.5, so column 2; from x
// 296 on it gives 3. A dragged block thus changes column after half a cell.
int GameEngine::getCurCellXpos(const CellRef* ref) const {
    const float sx = ref->getXPosition();
    return static_cast<int>((sx - _originX - _cellSize * (ref->width - 1) / 2.0f) / _cellSize);
}

// Snaps a dragged block to the centre of the column it is over: in the same example x 290 still
// counts as column 2 and gives 259.
float GameEngine::getActualXPosForRef(const CellRef* ref) const {
    return _originX + _cellSize * (getCurCellXpos(ref) + ref->width / 2.0f);
}

void GameEngine::initGame() {
    // Must come first: a step left from the previous game would otherwise fire in the new one. It
    // also returns the held records to the cache.
    cancelSteps();
    _moveCount = _score1 = _score2 = 0;
    _level = _stage = 1;
    _isIdle = false;
    _rowMultiplier = 1;
    _cellSize = 74;
    _canRevive = true;
    _originX = _originY = 0;
    _comboHistogram.fill(0);
    _isGameOver = false;
    _comboCount = _linesSinceSpecial = _playSeconds = _linesSinceMark = _jigsawMarkCount = _rankStarCount = 0;
    std::vector<CellRef*> blocks;
    // The list is complete before any cell is cleared, and it names each block once, so no record
    // enters the cache twice.
    getAllRefs(blocks, true, 0);
    for (CellRef* ref : blocks) {
        fillCellRefs(nullptr, static_cast<int>(ref->x), static_cast<int>(ref->y), ref->width);
        pushCacheRef(ref);
    }
    _nextLine.fill(0);
    _forceNewLine = false;
    _touchedRef = nullptr;
    _tutorialRef = nullptr;
    _tipArmed = false;
    _candidates.clear();
    // Keeps newNextLineJudge idle until startCycle opens a new round.
    _judged = true;
}

// ---- timed steps ----

void GameEngine::addCallBack(std::function<void()> step, float delay) {
    // Every step gets a child node of its own, so it can be cancelled by removing that node. The
    // last action removes the node once the step has run.
    engine::Node* holder = engine::Node::create();
    holder->setTag(kStepTag);
    addChild(holder);
    holder->runAction(
        engine::Sequence::create({engine::DelayTime::create(delay), engine::CallFunc::create(std::move(step)),
                                  engine::CallFunc::create([holder] { holder->removeFromParent(); })}));
}

void GameEngine::cancelSteps() {
    // The nodes are gathered first because removing a child changes the list being walked.
    std::vector<engine::Node*> steps;
    for (engine::Node* child : getChildren()) {
        if (child->getTag() == kStepTag) steps.push_back(child);
    }
    for (engine::Node* step : steps)
        step->removeFromParent();
    // The steps that would have released these records are gone, so they are returned here;
    // otherwise they would stay held.
    for (CellRef* ref : _heldRefs)
        pushCacheRef(ref);
    _heldRefs.clear();
}

size_t GameEngine::pendingStepCount() const {
    size_t count = 0;
    for (engine::Node* child : getChildren())
        count += child->getTag() == kStepTag ? 1 : 0;
    return count;
}

// A record goes back only if it is still in the held list. Without that check it could enter the
// cache twice and later be handed out as two different blocks.
void GameEngine::releaseHeld(const std::vector<CellRef*>& refs) {
    for (CellRef* ref : refs) {
        const auto found = std::find(_heldRefs.begin(), _heldRefs.end(), ref);
        if (found == _heldRefs.end()) continue;  // already returned by a cancel
        _heldRefs.erase(found);
        pushCacheRef(ref);
    }
}

// The records must already be held, as takeOffBoard leaves them, or releaseHeld passes over them.
// If the step is cancelled, cancelSteps returns them instead.
void GameEngine::releaseLater(std::vector<CellRef*> refs, float delay) {
    addCallBack([this, refs = std::move(refs)] { releaseHeld(refs); }, delay);
}

// Call this while x and y still name the cells the block covers. The record is held and not
// cached, so a new block cannot reuse it while pending steps still refer to it.
void GameEngine::takeOffBoard(CellRef* ref) {
    fillCellRefs(nullptr, static_cast<int>(ref->x), static_cast<int>(ref->y), ref->width);
    if (ref == _touchedRef) _touchedRef = nullptr;  // a removed block ends its drag, with no commit
    if (ref == _tutorialRef) _tutorialRef = nullptr;
    holdRef(ref);
}

// ---- adaptive pick ----

uint32_t GameEngine::nextParkMiller() {
    return _parkMiller.next();
}

double GameEngine::normalDraw(double mean, double deviation) {
    return _parkMiller.normal(mean, deviation);
}

// Tries this engine's idle workers first, then parked ones whose calculation has ended, and
// creates a new one only when both fail.
TB_NextLine* GameEngine::getNextUnuse(int) {
    // startCycle fills the slots one by one, so this check keeps a worker already placed in this
    // round from being given a second slot.
    const auto inCycle = [this](TB_NextLine* worker) {
        return std::find(_slots.begin(), _slots.end(), worker) != _slots.end();
    };
    for (TB_NextLine* worker : _workers) {
        if (worker->CanDelete() && !inCycle(worker)) return worker;
    }
    std::vector<TB_NextLine*>& parked = Tembril_GameWorld::getInstance()->parkedWorkers();
    for (auto it = parked.begin(); it != parked.end(); ++it) {
        if ((*it)->IsCalcuEnd()) {
            TB_NextLine* worker = *it;
            // The worker changes lists, so it has one owner at a time. Returning straight away
            // also avoids using the iterator that erase has invalidated.
            parked.erase(it);
            _workers.push_back(worker);
            return worker;
        }
    }
    auto* worker = new TB_NextLine();  // the engine's list holds its first reference
    _workers.push_back(worker);
    return worker;
}

// Drops what was collected before and empties all slots, so that workers of the last round can be
// chosen again. Clearing _judged lets newNextLineJudge work on this round.
void GameEngine::startCycle() {
    _collected = 0;
    _judged = false;
    _candidates.clear();
    _slots.fill(nullptr);
    for (int slot = 0; slot < kWorkerSlots; ++slot) {
        TB_NextLine* worker = getNextUnuse(slot);
        worker->starCalcuNextLine(slot, this);
        _slots[slot] = worker;
    }
}

void GameEngine::collectFinished(bool emptySlots) {
    // Taken by reference so that the assignment at the end empties the slot itself and not a copy
    // of the pointer.
    for (TB_NextLine*& worker : _slots) {
        if (!worker || !worker->IsCalcuEnd()) continue;
        // With emptySlots false the worker stays in its slot, so the count is right only if a
        // worker whose results were used no longer reports IsCalcuEnd.
        if (!emptySlots) ++_collected;
        const auto& results = worker->results();
        // The results are a reference into the worker, so they are copied before the worker is
        // told that they have been used.
        _candidates.insert(_candidates.end(), results.begin(), results.end());
        worker->simu_UsedCalcuResult();
        if (emptySlots) worker = nullptr;
    }
}

// Meant to be called repeatedly: each call gathers the workers that have finished since, and the
// pick follows in the call that brings the count to kWorkerSlots. Once a pick is made, further
// calls return at once.
void GameEngine::newNextLineJudge() {
    if (_judged) return;
    if (_collected <= kWorkerSlots - 1) collectFinished(false);
    if (_collected == kWorkerSlots) randomNextLineUseNew();
}

void GameEngine::randomNextLineUseNew() {
    // Without candidates the round stays unjudged and the next line is left as it is.
    if (_candidates.empty()) return;
    _judged = true;
    const S1_LineData* table = _sysLineData;
    // ratedPickIndex returns a position in this order, so the candidates must be sorted before it
    // is used.
    sortByRating(_candidates, table);
    const double z = normalDraw(0, 1);
    const int i = ratedPickIndex(static_cast<int>(_candidates.size()), _score2, *_gameData, z);
    const LineData* record = table ? table->record(table->findLine(_candidates[i].first)) : nullptr;
    // If the table has no record for the chosen line, the old next line stays and the forecast is
    // not refreshed, yet the round counts as judged.
    if (record) {
        std::copy(record->ids.begin(), record->ids.end(), _nextLine.begin());
        willRefreshForecast();
    }
    _candidates.clear();
}
