/// The jigsaw gallery's counts that the line game reads to hand out jigsaw marks. Only while the jigsaw mode
/// runs (after its set-up); before that every count is 0.
#pragma once

namespace PzGallery {
int getCfg_jigsaw_lvlsCnt();
int getData_OpenedJigsawCnt();
int getCfg_jigsaw_dicePieces();
/// Open pictures not yet finished.
int getData_UnfinishedJigsawCnt();
}  // namespace PzGallery
