/// The layer that shows the line game's board and takes the player's touches. The rules engine owns the model;
/// this layer owns every sprite of it: blocks and their shadows (recycled through two pools), the forecast strip,
/// the drag highlight and ghost, the warning, the pop-ups, the removal effects and explosions, and the hint,
/// tutorial and revive overlays. It is built from the scene file "v3gameboard.kelream"; the game scene makes a
/// fresh one for every game.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "gemGame/rules/GameBoardView.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"

namespace engine {
class ClippingNode;
class LayerColor;
class Scale9Sprite;
class Sprite;
}  // namespace engine

class GameEngine;
class WXGameView;
class WXSprite;
class WX9Sprite;

class WXGameBoard : public QCoreLayer, public GameBoardView {
public:
    static constexpr int kDefaultCellSize = 68;
    static constexpr int kColumns = 8;
    static constexpr int kRows = 10;
    static constexpr int kColours = 6;
    static constexpr int kMaxWidth = 4;
    static constexpr int kBlastColour = 6;
    /// Child tags on a block sprite and inside a blast block's decoration.
    static constexpr int kDecorationTag = 100;
    static constexpr int kRingTag = 2;
    static constexpr int kOldRingTag = 4;
    static constexpr int kDecorSceneTag = 3;
    static constexpr int kHintGlowTag = 990;
    static constexpr int kHintArrowTag = 991;
    /// Key of the one-shot timer that sets off the game-over explosion.
    static constexpr const char* kBombKey = "cell_bombo";

    /// Reads "v3gameboard.kelream"; its root, or null when the file cannot be read (logged).
    static WXGameBoard* Layer();
    WXGameBoard();
    ~WXGameBoard() override;

    /// The owning game scene and the rules engine; the game scene calls it right after `Layer()`.
    void setGameView(WXGameView* view, GameEngine* engine);
    WXGameView* getGameViewScene() const { return gameView; }
    GameEngine* getEngine() const { return gameEngine; }

    // Scene-file reading.
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;

    // Touches, in the layer's own space.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // What the rules engine asks of the board.
    float boardOriginX() const override { return boardOrigin.x; }
    float boardOriginY() const override { return boardOrigin.y; }
    int cellSize() const override { return cellEdge; }
    engine::Node* createCell(int colour, int width, int mark) override;
    engine::Node* createCellShadow(int colour, int width) override;
    void createColorful(engine::Sprite* sprite, int width);
    void moveCellToNewPosition(CellRef* ref) override;
    void refreshForecast(const std::vector<int>& ids) override;
    void showWaring(int level) override;
    void showCombo(int combo, int time) override;
    /// Runs the callback once after `delay` seconds, for as long as the layer exists.
    void addCallBack(const std::function<void()>& callback, float delay);
    float gameOver(const std::vector<std::vector<CellRef*>>& rows) override;

    // Removal effects.
    void lineRemoveCell(CellRef* ref, int points, bool blastPass) override;
    void removeLineCell1(CellRef* ref) override;
    void cellDisappearEffect(CellRef* ref, float delay, float fade, bool gameOver);
    void oneoneEffect(CellRef* ref, float delay, float duration);
    void cellFlashEffect(CellRef* ref, float time);
    void cellEffect(CellRef* ref, bool gameOver);
    void jigsawGetEffect(engine::Sprite* icon);
    void rankStarGetEffect(engine::Sprite* icon);
    void getAllScoreEffect(int points) override;
    /// The large score pop-up; the seconds it shows (0.01 when this board shows no large score).
    float showAllScoreEffect(int points);
    void cellOverEffect(CellRef* ref, float delay, float fade);
    void zoomInCell(CellRef* ref);
    static engine::Vec2 ctrlPos1(const engine::Vec2& a, const engine::Vec2& b);

    // Hint, tutorial and revive overlays.
    void showTips(CellRef* ref, int column) override;
    void hideTips() override;
    void enterTutorialMode(CellRef* ref) override;
    void showTutorialClip1();
    void touchEndCallBack(int completedStep, float x) override;
    void lineRemoveTutorialCell() override;
    void tutorialEnd() override;
    void lineRemoveTips(int firstRow, int rowCount) override;
    /// The tutorial overlays follow the tutorial block's move; nothing for any other block.
    void followTutorialBlock(CellRef* ref);

    // Read by the game scene and by tests.
    /// The block centre of a record, in the cells clip's space.
    engine::Vec2 blockPosition(const CellRef* ref) const;
    engine::Node* getTouchedSprite() const { return touchedSprite; }
    engine::ClippingNode* getCellsClip() const { return cellsClip; }
    const std::deque<WXSprite*>& getCellPool() const { return cellPool; }
    const std::deque<WXSprite*>& getShadowPool() const { return shadowPool; }
    const engine::Vec2& getViewOrigin() const { return viewOrigin; }
    const engine::Vec2& getViewOffset() const { return viewOffset; }
    CellRef* getTutorialRef() const { return tutorialRef; }
    CellRef* getHintRef() const { return hintRef; }

    engine::Vec2 boardOrigin;
    int cellEdge = kDefaultCellSize;
    WXGameView* gameView = nullptr;
    GameEngine* gameEngine = nullptr;
    int forecastX = 0;
    int forecastCellWidth = 66;
    int forecastY = 10;
    engine::Node* touchedSprite = nullptr;
    engine::Scale9Sprite* spMask = nullptr;
    engine::Node* shadow = nullptr;
    CellRef* touchedRef = nullptr;
    CellRef* tutorialRef = nullptr;
    engine::Node* ndForecast = nullptr;
    engine::Node* ndBg = nullptr;
    engine::Node* ndCells = nullptr;
    engine::Node* ndWarning = nullptr;
    engine::LayerColor* lcClip = nullptr;
    engine::ClippingNode* cellsClip = nullptr;
    engine::ClippingNode* ghostClip = nullptr;
    engine::Sprite* ghostRing = nullptr;
    engine::Sprite* ghostBody = nullptr;
    std::array<float, 4> ringScales{0.36f, 0.56f, 0.76f, 1.0f};
    std::string ringImage = "sehuan1.png";
    std::array<float, 2> ringSpin{30, 360};
    std::array<engine::Color4B, kColours> particleColours;
    std::array<std::pair<int, int>, 12> shardCounts;
    int scoreMode = 2;
    float gameOverPause = 1.2f;
    engine::Node* tutorialMask = nullptr;
    engine::Node* tutorialHand = nullptr;
    engine::Scale9Sprite* landingFrame = nullptr;
    WX9Sprite* tutorialFrame = nullptr;
    engine::Scale9Sprite* hintFrame = nullptr;
    engine::Scale9Sprite* reviveFrame = nullptr;
    engine::Vec2 viewOffset;
    engine::Vec2 viewOrigin;
    CellRef* hintRef = nullptr;
    engine::Vec2 jigsawTarget;
    engine::Vec2 starTarget;
    std::deque<WXSprite*> cellPool;    // each held with one reference
    std::deque<WXSprite*> shadowPool;  // each held with one reference

private:
    /// Prepares the drag ghost for a block of that colour and width.
    void setShadow(int colour, int width);
    void buildGhost();
    /// Ends a drag on screen: highlight and ghost hidden, no sprite held.
    void endDragDisplay();
    WXSprite* takeFromPool(std::deque<WXSprite*>& pool);
    /// Takes the sprite off its parent into the pool (one reference held).
    void returnToPool(std::deque<WXSprite*>& pool, engine::Node* sprite);
    /// The node the tutorial overlays and flying marks are added to: the game scene's layer, else the scene.
    engine::Node* gameScene() const;
    /// Takes the counters' positions from the game scene.
    void readViewTargets();
    /// Moves a collected mark, unchanged on screen, into the game scene and flies it to its counter.
    void flyMark(engine::Sprite* icon, const engine::Vec2& target, bool jigsaw);
    // The calls on the game scene, each doing nothing without one.
    void viewPauseBack();
    void viewShake();
    void viewFreshTip(bool jigsaw, int count);
    /// The touch that drives the running drag; other fingers are not claimed while it runs.
    int dragTouchId = -1;
};

using WXGameBoardLoader = QCoreLayerLoaderT<WXGameBoard>;
