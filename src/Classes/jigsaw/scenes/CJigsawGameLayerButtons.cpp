/// The level layer's buttons and popups: pause, the two restarts, the hint, the hint picture, the win panel with
/// its completion animation, the next level (with the tip when it is still locked), the way back to the picture
/// wall, the interstitial hooks and the sound button's pictures.
#include <map>

#include "ad/GameAdFunctions.h"
#include "app/StartGame.h"
#include "app/TembrilABTest.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/ControlButton.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/CJigsawGameLayer.h"
#include "jigsaw/scenes/JigsawRouting.h"
#include "jigsaw/scenes/Recovery.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/pbMapScrollView.h"
#include "kelream/SceneEntry.h"
#include "kelream/timeline/KELEasing.h"
#include "sdk/GameEvents.h"
#include "sdk/NativeUtilities.h"
#include "util/PzCoreAudio.h"
#include "util/PzSprite.h"

namespace {

using Member = void (CJigsawGameLayer::*)(engine::Ref*, engine::Control::EventType);

// The map is built on the first call and shared by later ones. All entries have one signature, so
// the resolver can bind whichever it finds without a cast.
const std::map<std::string, Member>& selectorTable() {
    static const std::map<std::string, Member> table = {
        {"onNextJigsaw", &CJigsawGameLayer::onNextJigsaw},
        {"onPause", &CJigsawGameLayer::onPause},
        {"onRestartPop", &CJigsawGameLayer::onRestartPop},
        {"onBack", &CJigsawGameLayer::onBack},
        {"onRestartOver", &CJigsawGameLayer::onRestartOver},
        {"onNextGame", &CJigsawGameLayer::onNextGame},
        {"onTipClose", &CJigsawGameLayer::onTipClose},
        {"onTipOk", &CJigsawGameLayer::onTipOk},
        {"onHitClick", &CJigsawGameLayer::onHitClick},
        {"onShareClick", &CJigsawGameLayer::onShareClick},
        {"onShareClose", &CJigsawGameLayer::onShareClose},
        {"onShareSavePic", &CJigsawGameLayer::onShareSavePic},
        {"onShareSaveVideo", &CJigsawGameLayer::onShareSaveVideo},
        {"onSharePic", &CJigsawGameLayer::onSharePic},
        {"onShareVideo", &CJigsawGameLayer::onShareVideo},
        {"onShowMask", &CJigsawGameLayer::onShowMask},
    };
    return table;
}

// Used only for the wrap in onNextJigsaw; onNextGame takes its limit from CbCfg.
constexpr int kTestLevelCount = 8;
constexpr const char* kHintSound = "btn.mp3";
constexpr const char* kHintPage = "BeforeJigsawHit";
constexpr const char* kOverSkelData = "Jigsaw_gameover.skel";
constexpr const char* kOverSkelAtlas = "Jigsaw_gameover.atlas";
constexpr const char* kOverSkelAnimation = "1";
constexpr float kOverSkelYOffset = 30.0f;
constexpr float kRestoreZoomSeconds = 0.5f;
// Must stay longer than kRestoreZoomSeconds: at 0.6 s against 0.5 s the container starts to move
// 0.1 s after the zoom has ended, so the two do not overlap.
constexpr float kRestoreWaitSeconds = 0.6f;
constexpr float kRestoreMoveSeconds = 1.0f;
constexpr float kOverAdDelay = 0.1f;
constexpr int kQuitLevelKind = 8;

// The cast turns a null node, or one that is not a ControlButton, into a no-op, so the result of
// getMember can be passed in unchecked.
void setButtonEnabled(engine::Node* node, bool enabled, bool visible) {
    if (auto* button = dynamic_cast<engine::ControlButton*>(node)) {
        button->setEnabled(enabled);
        button->setVisible(visible);
    }
}

}  // namespace

// The base class is asked first, so a name it resolves hides the same name in the table. After
// that only names aimed at this layer are looked up; another target, a null name or an unknown
// name gives an empty handler.
kelream::ControlHandler CJigsawGameLayer::onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) {
    if (kelream::ControlHandler base = QGameFbLayer::onResolveKELSTControlSelector(target, selectorName)) return base;
    if (target != this || !selectorName) return {};
    const auto found = selectorTable().find(selectorName);
    if (found == selectorTable().end()) return {};
    // The handler may be stored by a control for longer than the layer lives, so it holds a weak
    // pointer and does not extend the layer's life.
    engine::WeakPtr<CJigsawGameLayer> self(this);
    const Member handler = found->second;
    return [self, handler](engine::Ref* sender, engine::Control::EventType event) {
        // The strong reference lasts for the whole call, so a handler that causes the layer to be
        // released does not lose it halfway through.
        if (engine::RefPtr<CJigsawGameLayer> layer = self.lock()) (layer.get()->*handler)(sender, event);
    };
}

void CJigsawGameLayer::playButtonSound() {
    PzCoreAudio::instance().playEFSound(_clickSound, -1);
}

// Records the state only. onPause picks its animation from this flag, so a change made here
// without the matching animation would put the popup and the flag out of step.
void CJigsawGameLayer::_ctrlGamePause(bool pause) {
    _paused = pause;
}

void CJigsawGameLayer::_ctrlMusic(bool, const std::string&, float) {}

// Reads the sound state at the moment of the call, so it has to run again after that state
// changes. With sound on, the default style uses btn_sound_on_1.png and btn_sound_on_2.png, and
// the other style uses btnEffect_2.png and btnEffect_3.png. The first picture fills two of the
// button's three slots.
void CJigsawGameLayer::_updateEfxControlBtnImg() {
    const bool on = PzCoreAudio::instance().isSoundOn();
    std::string first = on ? "btn_sound_on_1.png" : "btn_sound_off_1.png";
    std::string second = on ? "btn_sound_on_2.png" : "btn_sound_off_2.png";
    if (g_TBTest.isOrbelJewelStyle()) {
        first = on ? "btnEffect_2.png" : "btnEffectOff_2.png";
        second = on ? "btnEffect_3.png" : "btnEffectOff_3.png";
    }
    auto* button = getMember<engine::ControlButton>("btnEffect");
    if (!button) return;
    engine::SpriteFrame* normal = pz::sprite::getSpriteFrameU(first);
    engine::SpriteFrame* pressed = pz::sprite::getSpriteFrameU(second);
    pz::button::setControlButtonImg(button, normal, pressed, normal);
}

void CJigsawGameLayer::onNextJigsaw(engine::Ref*, engine::Control::EventType) {
    // Levels count from 1, so the wrap goes to 1 and not 0: from 3 the next is 4, from 8 the sum 9
    // exceeds the count and gives 1.
    g_jigsawLvl = g_jigsawLvl + 1 > kTestLevelCount ? 1 : g_jigsawLvl + 1;
    _onStart(false, g_jigsawLvl);
}

// Acts as a toggle: the animation is chosen from the old flag, then the flag is flipped. While the
// board is guiding the press does nothing, and with autoPlay set it starts the board's autoplay
// instead of pausing.
void CJigsawGameLayer::onPause(engine::Ref*, engine::Control::EventType) {
    if (_board && _board->isGuiding()) return;
    if (CbCfg::instance()->autoPlay) {
        if (_board) _board->autoplayStart();
        return;
    }
    playButtonSound();
    playAnimation(_paused ? "pause_out" : "pause_in", nullptr, false);
    _ctrlGamePause(!_paused);
}

// Goes through onPause so that sound, animation and flag change together. This also means that
// onPause's early returns apply here and leave _paused as it was.
void CJigsawGameLayer::_closePausePop() {
    if (_paused) onPause(nullptr, engine::Control::EventType::TOUCH_UP_INSIDE);
}

// Restarts from the pause popup at once, without waiting for an animation. The finished mark is
// cleared and saved, and the popup closed, before _onStart, so the level does not begin with the
// old mark or the pause flag still set.
void CJigsawGameLayer::onRestartPop(engine::Ref*, engine::Control::EventType) {
    jigsawData::getInstance()->sendJigsawEndTestEvent(1);
    if (_board && _board->bePiecesAllinBottomStyle() && _tray) _tray->clearCells();
    playButtonSound();
    // The key joins size and level: level 12 at size 2 gives 20012. It stays unique only while
    // level numbers are below 10000. The other restart, onBack and onBackReal build it the same
    // way, so the formula must change in all of them together.
    const int code = _level + test_jigsaw_sizeType * 10000;
    CDataCenter* profile = CDataCenter::instance();
    profile->_finishedJigsawDic[std::to_string(code)] = 0;
    profile->saveData();
    _closePausePop();
    jigsawData::getInstance()->setDiffLevelState(_level, test_jigsaw_sizeType * 2, 0);
    _onStart(true, _level);
    onEvent("onRestartPop");
}

// Restarts from the win panel. The difficulty state is reset at once, but the finished mark and
// _onStart wait for the end of "out_win", so the level is not rebuilt while the panel is still
// leaving.
void CJigsawGameLayer::onRestartOver(engine::Ref*, engine::Control::EventType) {
    playButtonSound();
    jigsawData::getInstance()->setDiffLevelState(_level, test_jigsaw_sizeType * 2, 0);
    engine::WeakPtr<CJigsawGameLayer> self(this);
    playAnimation(
        "out_win",
        [self] {
            // The animation may end after the layer is gone; then neither the profile nor the
            // level is touched.
            CJigsawGameLayer* layer = self.get();
            if (!layer) return;
            const int code = layer->_level + test_jigsaw_sizeType * 10000;
            CDataCenter* profile = CDataCenter::instance();
            profile->_finishedJigsawDic[std::to_string(code)] = 0;
            profile->saveData();
            layer->_onStart(true, layer->_level);
            onEvent("onRestartOver");
        },
        true);
}

// The click sound comes before the guiding check, so a press during the tutorial is heard but
// gives no hint and asks for no ad. Otherwise the hint step runs only from the ad call's callback.
void CJigsawGameLayer::onHitClick(engine::Ref*, engine::Control::EventType) {
    PzCoreAudio::instance().playEFSound(kHintSound, -1);
    if (_board && _board->isGuiding()) return;
    // The interstitial may close after the level was left: the hint goes only to a layer that still exists.
    engine::WeakPtr<CJigsawGameLayer> self(this);
    showInterstitialAd(
        kHintPage,
        [self] {
            CJigsawGameLayer* layer = self.get();
            if (layer && layer->_board) layer->_board->onHitOneStep();
        },
        false);
}

void CJigsawGameLayer::onShowMask(engine::Ref*, engine::Control::EventType) {
    if (_hintPicture) {
        if (_hintPicture->isVisible()) {
            _hintPicture->setVisible(false);
        } else {
            _hintPicture->setVisible(true);
            // Opacity is set on each showing, so a value left over from before the picture was
            // hidden does not carry over.
            _hintPicture->setOpacity(kHintOpacity);
        }
    }
    // During the tutorial a press on this button also puts away the tap prompt.
    if (_board && _board->isGuiding()) onGuideShowTeachClickLayerEnd(true);
}

// Empties and hides the tray when the level is over. It acts only in the style that keeps pieces
// at the bottom; the parent node is hidden even if the tray itself was not built.
void CJigsawGameLayer::jigsawScrollViewOver() {
    if (_board && _board->bePiecesAllinBottomStyle()) {
        if (_tray && _trayBase) {
            _tray->clearCells();
            _tray->setVisible(false);
            _trayBase->setVisible(false);
        }
        if (engine::Node* trayParent = getMember("lnClassicJigsaw")) trayParent->setVisible(false);
    }
}

// The tray goes first so that the win panel does not come in over leftover pieces. The next button
// is enabled and shown again whatever state it was left in.
void CJigsawGameLayer::openOverLayer() {
    jigsawScrollViewOver();
    playAnimation("in_win", nullptr, true);
    setButtonEnabled(getMember("btnNextGame"), true, true);
}

// Brings the zoomed board back to full view. At a zoom of exactly 1 it returns early and leaves
// the position alone. Otherwise the zoom takes 0.5 s and the container slides to the origin from
// 0.6 s to 1.6 s.
void CJigsawGameLayer::restoreLayer() {
    if (!_boardView || _boardView->getZoomScale() == 1.0f) return;
    // Stops actions already running on the view, which could work against the new zoom.
    _boardView->stopAllActions();
    _boardView->setZoomScaleInDuration(1.0f, kRestoreZoomSeconds);
    engine::Node* content = _boardView->getContainer();
    if (!content) return;
    auto* move =
        kelream::EaseBezierByTimeAction::create(engine::MoveTo::create(kRestoreMoveSeconds, engine::Vec2(0, 0)));
    if (!move) return;
    move->setBezierParamer(0.09f, 0, 0, 0.99f);
    content->runAction(engine::Sequence::create({engine::DelayTime::create(kRestoreWaitSeconds), move}));
}

// Can be called ahead of time to take the loading cost before the win: once the skeleton exists,
// further calls return at once. If creation fails the pointer stays null and the next call tries
// again.
void CJigsawGameLayer::cacheAllCompletedOverSkel() {
    if (_overSkel) return;
    engine::TextureCache* textures = engine::TextureCache::getInstance();
    textures->addImage("Jigsaw_gameover.png");
    textures->addImage("Jigsaw_gameover2.png");
    _overSkel = engine::SkeletonAnimation::createWithFiles(kOverSkelData, kOverSkelAtlas, 1.0f);
    if (!_overSkel) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    _overSkel->setPosition(engine::Vec2(window.width * 0.5f, window.height * 0.5f + kOverSkelYOffset));
    addChild(_overSkel, 10000);
    _overSkel->setVisible(false);
}

// Returns how long the animation stays on screen, for callers that must wait: 2 s of animation
// gives 2.3 s. Without a skeleton it returns 0, so there is nothing to wait for.
float CJigsawGameLayer::playAllCompletedOverSkel() {
    cacheAllCompletedOverSkel();
    if (!_overSkel) return 0;
    _overSkel->setVisible(true);
    // Clearing first lets a repeated play start afresh instead of over what the last one left on
    // its tracks.
    _overSkel->clearTracks();
    _overSkel->setAnimation(1, kOverSkelAnimation, false);
    const float shown = _overSkel->getDuration(kOverSkelAnimation) + 0.3f;
    engine::WeakPtr<CJigsawGameLayer> self(this);
    scheduleOnce(
        [self](float) {
            CJigsawGameLayer* layer = self.get();
            if (layer && layer->_overSkel) layer->_overSkel->setVisible(false);
        },
        shown, kOverSkelHideKey);
    return shown;
}

// Leads to one of three ends: the wall after the last level, the tip when the next level is
// locked, or the next level once the win panel has left. With 20 levels and 19 opened, leaving
// level 19 makes next 20, which passes the first test and stops at the tip.
void CJigsawGameLayer::onNextGame(engine::Ref*, engine::Control::EventType) {
    playButtonSound();
    engine::WeakPtr<CJigsawGameLayer> self(this);
    // Marks the ad as due only if the board's level is finished; checkShowOverAd then uses up the
    // mark.
    const auto after = [self] {
        CJigsawGameLayer* layer = self.get();
        if (layer && layer->_board && layer->_board->beFinishedCurLvl()) {
            layer->_overAdPending = true;
            layer->checkShowOverAd(kOverAdDelay);
        }
    };
    // The cut piece images are freed only when the win panel is left: the tip keeps the player on it, and
    // the share video still draws the pieces.
    const auto freePieces = [self] {
        CJigsawGameLayer* layer = self.get();
        if (layer && layer->_board) dealRleaseJigsawPieces(layer->_board->getLevelCfg());
    };
    const int next = _level + 1;
    if (next > CbCfg::instance()->lvlsCnt) {
        freePieces();
        after();
        onBackReal(nullptr);
        return;
    }
    if (next > CDataCenter::instance()->_openedJigsawCnt) {
        _openTipLayer();
        return;
    }
    playAnimation(
        "out_win",
        [self, after, freePieces, next] {
            CJigsawGameLayer* layer = self.get();
            if (!layer) return;
            // Must run before _onStart: it takes the level to free from the board's current
            // configuration.
            freePieces();
            after();
            // These two calls take an index one below the level number, so level 5 is asked about
            // as 4. If the level is not downloaded or an ad is due for it, the player goes to the
            // wall, and _backForAd makes backStep report "backForAD" as the reason.
            if (CDataCenter::instance()->hasDownloaded(next - 1) && !_toShowJigsawAD(next - 1)) {
                layer->_onStart(false, next);
                Recovery::getInstance()->toNextJigsaw(next);
                onEvent("onNextGame");
                return;
            }
            layer->_backForAd = true;
            // The null sender tells onBackReal not to ask for the ad again, since after() has just
            // done so.
            layer->onBackReal(nullptr);
        },
        true);
}

// A tip already open blocks a second one. If loading fails the pointer stays null, so the next
// press tries again.
void CJigsawGameLayer::_openTipLayer() {
    if (_tipLayer) return;
    const char* file = g_TBTest.isOrbelJewelStyle() ? kTipFile : kTipFilePlain;
    _tipLayer = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(file, this));
    if (!_tipLayer) return;
    presentModalViewDirectO(_tipLayer, true, engine::Vec2(), nullptr, nullptr);
    playAnimationOther(_tipLayer, "inAni", nullptr, false);
}

// Runs done at once when no tip is open, otherwise after "closeAni" and the dismissal. If the
// layer has gone by then, done is dropped.
void CJigsawGameLayer::_closeTipLayer(const Callback& done) {
    if (!_tipLayer) {
        if (done) done();
        return;
    }
    engine::WeakPtr<CJigsawGameLayer> self(this);
    engine::WeakPtr<QCoreLayer> tip(_tipLayer.get());
    _tipLayer->playAnimation(
        "closeAni",
        [self, tip, done] {
            CJigsawGameLayer* layer = self.get();
            if (!layer) return;
            if (QCoreLayer* view = tip.get()) layer->dismissModalViewDirectO(view, nullptr);
            if (done) done();
            // Cleared only if it still points to the tip that was closed, so another one set in
            // the meantime is kept.
            if (layer->_tipLayer.get() == tip.get()) layer->_tipLayer = nullptr;
        },
        false);
}

void CJigsawGameLayer::onTipClose(engine::Ref*, engine::Control::EventType) {
    _closeTipLayer(nullptr);
}

void CJigsawGameLayer::onTipOk(engine::Ref*, engine::Control::EventType) {
    // The flag stops a second tap during the closing animation from switching the scene twice.
    if (_tipOkPressed) return;
    _tipOkPressed = true;
    playButtonSound();
    engine::WeakPtr<CJigsawGameLayer> self(this);
    _closeTipLayer([self] {
        CJigsawGameLayer* layer = self.get();
        if (!layer) return;
        // Progress is saved before the scene change is requested.
        if (layer->_board) layer->_board->saveWhenAppTerminate();
        GoToTembrilGameScene(0);
        layer->checkShowOverAd(kOverAdDelay);
    });
}

void CJigsawGameLayer::onBack(engine::Ref* sender, engine::Control::EventType) {
    // Keeps a second tap from sending the quit events again and starting the exit twice.
    if (_backPressed) return;
    _backPressed = true;
    playButtonSound();
    jigsawData::getInstance()->sendJigsawEndTestEvent(2);
    // The level code is sent negated: level 12 at size 2 goes out as -20012.
    onEvent_quitLevel(kQuitLevelKind, -(_level + test_jigsaw_sizeType * 10000), "");
    onBackReal(sender);
}

// The common way out for the back button and onNextGame. With finishOnBack set, leaving counts as
// finishing. A restart sets the first mark back to 0 but leaves the ever-finished mark alone,
// which is why the two are kept apart.
void CJigsawGameLayer::onBackReal(engine::Ref* sender) {
    if (CbCfg::instance()->finishOnBack) {
        CDataCenter* profile = CDataCenter::instance();
        const std::string key = std::to_string(_level + test_jigsaw_sizeType * 10000);
        profile->_finishedJigsawDic[key] = 1;
        profile->saveData();
        if (profile->_everFinishedJigsawDic[key] == 0) {
            profile->_everFinishedJigsawDic[key] = 1;
            profile->saveData();
        }
    }
    engine::WeakPtr<CJigsawGameLayer> self(this);
    playAnimation(
        "out",
        [self] {
            if (CJigsawGameLayer* layer = self.get()) layer->backStep();
        },
        true);
    // A sender means the back button was pressed. The ad check runs right after the animation is
    // started, not at its end.
    if (sender) checkShowOverAd(kOverAdDelay);
}

// Runs when the "out" animation has ended. The board is saved first, then its state is passed to
// the gallery. curPlayIdx counts from 0, so level 12 is sent as 11. Without a board both finish
// flags are 0.
void CJigsawGameLayer::backStep() {
    if (_board) _board->saveWhenAppTerminate();
    JigsawSceneParams params;
    params["type"] = "back";
    params["curPlayIdx"] = _level - 1;
    params["finish"] = _board && _board->beFinishedCurLvl() ? 1 : 0;
    params["storyMode"] = _storyMode ? 1 : 0;
    params["bookIdx"] = _bookIdx;
    params["everFinished"] = _board && _board->getEverFinished() ? 1 : 0;
    params["backReason"] = _backForAd ? "backForAD" : "";
    _toGalleryScene(params);
}

void CJigsawGameLayer::_preloadAdLevel() {
    preloadInterstitialAd(shouldPreloadBeforeAd() ? "Before" : "After");
}

// Works once per mark: the flag is cleared after the request, so the calls from onNextGame,
// onTipOk and onBackReal cannot ask twice for one finished level.
void CJigsawGameLayer::checkShowOverAd(float delay) {
    if (!_overAdPending) return;
    dealShowOverFb(beAdCanShould(), delay, false);
    _overAdPending = false;
}
