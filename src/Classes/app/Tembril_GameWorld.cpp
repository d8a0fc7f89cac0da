/// The line game's world: one for the whole run, never destroyed, so that parked workers and the table
/// outlive every thread.
#include "app/Tembril_GameWorld.h"

#include "gemGame/rules/LineData.h"

Tembril_GameWorld* g_World = nullptr;

Tembril_GameWorld::~Tembril_GameWorld() {
    delete _lineData;
}

Tembril_GameWorld* Tembril_GameWorld::getInstance() {
    static Tembril_GameWorld* world = new Tembril_GameWorld();
    return world;
}

S1_LineData* Tembril_GameWorld::getSysLineData() {
    if (!_lineData) {
        _lineData = new S1_LineData();
        _lineData->initAllData();
    }
    return _lineData;
}
