/// Geometry of a tile map: square, hexagonal (staggered columns or rows) and isometric layouts. Converts between
/// tile positions (column, row with row 0 at the top) and pixel positions (y up), steps between neighbours, keeps
/// one integer per tile (the value grid), sweeps the tiles line by line, searches the value grid and draws a
/// debug outline of the tiles.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Types.h"
#include "jigsaw/board/MapCfgKernal.h"

namespace engine {
class DrawNode;
class Node;
}  // namespace engine

/// Layout of a map.
enum eMapType : int { MapSquare = 0, MapHexColumns = 1, MapIsometric = 2, MapHexRows = 3 };

/// A direction between tiles. `DirInvalid` is the answer for two tiles that are not neighbours.
enum eDir : int {
    DirInvalid = -1,
    DirUp = 0,
    DirRight = 1,
    DirDown = 2,
    DirLeft = 3,
    DirUpLeft = 4,
    DirUpRight = 5,
    DirDownLeft = 6,
    DirDownRight = 7,
    DirNone = 8,          ///< an angle outside the accepted range
    DirNotNeighbour = 9,  ///< a displacement that is no step
};

/// Anchor points of a tile.
enum eTileAnchor : int {
    AnchorTopLeft = 0,
    AnchorTopRight,
    AnchorTopCentre,
    AnchorBottomLeft,
    AnchorBottomRight,
    AnchorBottomCentre,
    AnchorMiddleLeft,
    AnchorMiddleRight,
    AnchorCentre,
};

/// A polar vector: angle in degrees, then length.
struct CVector {
    float angle = 0;
    float length = 0;
};

/// Opposite direction; directions outside 0..9 give 9.
eDir gDirOp(int dir);
/// True for the eight step directions 0..7.
bool isStepDir(int dir);
/// Direction of a polar vector on a square grid, with or without the diagonals.
eDir dirFromVector(const CVector& vector, bool eight);

class CMapAssisant {
public:
    using TPos = engine::Vec2;
    using TPosList = std::vector<TPos>;
    /// Visitor of a sweep: (tile, line index) → true to stop.
    using LineVisitor = std::function<bool(const TPos&, int)>;
    using TileVisitor = std::function<bool(const TPos&)>;
    using MatchFn = std::function<bool(int startValue, int value)>;

    static const std::array<TPos, 8> dirDeltaArr;
    static const std::array<TPos, 4> dirDeltaArrHalf;
    static const std::array<TPos, 9> anchorDeltaArr;
    static const std::array<TPos, 8> isoDistances;
    static const std::array<TPos, 8> hexDistances;
    static const std::array<TPos, 8> hex2Distances;
    static const std::array<TPos, 6> hexSearch0;
    static const std::array<TPos, 6> hexSearch1;
    static const std::array<TPos, 6> hex2Search0;
    static const std::array<TPos, 6> hex2Search1;
    static const std::array<int, 2> hexC1, hexC1A, hexC2, hexC2A, hex2C1, hex2C1A, hex2C2, hex2C2A;
    static const std::array<int, 8> deg2Dir;
    static const std::array<int, 6> deg2DirHex;
    static const std::array<int, 6> deg2DirHex2;
    static constexpr float debugLWidth = 2;
    static const engine::Color4F debugLayerColor;

    CMapAssisant();
    virtual ~CMapAssisant();
    CMapAssisant(const CMapAssisant&) = delete;
    CMapAssisant& operator=(const CMapAssisant&) = delete;

    virtual engine::Size getMapSz() const { return mapSz; }
    virtual void setMapSz(const engine::Size& v) { mapSz = v; }
    virtual engine::Size getTileSz() const { return tileSz; }
    virtual void setTileSz(const engine::Size& v) { tileSz = v; }
    virtual int getMapOrientation() const { return mapOrientation; }
    virtual void setMapOrientation(int v) { mapOrientation = v; }
    virtual engine::Vec2 getMapOffset() const { return mapOffset; }
    virtual void setMapOffset(const engine::Vec2& v) { mapOffset = v; }
    virtual engine::Size getContainerSz() const { return containerSz; }
    virtual void setContainerSz(const engine::Size& v) { containerSz = v; }
    virtual int getDefValue() const { return defValue; }
    virtual void setDefValue(int v) { defValue = v; }
    virtual int getMapWidthPx() const { return mapWidthPx; }
    virtual void setMapWidthPx(int v) { mapWidthPx = v; }
    virtual int getMapHeightPx() const { return mapHeightPx; }
    virtual void setMapHeightPx(int v) { mapHeightPx = v; }
    virtual std::array<TPosList, 8>& getTravelDirMap() { return travelDirMap; }
    virtual void setTravelDirMap(const std::array<TPosList, 8>& v) { travelDirMap = v; }
    virtual engine::DrawNode* getDebugLayer() const { return debugLayer.get(); }
    virtual void setDebugLayer(engine::DrawNode* v);

    // Set-up and value grid. Reads outside the map give `defValue`; writes outside it do nothing.
    void setUpWithUserMap(const MapCfgKernal& record);
    bool beValidLoc(const TPos& tpos) const;
    int indexFromLoc(const TPos& tpos, int width) const;
    int tileGidAt(const TPos& tpos) const;
    void setTileGidAt(const TPos& tpos, int value);
    bool canPassAt(const TPos& tpos) const;
    void setPassTid(int value) { passTids = {value}; }
    int tileGidAtDir(const TPos& tpos, int dir) const;
    int getMapWidth() const { return mapWidth; }
    int getMapHeight() const { return mapHeight; }
    int getTileWidth() const { return tileWidth; }
    int getTileHeight() const { return tileHeight; }

    // Positions; tiles off the map are valid here.
    engine::Vec2 positionAt(const TPos& tpos) const;
    engine::Vec2 positionAtAnchor(const TPos& tpos, int anchor) const;
    TPos tposAt(const engine::Vec2& pixel) const;
    /// The neighbour in a direction; a direction outside 0..7 gives the tile itself.
    TPos tposAtTpos(const TPos& tpos, int dir) const;

    // Directions.
    std::vector<eDir> getMapDirArr() const;
    TPosList getAroundTposesOffsetArr(const TPos& tpos, bool all) const;
    engine::Vec2 distanceByDir(int dir) const;
    eDir dirFromVector(const CVector& vector) const;
    eDir dirBetweenPos(const engine::Vec2& p, const engine::Vec2& q) const;
    eDir dirBetweenTpos(const TPos& a, const TPos& b) const;
    eDir dirFromDistance(const engine::Vec2& displacement) const;

    // Sweeps. A direction outside 0..7 or a negative start index visits nothing.
    void travelAtDir(int dir, const LineVisitor& visitor, bool reverse = false, bool snake = false, int startIndex = 0,
                     bool onlyStart = false) const;
    void travelRandom(const TileVisitor& visitor) const;

    // Searches over the value grid. A start tile off the map finds nothing.
    std::vector<std::pair<TPos, int>> searchSameValuePos(const TPos& start, const TPosList& exclude,
                                                         const MatchFn& match, bool shuffle) const;
    TPosList getPathToTpos(const TPos& from, const TPos& to) const;
    std::vector<TPosList> sameValueOnOneLine(int minLength, const std::vector<int>& skipValues, bool withDiagonals,
                                             const TPosList& exclude, const std::vector<int>& wildValues) const;
    std::pair<std::vector<eDir>, std::vector<std::array<engine::Vec2, 2>>> getValidDirsAndBoard(const TPos& tpos) const;

    // Debug drawing.
    void addDebugLayersTo(engine::Node* node);
    void _drawDebugLayer();
    /// The value grid as text: each value followed by a tab, one row a line.
    std::string valueGridText() const;
    /// Writes the value grid to the engine's log, one row a line.
    void dumplayerInfo() const;

private:
    void _initMap();
    void _buildTravelInfo();
    int convertHexDir(const TPos& tpos, int dir) const;
    int convertHexDirBack(const TPos& tpos, int dir) const;
    TPos tposAtHexColumns(float x, float d) const;
    TPos tposAtHexRows(float x, float d) const;
    void scanLine(int dir, const TPos& start, int minLength, const std::vector<int>& skipValues,
                  const TPosList& exclude, const std::vector<int>& wildValues, std::vector<TPosList>& runs) const;

public:
    engine::Size mapSz, tileSz;
    int mapOrientation = 0;
    engine::Vec2 mapOffset;
    bool isDir8 = false;
    engine::Size containerSz;
    engine::Vec2 containerOffset;
    int defValue = 0;
    std::vector<std::vector<int>> tileGids;
    std::vector<int> passTids;
    int mapWidth = 0, mapHeight = 0;
    int tileWidth = 0, tileHeight = 0;
    int mapWidthPx = 0, mapHeightPx = 0;
    std::array<TPosList, 8> travelDirMap;
    engine::RefPtr<engine::DrawNode> debugLayer;
};
