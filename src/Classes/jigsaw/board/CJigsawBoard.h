/// The play model of one jigsaw level: a tile board of the picture's grid on which groups of pieces are picked up,
/// dragged and dropped, snap to tiles, merge when they fit, lock when a large enough part lies at home, and end
/// the level when one group holds every piece. The level scene builds it and routes touches to it; the tray puts
/// pieces onto it. Its saved state, tutorial, appearance waves, hints, autoplay, sharing, scene animations,
/// completion flash and editor are defined in their own files beside this one.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "jigsaw/board/CBoard.h"
#include "jigsaw/board/CPieceContainer.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "util/CDataJsonSer.h"
#include "util/Json.h"

namespace engine {
class Label;
class Node;
class RenderTexture;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

class CPiece;
class IJigsawBoardScene;

/// Board modes.
enum eGameJigsawMode : int {
    JigsawModePlay = 1,
    JigsawModeFinished = 2,  ///< the finished picture shown whole
    JigsawModeEditor = 3,
    JigsawModeEditorActionTest = 4,
    JigsawModeAutoPlay = 5,
};

/// 1: every piece starts in the tray. Any other value: pieces appear on the board in waves.
enum eGameJigsawAppearType : int { JigsawAppearInTray = 1, JigsawAppearInWaves = 2 };

class CJigsawBoard : public CBoard, public CDataJsonSer {
public:
    using TPos = CBoard::TPos;
    using TPosList = CBoard::TPosList;
    using TPosSet = std::set<TPos, TposXYLess>;

    /// Where a group put down at a point lands: the tile, the move from the point to it, and the tile's centre.
    struct DropTarget {
        TPos tpos;
        engine::Vec2 offset;
        engine::Vec2 target;
    };

    static constexpr float kDropMoveDuration = 0.1f;
    static constexpr float kMaxReturnDuration = 0.35f;
    static constexpr float kDropBandBottom = 100;
    static constexpr float kOpenOverDelay = 0.1f;
    static constexpr float kCompletionPreloadShare = 0.75f;
    static constexpr int kEditorLevelCode = 8;  ///< the level whose scene animations keep the pieces shown

    /// Builds the board in the scene's "lyBoard" node; with `restart` the saved state is ignored.
    CJigsawBoard(IJigsawBoardScene* scene, bool restart, int levelCode, eGameJigsawMode mode,
                 const jigsawLevelCfg& levelCfg, eGameJigsawAppearType appearType, int bookIdx);
    /// The same, handed to the current frame's release pool.
    static CJigsawBoard* create(IJigsawBoardScene* scene, bool restart, int levelCode, eGameJigsawMode mode,
                                const jigsawLevelCfg& levelCfg, eGameJigsawAppearType appearType, int bookIdx);
    ~CJigsawBoard() override;

    // Queries of the level scene and the tray.
    virtual float getBoardScale() const { return _boardScale; }
    virtual std::vector<CPieceContainer*> getPieceContainerVec() const { return _pieceContainerVec; }
    virtual CPieceContainer* getCurDragContainer() const { return _curDragContainer; }
    virtual std::vector<int> getPidsInBottom() const { return _pidsInBottom; }

    // --- Construction, modes, drag and drop ---
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void onTouchEnded(engine::Touch* touch);
    void onTouchCancelled(engine::Touch* touch);

    /// Puts a new one-piece group on the board. Without a start point ((-1, -1)) it is placed at once; with one it
    /// flies from there to the tile under it. With `canMerge` a probe tells whether the piece would merge at the
    /// tile. Returns the fly-in's duration, 0 without a start point.
    float createPieceContainer(int pieceId, const TPos& tpos, const engine::Vec2& from = engine::Vec2(-1, -1),
                               bool* canMerge = nullptr);
    /// Takes a group off the scene and out of the display list; the caller keeps the creation list in step.
    void removePieceContainer(CPieceContainer* group);
    /// Takes the dragged group off the board (it goes back into the tray).
    void removeCurDragContainer();
    void updateZorderAtTpos(const TPos& tpos);
    void updateZorderAtTposA(const TPos& tpos, CPieceContainer* selected);
    void clearSelectedZorder();
    void resortPieceContainers();
    bool setCurrentPieceContainer(CPieceContainer* group);
    int getBaseZorder(const TPos& tpos) const;
    DropTarget gameLayerPos2TposAndOffset(const engine::Vec2& point) const;
    /// Returns the dragged group, animated, to where it was picked up.
    void _pieceMoveBack(CPieceContainer* group);
    void refreshTposSetForWholeBoard(bool whole);

    engine::Vec2 getCurrentPiecesWorldPos() const;
    int getCurrentContainerPieceSize() const;
    int getCurPlayLvl() const { return _levelCode % 10000; }
    int getLevelCode() const { return _levelCode; }
    int getBookIdx() const { return _bookIdx; }
    eGameJigsawMode getMode() const { return _mode; }
    eGameJigsawAppearType getAppearType() const { return _appearType; }
    const jigsawLevelCfg& getLevelCfg() const { return _levelCfg; }
    bool getEverFinished() const { return _everFinished; }
    bool isInputEnabled() const { return _inputEnabled; }
    const std::string& getSaveKey() const { return _saveKey; }
    IJigsawBoardScene* getScene() const { return _gameLayer; }
    std::vector<CPieceContainer*> getCreatedContainerVec() const { return _createdContainerVec; }
    engine::Size getBoardSize() const;  ///< the picture grid (cols, rows)
    engine::Size getTileSize() const;
    engine::Vec2 getMapOffset() const;
    TPos getPieceShouldPutVec(int pieceId) const;
    int getPieceIdFromVec(const TPos& tpos) const;
    int getArmPieceIdByDir(int pieceId, int dir) const;

    std::string getPieceName(int pieceId) const;
    std::string getPieceLinearBurnName(int pieceId) const;
    std::string getPieceLightName(int pieceId) const;
    std::string getPieceLineName(int pieceId) const;
    std::string getPieceShadowName(int pieceId) const;
    std::string getPieceSLight1Name(int pieceId) const;
    std::string getPieceShadowUpName(int pieceId) const;
    std::string getPieceShadowDownName(int pieceId) const;
    std::string getPieceFlashName(int pieceId) const;

    bool isGuiding() const { return _guiding && _guideStepLeft != 0; }
    bool beFinishedCurLvl() const { return _mode == JigsawModePlay && _over; }
    bool bePiecesAllinBottomStyle(int appearType) const { return appearType == JigsawAppearInTray; }
    bool bePiecesAllinBottomStyle() const { return bePiecesAllinBottomStyle(_appearType); }
    bool shouldSkelHideJigsaw() const { return _levelCode != kEditorLevelCode; }
    bool shouldCreateSkelInSingleSkelGT();
    engine::Sprite* createJigsawBkImg();
    int getMergedCnt() const { return _mergedCnt; }
    std::vector<int> getMergedPieceIds() const { return _mergedPieceIds; }
    int getDropCounter() const { return _dropCounter; }

    // --- Merging and winning ---
    bool checkPCMerge(CPieceContainer* group);
    bool checkPieceCanMerge(CPieceContainer* group, bool* canMerge = nullptr);
    void mergeTwoPieceContainer(CPieceContainer* absorber, CPieceContainer* absorbed);
    void checkPCLock(CPieceContainer* group);
    void openOverLayer();
    void onLvlFinish();

    // --- Saved state ---
    pz::Json getStateData();
    void saveWhenAppTerminate();
    void startFromStateData(const pz::Json& state);

    // --- Appearance, tutorial, hints, autoplay ---
    void initPieceAppearOrder();
    void checkAppearPieces();
    void checkGuideOneStep();
    /// The areas the tutorial display leaves uncovered: each a list of two world points (lower left, upper right).
    std::vector<std::vector<engine::Vec2>> getGuideRects2World();
    void onHitOneStep();
    void hitOneStepKernal();
    void autoplayStart();
    void checkAutoPlayOneStep();
    void onLvlBegin();
    void showSceneTest(int unused);
    void getNoPiecePos(TPosList& out);
    /// The fresh start of a play-mode level: appearance order, first wave, level-begin report.
    void startFreshLevel();
    std::map<std::string, TPosList> getPiecesOrderCfg() const;

    static const std::vector<std::vector<int>> s_pieceAppearWaveSizes;
    static const std::vector<int> s_guideStepCount;
    static const std::vector<int> s_guideHomeStepAt;
    static const std::vector<TPosList> s_guidePieceAppearOrder;
    static const std::vector<std::vector<TPosList>> s_guideWaveTposes;
    static const std::vector<int> s_autoplayPieceOrder;

    // --- Share picture and video ---
    void genShareImg(bool share);
    void genShareVideo(bool share);
    void genShareVideoComplete();

    // --- Scene animations ---
    void checkGameStateSkel(const std::vector<int>& types);
    sceneSkelCfg getSkelCfgBySid(int sid) const;
    void movePCToArmTpos(CPieceContainer* group, const TPos& tpos, const std::function<void()>& done);
    /// The node of the board-level scene animations.
    engine::Node* getTopNode() const { return _topNode.get(); }
    std::vector<sceneSkelCfg>& getSceneSkelCfgs() { return _sceneSkelCfgs; }
    int getSkelGameType() const { return skelGameType; }

    // --- Completion flash ---
    std::vector<int> getLastPutRadiusPieceIds(CPieceContainer* group, const TPos& startTile);
    void playOverFlashAni(CPieceContainer* group, const std::vector<int>& ids);

    // --- Editor ---
    void editorSceneInit();
    bool editorSceneSkelPlus();
    void startEditorActionTest();

private:
    // Share video steps.
    void _shareVideoStep(float dt);
    void _shareVideoEnd();
    void _shareFrameSaved(engine::RenderTexture* frame);
    // Touches of the editor modes 3 and 4.
    bool _editorTouchBegan(engine::Touch* touch);
    void _editorTouchMoved(engine::Touch* touch);
    void _editorTouchEnded(engine::Touch* touch);

    // Construction steps.
    void setUpMap();
    void setUpSceneSkelCfgs();
    void startByMode(bool restart);
    // Touches by mode.
    bool playTouchBegan(engine::Touch* touch);
    // Arrivals of moves.
    void onDropArrived(CPieceContainer* group, const TPos& tpos);
    void onFlyInArrived(CPieceContainer* group, const TPos& tpos);
    void onMoveBackArrived();
    /// Ends the drag with the dragged group back at its starting point, at rest.
    void endDragAtStart();
    void eraseFromLists(CPieceContainer* group);
    std::vector<CPieceContainer*> containersAt(const TPos& tpos) const;
    int difficultyIndex() const;
    std::string pieceGridName(const char* format, int pieceId) const;

    // Construction, modes, drag and drop.
    IJigsawBoardScene* _gameLayer = nullptr;
    jigsawLevelCfg _levelCfg;
    int _levelCode = 0;
    int _bookIdx = -1;
    eGameJigsawMode _mode = JigsawModePlay;
    eGameJigsawAppearType _appearType = JigsawAppearInTray;
    bool _everFinished = false;
    std::string _saveKey;
    engine::Vec2 _topBarPos;
    float _boardScale = 1;
    std::vector<CPieceContainer*> _pieceContainerVec;    ///< highest select z-order first; children of the layer
    std::vector<CPieceContainer*> _createdContainerVec;  ///< creation order
    CPieceContainer* _curDragContainer = nullptr;
    engine::WeakPtr<CPieceContainer> _movingContainer;  ///< the group whose drop or return move runs
    engine::Vec2 _dragStartPos;
    engine::Vec2 _dragPos = engine::Vec2(-1, -1);
    engine::WeakPtr<engine::Touch> _dragTouch;  ///< the finger of the drag
    bool _inputEnabled = true;
    float _moveDuration = 0;
    bool _over = false;
    int _dropCounter = 0;
    std::vector<int> _mergedPieceIds;
    int _mergedCnt = 0;
    bool _notRestoring = true;
    std::vector<int> _pidsInBottom;
    TPosSet _tposSet;
    std::map<std::string, TPosList> _splitAreas;
    engine::RefPtr<engine::Node> _coverImg;

    // Appearance, tutorial, hints, autoplay.
    bool _guiding = false;
    int _guideStepLeft = 0;
    bool _guideSMBP = false;
    CPieceContainer* _guideContainer = nullptr;
    CPieceContainer* _guideTargetContainer = nullptr;
    TPos _guideTpos;
    TPos _guideTargetTpos;
    std::vector<int> _appearWaveSizes;
    TPosList _appearOrder;
    int _pieceAppearWaveIdx = 0;
    int _pieceAppearOrderIdx = 0;
    int _videoLooked = 0;

    // Scene animations.
    std::vector<sceneSkelCfg> _sceneSkelCfgs;
    int skelGameType = 0;
    bool _singleSkelCreated = false;
    engine::RefPtr<engine::Node> _topNode;

    // Share video.
    bool _shareVideoRunning = false;
    int _shareVideoPhase = 0;
    int _shareFramesWritten = 0;
    int _sharePiecesDrawn = 0;
    float _shareElapsed = 0;
    bool _shareVideoStopped = false;
    bool _shareVideoToShare = false;
    engine::RefPtr<engine::Sprite> _shareBg;
    engine::RefPtr<engine::Sprite> _shareLogo;
    engine::RefPtr<engine::SkeletonAnimation> _shareAnimation;

    // Editor and action test.
    bool _editorAddMode = true;
    engine::Node* _editorPreview = nullptr;
    int _editorSkelIdx = 0;
    std::vector<std::string> _actionNames;
    std::map<std::string, engine::Vec2> _actionPositions;
    std::vector<engine::Node*> _actionNodes;  ///< the action sprites, in creation order; children of the layer
    engine::Node* _actionTouched = nullptr;
    engine::Vec2 _actionDragPos = engine::Vec2(-1, -1);

    // Further members of the files beside this one go below.
    // Appearance waves.
    int sizeTableIndex() const;  ///< the size type as an index of the appearance tables (0 outside them)
    bool isPieceOnBoard(int pieceId) const;
    TPosList appearPositions(int wave, size_t count) const;
    // Hints and autoplay.
    void hintMoveHome(CPieceContainer* big);
    void hintFromTray(CPieceContainer* big);
    void autoplayBegin();
    void appendAutoplayLog() const;
};
