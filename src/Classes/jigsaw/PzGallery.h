/// The jigsaw gallery's counts that the line game reads to hand out jigsaw marks. Only while the jigsaw mode
/// runs (after its set-up); before that every count is 0.
#pragma once

namespace PzGallery {
int getCfg_jigsaw_lvlsCnt();
/// How many piece pictures a collected jigsaw mark may show.
int getCfg_jigsaw_dicePieces();
int getData_OpenedJigsawCnt();
/// Pictures begun and not yet finished, shown on the line game's jigsaw button.
int getData_UnfinishedJigsawCnt();
}  // namespace PzGallery
