/// The shatter cache's entry until the board layer lands: nothing to cache.
#include "gemGame/board/obExplodeNode.h"

void cacheAllBombEfxs() {}
