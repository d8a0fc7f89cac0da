/// A wall frame: its timelines, picture, progress and buttons, the start rules by level kind with the video
/// gate, the download events, the road into the level and the animated finished picture from the pool.
#include "jigsaw/scenes/CJigsawFrame.h"

#include <algorithm>
#include <climits>

#include "ad/GameAdFunctions.h"
#include "engine/actions/TweenActions.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Sprite.h"
#include "engine/widgets/TableView.h"
#include "gemGame/rules/GameData.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawDownload.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawLogo.h"
#include "jigsaw/scenes/CJigsawMapLayer.h"
#include "jigsaw/scenes/CSkelPoolSync2.h"
#include "jigsaw/scenes/ObButton.h"
#include "kelream/SceneEntry.h"
#include "ui/QCoreLayer.h"
#include "util/PzCoreAudio.h"
#include "util/PzLabel.h"
#include "util/PzNode.h"
#include "util/PzRes.h"

namespace {

constexpr int kVideoProgressTag = 0x7a11;
// The percent thresholds here are compared with a strict > against whole percents, so 20 takes
// effect from 21, 89 from 90 and 10 from 11.
constexpr int kVideoMarkPercent = 20;
constexpr int kVideoUnlockPercent = 89;
constexpr int kDownloadVideoPercent = 10;
constexpr const char* kBuildKey = "unlock_complete_build";
constexpr const char* kVideoPage = "revive";
constexpr const char* kInterstitialPage = "After";
/// The data centre lays an animated logo out over 285 x 380 points; the frame's window is 420 x 560.
constexpr float kAnimatedLogoFill = 420.0f / 285.0f;
// Names without an extension; enterGameClick adds ".png" to each before it preloads them.
const std::vector<std::string> kPieceSheets = {"pJigsawShadowUp", "pJigsawShadowDown", "pJigsawLine", "pJigsawLight",
                                               "pJigsaw"};

// The dictionary is keyed by the level number as text, which is one more than the frame index, so
// callers pass _index + 1. A stored 0 counts as not finished, and looking up with find adds no
// entry for an unknown level.
bool everFinished(int level) {
    const auto found = g_data->_everFinishedJigsawDic.find(std::to_string(level));
    return found != g_data->_everFinishedJigsawDic.end() && found->second != 0;
}

// Frames beyond the table share its last entry: with three quotas, frame 7 reads quotas[2]. A
// negative frame or an empty table gives 0, which the caller must check before dividing by it.
int quotaOf(int frame) {
    const std::vector<int>& quotas = g_bCfg->lvlOpenPieces;
    if (frame < 0 || quotas.empty()) return 0;
    return quotas[static_cast<size_t>(std::min<int>(frame, static_cast<int>(quotas.size()) - 1))];
}

bool filesOnDevice(const jigsawLevelCfg& level) {
    return !level.isOnline() || level.downloaded;
}

}  // namespace

// If init fails, release gives up the reference from new and the caller gets null. On success the
// frame is autoreleased, so the caller has to attach or retain it.
CJigsawFrame* CJigsawFrame::create(int index, CJigsawMapLayer* wall) {
    auto* frame = new CJigsawFrame();
    if (!frame->init(index, wall)) {
        frame->release();
        return nullptr;
    }
    frame->autorelease();
    return frame;
}

// The download listener is registered with the dispatcher and not bound to this node, so it has to
// be taken out by hand. It is still null when init failed before registering it.
CJigsawFrame::~CJigsawFrame() {
    if (_downloadListener)
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_downloadListener);
}

// Index and wall are stored first because updateUI at the end reads both, and that call also needs
// the loaded frame layer. A scene that cannot be read, or whose root is not a QCoreLayer, makes
// init fail.
bool CJigsawFrame::init(int index, CJigsawMapLayer* wall) {
    _index = index;
    _wall = wall;
    if (!Node::init()) return false;
    _frameLayer = dynamic_cast<QCoreLayer*>(pz::stb::loadFromSTB(kFrameScene, this));
    if (!_frameLayer) {
        engine::log("CJigsawFrame: %s cannot be read", kFrameScene);
        return false;
    }
    _frameLayer->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(_frameLayer);
    _progressLabel = _frameLayer->getMember<engine::Label>("lbProgress");
    if (engine::Node* debug = _frameLayer->getMember("lbDebug")) {
        debug->setVisible(!g_release);
        // The debug text is the zero-based index, so frame 4 shows "4" although it starts level 5.
        if (auto* label = dynamic_cast<engine::Label*>(debug)) label->setString(std::to_string(index));
    }
    engine::WeakPtr<CJigsawFrame> self(this);
    _downloadListener =
        getEventDispatcher()->addCustomEventListener(kJigsawDownloadingEvent, [self](engine::EventCustom* event) {
            // Locking the weak pointer yields a strong reference, which keeps the frame alive
            // until onDownloading returns even if the handler causes it to be removed.
            if (engine::RefPtr<CJigsawFrame> frame = self.lock()) frame->onDownloading(event);
        });
    updateUI(false, false);
    return true;
}

// Returns a pointer into the global level list, or null for an index outside it. Fetch it anew for
// each use instead of storing it, since a change of the list can invalidate it.
const jigsawLevelCfg* CJigsawFrame::level() const {
    if (_index < 0 || _index >= static_cast<int>(g_levelsCfgArr.size())) return nullptr;
    return &g_levelsCfgArr[static_cast<size_t>(_index)];
}

void CJigsawFrame::playAnimation(const std::string& name, const Callback& callback) {
    // Any other timeline clears the flag, so onEnter replays "unlock_tech" only if it was the last
    // one asked for.
    _replay = name == "unlock_tech";
    _lastAnimation = name;
    if (_frameLayer) _frameLayer->playAnimation(name, callback, false);
}

void CJigsawFrame::updateUI(bool justCompleted, bool withBuild) {
    const bool finished = everFinished(_index + 1);
    const int opened = g_data->_openedJigsawCnt;
    // The opened count doubles as the index of the next frame to open: with 3 opened, frames 0 to
    // 2 are open, frame 3 is collecting pieces and later ones wait. A finished mark has no effect
    // on the timeline of a frame that is not open.
    const bool open = _index < opened;
    std::string name = "lock_1";
    if (open && finished) {
        name = justCompleted ? "unlock_complete" : "unlock_finish";
    } else if (open) {
        // The hinting timeline is kept for the first frame while it is the sole open one and more
        // than four games have been finished.
        const bool hint = opened == 1 && _index == 0 && GameData::SharedData()->finishedGames > 4;
        name = hint ? "unlock_tech" : "unlock";
    }
    // In the building styles the frame stays hidden for kBuildDelay seconds while wall touches and
    // the start button are off. Both come back in the callback of the frame's timeline, so a
    // timeline name chosen above must exist in the scene for the wall to become usable again.
    if (withBuild && shouldBuildWall() && _wall) {
        _wall->setWallTouchEnabled(false);
        _wall->setPzNodeVisible("lnStartBtn", false);
        _frameLayer->setVisible(false);
        engine::WeakPtr<CJigsawMapLayer> wall(_wall);
        scheduleOnce(
            [this, name, wall](float) {
                PzCoreAudio::instance().playEFSound(g_bCfg->picOnWallSound, -1);
                _frameLayer->setVisible(true);
                playAnimation(name, [wall] {
                    if (engine::RefPtr<CJigsawMapLayer> layer = wall.lock()) {
                        layer->setWallTouchEnabled(true);
                        layer->setPzNodeVisible("lnStartBtn", true);
                    }
                });
            },
            kBuildDelay, kBuildKey);
    } else {
        playAnimation(name, nullptr);
    }
    // Runs at once even when the timeline is delayed, so picture and buttons are already set when
    // the hidden layer is shown.
    updateUI(open, finished, justCompleted, withBuild);
}

void CJigsawFrame::updateUI(bool opened, bool finished, bool justCompleted, bool) {
    const jigsawLevelCfg* record = level();
    engine::Node* logo = _frameLayer->getMember("lnLogo");
    if (record && logo) {
        // The still picture is wanted here whatever style the level has. The style is changed in a
        // copy because record points into the shared level list, where checkCreateOverSkelASync
        // still needs the real value.
        jigsawLevelCfg copy = *record;
        copy.logoStyle = kLogoPicture;
        engine::Node* picture = createJigsawSceneLogoMap(copy, !opened, finished, justCompleted ? 1.0f : 0.0f, 0);
        // A pooled picture is kept for reuse: it leaves without its clean-up.
        if (_animatedPicture) _animatedPicture->removeFromParentAndCleanup(false);
        _animatedPicture = nullptr;
        // The pooled picture has to be out of the node before this line, or it would be removed
        // along with the other children.
        logo->removeAllChildren();
        if (picture) pz::node::addNode2Center(logo, picture, 0);
        _staticPicture = picture;
    }
    if (justCompleted && !_animationRequested) checkCreateOverSkelASync();
    if (engine::Node* progress = _frameLayer->getMember("lnProgress")) progress->setScale(g_bCfg->wallPicScale);
    // In the building styles the picture of an unfinished frame stays hidden, so a picture appears
    // on the wall once its level is done.
    if (logo && shouldBuildWall()) logo->setVisible(finished);
    if (!_progressTimer) {
        if (auto* sprite = _frameLayer->getMember<engine::Sprite>("spProgress"))
            _progressTimer = pz::progress::createProgressRad(sprite);
    }
    if (opened) {
        if (!finished) {
            // With the files present the badge follows the video gate. For an online level without
            // files it is switched on when the button is first made, and the first tap starts the
            // download instead of the level.
            if (record && filesOnDevice(*record)) {
                if (!_startButton) _startButton = makeButton("btnStartJigsaw", 1.1f, 10);
                updateShowVideoLogo();
            } else if (!_startButton) {
                _frameLayer->setPzNodeVisible("spVideoLogo", true);
                _startButton = makeButton("btnStartJigsaw", 1.1f, 10);
            }
            setProgress(100);
        } else {
            if (!_finishedButton) _finishedButton = makeButton("spKuangBtn", 1.025f, 5);
            // The finished picture itself is the button now.
            if (_startButton) _startButton->setVisible(false);
        }
        return;
    }
    const int quota = quotaOf(_index);
    // Leftover pieces belong to the next frame to open. With 3 opened, 12 pieces left and a quota
    // of 20, frame 3 shows 60 percent and "12/20", while frame 4 shows 0. A quota of 0 gives 0
    // percent instead of a division by zero.
    const int collected = _index == g_data->_openedJigsawCnt ? g_data->_jigsawPiecesLeft : 0;
    setProgress(quota > 0 ? collected * 100.0f / quota : 0);
    setProgressText(std::to_string(collected) + "/" + std::to_string(quota));
}

// Turns a sprite of the scene into a button; the start and finished buttons share onStartJigsaw as
// their click. Returns null if the sprite is missing or has no parent, and updateUI then tries
// again on its next call because the member is still null.
ObButton* CJigsawFrame::makeButton(const char* member, float pressScale, float moveThreshold) {
    auto* sprite = _frameLayer->getMember<engine::Sprite>(member);
    if (!sprite || !sprite->getParent()) return nullptr;
    ObButton::sObBtnCfg cfg;
    engine::WeakPtr<CJigsawFrame> self(this);
    cfg.click = [self](ObButton* button) {
        if (engine::RefPtr<CJigsawFrame> frame = self.lock()) frame->onStartJigsaw(button);
    };
    // Moving past the threshold cancels the press, so dragging the wall from on top of a frame
    // does not start its level.
    cfg.cancelsOnMove = true;
    cfg.scalesOnPress = true;
    cfg.pressScale = pressScale;
    cfg.normalScale = 1.0f;
    cfg.moveThreshold = moveThreshold;
    cfg.frameHitTest = false;
    return ObButton::create(sprite, cfg);
}

void CJigsawFrame::setProgress(float percent) {
    if (_progressTimer) _progressTimer->setPercentage(percent);
}

void CJigsawFrame::setProgressText(const std::string& text) {
    if (_progressLabel) _progressLabel->setString(text);
}

bool CJigsawFrame::beOnlineJigsaw(int index) {
    return index >= 0 && index < static_cast<int>(g_levelsCfgArr.size()) &&
           g_levelsCfgArr[static_cast<size_t>(index)].isOnline();
}

// Does not check that the index is a built-in level; both callers test beOnlineJigsaw first. Index
// 5 passes without a video, while index 6 is gated until its seen mark is set or the level has
// been finished once.
bool CJigsawFrame::shouldShowVideoAdOnBuildInJigsaws(int index) {
    return !g_data->beOnlineJigsawScanedVideoAd(index) && index > kLastUngatedBuiltIn && !everFinished(index + 1);
}

void CJigsawFrame::updateShowVideoLogo() {
    // For online levels the seen mark alone decides; having finished the level does not lift the
    // badge as it does for built-in ones.
    const bool shown = beOnlineJigsaw(_index) ? !g_data->beOnlineJigsawScanedVideoAd(_index)
                                              : shouldShowVideoAdOnBuildInJigsaws(_index);
    _frameLayer->setPzNodeVisible("spVideoLogo", shown);
}

void CJigsawFrame::onStartJigsaw(ObButton*) {
    const jigsawLevelCfg* record = level();
    if (!record || _entering) return;
    if (beOnlineJigsaw(_index)) {
        // The seen mark is kept by index and outlives a changed list or a lost folder: files come first.
        if (!filesOnDevice(*record)) {
            g_data->checkDownloadJigsawsByIdx(_index, false);
            // onDownloading shows a video during a download only if this flag says that a tap
            // started it.
            _manualDownload = true;
        } else if (g_data->beOnlineJigsawScanedVideoAd(_index)) {
            enterGameClick();
        } else {
            runVideoProgress();
        }
        return;
    }
    if (shouldShowVideoAdOnBuildInJigsaws(_index)) {
        runVideoProgress();
    } else {
        enterGameClick();
    }
}

void CJigsawFrame::runVideoProgress() {
    // One progress at a time; a second tap while it runs changes nothing.
    if (getActionByTag(kVideoProgressTag)) return;
    // The three latches are reset for each run, because every one-time step of onVideoProgressStep
    // depends on them.
    _videoProgressStarted = false;
    _videoMarked = false;
    _videoUnlockShown = false;
    engine::WeakPtr<CJigsawFrame> self(this);
    auto* progress = engine::ActionFloat::create(kVideoProgressSeconds, 0.0f, 1.0f, [self](float value) {
        if (engine::RefPtr<CJigsawFrame> frame = self.lock()) frame->onVideoProgressStep(value);
    });
    progress->setTag(kVideoProgressTag);
    runAction(progress);
}

// Called by the action with a value from 0 to 1. The percent is cut, not rounded: 0.215 gives 21.
// Steps may jump over percents, so each event tests for "past the threshold" and has a latch,
// which neither misses nor repeats it.
void CJigsawFrame::onVideoProgressStep(float value) {
    const int percent = static_cast<int>(value * 100);
    if (!_videoProgressStarted) {
        _videoProgressStarted = true;
        playAnimation("download", nullptr);
    }
    setProgress(static_cast<float>(percent));
    setProgressText(std::to_string(percent) + "%");
    if (percent > kVideoMarkPercent && !_videoMarked) {
        _videoMarked = true;
        // The mark is set and saved before the ad is requested, so it does not depend on how the
        // ad ends. It also has to precede the unlock step below, where updateShowVideoLogo reads
        // it to take the badge away.
        g_data->setOnlineJigsawScanedVideoAd(_index);
        g_data->saveData();
        if (hasVideoAd(kVideoPage)) {
            engine::WeakPtr<CJigsawFrame> self(this);
            showVideoAd(
                kVideoPage, nullptr, nullptr,
                [self] {
                    engine::RefPtr<CJigsawFrame> frame = self.lock();
                    if (!frame) return;
                    // Stopping the actions ends the running progress too, so the unlock step past
                    // 89 percent is not reached in this run and the ring goes back to empty.
                    frame->stopAllActions();
                    frame->setProgress(0);
                    frame->setProgressText("0%");
                },
                true);
        } else {
            showInterstitialAd(kInterstitialPage, nullptr, false);
        }
    }
    if (percent > kVideoUnlockPercent && !_videoUnlockShown) {
        _videoUnlockShown = true;
        playAnimation("unlock_tech", nullptr);
        updateShowVideoLogo();
    }
}

void CJigsawFrame::onDownloading(engine::EventCustom* event) {
    const pz::Json* data = event ? event->payload<pz::Json>() : nullptr;
    // Every frame listens to the same event, so each one picks out its own index. Frames that are
    // not open yet, or that have no start button, ignore it below.
    if (!data || (*data)["jigsawIdx"].int_value() != _index) return;
    if (_index >= g_data->_openedJigsawCnt || !_startButton) return;
    const int status = (*data)["status"].int_value();
    const int progress = (*data)["progress"].int_value();
    if (status == kJigsawProgress) {
        // Progress events repeat; the latch plays the timeline at the first one instead of
        // restarting it with each.
        if (!_downloadShown) {
            _downloadShown = true;
            playAnimation("download", nullptr);
        }
        setProgress(static_cast<float>(progress));
        setProgressText(std::to_string(progress) + "%");
        if (progress > kDownloadVideoPercent && _manualDownload && !_downloadVideoShown) {
            _downloadVideoShown = true;
            showVideoAd(kVideoPage, nullptr, nullptr, nullptr, true);
        }
    } else if (status == kJigsawDone) {
        playAnimation("unlock", nullptr);
        updateShowVideoLogo();
        // Played last, so that _replay is set and the frame starts this timeline again when it
        // next enters the scene.
        playAnimation("unlock_tech", nullptr);
        setProgress(100);
    } else if (status == kJigsawFailed) {
        playAnimation("unlock", nullptr);
        if (_wall) _wall->showWifiLayer();
    }
}

void CJigsawFrame::enterGameClick() {
    if (_entering) return;
    _entering = true;
    // Slot and cell are raised so that the entering frame is drawn above its neighbours while its
    // timeline plays.
    if (engine::Node* slot = getParent()) slot->setLocalZOrder(INT_MAX);
    if (_cell) _cell->setLocalZOrder(INT_MAX);
    std::vector<std::string> sheets;
    sheets.reserve(std::size(kPieceSheets));
    for (const std::string& sheet : kPieceSheets)
        sheets.push_back(sheet + ".png");
    pz::res::preloadMultiTexturesAsync(sheets, nullptr, "");
    const int level = _index + 1;
    engine::WeakPtr<CJigsawFrame> self(this);
    // The callback captures the level by value and the frame weakly, so it can open the level even
    // if the frame has gone by then. A scene without children counts as unreadable.
    playAnimation("enterGame", [self, level] {
        const char* file = g_bCfg->autoPlay ? kAutoPlayLevelScene : kLevelScene;
        engine::Scene* scene = createQcoreLayerSceneFromSTb(file, pz::Json::object({{"playLvl", level}}));
        if (scene && scene->getChildrenCount() > 0) {
            engine::Director::getInstance()->replaceScene(scene);
            return;
        }
        // Without the level the player stays on the wall, which takes touches again.
        engine::log("CJigsawFrame: scene %s cannot be read", file);
        if (engine::RefPtr<CJigsawFrame> frame = self.lock()) {
            frame->_entering = false;
            if (frame->_wall) frame->_wall->playAnimation("in", nullptr, false);
        }
    });
    // The wall leaves while the frame's own timeline runs; the "in" timeline in the failure branch
    // undoes this.
    if (_wall) _wall->playAnimation("out", nullptr, true);
}

bool CJigsawFrame::isNearScreen() const {
    // Without a wall the answer is false, so a picture arriving from the pool is then not taken.
    return _wall && _wall->isNearScreen(_contentX);
}

void CJigsawFrame::checkCreateOverSkelASync() {
    const jigsawLevelCfg* record = level();
    if (!record || _animationRequested || _animatedPicture) return;
    if (record->logoStyle != kLogoAnimated || _index >= g_data->_openedJigsawCnt || !everFinished(_index + 1)) return;
    // Set before the request: if the pool answers at once, the callback clears the flag, and
    // setting it afterwards would block later requests for good.
    _animationRequested = true;
    engine::WeakPtr<CJigsawFrame> self(this);
    // The answer may come after the frame has gone (the wall was left): it reaches only a frame that exists.
    CSkelPoolSync2::instance()->shouldCreateSkel(*record, false, true, 0, [self](engine::Node* picture) {
        engine::RefPtr<CJigsawFrame> frame = self.lock();
        if (!frame) return;
        // Cleared before the checks, so an answer turned down because the frame has scrolled away
        // can be asked for again.
        frame->_animationRequested = false;
        if (!picture || !frame->isNearScreen() || frame->_animatedPicture) return;
        engine::Node* logo = frame->_frameLayer->getMember("lnLogo");
        if (!logo) return;
        // Holds the picture while it has no parent between leaving its old one and joining this
        // logo.
        const engine::RefPtr<engine::Node> held(picture);
        if (picture->getParent()) picture->removeFromParentAndCleanup(false);
        if (frame->_staticPicture) frame->_staticPicture->setVisible(false);
        // The scale is about 1.474, which takes 285 x 380 points to 420 x 560.
        picture->setScale(kAnimatedLogoFill);
        pz::node::addNode2Center(logo, picture, 0);
        frame->_animatedPicture = picture;
    });
}

void CJigsawFrame::dropAnimatedPicture() {
    // The still picture was hidden, not removed, when the animated one arrived, so showing it
    // again is enough. Without an animated picture nothing changes, which lets onExit call this in
    // any state.
    if (!_animatedPicture) return;
    _animatedPicture->removeFromParentAndCleanup(false);
    _animatedPicture = nullptr;
    if (_staticPicture) _staticPicture->setVisible(true);
}

void CJigsawFrame::onEnter() {
    Node::onEnter();
    if (_replay) playAnimation("unlock_tech", nullptr);
}

void CJigsawFrame::onExit() {
    // The pooled picture must survive this frame's clean-up for its next use.
    dropAnimatedPicture();
    Node::onExit();
}
