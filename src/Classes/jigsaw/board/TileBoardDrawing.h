/// Drawings that the single-tile and the multi-tile boards share: the fit of the game layer to its container,
/// tile backgrounds, the board background and floating labels, all on the board's game layer.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "jigsaw/board/CMapAssisant.h"

namespace engine {
class Label;
class Node;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

namespace tileboard {

/// Scales the layer to fit the map's container: mode 1 by width, 2 by height, else the smaller ratio.
float autoScaleLayer(const CMapAssisant& map, engine::Node* layer, int mode, float margin);

/// One sprite a blank tile, in reading order. With two or more frames the tiles alternate as a checkerboard
/// (an empty frame name leaves its tiles bare); `onEach` gets the sprite, the tile and the frame's index.
engine::SpriteBatchNode* createTileBackgrounds(
    const CMapAssisant& map, engine::Node* layer, const std::string& batchImage,
    const std::vector<std::string>& frameNames, const std::function<bool(const CMapAssisant::TPos&)>& isBlank,
    const std::function<void(engine::Sprite*, const CMapAssisant::TPos&, int)>& onEach, int zOrder);

/// One background behind the whole map; null for an empty name or a frame that does not load.
engine::Node* createBoardBackground(const CMapAssisant& map, engine::Node* layer, const std::string& frameName,
                                    float rotation, bool nineSlice, float margin);

/// A bitmap-font label on a tile's centre that moves by `moveBy` and then removes itself.
void addFloatingLabel(const CMapAssisant& map, engine::Node* layer, const std::string& text,
                      const std::string& fontFile, const CMapAssisant::TPos& tpos,
                      const std::function<void(engine::Label*)>& onCreate, float duration, const engine::Vec2& moveBy,
                      int zOrder);

}  // namespace tileboard
