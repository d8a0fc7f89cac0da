/// The jigsaw shaders, and the cutting of a level's picture into piece frames on render textures through the
/// masks of the grid's sheets, with the release of those frames once the level is left.
#pragma once

#include <string>
#include <vector>

#include "jigsaw/data/JigsawLevelCfg.h"

namespace engine {
class GLProgram;
class Node;
class ProgramState;
class Sprite;
}  // namespace engine

/// Key of the release job; pending jobs run before a new cutting.
constexpr const char* kReleaseJigsawPiecesKey = "dealRleaseJigsawPieces";

engine::GLProgram* getJigsawClipProgram();
/// A new state of the mask-clip program with the mask's texture, or null when the mask cannot be loaded.
engine::ProgramState* createClipGLProgramState(const std::string& maskName);
engine::ProgramState* createGreyGLProgramState();
engine::GLProgram* getLinearBurnProgram();
/// Leaves the sprite as it was when the burn frame is missing.
void dealSpriteLinearBurn(engine::Sprite* sprite, const std::string& burnFrameName, float strength);
/// Cuts the level's picture; the cut descriptions are appended to `level.cutSheets`. False when nothing was cut.
bool dealSplitJigsawPieces(jigsawLevelCfg& level, engine::Node* node);
bool dealSplitJigsawPiecesReal(jigsawLevelCfg& level, engine::Node* node, const std::string& sheetName, bool big);
/// Releases the level's frames, sheets and picture 0.05 s later, each request under its own key.
void dealRleaseJigsawPieces(jigsawLevelCfg level);
/// Runs every release job still pending, now.
void flushPendingJigsawReleases();
/// The sheets of a big grid's masks at twice the size, for pictures of twice the design size.
std::vector<std::string> jigsawBigSheetNames(const sJigsawPieceCfg& grid);
/// XML-escapes text pasted into a frame description.
std::string xmlEscape(const std::string& text);
