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
    int defaultValue = 0;
    int secondValue = 0;
    int orientation = 0;
    bool flag = false;
    float offsetX = 0;
    float offsetY = 0;
    float containerWidth = 0;
    float containerHeight = 0;
    float extraA = 0;
    float extraB = 0;
};

/// Starts the named animations of a skeleton on its track 1 by type (see the board for the table of types).
void playJigsawSkelAni(engine::SkeletonAnimation* animation, int type);
