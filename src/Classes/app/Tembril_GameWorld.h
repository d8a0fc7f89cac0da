/// The line game's world for the whole run: the current rules engine, the candidate-line table and the
/// rating workers handed over by engines that were destroyed while those workers still ran.
#pragma once

#include <memory>
#include <vector>

class GameEngine;
class S1_LineData;
class TB_NextLine;

class Tembril_GameWorld {
public:
    static Tembril_GameWorld* getInstance();

    void setEngine(GameEngine* engine) { _engine = engine; }
    GameEngine* getEngine() const { return _engine; }
    /// The table, read on the first call and kept for the run.
    S1_LineData* getSysLineData();
    /// Workers whose threads may still run; the world keeps them until an engine takes them back.
    std::vector<TB_NextLine*>& parkedWorkers() { return _parked; }

private:
    GameEngine* _engine = nullptr;
    // Never freed: a worker thread may read the table until the process ends.
    S1_LineData* _lineData = nullptr;
    std::vector<TB_NextLine*> _parked;
};
