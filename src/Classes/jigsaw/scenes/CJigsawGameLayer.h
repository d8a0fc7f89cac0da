/// The jigsaw level screen. It owns one level's board, the zoomable view that shows it, the piece tray under it
/// with the shape display of dragged pieces, the pause, tip, win and share screens and the tutorial display.
/// It routes the level's touches (tutorial first, then board, board view, tray, shape display), moves single
/// pieces between board and tray, and leaves for the next level, the picture wall or the line game.
/// Made from "gem_jg_gameLayer.kelream" (or "jg_gameLayer.kelream") by its node loader; the code is spread over
/// CJigsawGameLayer*.cpp by topic: set-up, touches, buttons, tutorial, share.
#pragma once

#include <string>
#include <vector>

#include "engine/core/EventDispatcher.h"
#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/ProgressTimer.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/scenes/jigsawContainerKitDelegate.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/jigsawShapeDisplayContoller.h"
#include "jigsaw/scenes/jigsawSubMaskContainer.h"
#include "jigsaw/scenes/pbMapScrollView.h"
#include "ui/GameNodeLoaders.h"
#include "ui/QGameLayer.h"
#include "util/Json.h"

namespace engine {
class ClippingNode;
class DrawNode;
class EventListenerCustom;
class EventListenerTouchAllAtOnce;
class Label;
class LayerColor;
class ProgressTimer;
class RenderTexture;
class Scale9Sprite;
class SkeletonAnimation;
class Sprite;
}  // namespace engine

namespace PZPRO {
class pbMapScrollView;
}

class CJigsawBoard;
class jigsawButtonGroupContainer;
class jigsawScrollView;
class jigsawScrollViewContainer;
class jigsawShapeDisplayContoller;
class jigsawSubMaskContainer;

class CJigsawGameLayer : public QGameFbLayer, public jigsawContainerKitDelegate, public IJigsawBoardScene {
public:
    // Stored and scene-file names; the spelling must stay.
    static constexpr const char* kClassName = "CJigsawGameLayer";
    static constexpr const char* kSceneFile = "gem_jg_gameLayer.kelream";
    static constexpr const char* kSceneFilePlain = "jg_gameLayer.kelream";
    static constexpr const char* kSceneFileAutoPlay = "jg_gameLayerAutoPlay.kelream";
    static constexpr const char* kTipFile = "gem_jigsawNextTip.kelream";
    static constexpr const char* kTipFilePlain = "jigsawNextTip.kelream";
    static constexpr const char* kTeachFile = "teach.kelream";
    static constexpr const char* kTeachClickFile = "teach_dianji.kelream";
    static constexpr const char* kHandOpenFile = "jg_handopen.kelream";
    static constexpr const char* kShareFile = "shareLayer.kelream";
    static constexpr const char* kVideoPercentEvent = "VMPercent";
    static constexpr const char* kBackgroundEvent = "appEnterBackground";

    // Keys of the layer's one-shot timers.
    static constexpr const char* kOverSkelHideKey = "pAllCompletedOverSkelHide";
    static constexpr const char* kZoomCompletedKey = "ZoomCompleted";
    static constexpr const char* kZoomSkelHideKey = "pZoomCompleteSkelHide";
    static constexpr const char* kSubViewSwitchKey = "skelAfterSetCurJigsawSubScrollView";

    // Layout of the board view and the tray.
    static constexpr float kBoardBottom = 221.0f;
    static constexpr float kBoardMargin = 30.0f;
    static constexpr float kMinZoom = 1.0f;
    static constexpr float kMaxZoom = 2.5f;
    static constexpr float kTrayY = 95.0f;
    static constexpr float kTrayEdgeStrip = 10.0f;
    static constexpr int kHintOpacity = 51;

    /// The test button's level counter; starts at 2 and wraps to 1 above 8.
    static int g_jigsawLvl;

    CJigsawGameLayer();
    ~CJigsawGameLayer() override;

    // The layer's life.
    /// Caches the level's sheet before the scene file's frames are read.
    bool init() override;
    void onEnter() override;
    void onLayerDidLoad() override;
    void _initUI() override;
    kelream::ControlHandler onResolveKELSTControlSelector(engine::Ref* target, const char* selectorName) override;
    void _ctrlGamePause(bool pause) override;
    void _ctrlMusic(bool on, const std::string& musicFile, float volume) override;
    void _updateEfxControlBtnImg() override;

    // Touches. The multi-touch handlers are the live path; the single-touch ones answer touches delivered one
    // at a time, which nothing in this scene registers.
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event);
    virtual void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event);

    // What the tray reports.
    void jigsawSubScrollViewCompleted(int category) override;
    void jigsawSubScrollViewNotSinglePiece(int category) override;
    void jigsawSubScrollViewSelected(int category) override;
    void jigsawButtonGroupSelected(int category) override;
    engine::Size getBottomScrollViewCellSize() const override { return _bottomCellSize; }
    virtual void setBottomScrollViewCellSize(const engine::Size& size) { _bottomCellSize = size; }

    // Level set-up.
    /// (Re)starts a level in this layer; `restart` makes the board ignore the level's saved state.
    void _onStart(bool restart, int level);
    void _registerNotification();
    void addJigsawBoardScrollView();
    void initJigsawBoardScrollView();
    void initPicesScrollView();
    /// Saves and releases the board, frees its piece images, removes the background listener, fades the music.
    void _boardReleaseWhenQuit();

    // What the board reads and calls.
    engine::Node* getSceneLayer() override { return this; }
    engine::Node* getBoardLayer() override;
    engine::Node* getTopHeightNode() override;
    engine::Label* getEditorStatusLabel() override;
    /// The piece ids in the tray, in tray order (the saved "_piecesAllInBottomOrder").
    pz::Json getPiecesBottomProfile() const override;
    float getScrollViewZoomScale() const override;
    /// The tray page now shown, or null without a tray.
    jigsawScrollView* getQyScrollView() const override;
    bool updateTipButtonUI(CJigsawBoard* board);
    /// The win panel; the board calls it 0.1 s after the last merge.
    void openOverLayer() override;
    /// Brings the board view back to zoom 1 before the win panel.
    void restoreLayer() override;
    void cacheAllCompletedOverSkel() override;
    /// Plays the completion animation; returns how long it shows.
    float playAllCompletedOverSkel() override;
    void setTouchFlag(bool enabled) override { _touchFlag = enabled; }
    void setClickAllowed(bool allowed) override { _clickAllowed = allowed; }

    // Touch routing helpers.
    /// Hover of a dragged one-piece group over the tray.
    void testMoveCell(engine::Touch* touch);
    /// Drop of a dragged group over the tray; true when the tray took it.
    bool testAddCell(engine::Touch* touch);
    /// Shows a tray category; `done` is called by the corner-split variant only.
    void setCurJigsawSubScrollView(int category, const Callback& done);
    /// Plays the corner completion animation n; the caller waits the returned 2 s.
    float playZoomCompletedSkel(int n);

    // Buttons, popups, win, next and back.
    void checkShowOverAd(float delay);
    void _preloadAdLevel();
    void _openTipLayer();
    void _closeTipLayer(const Callback& done);
    void _closePausePop();
    void onBackReal(engine::Ref* sender);
    void onNextJigsaw(engine::Ref* sender, engine::Control::EventType event);
    void onPause(engine::Ref* sender, engine::Control::EventType event);
    void onRestartPop(engine::Ref* sender, engine::Control::EventType event);
    void onBack(engine::Ref* sender, engine::Control::EventType event);
    void onRestartOver(engine::Ref* sender, engine::Control::EventType event);
    void onNextGame(engine::Ref* sender, engine::Control::EventType event);
    void onTipClose(engine::Ref* sender, engine::Control::EventType event);
    void onTipOk(engine::Ref* sender, engine::Control::EventType event);
    void onHitClick(engine::Ref* sender, engine::Control::EventType event);
    void onShowMask(engine::Ref* sender, engine::Control::EventType event);

    // Tutorial display.
    /// Shows one tutorial step: the backdrop's holes over the guided group and its target, the hand.
    void onGuideStart(bool showBackdrop) override;
    void controlFingerHide(bool hide) override;
    /// Ends the tutorial display; `keepTray` keeps the tray as it is (a restart releasing the old board).
    void onGuideFinish(bool keepTray) override;
    void onGuideViewScaleEnd();
    void onGuideViewScale();
    float onGuideShowTeachClickLayer(bool nearButtons);
    void onGuideShowTeachClickLayerEnd(bool nearButtons);

    // Share screen.
    void onShareClick(engine::Ref* sender, engine::Control::EventType event);
    void onShareClose(engine::Ref* sender, engine::Control::EventType event);
    void onSharePic(engine::Ref* sender, engine::Control::EventType event);
    void onShareSavePic(engine::Ref* sender, engine::Control::EventType event);
    void onShareVideo(engine::Ref* sender, engine::Control::EventType event);
    void onShareSaveVideo(engine::Ref* sender, engine::Control::EventType event);
    void _closeShareLayer(const Callback& done);
    void startShareVideoMake(bool share);
    /// Shows a progress value on the share screen; the render texture is not used.
    void _updateVMPercent(int percent, engine::RenderTexture* texture) override;

    // Read by tests and by the board.
    CJigsawBoard* getBoard() const { return _board.get(); }
    PZPRO::pbMapScrollView* getBoardView() const { return _boardView.get(); }
    jigsawScrollViewContainer* getTray() const { return _tray.get(); }
    jigsawShapeDisplayContoller* getShapeDisplay() const { return _shapeDisplay.get(); }
    engine::Sprite* getHintPicture() const { return _hintPicture.get(); }
    QCoreLayer* getTipLayer() const { return _tipLayer.get(); }
    QCoreLayer* getShareLayer() const { return _shareLayer.get(); }
    engine::Node* getTutorialLayer() const { return _tutorialLayer.get(); }
    engine::Node* getPinchPromptLayer() const { return _pinchPromptLayer.get(); }
    engine::Node* getTapPromptLayer() const { return _tapPromptLayer.get(); }
    engine::SkeletonAnimation* getOverSkel() const { return _overSkel.get(); }
    engine::SkeletonAnimation* getZoomCompletedSkel() const { return _zoomCompletedSkel.get(); }
    jigsawSubMaskContainer* getCategoryMasks() const { return _categoryMasks.get(); }
    bool isPaused() const { return _paused; }
    bool isStarted() const { return _started; }
    bool isStoryMode() const { return _storyMode; }
    int getBookIdx() const { return _bookIdx; }
    int getLevel() const { return _level; }

    bool getTouchFlag() const { return _touchFlag; }
    engine::ProgressTimer* getShareProgress() const { return _shareProgress.get(); }

    /// The tray order of a level: the saved one when it holds every piece not on the board exactly once, else a
    /// fresh one (presets, shuffles and the map's named areas); `placed` pieces are left out by the caller.
    std::vector<int> trayOrder(const std::vector<int>& saved, const std::vector<int>& placed, int pieceCount) const;
    /// The progress a "VMPercent" value shows in the encoder phase: base + percent / divisor, truncated.
    static int encoderProgress(int percent, int base, float divisor);

private:
    void playButtonSound();
    void onBackground();
    void onVideoPercent(const pz::Json& payload);
    void backStep();
    void jigsawScrollViewOver();
    std::vector<int> freshTrayOrder(int pieceCount) const;
    /// Back to the wall without a board: the level could not be set up.
    void leaveForMissingLevel(int level);
    void removeBackgroundListener();
    /// The level the profile plays when the scene is opened without one.
    int profileLevel() const;
    /// Ends the tutorial display, unbinds tray and shape display and takes the board away.
    void releaseOldBoard();
    /// The tray's first build: its band, its base and its clipping at the screen edges.
    void buildTray(engine::Node* trayParent, float trayOffset);
    void removeVideoListener();
    /// Gives up this layer's hold on the level's sheet; the last layer to go has it released a moment later.
    void releaseLevelSheet();

    // The flags and the level.
    bool _backPressed = false;
    bool _tipOkPressed = false;
    bool _touchOnPiece = false;
    bool _paused = false;
    bool _storyMode = false;
    bool _overAdPending = false;
    bool _started = false;
    bool _backForAd = false;
    bool _holdsLevelSheet = false;
    bool _touchFlag = true;
    int _bookIdx = -1;
    int _level = -1;
    float _trayPieceScale = 0.6f;

    // The level's parts. The board is held while it is the layer's child; the rest live in the tree and are
    // held so that a restart finds them.
    engine::RefPtr<CJigsawBoard> _board;
    engine::RefPtr<PZPRO::pbMapScrollView> _boardView;
    engine::RefPtr<jigsawScrollViewContainer> _tray;
    jigsawButtonGroupContainer* _categoryButtons = nullptr;
    engine::RefPtr<jigsawSubMaskContainer> _categoryMasks;
    engine::RefPtr<jigsawShapeDisplayContoller> _shapeDisplay;
    engine::RefPtr<engine::LayerColor> _trayBase;
    engine::RefPtr<engine::Scale9Sprite> _trayBackground;
    engine::RefPtr<engine::Sprite> _hintPicture;
    engine::RefPtr<engine::SkeletonAnimation> _zoomCompletedSkel;
    engine::RefPtr<engine::SkeletonAnimation> _overSkel;
    engine::RefPtr<engine::EventListenerCustom> _backgroundListener;
    engine::Node* _boardLayer = nullptr;

    // Popups.
    engine::RefPtr<QCoreLayer> _tipLayer;

    // Tutorial display.
    engine::RefPtr<engine::Node> _tutorialLayer;
    engine::Node* _tutorialBackdrop = nullptr;
    engine::Sprite* _finger = nullptr;
    engine::Sprite* _fingerShadow = nullptr;
    engine::RefPtr<engine::DrawNode> _tutorialStencil;
    engine::RefPtr<engine::Node> _pinchPromptLayer;
    engine::RefPtr<engine::Node> _tapPromptLayer;

    // Share screen.
    int _videoProgressBase = 50;
    float _videoProgressDivisor = 2.0f;
    float _sharePictureScale = 0.5f;
    engine::Node* _shareFrame = nullptr;
    engine::RefPtr<engine::EventListenerCustom> _videoListener;
    engine::RefPtr<QCoreLayer> _shareLayer;
    engine::RefPtr<engine::ProgressTimer> _shareProgress;

    engine::Size _bottomCellSize;
};

using CJigsawGameLayerLoader = QCoreLayerLoaderT<CJigsawGameLayer>;
