/// A level's configuration record as a level start takes it, and the key of its saved state.
#pragma once

#include <string>

#include "jigsaw/data/JigsawLevelCfg.h"

extern int test_jigsaw_sizeType;
extern bool Split_Pieces_Dir_26;

/// Always 1: every piece starts in the tray.
int _JigsawType();
/// The record of level `level` (from 1); the caller passes a level that exists.
jigsawLevelCfg _JigsawLevelConfig(bool storyMode, int level, int bookIdx);
std::string _JigsawProfileKey(bool storyMode, int level, int bookIdx);
