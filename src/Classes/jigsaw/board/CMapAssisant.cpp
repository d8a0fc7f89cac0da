/// Tile-map geometry: set-up, value grid, conversions between tiles and pixels, directions and sweeps.
#include "jigsaw/board/CMapAssisant.h"

#include <algorithm>
#include <cmath>
#include <random>

#include "engine/core/Clock.h"
#include "engine/widgets/DrawNode.h"
#include "jigsaw/data/CbCfg.h"

namespace {

using TPos = CMapAssisant::TPos;

constexpr int kDirCount = 8;
constexpr float kDegPerRad = 57.29578f;
constexpr float kPi = 3.14159265358979f;

// Works on the truncated whole part, and the low bit test also holds for negative odd numbers.
// Column -1 therefore counts as odd and is staggered like column 1, which lets the hexagonal
// conversions work off the map.
bool isOdd(float v) {
    return (static_cast<int>(v) & 1) != 0;
}

/// Index of `value` in `list`, or -1.
template <class List>
int indexOf(const List& list, int value) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value) return static_cast<int>(i);
    return -1;
}

/// Distances are compared as whole pixels; far-off points saturate rather than overflow.
int truncDistance(float ax, float ay, float bx, float by) {
    // The cap lies below the largest int, about 2.147e9, so the cast stays defined even when the
    // squares overflow to infinity.
    constexpr float kFar = 1e9f;
    // The order of the arguments to min matters: a NaN distance compares false and yields kFar, so
    // the cast never sees a NaN.
    return static_cast<int>(std::min(kFar, std::sqrt((ax - bx) * (ax - bx) + (ay - by) * (ay - by))));
}

}  // namespace

// Indexed by eDir 0..7, in tile units with y growing downwards, so up is (0, -1). Stepping and the
// reverse lookup in dirBetweenTpos both rely on this order matching the enum.
const std::array<TPos, 8> CMapAssisant::dirDeltaArr = {
    {{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
const std::array<TPos, 4> CMapAssisant::dirDeltaArrHalf = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}}};
// Indexed by eTileAnchor and counted in half tiles from the top left corner. Pixel y points up,
// hence the negative y. Entry 4, (2, -2), is the bottom right corner: on a 64x48 tile it adds 64
// and -48.
const std::array<TPos, 9> CMapAssisant::anchorDeltaArr = {
    {{0, 0}, {2, 0}, {1, 0}, {0, -2}, {2, -2}, {1, -2}, {0, -1}, {2, -1}, {1, -1}}};
// The pixel step for each eDir in half tiles, y up. Going up lowers the row by one, which on this
// layout moves half a tile right and half a tile up, so entry 0 is (1, 1).
const std::array<TPos, 8> CMapAssisant::isoDistances = {
    {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}, {0, 2}, {2, 0}, {-2, 0}, {0, -2}}};
// Units are three quarters of a tile across and half a tile up. Right and left hold (0, 0) because
// a column layout has no side neighbour at the same height; its sideways steps are the four
// diagonals.
const std::array<TPos, 8> CMapAssisant::hexDistances = {
    {{0, 2}, {0, 0}, {0, -2}, {0, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
// The row layout's counterpart, in half tiles across and three quarters of a tile up. Here up and
// down are the directions without a neighbour.
const std::array<TPos, 8> CMapAssisant::hex2Distances = {
    {{0, 0}, {2, 0}, {0, 0}, {-2, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}}};
// Neighbour offsets depend on parity. Odd columns hang half a tile lower, so an even column
// touches its side columns at rows y-1 and y, and an odd column at rows y and y+1. The table
// ending in 0 is for even, the one ending in 1 for odd.
const std::array<TPos, 6> CMapAssisant::hexSearch0 = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {1, -1}}};
const std::array<TPos, 6> CMapAssisant::hexSearch1 = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, 1}, {1, 1}}};
// The same split for the row layout: odd rows sit half a tile to the right, so an even row touches
// columns x-1 and x of the rows above and below, and an odd row x and x+1.
const std::array<TPos, 6> CMapAssisant::hex2Search0 = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {-1, -1}, {-1, 1}}};
const std::array<TPos, 6> CMapAssisant::hex2Search1 = {{{0, -1}, {1, 0}, {0, 1}, {-1, 0}, {1, -1}, {1, 1}}};
// Pairs of tables for convertHexDir and convertHexDirBack: entry i of the first is a direction,
// entry i of its partner with the A is the index in dirDeltaArr that reaches that neighbour. C1
// serves even columns or rows, C2 odd ones. On an even column, down-left (6) uses delta 3 and
// down-right (7) uses delta 1.
const std::array<int, 2> CMapAssisant::hexC1 = {6, 7};
const std::array<int, 2> CMapAssisant::hexC1A = {3, 1};
const std::array<int, 2> CMapAssisant::hexC2 = {4, 5};
const std::array<int, 2> CMapAssisant::hexC2A = {3, 1};
const std::array<int, 2> CMapAssisant::hex2C1 = {5, 7};
const std::array<int, 2> CMapAssisant::hex2C1A = {0, 2};
const std::array<int, 2> CMapAssisant::hex2C2 = {4, 6};
const std::array<int, 2> CMapAssisant::hex2C2A = {0, 2};
// Sectors of 45 degrees running counter-clockwise from right. The even entries are the four
// straight directions, which the four-way lookup uses.
const std::array<int, 8> CMapAssisant::deg2Dir = {1, 5, 0, 4, 3, 6, 2, 7};
// Sectors of 60 degrees starting at 0, where the first one is up-right. The row layout's table
// below starts at right instead, so its caller turns the angle by 30 degrees first.
const std::array<int, 6> CMapAssisant::deg2DirHex = {5, 0, 4, 6, 2, 7};
const std::array<int, 6> CMapAssisant::deg2DirHex2 = {1, 5, 4, 3, 6, 7};
const engine::Color4F CMapAssisant::debugLayerColor(1, 0, 0, 1);

bool isStepDir(int dir) {
    return dir >= 0 && dir < kDirCount;
}

eDir gDirOp(int dir) {
    static constexpr std::array<int, 10> kOpposite = {2, 3, 0, 1, 7, 6, 5, 4, 8, 9};
    if (dir < 0 || dir >= static_cast<int>(kOpposite.size())) return DirNotNeighbour;
    return static_cast<eDir>(kOpposite[dir]);
}

eDir dirFromVector(const CVector& vector, bool eight) {
    // Adding 360 brings small negative angles into range, so -90 becomes 270. An angle such as
    // -400 still leaves a negative remainder, and that gives DirNone instead of a negative table
    // index.
    const int a = (static_cast<int>(vector.angle) + 360) % 360;
    if (a < 0) return DirNone;
    const auto& table = CMapAssisant::deg2Dir;
    // The half sector added first centres the sectors on their directions, so right covers 338 to
    // 22 degrees. At 50 degrees the eight-way lookup gives 72 / 45 = 1, up-right; the four-way one
    // below gives 95 / 90 = 1, entry 2, up.
    if (eight) return static_cast<eDir>(table[((a + 22) % 360) / 45]);
    return static_cast<eDir>(table[2 * (((a + 45) % 360) / 90)]);
}

CMapAssisant::CMapAssisant() {
    debugLayer = engine::DrawNode::create();
    debugLayer->setLineWidth(debugLWidth);
}

CMapAssisant::~CMapAssisant() {
    // addDebugLayersTo may have hung the layer under another node, so it is taken out of there
    // before this object lets go of it.
    if (debugLayer) debugLayer->removeFromParent();
}

void CMapAssisant::setDebugLayer(engine::DrawNode* v) {
    // A null layer is accepted: drawing, attaching and the destructor each test for it.
    debugLayer = v;
}

// The setters merely store their field. Grid, pixel sizes, centring and sweep starts are derived
// here, through _initMap, so changing a size or layout by a setter leaves those derived values as
// they were.
void CMapAssisant::setUpWithUserMap(const MapCfgKernal& record) {
    mapSz = engine::Size(static_cast<float>(record.mapWidth), static_cast<float>(record.mapHeight));
    tileSz = engine::Size(record.tileWidth, record.tileHeight);
    mapOrientation = record.orientation;
    mapOffset = engine::Vec2(record.offsetX, record.offsetY);
    isDir8 = record.flag;
    containerSz = engine::Size(record.containerWidth, record.containerHeight);
    containerOffset = engine::Vec2(record.extraA, record.extraB);
    defValue = record.defaultValue;
    // Has to come last, because it reads the fields copied above and may replace mapOffset.
    _initMap();
}

void CMapAssisant::_initMap() {
    // A negative size from a damaged record counts as an empty map.
    mapWidth = std::max(0, static_cast<int>(mapSz.width));
    mapHeight = std::max(0, static_cast<int>(mapSz.height));
    // Rows come first, so a value is read as tileGids[y][x]. Earlier values are lost on each
    // set-up.
    tileGids.assign(mapHeight, std::vector<int>(mapWidth, defValue));
    // Passable values also go back to just 1, so setPassTid has to be called after set-up to have
    // an effect.
    passTids = {1};
    tileWidth = static_cast<int>(tileSz.width);
    tileHeight = static_cast<int>(tileSz.height);
    mapWidthPx = mapWidth * tileWidth;
    mapHeightPx = mapHeight * tileHeight;
    // Neighbouring columns overlap by a quarter tile, so a quarter is taken off for each column
    // after the first. Ten columns of 64 give 640 - 576 / 4 = 496, which is 64 + 9 * 48. The row
    // layout does the same with the height.
    if (mapOrientation == MapHexColumns) mapWidthPx -= (mapWidthPx - tileWidth) / 4;
    if (mapOrientation == MapHexRows) mapHeightPx -= (mapHeightPx - tileHeight) / 4;
    // A container width of zero means no container, and the record's own offset stays. Otherwise
    // the map is centred and that offset is replaced: a map 496 wide in a container of 1000 starts
    // at 252 plus containerOffset.x. The overlap must already be taken off the pixel sizes.
    if (containerSz.width != 0) {
        mapOffset = engine::Vec2((containerSz.width - mapWidthPx) * 0.5f + containerOffset.x,
                                 (containerSz.height - mapHeightPx) * 0.5f + containerOffset.y);
    }
    _buildTravelInfo();
    // Uses positionAt, so it has to wait until the offset is final.
    if (!g_release) _drawDebugLayer();
}

bool CMapAssisant::beValidLoc(const TPos& tpos) const {
    // Compares the floats directly, so -0.5 is off the map rather than truncated to column 0, and
    // a NaN coordinate fails too. Grid access relies on this check before it casts to an index.
    return tpos.x >= 0 && tpos.x < mapWidth && tpos.y >= 0 && tpos.y < mapHeight;
}

// Row-major index: with width 10, tile (3, 2) gives 23. Nothing is checked here, and a column past
// the edge would alias a tile of the next row, so callers test beValidLoc first.
int CMapAssisant::indexFromLoc(const TPos& tpos, int width) const {
    return static_cast<int>(tpos.y * static_cast<float>(width) + tpos.x);
}

int CMapAssisant::tileGidAt(const TPos& tpos) const {
    if (!beValidLoc(tpos)) return defValue;
    return tileGids[static_cast<int>(tpos.y)][static_cast<int>(tpos.x)];
}

void CMapAssisant::setTileGidAt(const TPos& tpos, int value) {
    if (!beValidLoc(tpos)) return;
    tileGids[static_cast<int>(tpos.y)][static_cast<int>(tpos.x)] = value;
}

bool CMapAssisant::canPassAt(const TPos& tpos) const {
    // Needed separately because tileGidAt answers defValue off the map, and defValue may itself be
    // a passable value.
    if (!beValidLoc(tpos)) return false;
    return indexOf(passTids, tileGidAt(tpos)) >= 0;
}

int CMapAssisant::tileGidAtDir(const TPos& tpos, int dir) const {
    // Without this test a bad direction would read the tile's own value, since tposAtTpos then
    // returns the tile itself.
    if (!isStepDir(dir)) return defValue;
    return tileGidAt(tposAtTpos(tpos, dir));
}

// Gives the top left corner of the tile's bounding box. pd is the depth measured down from the top
// of the map, and the return line turns it into y up. With column layout, 64x56 tiles and
// mapHeightPx 560, tile (1, 2) has px 48 and pd 112 + 28 = 140, so it sits at (48, 420) plus the
// offset.
engine::Vec2 CMapAssisant::positionAt(const TPos& tpos) const {
    const float W = static_cast<float>(tileWidth), H = static_cast<float>(tileHeight);
    const float x = tpos.x, y = tpos.y;
    float px = 0, pd = 0;
    switch (mapOrientation) {
        case MapSquare: px = W * x, pd = H * y; break;
        case MapHexColumns:
            px = W * x * 0.75f;
            // The half tile is rounded down as an integer, exactly as tposAtHexColumns does, so
            // both directions of the conversion use the same stagger.
            pd = H * y + (isOdd(x) ? static_cast<float>(tileHeight / 2) : 0.f);
            break;
        // The extra -1 moves from the top corner of the diamond to the left edge of its box. The
        // top corner of tile (0, 0) thus lies at mapOffset.x.
        case MapIsometric: px = (x - y - 1) * W * 0.5f, pd = (x + y) * H * 0.5f; break;
        case MapHexRows:
            px = W * x + (isOdd(y) ? static_cast<float>(tileWidth / 2) : 0.f);
            pd = H * y * 0.75f;
            break;
        default: break;
    }
    return engine::Vec2(mapOffset.x + px, mapOffset.y + static_cast<float>(mapHeightPx) - pd);
}

engine::Vec2 CMapAssisant::positionAtAnchor(const TPos& tpos, int anchor) const {
    const engine::Vec2 corner = positionAt(tpos);
    if (anchor < 0 || anchor >= static_cast<int>(anchorDeltaArr.size())) return corner;
    const TPos& d = anchorDeltaArr[anchor];
    // Halves are rounded down before they are multiplied, so on a tile 65 wide the right anchors
    // lie at 64.
    return corner + engine::Vec2(static_cast<float>(tileWidth / 2) * d.x, static_cast<float>(tileHeight / 2) * d.y);
}

// Inverse of positionAt for a point inside a tile: it removes the offset, turns y into depth d
// from the top, then hands over to the layout. The result may lie off the map, so callers that
// index the grid still need beValidLoc. Unusable input gives (0, 0), which looks like an ordinary
// tile.
CMapAssisant::TPos CMapAssisant::tposAt(const engine::Vec2& pixel) const {
    const float x = pixel.x - mapOffset.x;
    const float d = static_cast<float>(mapHeightPx) - (pixel.y - mapOffset.y);
    const float W = static_cast<float>(tileWidth), H = static_cast<float>(tileHeight);
    if (tileWidth == 0 || tileHeight == 0) return TPos(0, 0);
    // The staggered layouts index with whole numbers taken from the point.
    if ((mapOrientation == MapHexColumns || mapOrientation == MapHexRows) && !(std::isfinite(x) && std::isfinite(d)))
        return TPos(0, 0);
    switch (mapOrientation) {
        // Floor rather than a cast, so that a point just left of the map gives column -1 and not
        // column 0.
        case MapSquare: return TPos(std::floor(x / W), std::floor(d / H));
        // Solves the two equations of positionAt for column and row, with x measured from the top
        // corner. On 64x32 tiles, x 32 and d 64 give 2.5 and 1.5, hence tile (2, 1).
        case MapIsometric: return TPos(std::floor(d / H + x / W), std::floor(d / H - x / W));
        case MapHexColumns: return tposAtHexColumns(x, d);
        case MapHexRows: return tposAtHexRows(x, d);
        default: return TPos(0, 0);
    }
}

// Cuts the map into strips three quarters of a tile wide, one per column. Beyond the first quarter
// tile a strip belongs to one column alone; inside that quarter the slanted sides of this column
// and the one before it meet, and distances decide.
CMapAssisant::TPos CMapAssisant::tposAtHexColumns(float x, float d) const {
    const int W = tileWidth, H = tileHeight;
    const int S = 3 * W / 4, Q = W / 4;
    // A tile one pixel wide makes the strip width zero, which must not be divided by.
    if (S == 0) return TPos(0, 0);
    const float fs = x / static_cast<float>(S);
    const float col = std::floor(fs);
    const int f = static_cast<int>(static_cast<float>(S) * (fs - col));
    const bool oddCol = isOdd(col);
    // With W 64 the strip is 48 and the slanted part 16. At x 120 the column is 2 and f is 24, so
    // just the row is left to find, after taking off the stagger of an odd column.
    if (f >= Q) {
        const float depth = oddCol ? d - static_cast<float>(H / 2) : d;
        return TPos(col, std::floor(depth / static_cast<float>(H)));
    }
    const float fh = d / static_cast<float>(H);
    const float row = std::floor(fh);
    const int g = static_cast<int>(static_cast<float>(H) * (fh - row));
    const bool lower = g > H / 2;
    const float L = col * static_cast<float>(S), T = row * static_cast<float>(H);
    const float q = static_cast<float>(Q), hh = static_cast<float>(H / 2), fH = static_cast<float>(H);
    // The slanted side is a diagonal of a box a quarter tile wide and half a tile high, and the
    // nearer of the other two corners picks the tile. With 64x56 tiles, point (4, 10) is 21 from
    // (16, 28) and 10 from (0, 0), so it belongs to (-1, -1). Ties stay with the tile in column
    // col.
    if (!oddCol) {
        const int dA = truncDistance(x, d, L + q, T + hh);
        if (!lower) return dA <= truncDistance(x, d, L, T) ? TPos(col, row) : TPos(col - 1, row - 1);
        return truncDistance(x, d, L, T + fH) < dA ? TPos(col - 1, row) : TPos(col, row);
    }
    // An odd column is half a tile lower, so in this band its tiles are row - 1 above and row
    // below, while the previous column's tile has its left-over tip in the middle. dA is therefore
    // the distance to the neighbour here, not to the own tile.
    const int dA = truncDistance(x, d, L, T + hh);
    if (!lower) return truncDistance(x, d, L + q, T) > dA ? TPos(col - 1, row) : TPos(col, row - 1);
    return truncDistance(x, d, L + q, T + fH) <= dA ? TPos(col, row) : TPos(col - 1, row);
}

// tposAtHexColumns with the axes exchanged: strips are rows, three quarters of a tile high, and
// the top quarter is where slanted sides of two rows meet. Ties stay with the tile in the strip's
// own row.
CMapAssisant::TPos CMapAssisant::tposAtHexRows(float x, float d) const {
    const int W = tileWidth, H = tileHeight;
    const int S = 3 * H / 4, Q = H / 4;
    if (S == 0) return TPos(0, 0);
    const float fs = d / static_cast<float>(S);
    const float row = std::floor(fs);
    const int f = static_cast<int>(static_cast<float>(S) * (fs - row));
    const bool oddRow = isOdd(row);
    if (f >= Q) {
        const float across = oddRow ? x - static_cast<float>(W / 2) : x;
        return TPos(std::floor(across / static_cast<float>(W)), row);
    }
    const float fw = x / static_cast<float>(W);
    const float col = std::floor(fw);
    const int g = static_cast<int>(static_cast<float>(W) * (fw - col));
    const bool right = g > W / 2;
    const float L = col * static_cast<float>(W), T = row * static_cast<float>(S);
    const float q = static_cast<float>(Q), hw = static_cast<float>(W / 2), fW = static_cast<float>(W);
    if (!oddRow) {
        const int dA = truncDistance(x, d, L + hw, T + q);
        if (!right) return truncDistance(x, d, L, T) >= dA ? TPos(col, row) : TPos(col - 1, row - 1);
        return dA > truncDistance(x, d, L + fW, T) ? TPos(col, row - 1) : TPos(col, row);
    }
    // Odd rows are shifted right, so the tile of the row above is centred in this band and dA
    // measures to it. With tiles 56 wide and 64 high, point (50, 52) lies in row 1: 22 to (28, 48)
    // against 13 to (56, 64) gives tile (0, 1).
    const int dA = truncDistance(x, d, L + hw, T);
    if (!right) return dA < truncDistance(x, d, L, T + q) ? TPos(col, row - 1) : TPos(col - 1, row);
    return dA >= truncDistance(x, d, L + fW, T + q) ? TPos(col, row) : TPos(col, row - 1);
}

// Turns a direction on screen into the index of the offset that reaches that neighbour, which
// depends on the tile's parity. Down-right from (2, 3) becomes index 1 and leads to (3, 3); from
// (3, 3) it stays 7 and leads to (4, 4). Square and isometric layouts need no change.
int CMapAssisant::convertHexDir(const TPos& tpos, int dir) const {
    const std::array<int, 2>* from = nullptr;
    const std::array<int, 2>* to = nullptr;
    if (mapOrientation == MapHexColumns) {
        from = isOdd(tpos.x) ? &hexC2 : &hexC1;
        to = isOdd(tpos.x) ? &hexC2A : &hexC1A;
    } else if (mapOrientation == MapHexRows) {
        from = isOdd(tpos.y) ? &hex2C2 : &hex2C1;
        to = isOdd(tpos.y) ? &hex2C2A : &hex2C1A;
    } else {
        return dir;
    }
    const int i = indexOf(*from, dir);
    return i >= 0 ? (*to)[i] : dir;
}

int CMapAssisant::convertHexDirBack(const TPos& tpos, int dir) const {
    const std::array<int, 2>* from = nullptr;
    const std::array<int, 2>* to = nullptr;
    if (mapOrientation == MapHexColumns) {
        from = isOdd(tpos.x) ? &hexC2 : &hexC1;
        to = isOdd(tpos.x) ? &hexC2A : &hexC1A;
    } else if (mapOrientation == MapHexRows) {
        from = isOdd(tpos.y) ? &hex2C2 : &hex2C1;
        to = isOdd(tpos.y) ? &hex2C2A : &hex2C1A;
    } else {
        return dir;
    }
    // These offsets touch no side of the tile at this parity, such as (-1, 1) from an even column.
    // They must be refused before the lookup, which would otherwise pass them through as real
    // directions.
    if (indexOf(*from, dir) >= 0) return DirNotNeighbour;
    const int i = indexOf(*to, dir);
    return i >= 0 ? (*from)[i] : dir;
}

CMapAssisant::TPos CMapAssisant::tposAtTpos(const TPos& tpos, int dir) const {
    if (!isStepDir(dir)) return tpos;
    // May lead off the map; sweeps and line scans step until beValidLoc fails.
    return tpos + dirDeltaArr[convertHexDir(tpos, dir)];
}

std::vector<eDir> CMapAssisant::getMapDirArr() const {
    switch (mapOrientation) {
        case MapSquare:
        case MapIsometric:
            if (isDir8) return {DirUp, DirRight, DirDown, DirLeft, DirUpLeft, DirUpRight, DirDownLeft, DirDownRight};
            return {DirUp, DirRight, DirDown, DirLeft};
        // Hexagonal layouts have their fixed six directions, clockwise, whatever isDir8 says.
        case MapHexColumns: return {DirUpLeft, DirUp, DirUpRight, DirDownRight, DirDown, DirDownLeft};
        case MapHexRows: return {DirUpRight, DirRight, DirDownRight, DirDownLeft, DirLeft, DirUpLeft};
        default: return {};
    }
}

CMapAssisant::TPosList CMapAssisant::getAroundTposesOffsetArr(const TPos& tpos, bool all) const {
    if (mapOrientation == MapHexColumns) {
        const auto& t = isOdd(tpos.x) ? hexSearch1 : hexSearch0;
        return TPosList(t.begin(), t.end());
    }
    if (mapOrientation == MapHexRows) {
        const auto& t = isOdd(tpos.y) ? hex2Search1 : hex2Search0;
        return TPosList(t.begin(), t.end());
    }
    // `all` asks for the diagonals on a four-way map. Hexagonal maps have returned above with
    // their six offsets, so neither flag affects them.
    if (all || isDir8) return TPosList(dirDeltaArr.begin(), dirDeltaArr.end());
    return TPosList(dirDeltaArrHalf.begin(), dirDeltaArrHalf.end());
}

engine::Vec2 CMapAssisant::distanceByDir(int dir) const {
    if (!isStepDir(dir)) return engine::Vec2();
    const float W = static_cast<float>(tileWidth), H = static_cast<float>(tileHeight);
    switch (mapOrientation) {
        // dirDeltaArr counts y downwards, hence the minus sign; the other tables already have y
        // up.
        case MapSquare: return engine::Vec2(W * dirDeltaArr[dir].x, -H * dirDeltaArr[dir].y);
        case MapHexColumns: return engine::Vec2(W * hexDistances[dir].x * 0.75f, H * hexDistances[dir].y * 0.5f);
        case MapIsometric: return engine::Vec2(W * isoDistances[dir].x * 0.5f, H * isoDistances[dir].y * 0.5f);
        case MapHexRows: return engine::Vec2(W * hex2Distances[dir].x * 0.5f, H * hex2Distances[dir].y * 0.75f);
        default: return engine::Vec2();
    }
}

eDir CMapAssisant::dirFromVector(const CVector& vector) const {
    int a = (static_cast<int>(vector.angle) + 360) % 360;
    if (a < 0) return DirNone;
    auto pick = [](const std::array<int, 6>& table, int k) {
        return k < 0 || k >= static_cast<int>(table.size()) ? DirNone : static_cast<eDir>(table[k]);
    };
    switch (mapOrientation) {
        case MapHexColumns: return pick(deg2DirHex, a / 60);
        // The turn by 30 degrees centres the first sector on right, so 345 degrees gives 375 % 360
        // = 15, entry 0.
        case MapHexRows: return pick(deg2DirHex2, ((a + 30) % 360) / 60);
        case MapIsometric: {
            const int halfW = tileWidth / 2, halfH = tileHeight / 2;
            int m = 0;
            // Two zero halves would give 0 / 0, a NaN that cannot be cast. A zero width alone is
            // harmless, as the arctangent of infinity is 90 degrees.
            if (halfW != 0 || halfH != 0)
                m = static_cast<int>(std::atan(static_cast<float>(halfH) / static_cast<float>(halfW)) * kDegPerRad);
            // A step right runs down the tile's slope on screen. On 64x32 tiles m is 26; that
            // step's angle becomes 334, and adding 26 brings it to 0, the sector for right.
            a = (a + m) % 360;
            return ::dirFromVector(CVector{static_cast<float>(a), vector.length}, isDir8);
        }
        default: return ::dirFromVector(CVector{static_cast<float>(a), vector.length}, isDir8);
    }
}

eDir CMapAssisant::dirBetweenPos(const engine::Vec2& p, const engine::Vec2& q) const {
    // The vector runs from q to p, so the answer is the direction of p as seen from q.
    const float dx = p.x - q.x, dy = p.y - q.y;
    float angle = 0;
    if (dx != 0 || dy != 0) {
        // The arctangent covers just the right half plane, so the left half gets 180 degrees and
        // the lower right quarter 360. For (-10, 10) that is -45 + 180 = 135, up-left on an
        // eight-way square map. A zero dx gives plus or minus 90 by way of infinity, and equal
        // points keep angle 0.
        angle = std::atan(dy / dx);
        if (dx < 0)
            angle += kPi;
        else if (dy < 0)
            angle += 2 * kPi;
        angle *= kDegPerRad;
    }
    return dirFromVector(CVector{angle, std::sqrt(dx * dx + dy * dy)});
}

eDir CMapAssisant::dirBetweenTpos(const TPos& a, const TPos& b) const {
    const int dx = static_cast<int>(b.x - a.x), dy = static_cast<int>(b.y - a.y);
    if (dx > 1 || dy > 1) return DirNotNeighbour;
    // Stays when the offset matches no entry, as for a tile compared with itself.
    int dir = DirInvalid;
    for (int i = 0; i < kDirCount; ++i)
        if (dirDeltaArr[i] == TPos(static_cast<float>(dx), static_cast<float>(dy))) dir = i, i = kDirCount;
    if (dir == DirInvalid) return DirInvalid;
    // The raw offset index is translated by the parity of a, the tile the step starts from. On
    // square maps a diagonal is reported even when isDir8 is off.
    return static_cast<eDir>(convertHexDirBack(a, dir));
}

eDir CMapAssisant::dirFromDistance(const engine::Vec2& v) const {
    const float W = static_cast<float>(tileWidth), H = static_cast<float>(tileHeight);
    const std::array<TPos, 8>* table = &dirDeltaArr;
    // Pixel size of one unit of the chosen table, so table and step must be changed together.
    engine::Vec2 step(W, H);
    switch (mapOrientation) {
        case MapSquare: break;
        case MapIsometric:
            table = &isoDistances, step = {static_cast<float>(tileWidth / 2), static_cast<float>(tileHeight / 2)};
            break;
        case MapHexColumns:
            table = &hexDistances, step = {static_cast<float>(3 * tileWidth / 4), static_cast<float>(tileHeight / 2)};
            break;
        case MapHexRows:
            table = &hex2Distances, step = {static_cast<float>(tileWidth / 2), static_cast<float>(3 * tileHeight / 4)};
            break;
        default: return DirNotNeighbour;
    }
    if (step.x == 0 || step.y == 0) return DirNotNeighbour;
    // Limits long displacements to the table's outermost steps, so a drag over several tiles still
    // finds a direction. On a square map with 64x64 tiles, (300, 20) becomes (4, 0), is clamped to
    // (1, 0) and gives right.
    float loX = 0, hiX = 0, loY = 0, hiY = 0;
    for (const TPos& e : *table) {
        loX = std::min(loX, e.x), hiX = std::max(hiX, e.x);
        loY = std::min(loY, e.y), hiY = std::max(hiY, e.y);
    }
    const TPos k(std::clamp(std::floor(v.x / step.x), loX, hiX), std::clamp(std::floor(v.y / step.y), loY, hiY));
    for (size_t i = 0; i < table->size(); ++i)
        if ((*table)[i] == k) return static_cast<eDir>(i);
    return DirNotNeighbour;
}

// Lists, for each direction, the border tiles on the side it points to; sweeps start there and
// walk the opposite way. The edges run counter-clockwise round the map, so one ends at the corner
// where the next begins.
void CMapAssisant::_buildTravelInfo() {
    TPosList top, left, bottom, right;
    for (int x = mapWidth - 1; x >= 0; --x)
        top.emplace_back(x, 0);
    for (int y = 0; y < mapHeight; ++y)
        left.emplace_back(0, y);
    for (int x = 0; x < mapWidth; ++x)
        bottom.emplace_back(x, mapHeight - 1);
    for (int y = mapHeight - 1; y >= 0; --y)
        right.emplace_back(mapWidth - 1, y);
    auto join = [](TPosList first, const TPosList& rest) {
        // Skips the shared corner, which would otherwise start two lines. On a 4x3 map a diagonal
        // has 4 + 3 - 1 = 6 starts.
        if (rest.size() > 1) first.insert(first.end(), rest.begin() + 1, rest.end());
        return first;
    };
    travelDirMap = {
        top, right, bottom, left, join(top, left), join(right, top), join(left, bottom), join(bottom, right)};
}

// Visits the map in lines, starting at the border that dir points to and moving away from it.
// startIndex counts in the list after reversal, and a visitor that returns true ends the whole
// sweep, not just its line.
void CMapAssisant::travelAtDir(int dir, const LineVisitor& visitor, bool reverse, bool snake, int startIndex,
                               bool onlyStart) const {
    if (!isStepDir(dir) || startIndex < 0 || !visitor) return;
    // A copy, because reversing must leave the shared travelDirMap untouched.
    TPosList starts = travelDirMap[dir];
    if (reverse) std::reverse(starts.begin(), starts.end());
    std::vector<bool> visited(static_cast<size_t>(mapWidth) * static_cast<size_t>(mapHeight), false);
    const int back = gDirOp(dir);
    int line = 0;
    for (size_t s = static_cast<size_t>(startIndex); s < starts.size(); ++s) {
        // On staggered maps a line can run through another border tile: down-left from (2, 0)
        // reaches (1, 0), which then needs no line of its own. Skipped starts do not advance
        // `line`, so line numbers have no gaps. The bounds test comes first, since an empty map
        // can still list starts.
        if (!beValidLoc(starts[s]) || visited[indexFromLoc(starts[s], mapWidth)]) continue;
        TPosList tiles;
        for (TPos t = starts[s]; beValidLoc(t); t = tposAtTpos(t, back)) {
            tiles.push_back(t);
            if (onlyStart) break;
        }
        // Reverses every second visited line, so a sweep turns round at the end of a line instead
        // of jumping back.
        if (snake && (line % 2) != 0) std::reverse(tiles.begin(), tiles.end());
        for (const TPos& t : tiles) {
            visited[indexFromLoc(t, mapWidth)] = true;
            if (visitor(t, line)) return;
        }
        ++line;
    }
}

void CMapAssisant::travelRandom(const TileVisitor& visitor) const {
    if (!visitor) return;
    TPosList tiles;
    for (int y = 0; y < mapHeight; ++y)
        for (int x = 0; x < mapWidth; ++x)
            tiles.emplace_back(x, y);
    // Seeded with the time cut to whole seconds, so two calls within the same second shuffle a map
    // of the same size into the same order.
    std::minstd_rand generator(static_cast<std::minstd_rand::result_type>(engine::Clock::instance().nowSeconds()));
    std::shuffle(tiles.begin(), tiles.end(), generator);
    for (const TPos& t : tiles)
        if (visitor(t)) return;
}
