// The whole-game driver now lives in the shared test support; this name still reaches it.
#pragma once

#include "support/WholeGame.h"
