// The line game's screen: layout, the first entry, the board's replacement, restarts, the pause panel, the
// counters and the hand-over to the game-over screen. The revive offer and the rating view are in
// WXGameViewDialogs.cpp.
#include "gemGame/scene/WXGameView.h"

#include <algorithm>
#include <string>

#include "ad/GameADController.h"
#include "app/TembrilABTest.h"
#include "app/Tembril_GameWorld.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ParticleSystem.h"
#include "engine/widgets/Sprite.h"
#include "gemGame/board/WXGameBoard.h"
#include "gemGame/board/WXSprite.h"
#include "gemGame/rules/GameData.h"
#include "gemGame/rules/GameEngine.h"
#include "gemGame/scene/SceneText.h"
#include "gemGame/scene/WXGameOver.h"
#include "jigsaw/PzGallery.h"
#include "kelream/SceneEntry.h"
#include "sdk/NativeUtilities.h"
#include "util/PzCoreAudio.h"
#include "util/PzLabel.h"
#include "util/PzStr.h"

namespace {

constexpr const char* kSceneClassic = "gameLayer_1";
constexpr const char* kSceneJigsaw = "gameLayer_2";
constexpr const char* kWallJewel = "gem_jigsawMapLayer.kelream";
constexpr const char* kWallClassic = "jigsawMapLayer.kelream";
constexpr const char* kMusic = "bk.mp3";
constexpr const char* kButtonSound = "btn.mp3";
// The first game starts from a timer this long after the first entry, not inside `onEnter` itself.
constexpr float kStartDelay = 0.02f;
constexpr float kPauseRearmDelay = 0.4f;
// Boxes the best score and the running score are laid out in by `setLabelAutoLayout`.
const engine::Size kBestScoreBox(262, 88);
const engine::Size kScoreBox(272, 88);
// Highest piece-picture number used; larger counts keep showing this picture.
constexpr int kMaxPiecesFrame = 7;

// A failed cast leaves the field null and is logged, yet the result is true because the name was
// recognised. Code using these fields has to allow for null.
template <class T>
bool bindAs(T*& field, engine::Node* node, const char* name) {
    field = dynamic_cast<T*>(node);
    if (!field) engine::log("WXGameView: member %s is missing or of another kind", name);
    return true;
}

/// The tutorial and revive overlays a board put into this scene leave with their board.
void removeBoardOverlays(WXGameBoard* board) {
    // Removing the board alone would not clear these nodes, so each is detached by itself. The
    // board's pointers are then set to null so that nothing reaches a removed node through them.
    engine::Node* overlays[] = {board->tutorialMask, board->tutorialHand, board->tutorialFrame, board->reviveFrame};
    for (engine::Node* node : overlays) {
        if (node) node->removeFromParent();
    }
    board->tutorialMask = nullptr;
    board->tutorialHand = nullptr;
    board->tutorialFrame = nullptr;
    board->reviveFrame = nullptr;
}

}  // namespace

// Null means that the file gave no root or a root of another class; the jigsaw switch alone
// chooses the file.
WXGameView* WXGameView::Layer() {
    const char* file = g_TBTest.hasJigsaw() ? kSceneJigsaw : kSceneClassic;
    auto* view = dynamic_cast<WXGameView*>(pz::stb::loadFromSTB(file, nullptr));
    if (!view) engine::log("WXGameView: scene %s cannot be read", file);
    return view;
}

WXGameView::~WXGameView() = default;

// False tells the caller that the member belongs to another target; for this view the answer is
// true even for names that have no typed field.
bool WXGameView::onAssignKELMemberVariable(engine::Ref* target, const char* memberName, engine::Node* node) {
    const std::string name = memberName;
    // The base lists every member in `_members`; the named fields below are typed views of some of them.
    QCoreLayer::onAssignKELMemberVariable(target, memberName, node);
    if (target != this) return false;
    if (name == "nd_mid") return bindAs(ndMid, node, memberName);
    if (name == "nd_main") return bindAs(ndMain, node, memberName);
    if (name == "sp_bg") return bindAs(spBg, node, memberName);
    if (name == "lbCurScore") return bindAs(lbCurScore, node, memberName);
    if (name == "lbGameScore") return bindAs(lbGameScore, node, memberName);
    if (name == "lbHighScore") return bindAs(lbHighScore, node, memberName);
    if (name == "lbGameHiScore") return bindAs(lbGameHiScore, node, memberName);
    if (name == "shuyeStb") return bindAs(shuyeStb, node, memberName);
    if (name == "nd_jigsaw") return bindAs(ndJigsaw, node, memberName);
    if (name == "nd_5star") return bindAs(nd5Star, node, memberName);
    if (name == "cb_jigsaw") return bindAs(cbJigsaw, node, memberName);
    if (name == "lbPiecesTip") return bindAs(lbPiecesTip, node, memberName);
    if (name == "lb5StarTip") return bindAs(lb5StarTip, node, memberName);
    if (name == "spPieces") return bindAs(spPieces, node, memberName);
    if (name == "ps_jigsaw") return bindAs(psJigsaw, node, memberName);
    if (name == "ps_5star") return bindAs(ps5Star, node, memberName);
    return true;
}

void WXGameView::onNodeLoaded(engine::Node* node, kelream::NodeLoader* loader) {
    QCoreLayer::onNodeLoaded(node, loader);
    // `top` is a fraction of the height: with height 1000 and top 0.05 the main node becomes 950
    // high and moves down by 50. The old height is kept in a local because both steps need it
    // after the size has changed.
    if (const float top = getSafeAeraTopPercent(); top > 0 && ndMain) {
        const float height = ndMain->getContentSize().height;
        ndMain->setContentSize(engine::Size(ndMain->getContentSize().width, height - top * height));
        ndMain->setPositionY(ndMain->getPositionY() - top * height);
    }
    if (spBg) {
        const engine::Size& own = spBg->getContentSize();
        const engine::Size& view = getContentSize();
        // The larger ratio makes the picture cover the view in both directions. A 640x960 picture
        // in a 720x1280 view has ratios 1.125 and 1.33, and the smaller one would leave a strip
        // uncovered. The size test prevents a division by zero.
        if (own.width > 0 && own.height > 0) spBg->setScale(std::max(view.width / own.width, view.height / own.height));
    }
    if (nd5Star) nd5Star->setVisible(false);
    // The engine lives as a child of this view and `_engine` only points at it. If it cannot be
    // created the view still loads, and later uses test the pointer.
    if (GameEngine* engine = GameEngine::create()) {
        _engine = engine;
        addChild(engine);
    } else {
        engine::log("WXGameView: the rules engine could not start");
    }
    _gameData = GameData::SharedData();
}

void WXGameView::onEnter() {
    QCoreLayer::onEnter();
    PzCoreAudio::instance().playBGMusic(kMusic, true);
    // Entering can happen more than once for the same view. Music and the idle animation start
    // each time, but the buttons, the board and the first game are set up once.
    if (!_uiBound) {
        _uiBound = true;
        bindFirstEntry();
    }
    if (shuyeStb) shuyeStb->playAnimation("always", nullptr, false);
}

void WXGameView::onExit() {
    QCoreLayer::onExit();
}

QCoreLayer* WXGameView::memberButton(const char* name) const {
    auto* button = getMember<QCoreLayer>(name);
    if (!button) engine::log("WXGameView: button %s is missing", name);
    return button;
}

// The order matters: the engine learns its view before the board is made, and the board exists
// before the timer starts the game on it.
void WXGameView::bindFirstEntry() {
    cbPause = memberButton("cbPause");
    cbSound = memberButton("cbSound");
    cbRestart = memberButton("cbRestart");
    if (cbJigsaw && g_TBTest.hasJigsaw()) {
        const int unfinished = PzGallery::getData_UnfinishedJigsawCnt();
        // The badge and its background are hidden at zero, so the number is written only when
        // there is something to count.
        cbJigsaw->setPzNodeVisible("lnJigsawTipNum", unfinished >= 1);
        cbJigsaw->setPzNodeVisible("spbg", unfinished >= 1);
        if (unfinished >= 1) cbJigsaw->setPzLableStr("lnJigsawTipNum", std::to_string(unfinished));
    }
    if (ndJigsaw) ndJigsaw->setVisible(g_TBTest.hasJigsaw());
    updateSoundIcon();
    if (_engine) _engine->setGameView(this);
    initGameBoard();
    scheduleOnce(
        [this](float) {
            // Tested when the timer fires, because `initGameBoard` leaves `_boardLayer` null when
            // no board could be made.
            if (_engine && _boardLayer) _engine->startNewGame(_boardLayer);
        },
        kStartDelay, kStartGameKey);
    if (lbGameScore) lbGameScore->setString(sceneText("gLayer.CurScoreGT"));
    if (lbGameHiScore) lbGameHiScore->setString(sceneText("gLayer.HighScoreGT"));
}

// Replaces the board. The old one goes first, so a failure to build the new one leaves
// `_boardLayer` null rather than pointing at a removed board, and callers test it afterwards.
void WXGameView::initGameBoard() {
    if (_boardLayer) {
        // Must come before the board is removed, since the overlay pointers are read from it.
        removeBoardOverlays(_boardLayer);
        _boardLayer->removeFromParent();
        _boardLayer = nullptr;
    }
    WXGameBoard* board = WXGameBoard::Layer();
    if (!board || !ndMid) {
        if (!ndMid) engine::log("WXGameView: no board container");
        return;
    }
    board->setGameView(this, _engine);
    // With the anchor respected, the position below refers to the board's anchor point; in a
    // 700x700 container that point goes to (350, 350).
    board->setIgnoreAnchorPointForPosition(false);
    const engine::Size& mid = ndMid->getContentSize();
    board->setPosition(engine::Vec2(mid.width / 2, mid.height / 2));
    ndMid->addChild(board);
    _boardLayer = board;
}

// Does nothing during the tutorial or without an engine. The restart button passes true for
// `countAsFail`; the replay after a game over and the missing-screen case pass false, since that
// game had already ended.
void WXGameView::restartGame(bool countAsFail) {
    if (!_gameData || _gameData->getInTutorial()) return;
    if (!_engine) return;
    initGameBoard();
    if (_boardLayer) _engine->restartGame(_boardLayer, countAsFail);
}

// Counterpart of `disarmRestart`: it clears the ending flag and arms the restart button again,
// then brings the labels up to date for the new game.
void WXGameView::startGame() {
    _gameEnding = false;
    if (cbRestart) cbRestart->_clickAllowed = true;
    if (lbHighScore && _gameData)
        pz::label::setLabelAutoLayout(lbHighScore, pz::label::number2dotstring(_gameData->bestScore), kBestScoreBox);
    if (_engine) freshScore(_engine->getShowScore());
    // The same condition decides whether the game-over screen reads and shows stars, so change
    // both together.
    if (nd5Star) nd5Star->setVisible(g_TBTest.hasRank() && !g_TBTest.rankForHighScore());
}

void WXGameView::freshScore(int score) {
    if (lbCurScore) pz::label::setLabelAutoLayout(lbCurScore, pz::label::number2dotstring(score), kScoreBox);
}

void WXGameView::playBtnEfx() {
    PzCoreAudio::instance().playEFSound(kButtonSound, -1);
}

void WXGameView::followPausePanel() {
    // Another sequence of this layer's timeline (the game-over shake) puts the panel back to its closed look;
    // the flag follows what the player sees.
    if (engine::Node* panel = getMember("nd_pause"); panel && !panel->isVisible()) _paused = false;
}

// Closes the panel only if it is really open. The flag is first matched to the visible panel,
// otherwise a panel already closed by another sequence would play its closing animation again.
void WXGameView::pauseBack() {
    followPausePanel();
    if (!_paused) return;
    playAnimation("pauseback", nullptr, false);
    _paused = false;
}

void WXGameView::engineWillGameOver() {
    if (GameEngine* engine = Tembril_GameWorld::getInstance()->getEngine()) engine->willShowGameOver();
}

void WXGameView::comboEffect(int) {
    if (shuyeStb) shuyeStb->playAnimation("zhendong", nullptr, false);
}

// The button holds two icon sprites, and both must change together to show one state.
void WXGameView::updateSoundIcon() {
    if (!cbSound) return;
    const bool on = PzCoreAudio::instance().isSoundOn();
    cbSound->setPzSpriteFrame("icon1", on ? "btnEffect_2.png" : "btnEffectOff_2.png");
    cbSound->setPzSpriteFrame("icon2", on ? "btnEffect_3.png" : "btnEffectOff_3.png");
}

// The tests cover different stretches of an ending. `_gameEnding` holds from `disarmRestart` to
// `startGame`, and `_gameOverLayer` goes on blocking while the old screen slides out, even if a
// new game has already cleared the flag.
bool WXGameView::restartAllowed() const {
    return !_gameEnding && !_gameOverLayer && _engine && !_engine->isGameOver();
}

// Takes clicks from this view's buttons and also the replay signal from the game-over screen,
// which arrives through `_ownerCallback`. The null test keeps unbound fields and an absent
// game-over layer from matching.
void WXGameView::OnClickCoreButton(QCoreLayer* layer, int value) {
    if (!layer) return;
    if (layer == cbPause) {
        followPausePanel();
        playBtnEfx();
        // The animation is chosen from the flag before `_ctrlGamePause` is called, while the event
        // name reads the flag after it. Moving either line across that call can change what it
        // picks.
        playAnimation(_paused ? "pauseback" : "pausecome", nullptr, false);
        _ctrlGamePause(!_paused);
        onEvent(_paused ? "openPause" : "closePause");
        // The pause button is armed again after 0.4 s rather than at once, which keeps quick taps
        // from toggling the panel while it moves.
        scheduleOnce(
            [this](float) {
                if (cbPause) cbPause->_clickAllowed = true;
            },
            kPauseRearmDelay, kPauseKey);
    } else if (layer == cbSound) {
        playBtnEfx();
        PzCoreAudio::instance().switchEFSound();
        PzCoreAudio::instance().switchBGMusic();
        // Both switches come first because the icon is drawn from the resulting sound state.
        updateSoundIcon();
        cbSound->_clickAllowed = true;
    } else if (layer == cbRestart) {
        playBtnEfx();
        // Between the game-over test and the revive or the replay the old game is still ending: a restart then
        // would let its pending hand-over act on the new game. The button stays disarmed until `startGame`.
        if (!restartAllowed()) return;
        cbRestart->_clickAllowed = true;
        restartGame(true);
    } else if (layer == cbJigsaw) {
        // The wall cannot be opened during the tutorial; the button is armed again so that it
        // works afterwards.
        if (_gameData && _gameData->getInTutorial()) {
            cbJigsaw->_clickAllowed = true;
            return;
        }
        willExitGame();
    } else if (layer == _gameOverLayer && value == 1) {
        onGameOverReplay();
    }
}

// Expects `_gameOverLayer` to be set, which the click handler ensures by comparing it with a
// non-null sender. The new game is set up first, and the old screen then slides away over it.
void WXGameView::onGameOverReplay() {
    // One replay per screen: the screen is still there while it slides out.
    if (_replayTaken) return;
    _replayTaken = true;
    playBtnEfx();
    restartGame(false);
    // The returned length is the delay before removal, so the closing sequence can finish; with 0
    // the timer has no wait. `_replayTaken` is cleared only once the screen has gone.
    const float hide = _gameOverLayer->hiddenGameOver();
    scheduleOnce(
        [this](float) {
            if (_gameOverLayer) _gameOverLayer->removeFromParent();
            _gameOverLayer = nullptr;
            _replayTaken = false;
        },
        hide, kGameOverHiddenKey);
}

// Restart is blocked at once, not when the screen appears, so the whole delay is covered. The
// scores are captured by value and stay those of the finished game.
void WXGameView::showGameOver(float delay, int score, int best, bool isNewRecord) {
    disarmRestart();
    scheduleOnce(
        [this, score, best, isNewRecord](float) {
            GameADController::showGameXer(1, nullptr);
            WXGameOver* screen = WXGameOver::Layer();
            if (screen) {
                _gameOverLayer = screen;
                _replayTaken = false;
                addChild(screen);
                // `freshUI` is given the piece count and reads the star count from the shared data
                // itself, so both may be cleared only after this call.
                screen->freshUI(score, best, _gameData ? _gameData->jigsawCount : 0, isNewRecord);
                // Can be set after `freshUI` because that method uses the callback only from its
                // timer, not while it runs.
                screen->_ownerCallback = [this](QCoreLayer* layer, int value) { OnClickCoreButton(layer, value); };
            }
            if (_gameData) {
                _gameData->jigsawCount = 0;
                _gameData->starCount = 0;
                _gameData->saveFile();
            }
            // Without a screen there is no replay button: the next game starts at once.
            if (!screen) restartGame(false);
        },
        delay, kShowGameOverKey);
}

// Sets the flag as well as the button: the flag still refuses a restart if the button's own state
// is changed elsewhere.
void WXGameView::disarmRestart() {
    _gameEnding = true;
    if (cbRestart) cbRestart->_clickAllowed = false;
}

// The wall is built before anything is given up, so a failed load leaves the game and its music
// running.
void WXGameView::willExitGame() {
    const char* wall = g_TBTest.isOrbelJewelStyle() ? kWallJewel : kWallClassic;
    engine::Scene* scene = createQcoreLayerSceneFromSTb(wall, pz::Json::object());
    if (!scene || scene->getChildrenCount() == 0) {
        // An empty scene would leave the player nowhere: the game stays and the button works again.
        engine::log("WXGameView: scene %s cannot be read", wall);
        if (cbJigsaw) cbJigsaw->_clickAllowed = true;
        return;
    }
    PzCoreAudio::instance().stopAllBG();
    engine::Director::getInstance()->replaceScene(scene);
    if (_gameData) _gameData->saveFile();
    // This can release the last hold on the view, so no member is used after it; the final call is
    // a static one.
    removeFromParent();
    GameADController::backToJigsawMap();
}

// Shared by both counters, each with its own `last`. Going from 0 to 1 shows the glow and restarts
// it, 1 to 2 restarts it, a repeated 2 does nothing, and 0 hides it.
void WXGameView::setCounterGlow(engine::Node* glow, int count, int& last) {
    if (glow) {
        if (count < 1)
            glow->setVisible(false);
        else if (count == 1)
            glow->setVisible(true);
        if (count >= 1 && count != last) {
            // Scene files make either kind of emitter.
            if (auto* particles = dynamic_cast<engine::ParticleSystem*>(glow))
                particles->resetSystem();
            else if (auto* scene = dynamic_cast<VexSTParticleSystem*>(glow))
                scene->resetSystem();
        }
    }
    // Stored even when there is no glow node, and also at 0, so that the next 1 counts as a
    // change.
    last = count;
}

void WXGameView::freshJigsawTip(int count) {
    // A count of 9 shows picture 7 while the label still says 9. At 0 the picture is left as it
    // was, as the numbering used here starts at 1.
    if (spPieces && count >= 1)
        spPieces->setSpriteFrame("puzzle_shoujikuai_" + std::to_string(std::min(count, kMaxPiecesFrame)) + ".png");
    if (lbPiecesTip) lbPiecesTip->setString(std::to_string(count));
    setCounterGlow(psJigsaw, count, _lastPiecesTip);
}

void WXGameView::fresh5StarTip(int count) {
    // Without the star node the method ends before the label and the stored last count are
    // touched.
    if (!nd5Star) return;
    if (lb5StarTip) lb5StarTip->setString(PzFun::num2str(count, 0));
    setCounterGlow(ps5Star, count, _last5StarTip);
}

// The position is taken from the parent's space to world space and then into this view's space, so
// the result can place a direct child of this view. An unbound or detached node gives a default
// vector.
engine::Vec2 WXGameView::getJigsawPos() const {
    if (!ndJigsaw || !ndJigsaw->getParent()) return engine::Vec2();
    return convertToNodeSpace(ndJigsaw->getParent()->convertToWorldSpace(ndJigsaw->getPosition()));
}

// Uses the same conversion as `getJigsawPos`; a hidden star node still gives its position, as
// visibility is not tested.
engine::Vec2 WXGameView::get5StarPos() const {
    if (!nd5Star || !nd5Star->getParent()) return engine::Vec2();
    return convertToNodeSpace(nd5Star->getParent()->convertToWorldSpace(nd5Star->getPosition()));
}
