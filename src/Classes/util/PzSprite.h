/// Sprite frames by either a frame name or a picture file, and the control-button helpers built on them.
/// Main thread only.
#pragma once

#include <string>

#include "engine/core/Types.h"

namespace engine {
class ControlButton;
class Sprite;
class SpriteFrame;
}  // namespace engine

namespace pz::sprite {

/// The cached frame of that name, else a new frame covering the whole picture of that name (not cached as a
/// frame), else none.
engine::SpriteFrame* getSpriteFrameU(const std::string& name);
/// A new sprite of the cached frame of that name, else of the picture of that name; none when neither exists.
engine::Sprite* getSpriteU(const std::string& name);
/// false, leaving the sprite as it was, when no frame is found.
bool setSpriteU(engine::Sprite* sprite, const std::string& name);
/// Colour from the first three bytes, opacity from the fourth.
void spSetColor4b(engine::Sprite* sprite, const engine::Color4B& color);
void pzTest();

}  // namespace pz::sprite

namespace pz::button {

/// Background frames of the normal, highlighted and disabled states.
void setControlButtonImg(engine::ControlButton* button, engine::SpriteFrame* normal, engine::SpriteFrame* highlighted,
                         engine::SpriteFrame* disabled);
void setControlButtonImgName(engine::ControlButton* button, const std::string& name);
/// One title for all four states; `fitSize` makes the preferred size the title's size times 1.2.
void unifyTitle(engine::ControlButton* button, const std::string& title, bool fitSize);
/// Self test: a button of "test1.png" titled "title".
void pzTest();

}  // namespace pz::button
