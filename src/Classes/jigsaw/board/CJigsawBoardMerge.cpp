/// The jigsaw board's merging and winning: a group that arrives on a tile joins the first group it fits, merges
/// cascade, big parts at home lock, and the group that holds every piece ends the level.
#include <algorithm>
#include <cstdio>

#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/jigsawData.h"
#include "sdk/GameEvents.h"
#include "sdk/NativeUtilities.h"
#include "util/PzCoreAudio.h"
#include "util/PzNode.h"

namespace {

constexpr const char* kOpenOverKey = "openOver";
constexpr int kLevelEventType = 8;
constexpr int kStoryLevelBase = 2000;
constexpr int kStoryFinishBase = 1000;
constexpr int kStoryBookStride = 20;

/// Row first, then column; row 0 is the top one.
bool beVec2Less(const engine::Vec2& a, const engine::Vec2& b) {
    // Tile (5, 2) comes before (0, 3) because row 2 is less than row 3; the column decides only
    // within a row.
    return a.y < b.y || (a.y == b.y && a.x < b.x);
}

}  // namespace

// Performs at most one merge itself; mergeTwoPieceContainer calls back here with the joined group,
// which gives the cascade. Returns true when a merge took place.
bool CJigsawBoard::checkPCMerge(CPieceContainer* group) {
    if (!group) return false;
    for (CPieceContainer* other : _pieceContainerVec) {
        // A group being dragged or still sliding is tested when it is next dropped.
        if (other == group || other->getStatus() == PCStatusDragged) continue;
        if (!other->canMergeWithContainer(group)) continue;
        // The group whose tile comes first in reading order absorbs the other, whichever of them
        // was moved. On equal tiles the arriving group absorbs.
        if (beVec2Less(other->getTpos(), group->getTpos()))
            mergeTwoPieceContainer(other, group);
        else
            mergeTwoPieceContainer(group, other);
        // Leave the loop at once: the merge has removed a group, so walking on through the list
        // would not be valid.
        return true;
    }
    // Only reached without a merge; after a merge mergeTwoPieceContainer does the lock check
    // itself.
    checkPCLock(group);
    return false;
}

// Asks the same question as checkPCMerge but changes nothing. A null group fits nowhere, and the
// out parameter may be null.
bool CJigsawBoard::checkPieceCanMerge(CPieceContainer* group, bool* canMerge) {
    const bool fits = group && std::any_of(_pieceContainerVec.begin(), _pieceContainerVec.end(),
                                           [group](CPieceContainer* g) { return g->canMergeWithContainer(group); });
    if (canMerge) *canMerge = fits;
    return fits;
}

void CJigsawBoard::mergeTwoPieceContainer(CPieceContainer* absorber, CPieceContainer* absorbed) {
    // Both groups are held until the function ends, because the absorbed one is removed halfway
    // through.
    const engine::RefPtr<CPieceContainer> holdA(absorber), holdB(absorbed);
    for (CPieceContainer* group : {absorber, absorbed})
        for (CPiece* piece : group->getPieceVec())
            if (std::find(_mergedPieceIds.begin(), _mergedPieceIds.end(), piece->getPieceId()) == _mergedPieceIds.end())
                _mergedPieceIds.push_back(piece->getPieceId());
    // Copied before the merge, while the absorbed group still has its own pieces. The home tile of
    // its first piece becomes the start of the completion flash.
    const std::vector<CPiece*> absorbedPieces = absorbed->getPieceVec();
    const TPos lastHome =
        absorbedPieces.empty() ? TPos(0, 0) : getPieceShouldPutVec(absorbedPieces.front()->getPieceId());
    if ((_mode == JigsawModePlay || _mode == JigsawModeAutoPlay) && _notRestoring)
        PzCoreAudio::instance().playEFSound(CbCfg::instance()->mergeSound);

    absorber->mergeWithContainer(absorbed);
    removePieceContainer(absorbed);
    eraseFromLists(absorbed);

    const int count = static_cast<int>(absorber->pieceCount());
    const int all = static_cast<int>(getBoardSize().width * getBoardSize().height);
    if (count > all * kCompletionPreloadShare) _gameLayer->cacheAllCompletedOverSkel();
    // One group of every piece finishes the picture wherever it lies.
    if (count == all) {
        // Set before the progress is computed below, which then reports 100.
        _over = true;
        absorber->playOverFlashAni(getLastPutRadiusPieceIds(absorber, lastHome));
        checkGameStateSkel({kSkelCompletion});
        openOverLayer();
    }
    checkPCLock(absorber);
    ++_mergedCnt;
    // Counts merges, not pieces, and cuts off the fraction: 12 merges of 48 pieces give 25.
    // Joining 48 single pieces takes 47 merges, which would give only 97, so the finished level is
    // set to 100 explicitly.
    const int progress = _over ? 100 : static_cast<int>(static_cast<float>(_mergedCnt) / float(all) * 100);
    jigsawData::getInstance()->saveLevelDiffData(_levelCfg.resName, difficultyIndex(), progress);
    // The larger group may now touch another one that fits. Each merge leaves one group fewer, so
    // the recursion ends.
    checkPCMerge(absorber);
}

void CJigsawBoard::checkPCLock(CPieceContainer* group) {
    if (group) group->checkPCLock();
}

// The result is recorded at once in play mode, but the layer opens only after kOpenOverDelay.
// Input stays off in between and is switched on again just before the layer opens.
void CJigsawBoard::openOverLayer() {
    _over = true;
    if (_mode == JigsawModePlay) {
        onLvlFinish();
        CDataCenter::instance()->setJigsawState(_levelCode, 1, false);
    }
    engine::Node* layer = _gameLayer->getSceneLayer();
    if (layer) pz::node::setNodeUserEnable(layer, false);
    _gameLayer->setTouchFlag(false);
    _gameLayer->restoreLayer();
    scheduleOnce(
        [this](float) {
            if (engine::Node* sceneLayer = _gameLayer->getSceneLayer()) pz::node::setNodeUserEnable(sceneLayer, true);
            _gameLayer->setTouchFlag(true);
            _gameLayer->openOverLayer();
        },
        kOpenOverDelay, kOpenOverKey);
}

void CJigsawBoard::onLvlFinish() {
    const bool story = _bookIdx != -1;
    // Reported ids are negative. Level 5 gives -5; level 5 of book 2 gives -(2 * 20 + 5 + 2000) =
    // -2045.
    const int levelId = story ? -(_bookIdx * kStoryBookStride + _levelCode + kStoryLevelBase) : -_levelCode;
    onEvent_finishLevel(kLevelEventType, levelId, "", "", static_cast<int>(_pieceContainerVec.size()), 0, 0, 0, 0);
    if (!story) {
        char name[64];
        std::snprintf(name, sizeof name, "lvlFinish%d%d", g_gameType, _levelCode);
        onEvent(name);
    } else {
        // The same level 5 of book 2 is reported here as 2 * 20 + 5 + 1000 = 1045.
        onEvent_customInt("故事页完成", _bookIdx * kStoryBookStride + _levelCode + kStoryFinishBase, 1);
    }
    saveWhenAppTerminate();
    jigsawData* data = jigsawData::getInstance();
    data->setDiffLevelState(getCurPlayLvl(), difficultyIndex(), 2);
    data->setDiffLevelFinishPecent(difficultyIndex(), true);
}
