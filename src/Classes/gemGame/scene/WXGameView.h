/// The line game's screen: the board inside "nd_mid", the score and best score, the pause panel with its sound
/// and restart buttons, the jigsaw and five-star counters. It owns the rules engine and is the engine's game
/// scene: it shows the scores and opens the revive offer, the rating view and the game-over screen. It is made
/// from "gameLayer_1.kelream" (or "gameLayer_2.kelream" with the jigsaw switch on) by its node loader.
#pragma once

#include <string>

#include "engine/core/Types.h"
#include "gemGame/rules/GameSceneView.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QCoreLayer.h"

namespace engine {
class Label;
class Sprite;
}  // namespace engine

class GameData;
class GameEngine;
class WXGameBoard;
class WXGameOver;

class WXGameView : public QCoreLayer, public GameSceneView {
public:
    // Keys of the screen's one-shot timers.
    static constexpr const char* kStartGameKey = "startgame";
    static constexpr const char* kPauseKey = "pause_animtion";
    static constexpr const char* kGameOverHiddenKey = "_gameOver_hidden";
    static constexpr const char* kShowGameOverKey = "showGame_Over";
    static constexpr const char* kCloseReviveKey = "close_riverView";
    static constexpr const char* kHideRateKey = "hiddenRateView";

    /// Reads the game scene's file; its root, or null when the file cannot be read (logged).
    static WXGameView* Layer();
    WXGameView() = default;
    ~WXGameView() override;

    // Scene-file reading and the scene's life.
    bool onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) override;
    void onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) override;
    void onEnter() override;
    void onExit() override;
    void OnClickCoreButton(QCoreLayer* layer, int value) override;

    // What the rules engine asks of the scene.
    void startGame() override;
    void freshScore(int score) override;
    void freshJigsawTip(int count) override;
    void fresh5StarTip(int count) override;
    void showRiverView(int score) override;
    void showRateView1() override;
    void showGameOver(float delay, int score, int best, bool isNewRecord) override;

    /// Replaces the board layer with a fresh one.
    void initGameBoard();
    /// A new game; refused during the tutorial. `countAsFail` reports the abandoned game as failed.
    void restartGame(bool countAsFail);
    void playBtnEfx();
    void _ctrlGamePause(bool open) { _paused = open; }
    /// Closes an open pause panel; the board calls it when a drag ends.
    void pauseBack();
    /// Starts the engine's game-over sequence; nothing without an engine.
    void engineWillGameOver();
    void comboEffect(int combo);
    void updateSoundIcon();
    /// Leaves for the picture wall.
    void willExitGame();
    /// Targets of the flying marks, in this view's space.
    engine::Vec2 getJigsawPos() const;
    engine::Vec2 get5StarPos() const;

    // Read by the board and by tests.
    GameEngine* getEngine() const { return _engine; }
    WXGameBoard* getBoardLayer() const { return _boardLayer; }
    WXGameOver* getGameOverLayer() const { return _gameOverLayer; }
    QCoreLayer* getReviveView() const { return _reviveView; }
    QCoreLayer* getRateView() const { return _rateView; }
    bool isPaused() const { return _paused; }
    int rateStars() const { return _rateStars; }

private:
    QCoreLayer* memberButton(const char* name) const;
    void bindFirstEntry();
    void followPausePanel();
    /// Whether the restart button may re-arm: not between the game-over test and the revive or the replay.
    bool restartAllowed() const;
    /// The game-over test has fired: the restart button stays disarmed until the next `startGame`.
    void disarmRestart();
    void onReviveGoOn();
    void onReviveClose();
    /// Closing the offer or starting its video disarms both of its buttons.
    void disarmRevive();
    void onRateStar(QCoreLayer* star);
    void onRateOk(QCoreLayer* ok);
    void onRateClose();
    /// Disarms every button of the rating view and closes it after its "out" sequence.
    void leaveRateView(int stars);
    /// Removes the rating view after its "out" sequence; with stars, the store page or the feedback mail first.
    void closeRateView(int stars);
    static QCoreLayer* buttonOf(QCoreLayer* view, const char* name);
    /// Blocks every touch to what lies beneath the view while it is shown.
    static void blockTouchesBeneath(engine::Node* view);
    void onGameOverReplay();
    void setCounterGlow(engine::Node* glow, int count, int& last);

    bool _uiBound = false;
    bool _paused = false;
    WXGameBoard* _boardLayer = nullptr;
    WXGameOver* _gameOverLayer = nullptr;
    QCoreLayer* _reviveView = nullptr;
    GameEngine* _engine = nullptr;
    GameData* _gameData = nullptr;
    int _lastPiecesTip = -1;
    int _last5StarTip = -1;
    int _rateStars = 0;

    // Scene-file members; not held, they live in the tree.
    engine::Node* ndMid = nullptr;
    engine::Node* ndMain = nullptr;
    engine::Sprite* spBg = nullptr;
    engine::Label* lbCurScore = nullptr;
    engine::Label* lbGameScore = nullptr;
    engine::Label* lbHighScore = nullptr;
    engine::Label* lbGameHiScore = nullptr;
    QCoreLayer* shuyeStb = nullptr;
    engine::Node* ndJigsaw = nullptr;
    engine::Node* nd5Star = nullptr;
    QCoreLayer* cbJigsaw = nullptr;
    engine::Label* lbPiecesTip = nullptr;
    engine::Label* lb5StarTip = nullptr;
    engine::Sprite* spPieces = nullptr;
    engine::Node* psJigsaw = nullptr;
    engine::Node* ps5Star = nullptr;
    QCoreLayer* cbPause = nullptr;
    QCoreLayer* cbSound = nullptr;
    QCoreLayer* cbRestart = nullptr;

    // The rating view while open, and the one-replay latch of the game-over screen.
    QCoreLayer* _rateView = nullptr;
    bool _replayTaken = false;
    bool _gameEnding = false;
};

using WXGameViewLoader = QCoreLayerLoaderT<WXGameView>;
