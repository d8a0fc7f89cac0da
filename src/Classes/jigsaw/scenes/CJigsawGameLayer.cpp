/// The level layer's set-up: loading, the start of a level (profile, configuration, board, music, tray), the
/// layout of the zoomable board view and of the tray, the tray's first order, the save on going to the
/// background and the release of the level.
#include "jigsaw/scenes/CJigsawGameLayer.h"

#include <algorithm>
#include <random>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/widgets/ClippingNode.h"
#include "engine/widgets/DrawNode.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/Scale9Sprite.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/jigsawData.h"
#include "jigsaw/scenes/JigsawRouting.h"
#include "jigsaw/scenes/jigsawButtonGroupContainer.h"
#include "jigsaw/scenes/jigsawScrollViewContainer.h"
#include "jigsaw/scenes/jigsawShapeDisplayContoller.h"
#include "jigsaw/scenes/jigsawSubMaskContainer.h"
#include "jigsaw/scenes/pbMapScrollView.h"
#include "sdk/NativeUtilities.h"
#include "util/PzCoreAudio.h"
#include "util/PzNode.h"
#include "util/PzOther.h"
#include "util/PzRes.h"
#include "util/PzSprite.h"

namespace {

constexpr const char* kLevelSheet = "pJigsawLevel";
// One key for all level layers, since the release concerns the one shared sheet and not a
// particular layer.
constexpr const char* kLevelSheetReleaseKey = "releaseJigsawLevelSheet";
// As the pieces' release: after the scene change, outside the frame in which the level goes.
constexpr float kLevelSheetReleaseDelay = 0.05f;
constexpr const char* kHintPictureImage = "0.png";
constexpr const char* kTrayBackgroundImage = "jigsaw_slide_diban.png";
constexpr const char* kSplitTrayBackgroundImage = "nj_puzzle_pieces_bg.png";
constexpr int kSplitTrayBackgroundZ = -80;
// The backdrop is this base plus one and a half tray bands high: a band of 120 gives 95 + 180 =
// 275.
constexpr float kSplitTrayBackgroundBase = 95.0f;
constexpr float kSplitTrayBackgroundBands = 1.5f;
constexpr int kTrayOrderChance = 30;
constexpr int kTrayOrderChanceDigits = 2;
constexpr float kPictureHalfScale = 0.5f;

/// Built-in tray orders for 48-piece pictures: a permutation of 1..48 and the runs that are shuffled.
struct TrayPreset {
    // The runs are lengths of consecutive stretches of the order. Shuffling stays inside a run, so
    // ids of an earlier run stay ahead of those of a later one.
    std::vector<int> order;
    std::vector<int> runs;
};
const std::vector<TrayPreset>& trayPresets() {
    // freshTrayOrder checks the size of the first preset only. A new entry therefore needs 48 ids
    // as well, and runs that add up to 48, because ids after the last run would stay unshuffled.
    static const std::vector<TrayPreset> presets = {
        {{37, 30, 12, 46, 18, 24, 48, 25, 4,  36, 45, 19, 5,  2,  43, 31, 3,  47, 42, 13, 44, 7,  1,  6,
          20, 17, 11, 21, 14, 9,  8,  16, 23, 22, 10, 15, 33, 29, 26, 41, 27, 35, 39, 34, 32, 40, 28, 38},
         {24, 12, 12}},
        {{9,  12, 4,  18, 16, 17, 2,  30, 6,  10, 15, 23, 24, 8,  5,  11, 36, 1,  22, 3, 29, 27, 33, 48,
          39, 25, 47, 38, 35, 20, 43, 14, 40, 21, 45, 44, 37, 28, 26, 31, 32, 42, 46, 7, 34, 19, 41, 13},
         {21, 27}},
        {{16, 26, 29, 33, 28, 35, 14, 23, 34, 32, 20, 17, 21, 15, 27, 22, 3,  5,  30, 13, 36, 45, 38, 47,
          44, 19, 8,  2,  31, 12, 9,  25, 40, 46, 48, 4,  24, 1,  39, 43, 18, 10, 41, 42, 6,  7,  37, 11},
         {16, 32}},
        {{1,  8,  2,  14, 13, 9,  7,  3,  19, 21, 20, 15, 5,  17, 16, 11, 22, 12, 18, 23, 24, 10, 6,  4,
          45, 33, 26, 32, 37, 38, 25, 39, 27, 43, 31, 44, 46, 41, 34, 40, 47, 42, 28, 29, 35, 36, 48, 30},
         {12, 12, 12, 12}},
    };
    return presets;
}

/// Tray piece scale and vertical offset by size type.
struct TrayLook {
    float pieceScale;
    float offset;
};
TrayLook trayLookOf(int sizeType, float currentScale) {
    switch (sizeType) {
        case 0: return {0.6f, -30.0f};
        case 3: return {0.8f, 0.0f};
        case 4: return {1.0f, 16.0f};
        // Other size types keep the scale they are given, so the layer's current tray scale stays
        // in force.
        default: return {currentScale, 0.0f};
    }
}

}  // namespace

int CJigsawGameLayer::g_jigsawLvl = 2;

namespace {

/// Level layers alive that have the level's sheet cached; a new level opened before the release keeps it.
int g_levelSheetHolders = 0;

}  // namespace

CJigsawGameLayer::CJigsawGameLayer() = default;

// The board goes first, because its release saves the game and still uses the tray and the shape
// display. The sheet is given up last.
CJigsawGameLayer::~CJigsawGameLayer() {
    _boardReleaseWhenQuit();
    removeVideoListener();
    // Without a board the release leaves the background listener, whose callback names this layer.
    removeBackgroundListener();
    releaseLevelSheet();
}

// The flag makes each layer count once, however often this is called. When the last holder leaves,
// the sheet is dropped after a short delay, not at once.
void CJigsawGameLayer::releaseLevelSheet() {
    if (!_holdsLevelSheet) return;
    _holdsLevelSheet = false;
    if (--g_levelSheetHolders > 0) return;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    // The scheduler is its own target, so the task does not depend on this layer, which may be in
    // its destructor. The lambda captures nothing for the same reason.
    scheduler->scheduleOnce(
        [](float) {
            // The count is read again when the task runs. If level A closes, the count falls from
            // 1 to 0 and the task is set; a level B opened within the delay raises it to 1, and
            // the sheet stays cached.
            if (g_levelSheetHolders > 0) return;
            pz::res::unCachePlists({kLevelSheet}, false, kLevelSheet);
            pz::res::dumpTextureInfo(true);
        },
        scheduler, kLevelSheetReleaseDelay, kLevelSheetReleaseKey);
}

void CJigsawGameLayer::removeBackgroundListener() {
    // Clearing the pointer lets the destructor, the board release and the missing-level exit all
    // call this without removing the listener twice.
    if (!_backgroundListener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_backgroundListener);
    _backgroundListener = nullptr;
}

bool CJigsawGameLayer::init() {
    if (!QGameFbLayer::init()) return false;
    // The scene file names frames of this sheet by their bare names; its children are read after this.
    pz::res::cachePlists({kLevelSheet}, false, kLevelSheet);
    // Flag and count change together, and only after the base init has succeeded, so a layer that
    // failed to start does not lower the count when it is destroyed.
    _holdsLevelSheet = true;
    ++g_levelSheetHolders;
    return true;
}

void CJigsawGameLayer::onEnter() {
    QGameFbLayer::onEnter();
    pz::res::dumpTextureInfo(true);
}

void CJigsawGameLayer::_initUI() {
    _boardLayer = getMember("lyBoard");
    _clickSound = CbCfg::instance()->btnSound;
}

// The named nodes, the listeners and the parameters have to be in place before _onStart, which
// builds the level from them.
void CJigsawGameLayer::onLayerDidLoad() {
    _initUI();
    _registerNotification();
    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& list, engine::Event* event) {
        onTouchesBegan(list, event);
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& list, engine::Event* event) {
        onTouchesMoved(list, event);
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& list, engine::Event* event) {
        onTouchesEnded(list, event);
    };
    touches->onTouchesCancelled = [this](const std::vector<engine::Touch*>& list, engine::Event* event) {
        onTouchesCancelled(list, event);
    };
    // Bound to this layer as its node, unlike the background listener, which has no node and is
    // removed by hand.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    if (engine::Node* topBar = getMember("lnTopUi")) {
        // Moves the bar down by half the window height times the returned share: 1280 points and
        // 0.05 give 32 points. The node ndForUI is then put at the same height.
        topBar->setPositionY(topBar->getPositionY() - window.height * 0.5f * getSafeAeraTopPercent());
        if (engine::Node* forUi = getMember("ndForUI")) forUi->setPositionY(topBar->getPositionY());
    }
    _updateEfxControlBtnImg();

    // A missing or non-numeric level becomes -1, which tells _onStart to take the level from the
    // profile.
    const int playLvl = _params["playLvl"].is_number() ? _params["playLvl"].int_value() : -1;
    _storyMode = _params["storyMode"].is_number() && _params["storyMode"].int_value() != 0;
    _bookIdx = _params["bookIdx"].is_number() ? _params["bookIdx"].int_value() : -1;
    _onStart(false, playLvl);
    jigsawData::getInstance()->setEnterBgType(1);
}

// A second call keeps the listener already there, so one background event leads to one save. The
// callback holds a bare pointer to this layer, which is why the listener must be gone before the
// layer is.
void CJigsawGameLayer::_registerNotification() {
    if (_backgroundListener) return;
    _backgroundListener = engine::Director::getInstance()->getEventDispatcher()->addCustomEventListener(
        kBackgroundEvent, [this](engine::EventCustom*) { onBackground(); });
}

void CJigsawGameLayer::onBackground() {
    // Before the first start has run through, or after a start without a board, there is nothing
    // to save.
    if (_started && _board) _board->saveWhenAppTerminate();
}

// The profile keeps a current level per board type and mode under a key made of both names, such
// as "level_A_B". A type or mode without a name leaves its part of the key empty.
int CJigsawGameLayer::profileLevel() const {
    CDataCenter* profile = CDataCenter::instance();
    const ModeCfg* mode = profile->getCurModeCfg();
    const int boardType = mode ? mode->boardType : 0;
    const int modeNumber = mode ? mode->mode : 0;
    const auto typeName = profile->boardTypeNames.find(boardType);
    const auto modeName = profile->modeNames.find(modeNumber);
    const std::string key = "level_" + (typeName != profile->boardTypeNames.end() ? typeName->second : "") + "_" +
                            (modeName != profile->modeNames.end() ? modeName->second : "");
    int level = profile->_lvlsPlaying[key];
    const CbCfg* cfg = CbCfg::instance();
    // When the first levels are not to be played, a profile still at level 1 in mode 0 skips them:
    // with firstLvlsCnt at 5 the result is 6.
    if (level == 1 && modeNumber == 0 && cfg->playFirstLvls == 0) level = cfg->firstLvlsCnt + 1;
    return level;
}

// Starts a level, the first or a following one. The old board goes before anything of the new
// level is read, and the new board must exist before tray and view are set up, since both take
// their sizes from it.
void CJigsawGameLayer::_onStart(bool restart, int level) {
    _preloadAdLevel();
    releaseOldBoard();
    if (level == -1) level = profileLevel();

    const int sizeType = test_jigsaw_sizeType;
    // Packs level and size type into one number that also serves as the key of the finished
    // record: level 12 at size type 3 gives 30012. This keeps the sizes of one level apart as long
    // as levels stay below 10000.
    const int levelCode = level + sizeType * 10000;
    CDataCenter* profile = CDataCenter::instance();
    const int finished = profile->_finishedJigsawDic[std::to_string(levelCode)];

    jigsawLevelCfg config;
    // Looked up before _level is set and before any progress is written, so a level without a
    // configuration leaves both as they were.
    if (!_JigsawLevelConfig(_storyMode, level, _bookIdx, config)) {
        // A level that no table holds (a damaged resume record, a test level past the list): no board.
        leaveForMissingLevel(level);
        return;
    }
    _level = level;

    int difficulty = config.sizeType;
    // Folds the larger size types onto the size index used for the records: 3 becomes 1 and 4
    // becomes 2, while 0 to 2 stay as they are.
    if (difficulty > 2) difficulty -= 2;
    jigsawData* data = jigsawData::getInstance();
    data->saveLevelDiffData(config.resName, difficulty, -1);
    data->initEventData(level, difficulty);
    data->sendJigsawStartTestEvent();
    dealSplitJigsawPieces(config, _boardLayer);

    const int type = _JigsawType();
    // Comes before the board is created, so that the board layer already sits inside the zoomable
    // content by then.
    addJigsawBoardScrollView();
    // A level finished at this size opens in finished mode; any other opens for play.
    const eGameJigsawMode mode = finished != 0 ? JigsawModeFinished : JigsawModePlay;
    _board = CJigsawBoard::create(this, restart, levelCode, mode, config, static_cast<eGameJigsawAppearType>(type),
                                  _bookIdx);
    if (_board) addChild(_board);

    PzCoreAudio& audio = PzCoreAudio::instance();
    audio.stopAllBG();
    if (!CbCfg::instance()->autoPlay && _board) {
        audio.playBGMusic(_board->getLevelCfg().music, true);
        audio.fadeInAllMusic();
    }
    // Set even when no board came about; onBackground therefore tests the board as well.
    _started = true;
    if (!_board) return;

    const bool trayStyle = _board->bePiecesAllinBottomStyle();
    const bool guiding = _board->isGuiding();
    // The tray is filled before the board view is prepared, because this call creates the shape
    // display that initJigsawBoardScrollView passes the zoom to. During the tutorial both calls
    // are left out and the view goes back to zoom 1 without an offset.
    if (trayStyle && !guiding) initPicesScrollView();
    if (guiding && _boardView && _boardView->getZoomScale() != 1.0f) {
        _boardView->setZoomScale(1.0f);
        _boardView->setContentOffset(engine::Vec2(0, 0));
    }
    if (trayStyle && !guiding) initJigsawBoardScrollView();
}

void CJigsawGameLayer::releaseOldBoard() {
    if (!_board) return;
    // The tutorial is ended while _board still points to the old board.
    onGuideFinish(true);
    // The tray and the shape display must not keep the board that goes now: a restart during the tutorial
    // binds them again only when the new tutorial ends.
    if (_tray) _tray->setJigsawBoard(nullptr, this);
    if (_shapeDisplay) _shapeDisplay->setJigsawBoard(nullptr);
    // The reference keeps the board alive until this method returns. _board is cleared before the
    // board leaves its parent, so anything that runs during the removal finds no current board.
    engine::RefPtr<CJigsawBoard> old = _board;
    _board = nullptr;
    old->removeFromParent();
}

void CJigsawGameLayer::leaveForMissingLevel(int level) {
    engine::log("jigsaw level %d has no configuration; back to the wall", level);
    removeBackgroundListener();
    JigsawSceneParams params;
    params["type"] = "back";
    // The wall counts from 0 and levels from 1, so level 8 goes back as index 7.
    params["curPlayIdx"] = level - 1;
    params["finish"] = 0;
    params["storyMode"] = _storyMode ? 1 : 0;
    params["bookIdx"] = _bookIdx;
    params["everFinished"] = 0;
    params["backReason"] = "";
    _toGalleryScene(params);
}

// Moves the board layer of the scene into a zoomable view. It is done once per layer: a later
// level finds _boardView set and reuses it, so everything that depends on the level belongs in
// initJigsawBoardScrollView.
void CJigsawGameLayer::addJigsawBoardScrollView() {
    if (_boardView) return;
    // The picture starts with a placeholder frame; the level's own picture is put in once the
    // board is known.
    _hintPicture = pz::sprite::getSpriteU(kHintPictureImage);

    // Leaving its parent may drop the last reference to the layer, so it is held here until the
    // new content has taken it.
    engine::RefPtr<engine::Node> boardLayer = _boardLayer;
    if (boardLayer) boardLayer->removeFromParent();

    _boardView = PZPRO::pbMapScrollView::create();
    if (!_boardView) return;
    _boardView->setMinScale(kMinZoom);
    _boardView->setMaxScale(kMaxZoom);
    _boardView->setClippingToBounds(false);

    const engine::Size window = engine::Director::getInstance()->getWinSize();
    engine::Node* topMark = getMember("nTopHeight1");
    const int top = topMark ? static_cast<int>(pzui::getCenterPosInWorld(topMark).y) : static_cast<int>(window.height);
    // The free height runs from kBoardBottom up to the top mark, or to the window's top without
    // one. With the mark at 1100 and a bottom of 300, h would be 800 and the centre would lie at
    // 700.
    const float h = static_cast<float>(top) - kBoardBottom;
    const engine::Vec2 centre(window.width * 0.5f, h * 0.5f + kBoardBottom);
    float fit = 1.0f;
    if (boardLayer) {
        // Shrinks the content if the scaled board layer and its margin are taller than the free
        // height, and never enlarges it: 1000 points needed in 800 give 0.8.
        fit = std::min(1.0f, h / (boardLayer->getContentSize().height * boardLayer->getScaleY() + kBoardMargin));
    }

    _boardView->setViewSize(window);
    engine::Node* viewParent = getMember("ndScrollView");
    if (!viewParent) viewParent = this;
    viewParent->addChild(_boardView);
    _boardView->setPosition(engine::Vec2(0, 0));
    // The centre is in world points while the nodes below are placed relative to their parent, so
    // it is converted first.
    const engine::Vec2 place = viewParent->convertToNodeSpace(centre);

    // The transparent content node carries all that zooms together. Children are added from back
    // to front: pattern, hint picture, category masks, then the board layer on top.
    auto* content = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), window.width, window.height);
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    content->setPosition(engine::Vec2(0, 0));
    if (engine::Node* pattern = getMember("spPattern")) {
        engine::RefPtr<engine::Node> keep = pattern;
        pattern->removeFromParent();
        content->addChild(pattern);
        pattern->setPosition(place);
    }
    if (_hintPicture) {
        _hintPicture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        content->addChild(_hintPicture);
    }
    if (Split_Pieces_Dir_26) {
        _categoryMasks = jigsawSubMaskContainer::create();
        if (_categoryMasks) {
            _categoryMasks->setPosition(place);
            _categoryMasks->creatSubView();
            content->addChild(_categoryMasks);
        }
    }
    if (boardLayer) content->addChild(boardLayer);
    _boardView->setContainer(content);

    if (_hintPicture) {
        _hintPicture->setPosition(place);
        _hintPicture->setOpacity(kHintOpacity);
        _hintPicture->setVisible(false);
    }
    if (boardLayer) boardLayer->setPosition(place);
    content->setScale(fit);
}

// Fits the reused view to the current level. It needs the board for the picture, the grid and the
// scale, and returns at once without one.
void CJigsawGameLayer::initJigsawBoardScrollView() {
    if (!_board) return;
    const jigsawLevelCfg& config = _board->getLevelCfg();
    if (_boardView && _hintPicture) {
        if (engine::SpriteFrame* frame = pz::sprite::getSpriteFrameU(config.pictureImage)) {
            _hintPicture->setSpriteFrame(frame);
        }
        // Read after the frame has been changed, because the size follows the frame.
        const engine::Size picture = _hintPicture->getContentSize();
        const sJigsawPieceCfg& grid = jigsawGridOf(config.sizeType);
        // Brings the picture to the board's measure. On a big grid the width decides, so a picture
        // half of kJigsawPictureWidth wide gets 2. Elsewhere a picture of exactly the standard
        // size keeps 1 and any other gets one half. The board's own scale is applied on top.
        float k = kPictureHalfScale;
        if (grid.bigGrid == 1 && picture.width > 0) {
            k = kJigsawPictureWidth / picture.width;
        } else if (picture.width == kJigsawPictureWidth && picture.height == kJigsawPictureHeight) {
            k = 1.0f;
        }
        _hintPicture->setScale(k * _board->getBoardScale());
    }
    if (_categoryMasks) _categoryMasks->setScale(_board->getBoardScale());
    if (_boardView) _boardView->setEnable(false);

    if (Split_Pieces_Dir_26 && _boardView) {
        // The record key is twice the size type, 6 or 8 for the two types that zoom. States 0 and
        // 1 both lead to corner 2, state 2 to corner 3 and state 4 to corner 5; state 5 would give
        // 6, so the view is left unzoomed.
        const int state = jigsawData::getInstance()->getDiffLevelState(_level, test_jigsaw_sizeType * 2);
        const int corner = state == 0 ? 2 : state + 1;
        if (corner <= 5 && (test_jigsaw_sizeType == 3 || test_jigsaw_sizeType == 4)) {
            _boardView->setZoomScale(test_jigsaw_sizeType == 4 ? 2.0f : 1.75f);
            setCurJigsawSubScrollView(corner, nullptr);
        }
    }
    // Passed on last, so that the shape display receives the zoom set just above and not the one
    // before it.
    if (_shapeDisplay && _boardView) _shapeDisplay->setScrollViewZoomScale(_boardView->getZoomScale());
}

// Returns ids from 1 to pieceCount, pieces already on the board included; initPicesScrollView
// leaves those out. A count of 0 or less gives an empty list unless the board brings its own
// order.
std::vector<int> CJigsawGameLayer::freshTrayOrder(int pieceCount) const {
    std::vector<int> order(static_cast<size_t>(std::max(pieceCount, 0)));
    for (int i = 0; i < pieceCount; ++i)
        order[static_cast<size_t>(i)] = i + 1;
    // Without a preset the whole list is a single run and is shuffled throughout.
    std::vector<int> runs = {pieceCount};
    std::mt19937& random = engine::Seeds::instance().sharedEngine();
    const auto& presets = trayPresets();
    // A preset is considered only if its length equals the piece count, so boards of other sizes
    // get the plain shuffle.
    if (!presets.empty() && static_cast<int>(presets.front().order.size()) == pieceCount &&
        pz::other::happen(kTrayOrderChance, kTrayOrderChanceDigits)) {
        std::uniform_int_distribution<size_t> pick(0, presets.size() - 1);
        const TrayPreset& preset = presets[pick(random)];
        order = preset.order;
        runs = preset.runs;
    }
    size_t start = 0;
    for (int run : runs) {
        // With runs 24, 12 and 12 the shuffled ranges are 0 to 23, 24 to 35 and 36 to 47. The
        // clamps keep a negative or too long run inside the list.
        const size_t end = std::min(order.size(), start + static_cast<size_t>(std::max(run, 0)));
        std::shuffle(order.begin() + static_cast<std::ptrdiff_t>(start),
                     order.begin() + static_cast<std::ptrdiff_t>(end), random);
        start = end;
    }
    // An order configured for the board replaces the shuffled one entirely and is not shuffled
    // itself: areas follow by name, and tiles in the sequence listed within each.
    if (_board) {
        const auto areas = _board->getPiecesOrderCfg();  // a map: ascending names
        if (!areas.empty()) {
            order.clear();
            for (const auto& area : areas) {
                for (const auto& tile : area.second)
                    order.push_back(_board->getPieceIdFromVec(tile));
            }
        }
    }
    return order;
}

// Chooses between the saved order and a new one. With 4 pieces and piece 2 placed, a saved 4, 1, 3
// is kept, while 4, 1 or 4, 1, 1 leads to a fresh order. That fresh list still contains the placed
// ids, so the caller has to filter.
std::vector<int> CJigsawGameLayer::trayOrder(const std::vector<int>& saved, const std::vector<int>& placed,
                                             int pieceCount) const {
    const std::set<int> onBoard(placed.begin(), placed.end());
    std::vector<int> unplaced;
    for (int id = 1; id <= pieceCount; ++id) {
        if (!onBoard.count(id)) unplaced.push_back(id);
    }
    // A damaged file may repeat, place or invent ids; only a true permutation of the tray's pieces is kept.
    if (jigsawScrollViewContainer::isTrayOrderOf(saved, unplaced)) return saved;
    return freshTrayOrder(pieceCount);
}

// Fills the tray with the pieces not yet on the board. The tray's nodes are built for the first
// level and reused, whereas the cells, the board links and the sizes are renewed on each call.
void CJigsawGameLayer::initPicesScrollView() {
    if (!_board) return;
    std::vector<int> placed;
    for (CPieceContainer* group : _board->getPieceContainerVec()) {
        for (CPiece* piece : group->getPieceVec())
            placed.push_back(piece->getPieceId());
    }
    const engine::Size boardSize = _board->getBoardSize();
    // The board size counts cells: its width is the number of columns and its height the number of
    // rows. setBoardSize takes them the other way round, rows first.
    const int cols = static_cast<int>(boardSize.width);
    const int rows = static_cast<int>(boardSize.height);
    const int n = cols * rows;
    jigsawData::getInstance()->setBoardSize(rows, cols);
    const int left = n - static_cast<int>(placed.size());

    const TrayLook look = trayLookOf(test_jigsaw_sizeType, _trayPieceScale);
    _trayPieceScale = look.pieceScale;
    const jigsawLevelCfg& config = _board->getLevelCfg();
    const engine::Size base = jigsawGridOf(config.sizeType).pieceFrameSize;
    const float boardScale = _board->getBoardScale();
    // The cell size must be known before buildTray, which derives the height of the band from it.
    // A base of 100 with board scale 0.9 and tray scale 0.6 gives 54.
    _bottomCellSize =
        engine::Size(base.width * boardScale * _trayPieceScale, base.height * boardScale * _trayPieceScale);

    engine::Node* trayParent = getMember("lnClassicJigsaw");
    if (trayParent) trayParent->setVisible(true);
    if (!_tray) buildTray(trayParent, look.offset);
    if (!_tray) return;

    _tray->setJigsawBoard(_board, this);
    // Cells of an earlier level are cleared before the new sizes are set, and initEnd follows once
    // the last piece has been added.
    _tray->clearCells();
    _tray->setOutZoomPieceScale(1.0f);
    _tray->setViewCellSize(base, boardScale, _trayPieceScale, left);

    const std::set<int> onBoard(placed.begin(), placed.end());
    for (int id : trayOrder(_board->getPidsInBottom(), placed, n)) {
        if (!onBoard.count(id)) _tray->addCell(id, _bottomCellSize);
    }
    _tray->setVisible(true);
    if (_trayBase) _trayBase->setVisible(true);
    _tray->initEnd();

    if (!_shapeDisplay) {
        _shapeDisplay = jigsawShapeDisplayContoller::create();
        if (_shapeDisplay) addChild(_shapeDisplay);
    }
    // Renewed for each level, because releaseOldBoard has cut the link to the previous board.
    if (_shapeDisplay) _shapeDisplay->setJigsawBoard(_board);
    if (_categoryButtons) _categoryButtons->restButtons();
}

void CJigsawGameLayer::buildTray(engine::Node* trayParent, float trayOffset) {
    if (!trayParent) return;
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // The band is the cell height plus some air, more of it if the pieces are shifted down: a cell
    // of 54 gives 90 with a negative offset and 74 otherwise.
    const float band = _bottomCellSize.height + (trayOffset < 0 ? 36.0f : 20.0f);
    if (Split_Pieces_Dir_26 && trayParent->getParent()) {
        if (auto* backdrop = engine::Scale9Sprite::createWithSpriteFrameName(kSplitTrayBackgroundImage)) {
            backdrop->setPreferredSize(
                engine::Size(window.width, kSplitTrayBackgroundBase + band * kSplitTrayBackgroundBands));
            backdrop->setAnchorPoint(engine::Vec2(0, 0));
            // Added beside the tray's parent with a negative z-order, so it lies behind the tray.
            trayParent->getParent()->addChild(backdrop, kSplitTrayBackgroundZ);
        }
    }
    _trayBase = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0));
    _tray = jigsawScrollViewContainer::create();
    if (!_trayBase || !_tray) {
        // A null tray makes initPicesScrollView stop early and lets the next start build it again.
        _tray = nullptr;
        return;
    }
    _trayBackground = engine::Scale9Sprite::createWithSpriteFrame(pz::sprite::getSpriteFrameU(kTrayBackgroundImage));
    if (_trayBackground) {
        _trayBackground->setPreferredSize(engine::Size(window.width, band));
        _trayBackground->setPosition(engine::Vec2(window.width * 0.5f, band * 0.5f));
        trayParent->addChild(_trayBackground);
    }
    trayParent->addChild(_trayBase);

    // The tray is cut off in thin strips at both screen edges.
    auto* stencil = engine::DrawNode::create();
    stencil->setLineWidth(2);
    const engine::Color4F solid(1, 1, 1, 1);
    stencil->drawSolidRect(engine::Vec2(0, 0), engine::Vec2(kTrayEdgeStrip, band), solid);
    stencil->drawSolidRect(engine::Vec2(window.width - kTrayEdgeStrip, 0), engine::Vec2(window.width, band), solid);
    auto* clip = engine::ClippingNode::create(stencil);
    // Inverted clipping hides what the stencil covers, so the two strips disappear and the area
    // between them stays visible.
    clip->setInverted(true);
    clip->addChild(_tray);
    _trayBase->addChild(clip);

    trayParent->setPosition(engine::Vec2(0, kTrayY));
    _trayBase->setPosition(engine::Vec2(0, 0));
    // Centres the cell in the band and then shifts it by half the offset. A cell of 54 in a band
    // of 90 with offset -30 sits at 3; in a band of 74 with offset 16 it sits at 18.
    _tray->setPosition(engine::Vec2(0, (band - _bottomCellSize.height + trayOffset) * 0.5f));

    _tray->setCurrentSubView(0);
    if (Split_Pieces_Dir_26) {
        _tray->creatSubView(jigsawScrollViewContainer::kCornerPages, engine::Vec2(0, 0));
        // The split tray opens on sub view 2, the same number that initJigsawBoardScrollView picks
        // for a level whose state is 0.
        _tray->setCurrentSubView(2);
    } else {
        _tray->creatSubView(1, engine::Vec2(0, 0));
        _tray->setCurrentSubView(0);
    }
    _tray->setDelegate(this);
}

// Lists the tray from its first cell to its last by the id of each group's first piece, so cells
// with pieces 7, 3 and 12 give [7, 3, 12]. Cells that are not piece groups, or are empty, are
// passed over; without a tray the array is empty.
pz::Json CJigsawGameLayer::getPiecesBottomProfile() const {
    pz::Json::array ids;
    if (_tray) {
        for (engine::Node* cell : _tray->getCurCells()) {
            auto* group = dynamic_cast<CPieceContainer*>(cell);
            if (!group || group->getPieceVec().empty()) continue;
            ids.emplace_back(group->getPieceVec().front()->getPieceId());
        }
    }
    return pz::Json(std::move(ids));
}

float CJigsawGameLayer::getScrollViewZoomScale() const {
    // Without a view the neutral factor 1 lets callers multiply or divide by the result.
    return _boardView ? _boardView->getZoomScale() : 1.0f;
}

jigsawScrollView* CJigsawGameLayer::getQyScrollView() const {
    return _tray ? _tray->getCurrentSubView() : nullptr;
}

engine::Node* CJigsawGameLayer::getBoardLayer() {
    // Looked up on demand for callers that come before _initUI. The stored pointer stays in use
    // after the layer has moved into the zoomable content.
    if (!_boardLayer) _boardLayer = getMember("lyBoard");
    return _boardLayer;
}

engine::Node* CJigsawGameLayer::getTopHeightNode() {
    return getMember("nTopHeight");
}

engine::Label* CJigsawGameLayer::getEditorStatusLabel() {
    return getMember<engine::Label>("lbEditorStatus");
}

bool CJigsawGameLayer::updateTipButtonUI(CJigsawBoard*) {
    return true;
}

// Saves and takes down the board when the level is left. The destructor calls it too; if the board
// has already gone by then, only the music is faded.
void CJigsawGameLayer::_boardReleaseWhenQuit() {
    if (_board) {
        engine::RefPtr<CJigsawBoard> board = _board;
        // The save comes first, while the tray and the board are still linked.
        board->saveWhenAppTerminate();
        _board = nullptr;
        if (_tray) _tray->setJigsawBoard(nullptr, this);
        if (_shapeDisplay) _shapeDisplay->setJigsawBoard(nullptr);
        board->removeFromParent();
        // A copy, because the configuration belongs to the board and is needed after the board's
        // last reference here is dropped. That reference goes before the piece resources are
        // released, so the board is not holding on to them through this method.
        const jigsawLevelCfg config = board->getLevelCfg();
        board = nullptr;
        dealRleaseJigsawPieces(config);
        removeBackgroundListener();
    }
    PzCoreAudio::instance().fadeOutAllMusic();
}
