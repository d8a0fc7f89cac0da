/// The jigsaw gallery's counts that the line game reads to hand out jigsaw marks.
#pragma once

namespace PzGallery {
int getData_OpenedJigsawCnt();
int getCfg_jigsaw_lvlsCnt();
}  // namespace PzGallery
