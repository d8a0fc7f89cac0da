/// The jigsaw board's construction, its queries and the names of its piece images.
#include "jigsaw/board/CJigsawBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "app/CGConst.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/widgets/Label.h"
#include "engine/widgets/Sprite.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/board/JigsawSceneSkel.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelKeys.h"
#include "sdk/GameEvents.h"
#include "util/PzNode.h"
#include "util/PzSprite.h"

namespace {

constexpr int kTopNodeZ = 10000;
constexpr const char* kGuideStartKey = "guideStart";
/// The tutorial levels: level 1 of the 48-, 108- and 192-piece sizes.
constexpr int kGuideLevelCodes[] = {1, 30001, 40001};
/// The level data has no tutorial-off switch; the tutorial is always allowed.
constexpr bool kTutorialOff = false;
constexpr int kFirstTenLevels = 10;
// Added to the level code for the event number, so level 3 is reported as 153.
constexpr int kFirstTenEventBase = 150;
// The default end light of a level without scene animations.
constexpr int kDefaultSkelSid = 1000;
constexpr const char* kDefaultSkelName = "zongguang";

// Anything outside the grid range becomes 0, because the result is used as an index into the
// per-size tables.
int clampedSizeType(int sizeType) {
    return sizeType >= 0 && sizeType < kJigsawGridCount ? sizeType : 0;
}

}  // namespace

CJigsawBoard* CJigsawBoard::create(IJigsawBoardScene* scene, bool restart, int levelCode, eGameJigsawMode mode,
                                   const jigsawLevelCfg& levelCfg, eGameJigsawAppearType appearType, int bookIdx) {
    auto* board = new CJigsawBoard(scene, restart, levelCode, mode, levelCfg, appearType, bookIdx);
    board->autorelease();
    return board;
}

// Sets up and starts the whole level, so the order counts: the grid size goes into g_jigsawCfg
// before setUpMap reads it, the mode is settled before the branches on it, and startByMode comes
// last, when map, save key and scene animations are ready.
CJigsawBoard::CJigsawBoard(IJigsawBoardScene* scene, bool restart, int levelCode, eGameJigsawMode mode,
                           const jigsawLevelCfg& levelCfg, eGameJigsawAppearType appearType, int bookIdx)
    : _bookIdx(bookIdx) {
    init();
    CDataCenter* profile = CDataCenter::instance();
    const auto ever = profile->_everFinishedJigsawDic.find(std::to_string(levelCode));
    // A level missing from the dictionary counts as never finished, and looking it up with find
    // adds no entry.
    _everFinished = ever != profile->_everFinishedJigsawDic.end() && ever->second != 0;
    skelGameType = 0;
    _levelCfg = levelCfg;
    _appearType = appearType;

    const sJigsawPieceCfg& grid = jigsawGridOf(levelCfg.sizeType);
    g_jigsawCfg.tileWidth = grid.tileSize.width;
    g_jigsawCfg.tileHeight = grid.tileSize.height;
    g_jigsawCfg.mapWidth = grid.cols;
    g_jigsawCfg.mapHeight = grid.rows;
    // Split areas are read only if the grid names a suffix and the file made from the level's
    // resource name exists.
    if (!grid.tileMapSuffix.empty()) {
        const std::string path = levelCfg.resName + grid.tileMapSuffix;
        if (engine::FileUtils::getInstance()->isFileExist(path))
            _splitAreas = getSplitAreaFromMapCfg(path, engine::Size(float(grid.cols), float(grid.rows)));
    }
    setJigsawSkelPlacement(levelCfg.altSkelPlacement);

    _gameLayer = scene;
    _levelCode = levelCode;
    _mode = mode;
    CbCfg* cfg = CbCfg::instance();
    // The global switches override the mode passed in, and the editor switch wins over auto play.
    if (cfg->editorMode)
        _mode = cfg->editorFinished ? JigsawModeFinished : JigsawModeEditor;
    else if (cfg->autoPlay)
        _mode = JigsawModeAutoPlay;

    const int sizeType = clampedSizeType(levelCfg.sizeType);
    _appearWaveSizes = s_pieceAppearWaveSizes[sizeType];
    _guideStepLeft = s_guideStepCount[sizeType];
    // A bookIdx of -1 means the level is not played from a book; this is part of the key, so both
    // kinds of play are saved apart.
    _saveKey = _JigsawProfileKey(bookIdx != -1, levelCode, bookIdx);

    if (engine::Node* top = scene->getTopHeightNode()) {
        _topBarPos = pz::node::posAtNode(top, engine::Vec2(0.5f, 0.5f), true);
    } else {
        engine::log("jigsaw board: the scene has no nTopHeight; the top bar is taken at the window's top");
        _topBarPos = engine::Vec2(0, engine::Director::getInstance()->getWinSize().height);
    }
    setUpMap();

    if (_mode == JigsawModePlay) {
        // Starting to play marks the level unfinished again. The _everFinished flag is not
        // affected: it was read above from another dictionary.
        profile->_finishedJigsawDic[std::to_string(levelCode)] = 0;
        profile->_openModeIdxDic[std::to_string(getCurPlayLvl() - 1)] = 1;
        profile->saveData();
    }
    if (engine::Label* status = scene->getEditorStatusLabel())
        status->setVisible(_mode == JigsawModeEditor);
    else if (_mode == JigsawModeEditor)
        engine::log("jigsaw board: the scene has no lbEditorStatus");
    _topNode = engine::Node::create();
    _topNode->setPosition(getMapOffset());
    if (engine::Node* layer = getGameLayer()) layer->addChild(_topNode.get(), kTopNodeZ);
    if (getGameLayer() && mapAssisant.getContainerSz().width > 0 && mapAssisant.getMapWidthPx() > 0)
        _boardScale = autoScaleGameLayer(1, 0);
    else
        engine::log("jigsaw board: the board node has no width; it keeps its scale");

    setUpSceneSkelCfgs();
    checkGameStateSkel({kSkelStartLoop, kSkelStartAnimation});
    // The delay falls back to a default CGConst if the global constants are not loaded. The guide
    // step runs from the scheduler, after this constructor has completed the start.
    scheduleOnce([this](float) { checkGuideOneStep(); }, g_const ? g_const->shortDelay : CGConst().shortDelay,
                 kGuideStartKey);
    startByMode(restart);
}

CJigsawBoard::~CJigsawBoard() {
    // The groups are children of the game layer, which the tile board clears; no list may point at them after.
    _curDragContainer = nullptr;
    _guideContainer = nullptr;
    _guideTargetContainer = nullptr;
    _pieceContainerVec.clear();
    _createdContainerVec.clear();
}

void CJigsawBoard::setUpMap() {
    engine::Node* layer = _gameLayer->getBoardLayer();
    if (!layer) engine::log("jigsaw board: the scene has no board layer");
    const engine::Size container = layer ? layer->getContentSize() : engine::Size();
    // The container size must be in the shared config before initWithMapCfg is called. Without a
    // layer it is empty, and the constructor then leaves the board's scale alone.
    g_jigsawCfg.containerWidth = container.width;
    g_jigsawCfg.containerHeight = container.height;
    initWithMapCfg(g_jigsawCfg);
    // The board's game layer is the scene's board node; the board clears it when it goes, so that a restart
    // destroys the old board's groups before the new board fills the node.
    setGameLayer(layer, CbCfg::instance()->editorMode, true);
}

void CJigsawBoard::setUpSceneSkelCfgs() {
    if (_mode != JigsawModePlay && _mode != JigsawModeFinished && _mode != JigsawModeAutoPlay) return;
    _sceneSkelCfgs = _levelCfg.sceneSkels;
    // The records are copies of the level's own, and the flag is reset so that this run starts
    // with none of them created.
    for (sceneSkelCfg& record : _sceneSkelCfgs)
        record.created = false;
    const int count = static_cast<int>(getBoardSize().width * getBoardSize().height);
    // A lone animation is made to depend on the whole picture: its list is replaced by every piece
    // id, 1 to 48 on a board of 8 by 6. Two or more records keep their own lists.
    if (_sceneSkelCfgs.size() == 1) {
        std::vector<int>& ids = _sceneSkelCfgs.front().condPieces;
        ids.clear();
        for (int id = 1; id <= count; ++id)
            ids.push_back(id);
    } else if (_sceneSkelCfgs.empty()) {
        sceneSkelCfg light;
        light.sid = kDefaultSkelSid;
        light.name = kDefaultSkelName;
        // Piece ids start at 1, so -1 matches no piece of the picture.
        light.condPieces = {-1};
        light.aniType = kSkelEndScene;
        _sceneSkelCfgs.push_back(light);
    }
    // The tutorial runs only in play mode, outside books and on the listed level codes.
    if (_mode == JigsawModePlay && !kTutorialOff && _bookIdx == -1)
        _guiding = std::find(std::begin(kGuideLevelCodes), std::end(kGuideLevelCodes), _levelCode) !=
                   std::end(kGuideLevelCodes);
}

void CJigsawBoard::startByMode(bool restart) {
    switch (_mode) {
        case JigsawModePlay: {
            const pz::Json state = _loadData(_saveKey, true, false);
            // A saved game is resumed only if no restart was asked for and the state exists and is
            // not marked as over; otherwise the level starts afresh.
            if (!restart && !state.is_null() && !state["over"].bool_value()) {
                // Cleared just for the time the saved state is rebuilt, and set again before
                // normal play goes on.
                _notRestoring = false;
                startFromStateData(state);
                _notRestoring = true;
            } else {
                startFreshLevel();
            }
            break;
        }
        case JigsawModeFinished:
            showSceneTest(0);
            if (_levelCode <= kFirstTenLevels) onEvent_customInt("前10关进入率", _levelCode + kFirstTenEventBase, 1);
            break;
        case JigsawModeEditor: editorSceneInit(); break;
        case JigsawModeEditorActionTest: startEditorActionTest(); break;
        case JigsawModeAutoPlay:
            _inputEnabled = false;
            _coverImg = createJigsawBkImg();
            break;
    }
}

// --- Queries ---

engine::Vec2 CJigsawBoard::getCurrentPiecesWorldPos() const {
    engine::Node* layer = getGameLayer();
    // Without a dragged group or a layer the answer is (0, 0), which a real position could also
    // equal.
    if (!_curDragContainer || !layer) return engine::Vec2(0, 0);
    return layer->convertToWorldSpace(_curDragContainer->getPosition());
}

int CJigsawBoard::getCurrentContainerPieceSize() const {
    return _curDragContainer ? static_cast<int>(_curDragContainer->pieceCount()) : 0;
}

engine::Size CJigsawBoard::getBoardSize() const {
    return engine::Size(float(mapAssisant.getMapWidth()), float(mapAssisant.getMapHeight()));
}

engine::Size CJigsawBoard::getTileSize() const {
    return mapAssisant.getTileSz();
}

engine::Vec2 CJigsawBoard::getMapOffset() const {
    return mapAssisant.getMapOffset();
}

// Ids run from 1 at the bottom left, row by row upwards, while y grows downwards. With 8 columns
// and 6 rows, id 1 gives (0,5), id 9 gives (0,4) and id 48 gives (7,0).
CJigsawBoard::TPos CJigsawBoard::getPieceShouldPutVec(int pieceId) const {
    // Ids come from level files too; any int gives a tile, one off the picture if the id is not of it.
    const int64_t cols = std::max(1, mapAssisant.getMapWidth());
    const int64_t rows = mapAssisant.getMapHeight();
    const int64_t index = int64_t(pieceId) - 1;
    return TPos(float(index % cols), float(rows - 1 - index / cols));
}

int CJigsawBoard::getPieceIdFromVec(const TPos& tpos) const {
    // Tiles come from saved and level files too: one far off the picture gives an id outside it, which saturates.
    const double cols = mapAssisant.getMapWidth();
    const double rows = mapAssisant.getMapHeight();
    // The inverse of getPieceShouldPutVec: on 8 by 6, tile (0,4) gives (6 - 1 - 4) * 8 + 0 + 1 =
    // 9. Fractions of a tile are cut off first.
    const double id = (rows - 1 - std::trunc(double(tpos.y))) * cols + std::trunc(double(tpos.x)) + 1;
    // Must come before the clamp, which would let NaN through to a cast with no defined result.
    if (std::isnan(id)) return 0;
    return static_cast<int>(
        std::clamp(id, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

// Up adds a whole row because ids grow upwards. This is plain arithmetic without an edge check:
// with 8 columns, the right neighbour of 8 comes out as 9, which lies in the next row, so edges
// are the caller's concern.
int CJigsawBoard::getArmPieceIdByDir(int pieceId, int dir) const {
    const int cols = mapAssisant.getMapWidth();
    switch (dir) {
        case DirUp: return pieceId + cols;
        case DirRight: return pieceId + 1;
        case DirDown: return pieceId - cols;
        case DirLeft: return pieceId - 1;
        default: return pieceId;
    }
}

// Asking changes the answer: for type 1 the first call returns true and sets the flag, and later
// calls return false. Type 2 returns true each time, other types false.
bool CJigsawBoard::shouldCreateSkelInSingleSkelGT() {
    if (skelGameType == 2) return true;
    if (skelGameType == 1 && !_singleSkelCreated) {
        _singleSkelCreated = true;
        return true;
    }
    return false;
}

engine::Sprite* CJigsawBoard::createJigsawBkImg() {
    engine::Sprite* picture = pz::sprite::getSpriteU(_levelCfg.pictureImage);
    if (!picture) {
        engine::log("jigsaw board: no picture %s", _levelCfg.pictureImage.c_str());
        // An empty sprite stands in for a missing picture, so the calls below have an object to
        // work on.
        picture = engine::Sprite::create();
    }
    // With its anchor at the lower left corner, the picture starts exactly at the map's offset.
    picture->setAnchorPoint(engine::Vec2(0, 0));
    picture->setPosition(getMapOffset());
    picture->setScale(CbCfg::instance()->picScale * g_SkelEditAniScale);
    if (engine::Node* layer = getGameLayer()) layer->addChild(picture);
    return picture;
}

int CJigsawBoard::difficultyIndex() const {
    const int sizeType = _levelCfg.sizeType;
    // Sizes 3 and up share the indexes of smaller ones: 3 gives 1 and 4 gives 2, while 0 to 2 stay
    // as they are.
    return sizeType > 2 ? sizeType - 2 : sizeType;
}

// --- Image names ---

std::string CJigsawBoard::pieceGridName(const char* format, int pieceId) const {
    char name[256];
    // The format must take a string and then an int, in that order, since the arguments are fixed
    // here. A name longer than the buffer is cut off but still terminated.
    std::snprintf(name, sizeof name, format, jigsawGridOf(_levelCfg.sizeType).gridPrefix.c_str(), pieceId);
    return name;
}

std::string CJigsawBoard::getPieceName(int pieceId) const {
    // Picture pieces take their prefix from the level, while names built by pieceGridName depend
    // only on the grid size and the id.
    return _levelCfg.pieceFramePrefix + std::to_string(pieceId) + ".png";
}

std::string CJigsawBoard::getPieceLinearBurnName(int pieceId) const {
    return _levelCfg.pieceFramePrefix + "_LinearBurn_" + std::to_string(pieceId) + ".png";
}

std::string CJigsawBoard::getPieceLightName(int pieceId) const {
    return pieceGridName("%spiece_light_%d.png", pieceId);
}

std::string CJigsawBoard::getPieceLineName(int pieceId) const {
    return pieceGridName("%spiece_line_%d.png", pieceId);
}

std::string CJigsawBoard::getPieceShadowName(int pieceId) const {
    return pieceGridName("%spiece_shadow_%d.png", pieceId);
}

std::string CJigsawBoard::getPieceSLight1Name(int pieceId) const {
    return pieceGridName("%spiece_light1_%d.png", pieceId);
}

std::string CJigsawBoard::getPieceShadowUpName(int pieceId) const {
    return pieceGridName("%spiece_shadow_up_%d.png", pieceId);
}

std::string CJigsawBoard::getPieceShadowDownName(int pieceId) const {
    return pieceGridName("%spiece_shadow_down_%d.png", pieceId);
}

std::string CJigsawBoard::getPieceFlashName(int pieceId) const {
    // Unlike the other grid names, this one puts an underscore after the prefix: prefix a and id 5
    // give a_jigsaw_piece_5.png.
    return pieceGridName("%s_jigsaw_piece_%d.png", pieceId);
}
