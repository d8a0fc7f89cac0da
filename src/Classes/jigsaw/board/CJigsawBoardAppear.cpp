/// How pieces come onto a jigsaw board without being dragged there: the appearance order and its waves (which run
/// when the level does not start in the tray, and in the tutorial), the fresh start and the level-begin report,
/// the finished picture shown whole, and the two queries of the tray (free tiles, named areas).
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "jigsaw/board/CJigsawBoard.h"
#include "jigsaw/board/CPiece.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/jigsawData.h"
#include "sdk/GameEvents.h"
#include "sdk/NativeUtilities.h"
#include "util/PzStr.h"

namespace {

using TPos = CJigsawBoard::TPos;
using TPosList = CJigsawBoard::TPosList;

/// The last this many waves may join existing groups and fill the row below the picture first.
constexpr int kLateWaves = 4;
constexpr int kJigsawLevelType = 8;
constexpr int kStoryLevelBase = 2000;
constexpr int kStoryStartBase = 800;
constexpr int kStoryPageLevels = 20;

std::vector<int> repeated(std::vector<int> head, int count, int value) {
    head.insert(head.end(), size_t(count), value);
    return head;
}

/// Every tile of a grid by anti-diagonals x + y = 0, 1, …; within one, x ascending or descending.
TPosList byAntiDiagonals(int cols, int rows, bool xAscending) {
    TPosList tiles;
    // The last sum, cols + rows - 2, belongs to the far corner. On a 9 by 12 grid with x
    // descending, sum 1 yields (1, 0) and then (0, 1).
    for (int sum = 0; sum <= cols + rows - 2; ++sum) {
        for (int i = 0; i < cols; ++i) {
            const int x = xAscending ? i : cols - 1 - i;
            const int y = sum - x;
            if (y >= 0 && y < rows) tiles.emplace_back(float(x), float(y));
        }
    }
    return tiles;
}

TPosList tileList(std::initializer_list<std::pair<int, int>> xy) {
    TPosList list;
    for (const auto& [x, y] : xy)
        list.emplace_back(float(x), float(y));
    return list;
}

}  // namespace

// Pieces per wave. Entries 0, 1, 3 and 4 add up to 48, 24, 108 and 192, the lengths of the
// tutorial orders with the same index below, so both tables have to change together.
const std::vector<std::vector<int>> CJigsawBoard::s_pieceAppearWaveSizes = {
    {3, 3, 3, 4, 5, 6, 6, 6, 6, 6},
    {3, 3, 3, 4, 5, 6},
    {3, 3, 3, 3},
    repeated({3, 3, 3, 4, 5}, 15, 6),
    repeated(repeated({3, 3, 3, 4, 5}, 15, 6), 7, 12),
};
// The length of this table also bounds sizeTableIndex, so every table read through that index
// needs at least as many entries.
const std::vector<int> CJigsawBoard::s_guideStepCount = {7, 7, -1, 7, 7};
const std::vector<int> CJigsawBoard::s_guideHomeStepAt = {2, 3, -1, 2, 2};
// These are home tiles, which name the pieces to bring out, not the places they are put. For index
// 0 the first piece is that of tile (0, 0), and the first tutorial wave puts it on tile (2, 2).
const std::vector<CJigsawBoard::TPosList> CJigsawBoard::s_guidePieceAppearOrder = {
    tileList({{0, 0}, {0, 2}, {0, 1}, {1, 0}, {1, 1}, {2, 0}, {3, 0}, {2, 1}, {1, 2}, {0, 3}, {1, 3}, {0, 4},
              {2, 2}, {3, 1}, {4, 0}, {0, 5}, {1, 4}, {2, 3}, {3, 2}, {4, 1}, {5, 0}, {0, 6}, {1, 5}, {2, 4},
              {3, 3}, {4, 2}, {5, 1}, {0, 7}, {1, 6}, {2, 5}, {3, 4}, {4, 3}, {5, 2}, {1, 7}, {2, 6}, {3, 5},
              {4, 4}, {5, 3}, {2, 7}, {3, 6}, {4, 5}, {5, 4}, {3, 7}, {4, 6}, {5, 5}, {4, 7}, {5, 6}, {5, 7}}),
    tileList({{0, 1}, {0, 3}, {0, 2}, {1, 0}, {1, 1}, {2, 0}, {0, 0}, {1, 2}, {1, 3}, {3, 0}, {0, 4}, {2, 1},
              {2, 2}, {3, 1}, {0, 5}, {1, 4}, {2, 3}, {3, 2}, {1, 5}, {2, 4}, {3, 3}, {2, 5}, {3, 4}, {3, 5}}),
    {},
    byAntiDiagonals(9, 12, false),
    byAntiDiagonals(12, 16, true),
};
// Entry w + 1 places wave w; entry 0 is never used. A wave without an entry takes the ordinary places.
const std::vector<std::vector<CJigsawBoard::TPosList>> CJigsawBoard::s_guideWaveTposes = {
    {{}, tileList({{2, 2}, {5, 3}, {4, 1}}), tileList({{4, 0}, {0, 1}, {0, 4}}), tileList({{5, 4}, {2, 6}, {0, 6}})},
    {{}, tileList({{2, 2}, {1, 1}, {3, 1}}), tileList({{3, 0}, {3, 5}, {1, 5}})},
    {{}},
    {{}, tileList({{3, 3}, {7, 4}, {6, 2}}), tileList({{6, 0}, {0, 2}, {0, 6}}), tileList({{7, 6}, {0, 4}, {0, 5}})},
    {{}, tileList({{4, 4}, {10, 6}, {8, 2}}), tileList({{8, 0}, {0, 2}, {0, 8}}), tileList({{10, 8}, {2, 6}, {0, 6}})},
};
const std::vector<int> CJigsawBoard::s_autoplayPieceOrder = {
    38, 37, 39, 44, 32, 43, 31, 40, 45, 33, 26, 25, 41, 46, 34, 27, 20, 19, 42, 47, 35, 28, 21, 14,
    13, 48, 36, 29, 22, 15, 8,  7,  30, 23, 16, 9,  2,  1,  24, 17, 10, 3,  18, 11, 4,  12, 5,  6,
};

int CJigsawBoard::sizeTableIndex() const {
    const int sizeType = _levelCfg.sizeType;
    return sizeType >= 0 && sizeType < int(s_guideStepCount.size()) ? sizeType : 0;
}

// The order has to be filled before the first wave is asked for, because the wave takes its pieces
// from it. The wave and order indexes are not reset here.
void CJigsawBoard::startFreshLevel() {
    if (_guiding)
        _appearOrder = s_guidePieceAppearOrder[size_t(sizeTableIndex())];
    else
        initPieceAppearOrder();
    checkAppearPieces();
    onLvlBegin();
}

// A level may bring its own orders as lists of piece ids; one is drawn at random and turned into
// home tiles. Otherwise the order is the sequence that a search from a random tile of the map
// returns.
void CJigsawBoard::initPieceAppearOrder() {
    engine::Seeds& random = engine::Seeds::instance();
    _appearOrder.clear();
    const std::vector<std::vector<int>>& orders = _levelCfg.appearModes;
    if (!orders.empty()) {
        for (int id : orders[size_t(random.randomInt(0, int(orders.size()) - 1))])
            _appearOrder.push_back(getPieceShouldPutVec(id));
        return;
    }
    const CMapAssisant& map = getMapAssisant();
    // Without tiles the order stays empty; the random ranges below would otherwise end at -1.
    if (map.getMapWidth() < 1 || map.getMapHeight() < 1) return;
    const float x = float(random.randomInt(0, map.getMapWidth() - 1));
    const float y = float(random.randomInt(0, map.getMapHeight() - 1));
    const auto equal = [](int startValue, int value) { return startValue == value; };
    for (const auto& visited : map.searchSameValuePos(TPos(x, y), {}, equal, true))
        _appearOrder.push_back(visited.first);
}

bool CJigsawBoard::isPieceOnBoard(int pieceId) const {
    for (CPieceContainer* group : _pieceContainerVec)
        for (const auto& entry : group->getOccupyPieces())
            if (entry.second == pieceId) return true;
    return false;
}

// Returns the places of a wave in the order they are filled: the caller gives entry i place i and
// copes with fewer than `count`. With 10 waves, waves 6 to 9 are late; with 3 or 4 waves all are.
CJigsawBoard::TPosList CJigsawBoard::appearPositions(int wave, size_t count) const {
    const int waves = int(_appearWaveSizes.size());
    // The last four waves are late; with fewer than three waves none is.
    const bool late = waves >= kLateWaves - 1 && wave >= waves - kLateWaves;
    TPosList reserved;
    for (CPieceContainer* group : _pieceContainerVec) {
        for (const auto& entry : group->getOccupyPieces())
            reserved.push_back(entry.first);
        // Earlier waves also keep clear of the tiles where a group could merge, so that a new
        // piece does not start out joined to one.
        if (late) continue;
        for (const auto& entry : group->getCanMergePieces())
            reserved.push_back(entry.first);
    }
    TPosList positions = blankPosArr(true, reserved);
    if (late || CbCfg::instance()->appearWaveForce != 0 || positions.size() < count) {
        const engine::Size grid = getBoardSize();
        TPosList bottom;
        for (int x = 0; x < int(grid.width); ++x) {
            // Picture rows run from 0 to height - 1, so y = height is the first row beneath: on a
            // 6 by 8 grid, tiles (0, 8) to (5, 8).
            const TPos below(float(x), grid.height);
            if (std::find(reserved.begin(), reserved.end(), below) == reserved.end()) bottom.push_back(below);
        }
        positions.insert(positions.begin(), bottom.begin(), bottom.end());
    }
    // A scripted tutorial wave replaces the computed places altogether, and occupied tiles are not
    // taken out of it.
    const std::vector<TPosList>& guided = s_guideWaveTposes[size_t(sizeTableIndex())];
    if (isGuiding() && size_t(wave) + 1 < guided.size()) positions = guided[size_t(wave) + 1];
    return positions;
}

// Brings out the next wave once at most two groups are left on the board. It calls itself again at
// the end; each call that passes the checks raises the wave index by one, so the recursion ends
// with the last wave at the latest.
void CJigsawBoard::checkAppearPieces() {
    if (bePiecesAllinBottomStyle() && !isGuiding()) return;
    if (_over || _pieceContainerVec.size() > 2) return;
    const int wave = _pieceAppearWaveIdx;
    const int first = _pieceAppearOrderIdx;
    // Indexes come from a saved file too: a negative one places nothing.
    if (wave < 0 || wave >= int(_appearWaveSizes.size()) || first < 0) return;
    const int size = std::max(_appearWaveSizes[size_t(wave)], 0);
    // Both indexes move on before any piece is created, so a nested call sees the next wave.
    _pieceAppearWaveIdx = wave + 1;
    // The comparison subtracts instead of adding, so a huge saved index cannot overflow. With 48
    // tiles, first = 45 and size = 6, 45 exceeds 42 and the index stops at 48.
    _pieceAppearOrderIdx = first > int(_appearOrder.size()) - size ? int(_appearOrder.size()) : first + size;

    const TPosList positions = appearPositions(wave, size_t(size));
    // A short configured or saved order, or too few places, gives a smaller wave.
    const size_t left = size_t(first) < _appearOrder.size() ? _appearOrder.size() - size_t(first) : 0;
    const size_t count = std::min({size_t(size), left, positions.size()});
    const engine::Size grid = getBoardSize();
    for (size_t i = 0; i < count; ++i) {
        const TPos& home = _appearOrder[size_t(first) + i];
        // An order may name a tile off the picture or a piece already out; neither becomes a second piece.
        const bool onPicture = home.x >= 0 && home.x < grid.width && home.y >= 0 && home.y < grid.height;
        const int id = getPieceIdFromVec(home);
        // A skipped entry uses up its place and its turn, so the wave just gets smaller by one.
        if (!onPicture || isPieceOnBoard(id)) continue;
        createPieceContainer(id, positions[i]);
    }
    checkAppearPieces();
}

// A book index of -1 reports the negated level code. Otherwise the page number counts through the
// books: book 2 with code 5 gives page 45, reported as level -2045 and as story page 845.
void CJigsawBoard::onLvlBegin() {
    const int code = _levelCode;
    if (_bookIdx == -1) {
        onEvent_startLevel(kJigsawLevelType, -code, "", false);
        onEvent(::format("lvlBegin%d%d", g_gameType, code));
    } else {
        const int page = _bookIdx * kStoryPageLevels + code;
        onEvent_startLevel(kJigsawLevelType, -(page + kStoryLevelBase), "", false);
        onEvent_customInt("故事页开始", page + kStoryStartBase, 1);
    }
    const int difficulty = difficultyIndex();
    jigsawData::getInstance()->setSelectDiffLevelPecent(getCurPlayLvl(), difficulty);
    jigsawData::getInstance()->setDiffLevelState(getCurPlayLvl(), difficulty, 1);
}

void CJigsawBoard::showSceneTest(int) {
    eachTile(
        [this](const TPos& tpos, CEntity* entity, int) {
            // The id is read from the tile itself, so each added piece lands at home; tiles that
            // already hold an entity are left alone.
            if (!entity) createPieceContainer(getPieceIdFromVec(tpos), tpos);
            return false;
        },
        DirLeft);
    getMapAssisant().dumplayerInfo();
}

void CJigsawBoard::getNoPiecePos(TPosList& out) {
    out.clear();
    TPosSet used;
    for (CPieceContainer* group : _pieceContainerVec)
        for (const auto& entry : group->getOccupyPieces())
            used.insert(entry.first);
    // This refills the shared `_tposSet`, so the query changes a member as well as `out`. The free
    // tiles come out in that set's order.
    refreshTposSetForWholeBoard(false);
    for (const TPos& tpos : _tposSet)
        if (!used.count(tpos)) out.push_back(tpos);
}

std::map<std::string, CJigsawBoard::TPosList> CJigsawBoard::getPiecesOrderCfg() const {
    return _splitAreas;
}
