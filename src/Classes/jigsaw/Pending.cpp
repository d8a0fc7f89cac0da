/// Bodies of the gallery counts until the jigsaw mode lands: no picture is configured, so every one is open.
#include "jigsaw/JigsawStart.h"
#include "jigsaw/PzGallery.h"

int PzGallery::getData_OpenedJigsawCnt() {
    return 0;
}
int PzGallery::getCfg_jigsaw_lvlsCnt() {
    return 0;
}
int PzGallery::getCfg_jigsaw_dicePieces() {
    return 0;
}
int PzGallery::getData_UnfinishedJigsawCnt() {
    return 0;
}

void startGame() {}
