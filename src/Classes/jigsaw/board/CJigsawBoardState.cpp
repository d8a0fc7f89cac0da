/// The saved state of a jigsaw level: one JSON document per level, written to the file named by the level's save
/// key, from which a board in play mode rebuilds the same groups on the same tiles, the tray order and its place in
/// the appearance waves. A document whose pieces cannot belong to this picture is not rebuilt at all.
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/IJigsawBoardScene.h"
#include "util/PzJson.h"

namespace {

// Stored keys; the spelling must stay.
const char* const kOver = "over";
const char* const kBoard = "_board";
const char* const kPos = "pos";
const char* const kJid = "jid";
const char* const kWaveIdx = "_pieceAppearWaveIdx";
const char* const kAppearOrder = "_appearOrder";
const char* const kOrderIdx = "_pieceAppearOrderIdx";
const char* const kMergedCnt = "_mergedCnt";
const char* const kGuideStepLeft = "_guideStepLeft";
const char* const kVideoLooked = "_videoLooked";
const char* const kGuideSMBP = "_guideSMBP";
const char* const kTrayOrder = "_piecesAllInBottomOrder";

pz::Json tileJson(const CJigsawBoard::TPos& tpos) {
    return pz::Json::object{{"x", tpos.x}, {"y", tpos.y}};
}

/// Stored coordinates are whole numbers; a fraction is cut off as the reader always did.
CJigsawBoard::TPos tileFromJson(const pz::Json& json) {
    return CJigsawBoard::TPos(float(json["x"].int_value()), float(json["y"].int_value()));
}

/// How many picture widths and heights a stored tile may lie off the picture. A group dropped at the screen's
/// edge may reach past the map, but never this far; a tile farther off is damage.
constexpr int kStoredTileReach = 3;

bool storedTileFits(const pz::Json& tile, const engine::Size& grid) {
    const int cols = int(grid.width), rows = int(grid.height);
    const int x = tile["x"].int_value(), y = tile["y"].int_value();
    return x >= -kStoredTileReach * cols && x < (kStoredTileReach + 1) * cols && y >= -kStoredTileReach * rows &&
           y < (kStoredTileReach + 1) * rows;
}

/// Every stored piece names a piece of this picture, none twice, and lies on a tile near the map: a group may lie
/// partly off it.
bool storedPiecesFit(const pz::Json& board, const engine::Size& grid) {
    const int pieceCount = int(grid.width) * int(grid.height);
    std::set<int> seen;
    for (const pz::Json& entry : board.array_items()) {
        const int id = entry[kJid].int_value();
        if (id < 1 || id > pieceCount || !seen.insert(id).second || !storedTileFits(entry[kPos], grid)) return false;
    }
    return true;
}

}  // namespace

pz::Json CJigsawBoard::getStateData() {
    pz::Json::array pieces;
    for (CPieceContainer* group : _pieceContainerVec) {
        for (const auto& [tpos, id] : group->getOccupyPieces())
            pieces.push_back(pz::Json::object{{kPos, tileJson(tpos)}, {kJid, id}});
    }
    pz::Json::array order;
    for (const TPos& tpos : _appearOrder)
        order.push_back(tileJson(tpos));
    // A picture completed inside the constructor saves before the scene has built its tray.
    pz::Json tray = pz::Json::array{};
    if (bePiecesAllinBottomStyle() && _gameLayer && _gameLayer->getQyScrollView())
        tray = _gameLayer->getPiecesBottomProfile();
    return pz::Json::object{
        {kOver, _over},
        {kBoard, std::move(pieces)},
        {kWaveIdx, _pieceAppearWaveIdx},
        {kAppearOrder, std::move(order)},
        {kOrderIdx, _pieceAppearOrderIdx},
        {kMergedCnt, _mergedCnt},
        {kGuideStepLeft, _guideStepLeft},
        {kVideoLooked, _videoLooked},
        {kGuideSMBP, _guideSMBP},
        {kTrayOrder, tray},
    };
}

void CJigsawBoard::saveWhenAppTerminate() {
    if (_mode != JigsawModePlay || isGuiding()) return;
    _saveData(_saveKey, getStateData(), true);
}

void CJigsawBoard::startFromStateData(const pz::Json& state) {
    const pz::Json& board = state[kBoard];
    const engine::Size grid = getBoardSize();
    if (!state.is_object() || !storedPiecesFit(board, grid)) {
        // As for a file that does not parse: the level starts afresh, and with sound.
        _notRestoring = true;
        startFreshLevel();
        return;
    }
    for (const pz::Json& entry : board.array_items())
        createPieceContainer(entry[kJid].int_value(), tileFromJson(entry[kPos]));

    _appearOrder.clear();
    for (const pz::Json& tile : state[kAppearOrder].array_items())
        _appearOrder.push_back(tileFromJson(tile));
    _pieceAppearWaveIdx = state[kWaveIdx].int_value();
    _pieceAppearOrderIdx = state[kOrderIdx].int_value();
    // A picture of n pieces joins at most n - 1 times; a larger count is damage and is cut to that.
    _mergedCnt = std::clamp(state[kMergedCnt].int_value(), 0, std::max(0, int(grid.width) * int(grid.height) - 1));
    _guideStepLeft = state[kGuideStepLeft].int_value();
    if (_guiding) {
        // A tutorial counts its steps down to 0, and a count outside its steps is damage that ends it. One whose
        // size has no count (-1) counts down from there without end, so any negative count but the lowest goes on.
        const int full = s_guideStepCount[size_t(sizeTableIndex())];
        if (full >= 0 && (_guideStepLeft < 0 || _guideStepLeft > full)) _guideStepLeft = 0;
        if (full < 0 && _guideStepLeft == std::numeric_limits<int>::min()) _guideStepLeft = full;
    }
    if (state[kVideoLooked].is_number()) _videoLooked = state[kVideoLooked].int_value();
    if (state[kGuideSMBP].is_bool()) _guideSMBP = state[kGuideSMBP].bool_value();
    if (state[kTrayOrder].is_array()) _pidsInBottom = pz::json::json2VecInt(state[kTrayOrder]);
}
