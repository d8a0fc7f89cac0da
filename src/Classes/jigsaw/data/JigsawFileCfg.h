/// The per-level configuration files beside a level's list entry: the scene-animation file (scene animations
/// and the piece grid), the tile map of a big board and the end-order map of the completion flash; the fixed
/// table of the five piece grids and the tile-map layout records.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Types.h"
#include "jigsaw/board/MapCfgKernal.h"

struct jigsawLevelCfg;

/// How a scene animation plays on its track 1 and which board state creates it. Values outside the list play
/// nothing; the level files may hold any number.
enum skelAniType : int {
    kSkelLoop = 0,             ///< "1" looped
    kSkelOnce = 1,             ///< "1" once
    kSkelOnceThenLoop = 2,     ///< "1" once, then "2" looped
    kSkelOnceThenCycle = 3,    ///< "1" once, then "2" and "3" for ever
    kSkelTwiceThenLoop = 4,    ///< "1", "2" once each, then "3" looped
    kSkelOnceThenOnce = 5,     ///< "1" once, then "2" once
    kSkelStartLoop = 7,        ///< "1" looped; created when the level starts
    kSkelCompletion = 8,       ///< "animation" once; created when the picture is complete
    kSkelStartAnimation = 10,  ///< "animation" looped; created when the level starts
    kSkelEndScene = 11,        ///< "1" once; the group end scene creates it
};

/// One scene animation of a level. Copied whole; the board keeps its own list.
struct sceneSkelCfg {
    int sid = 0;                  ///< position in the file, from 1; 1000 for the board's default end light
    std::string name;             ///< skeleton files without extension, behind the level's prefix
    std::vector<int> condPieces;  ///< pieces that must lie in one group before a group animation appears
    skelAniType aniType = kSkelLoop;
    engine::Vec2 pos;  ///< placement offset in scene units
    int layer = 0;     ///< z-order in the group; 0: that of the first condition piece's home tile
    bool created = false;
    std::vector<int> hidePieces;    ///< pieces hidden when it appears; empty: `condPieces`
    bool hasActionSprites = false;  ///< also show the two action sprites below
    engine::Vec2 actionBgPos;
    std::string actionBgImg;
    std::string actionForeImg;
    engine::Vec2 actionForePos;
    bool singleStill = false;  ///< not shown while the group holds exactly the condition pieces
};

/// One piece grid; `sizeType` indexes `jigsawCfgArr`.
struct sJigsawPieceCfg {
    std::string gridPrefix;
    int rows = 0;
    int cols = 0;
    engine::Size tileSize;
    engine::Size pieceFrameSize;
    std::string tileMapSuffix;
    int bigGrid = 0;
    engine::Vec2 pieceOffset;             ///< set by the start-up
    std::vector<std::string> sheetNames;  ///< set by the start-up
};

/// The number of piece grids.
constexpr int kJigsawGridCount = 5;
/// The design size of a jigsaw picture.
constexpr float kJigsawPictureWidth = 756;
constexpr float kJigsawPictureHeight = 1008;

extern std::vector<sJigsawPieceCfg> jigsawCfgArr;
/// Base names of a grid's five sheets, in their fixed order.
extern const std::vector<std::string> jigsawVec;

/// A tile-map layout of a board.
struct MapCfg : MapCfgKernal {
    std::vector<engine::Vec2> blankCells;
    int intA = 0, intB = 0;
    std::string backgroundImage, hintImage, shadowImage, tileImage;
    engine::Size size;
    bool enabled = true;
};

/// The tile-map record of the jigsaw board.
struct MapCfgJigsaw : MapCfgKernal {};

extern std::vector<MapCfg> g_mapCfg;
extern MapCfgJigsaw g_jigsawCfg;

/// The grid of a size type; grid 0 for a type outside the table.
const sJigsawPieceCfg& jigsawGridOf(int sizeType);

/// A level record with only `sizeType`, `skelAniNames`, `sceneSkels` and `appearModes` filled.
jigsawLevelCfg getSkelCfgFromFile(const std::string& fileName, std::string& error, const std::string& namePrefix);
/// Tile groups by tile value ("99" for 0), each shuffled; empty for a width below 1 or an unreadable file.
std::map<std::string, std::vector<engine::Vec2>> getSplitAreaFromMapCfg(const std::string& fileName,
                                                                        const engine::Size& mapSize);
/// Piece id -> flash wave 1..8; empty for a width below 1 or an unreadable file.
std::map<int, int> getEndOrderMap(const std::string& fileName, const engine::Size& mapSize);
/// Logs the task list of "map1_taskInfos.json"; a diagnostic.
void getAAAEndOrderMap();
