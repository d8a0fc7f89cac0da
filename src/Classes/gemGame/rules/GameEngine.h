/// The line game's rules engine: the board of blocks, the turn as a chain of timed steps, clearing and
/// scoring, hints and the tutorial, game start and game over, and the next-line generators. It sees the board
/// layer and the game scene only through their two small interfaces, so that it runs without drawing.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Node.h"
#include "gemGame/rules/CellRef.h"
#include "gemGame/rules/RatedPick.h"

class GameBoardView;
class GameSceneView;
class GameData;
class GETips;
class S1_LineData;
class TB_NextLine;

class GameEngine : public engine::Node {
public:
    static constexpr int kRows = 10;
    static constexpr int kColumns = 8;
    static constexpr int kWorkerSlots = 8;
    using Line = std::array<int, kColumns>;

    /// One step of the tutorial: the column the block must reach, and the board layer's mask and glow rows.
    struct TutorialStep {
        int column;
        int clipRows;
        int glowRow;
    };

    static GameEngine* create();
    ~GameEngine() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    virtual GameBoardView* getGameLayer() const { return _gameLayer; }
    virtual void setGameLayer(GameBoardView* board) { _gameLayer = board; }
    virtual GameSceneView* getGameView() const { return _gameView; }
    virtual void setGameView(GameSceneView* view) { _gameView = view; }

    // Board model.
    CellRef* getCellRef(int x, int y) const;
    void fillCellRefs(CellRef* ref, int x, int y, int width);
    void collapseRef(CellRef* ref, int row);
    int countHeight() const;
    void getAllRefs(std::vector<CellRef*>& out, bool withSingles, int colour) const;
    void getGameOverRefs(std::vector<std::vector<CellRef*>>& out) const;
    int checkGameStat() const;
    int getShowScore() const;
    CellRef* creatCellRef();
    void pushCacheRef(CellRef* ref) { _cellCache.push_back(ref); }
    TB_NextLine* getNextUnuse(int slot);
    float restoreXPosForRef(const CellRef* ref) const;
    int getCurCellXpos(const CellRef* ref) const;
    float getActualXPosForRef(const CellRef* ref) const;
    float rowCentreY(int row) const { return _originY + _cellSize * (row + 0.5f); }
    void initGame();

    // Turn, called by the board layer's touch handlers.
    bool canTouch() const;
    CellRef* onTouchBegin(int col, int row);
    void onTouchMoved(float dx);
    bool onTouchEnd();
    void resetTipTime();

    // Clearing and scoring.
    int willGotScore1(int width, int combo) const;
    int comboScoreFactor(int combo) const { return combo; }
    int willGotScore2(int width, int combo) const;
    void updateLevelWithScore();
    void updateProbability();

    // Hints and tutorial.
    void findOneTips();
    CellRef* findPreCell(int col, int row) const;
    CellRef* findNextCell(int col, int row) const;
    bool tutorialAdditionalLine() const;
    void findTutorialCell();
    TutorialStep getCurStepTutorialClip() const;
    void goNextTutorial();

    // Game start and game over.
    void startNewGame(GameBoardView* board);
    void restartGame(GameBoardView* board, bool failed);
    void RewardVideo_Remove2Line();
    void willShowGameOver();
    bool testGameOver();

    // Next lines.
    void generateNextLine();
    void randomNextLineByLevel();
    int normalRandomBlock();
    int normalRandomSpace();
    bool generateNextLineDepth(int ignored);
    int findLineIdx(int row) const;
    void initBlockLine();
    void fillBottomLine();
    int getFillBottomColor(int id);
    int getBottomJigsaw(int colour);
    int getRankStar(int mark);
    /// Whether record b, as the new bottom line, clears at once under a row laid out as record a.
    // Preset lines and the width-code line: kept for recorded and designed games; nothing turns them on.
    /// Empties the preset queue and fills it from the text's "layers", ten rows of nine ints each (eight cells
    /// and a group number). Does not switch the preset mode on.
    void decodeVideoData(const std::string& text);
    /// A line from the width-code table; the level-based line when the table holds no usable code.
    void generateMyNextLine();
    void setPresetMode(bool on) { _presetOn = on; }
    bool presetMode() const { return _presetOn; }
    size_t presetLineCount() const { return _presetLines.size(); }
    void setWidthCodes(const std::vector<int>& codes) { _widthCodes = codes; }

    bool canCrush(int a, int b) const;
    void willRefreshForecast();
    void willRefreshForecast(const Line& line);
    void newNextLineJudge();
    void randomNextLineUseNew();
    static bool cmpby(const std::pair<std::string, float>& a, const std::pair<std::string, float>& b) {
        return a.second > b.second;
    }
    /// Standard normal variate by the polar method from the engine's own generator.
    double normalDraw(double mean, double deviation);

    // State, read by the views and by tests.
    S1_LineData* sysLineData() const { return _sysLineData; }
    void setSysLineData(S1_LineData* table) { _sysLineData = table; }
    bool isIdle() const { return _isIdle; }
    bool isGameOver() const { return _isGameOver; }
    int score1() const { return _score1; }
    int score2() const { return _score2; }
    int level() const { return _level; }
    int stage() const { return _stage; }
    int moveCount() const { return _moveCount; }
    int spawnCount() const { return _spawnCount; }
    int comboCount() const { return _comboCount; }
    const Line& nextLine() const { return _nextLine; }
    void setNextLine(const Line& line) { _nextLine = line; }
    CellRef* touchedRef() const { return _touchedRef; }
    CellRef* tutorialRef() const { return _tutorialRef; }
    const std::deque<CellRef*>& cellCache() const { return _cellCache; }
    size_t heldRecordCount() const { return _heldRefs.size(); }
    size_t pendingStepCount() const;
    size_t workerCount() const { return _workers.size(); }
    bool adaptiveJudged() const { return _judged; }
    int collectedCount() const { return _collected; }
    const std::array<TB_NextLine*, kWorkerSlots>& workerSlots() const { return _slots; }

protected:
    GameEngine();

private:
    // Timed steps: an empty child node waits, runs the step and removes itself.
    void addCallBack(std::function<void()> step, float delay);
    void cancelSteps();
    /// Removed blocks wait in the engine until their animation is over, then return to the cache.
    void holdRef(CellRef* ref) { _heldRefs.push_back(ref); }
    void releaseLater(std::vector<CellRef*> refs, float delay);
    void releaseHeld(const std::vector<CellRef*>& refs);
    void takeOffBoard(CellRef* ref);

    void testAllCellsCollapsing();
    bool showNextBottomLines();
    void spawnNewBottomLines();
    bool moveRefToNewPos(CellRef* ref);
    bool moveRefToNewPosNoTest(CellRef* ref);
    std::pair<float, float> getRefMoveXScope(const CellRef* ref) const;
    void commitDrag();
    void endTurn();
    int turnMultiplier() const;

    void testAllCellsRemoving();
    void seachCellRound(CellRef* blast, std::vector<CellRef*>& found);
    int widespreadRemoving1(CellRef* blast, int combo);
    int widespreadRemoving2(CellRef* blast, int base);
    void countMark(const CellRef* ref);

    bool restoreLines();
    void lvlStart();
    void lvlFail();
    void lvlFinish();
    void startCycle();
    void collectFinished(bool emptySlots);
    uint32_t nextParkMiller();

    GameBoardView* _gameLayer = nullptr;
    GameSceneView* _gameView = nullptr;
    GameData* _gameData = nullptr;
    int _rowMultiplier = 1;
    int _cellSize = 74;
    int _linesSinceSpecial = 0;
    int _tutorialLineIndex = 0;
    float _originX = 0;
    float _originY = 0;
    std::array<CellRef*, kRows * kColumns> _cells{};
    CellRef* _tutorialRef = nullptr;
    bool _isIdle = false;
    bool _forceNewLine = false;
    int _comboCount = 0;
    std::array<int, 20> _comboHistogram{};
    bool _tutorialLinesUsedUp = false;
    std::vector<Line> _tutorialLines;
    std::deque<TutorialStep> _tutorialSteps;
    int _spawnCount = 0;
    GETips* _tips = nullptr;
    bool _isGameOver = false;
    bool _canRevive = true;
    int _playSeconds = 0;
    float _tipTimer = 0;
    bool _tipArmed = false;
    float _secondTimer = 0;
    int _jigsawMarkCount = 0;
    int _rankStarCount = 0;
    int _linesSinceMark = 0;
    bool _restoreNextLineSwitch = true;
    bool _restoreReviveSwitch = false;
    CellRef* _touchedRef = nullptr;
    S1_LineData* _sysLineData = nullptr;
    float _moveScopeMin = 0;
    float _moveScopeMax = 0;
    int _score1 = 0;
    int _score2 = 0;
    int _level = 1;
    int _stage = 1;
    std::deque<CellRef*> _cellCache;
    std::vector<CellRef*> _heldRefs;
    Line _nextLine{};
    int _levelScoreLimit = 80;
    int _stageMoveLimit = 30;
    std::string _blockWidthDigits = "223243,233423,332334343434443443444444444444444444";
    std::string _holeCountDigits = "323123,132321,131221,112121,111211,111111111111111111";
    int _moveCount = 0;
    std::vector<std::string> _lineTypePool;
    std::vector<TB_NextLine*> _workers;  // each holds one reference

    // Adaptive pick.
    bool _adaptive = false;
    bool _workersOn = false;
    std::array<TB_NextLine*, kWorkerSlots> _slots{};
    int _collected = 0;
    bool _judged = true;
    std::vector<std::pair<std::string, float>> _candidates;
    MinimalStandard _parkMiller;

    // Preset lines, each with its group number; the spawn test compares the placed line's group and the next.
    bool _presetOn = false;
    std::deque<Line> _presetLines;
    std::deque<int> _presetGroups;
    int _presetGroup = 0;
    int _previousPresetGroup = 0;
    std::vector<int> _widthCodes;
};
