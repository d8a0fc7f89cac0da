/// The jigsaw gallery's counts that the line game reads to hand out jigsaw marks.
#pragma once

namespace PzGallery {
int getData_OpenedJigsawCnt();
int getCfg_jigsaw_lvlsCnt();
/// How many piece pictures a collected jigsaw mark may show.
int getCfg_jigsaw_dicePieces();
/// Pictures begun and not yet finished, shown on the line game's jigsaw button.
int getData_UnfinishedJigsawCnt();
}  // namespace PzGallery
