/// A level's configuration record as a level start takes it, and the key of its saved state.
#pragma once

#include <string>

#include "jigsaw/data/JigsawLevelCfg.h"

extern int test_jigsaw_sizeType;
extern bool Split_Pieces_Dir_26;

/// Always 1: every piece starts in the tray.
int _JigsawType();
/// Whether the tables hold level `level` (from 1): in story mode with a book (not -1) that book's list,
/// otherwise the level table.
bool _JigsawLevelExists(bool storyMode, int level, int bookIdx);
/// The record of level `level` (from 1) with size type 0 and the level number set; a level that the tables do
/// not hold gives an empty record with those two set (see the form below, which reports it).
jigsawLevelCfg _JigsawLevelConfig(bool storyMode, int level, int bookIdx);
/// As above; false, with `out` untouched, for a level or book that the tables do not hold.
bool _JigsawLevelConfig(bool storyMode, int level, int bookIdx, jigsawLevelCfg& out);
std::string _JigsawProfileKey(bool storyMode, int level, int bookIdx);
