/// The tile-map record that the tile board reads, and the skeleton animation starter of the jigsaw board. The
/// jigsaw configuration records begin with this record's fields.
#pragma once

namespace engine {
class SkeletonAnimation;
}

struct MapCfgKernal {
    int mapWidth = 0;  ///< map size in tiles
    int mapHeight = 0;
    float tileWidth = 0;  ///< tile size in points
    float tileHeight = 0;
    int defaultValue = 0;  ///< value of an empty tile
    int secondValue = 0;   ///< reserved; the tile map does not read it
    int orientation = 0;   ///< layout: 0 square, 1 staggered columns, 2 isometric, 3 staggered rows
    bool flag = false;     ///< square and isometric maps also step along the diagonals
    float offsetX = 0;     ///< pixel position of the map's origin in its node
    float offsetY = 0;
    float containerWidth = 0;  ///< size of the node the map is centred in; width 0: not centred
    float containerHeight = 0;
    float extraA = 0;  ///< offset added after centring
    float extraB = 0;
};

/// Starts the named animations of a skeleton on its track 1 by type (see the board for the table of types).
void playJigsawSkelAni(engine::SkeletonAnimation* animation, int type);
