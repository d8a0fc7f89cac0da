/// Bodies of the jigsaw board's services until the board lands.
#include "engine/skeleton/SkeletonAnimation.h"
#include "jigsaw/board/MapCfgKernal.h"

// Maps a kind number to one clip on track 1, looped for 0, 7 and 10 and played once for 1, 8 and
// 11; other numbers leave the track untouched.
void playJigsawSkelAni(engine::SkeletonAnimation* animation, int type) {
    if (!animation) return;
    switch (type) {
        case 0:
        case 7: animation->setAnimation(1, "1", true); break;
        case 1:
        case 11: animation->setAnimation(1, "1", false); break;
        case 8: animation->setAnimation(1, "animation", false); break;
        case 10: animation->setAnimation(1, "animation", true); break;
        default: break;
    }
}
