/// The covers of the piece sheets' frames: for each frame, the few rectangles of its trimmed picture that hold all of
/// its visible pixels, read from the cover file beside each sheet. A piece's sprites draw over these only, which
/// spares the GL the clear parts around the tabs and inside the outline, the lights and the shadows.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {
class Sprite;
}  // namespace engine

struct sJigsawPieceCfg;

/// Suffix of a sheet's cover file.
constexpr const char* kPieceCoverSuffix = ".cover.json";

/// Gives the sprite the cover of the frame of that name in the grid's sheets when one of them has a cover of the
/// sprite's picture size; otherwise (no cover file, another picture under that name) the sprite keeps drawing its
/// whole picture. Returns whether it got a cover. Cover files are read once, on first use. A shadow's frame also has
/// an open cover, without the part under its piece's opaque inside; `open`, when given, receives it (empty when the
/// frame has none).
bool coverPieceSprite(engine::Sprite* sprite, const std::string& frameName, const sJigsawPieceCfg& grid,
                      std::vector<engine::Rect>* open = nullptr);
