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

/// One scene animation of a level.
struct sceneSkelCfg {
    int id = 0;  ///< position in the file, from 1; the board adds its own with 1000
    std::string name;
    std::vector<int> condPieces;
    int aniMode = 0;
    std::string extraText;
    float offsetX = 0, offsetY = 0;
    int layer = 0;
    int played = 0;
    std::vector<int> hiddenPieces;
    uint64_t runtimeRef = 0;
    int runtimeA = 0, runtimeB = 0;
    std::string runtimeText1, runtimeText2;
    int runtimeC = 0, runtimeD = 0;
    bool singleStatic = false;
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
