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

    Tembril_GameWorld() = default;
    Tembril_GameWorld(const Tembril_GameWorld&) = delete;
    Tembril_GameWorld& operator=(const Tembril_GameWorld&) = delete;
    /// Destroys the table; parked workers belong to whoever takes them.
    ~Tembril_GameWorld();

    virtual GameEngine* getEngine() const { return _engine; }
    virtual void setEngine(GameEngine* engine) { _engine = engine; }
    /// The table, read on the first call and kept for the run.
    S1_LineData* getSysLineData();
    /// Workers whose threads may still run; the world keeps them until an engine takes them back.
    std::vector<TB_NextLine*>& parkedWorkers() { return _parked; }

private:
    GameEngine* _engine = nullptr;
    // The process's world is never destroyed: a worker thread may read the table until the process ends.
    S1_LineData* _lineData = nullptr;
    std::vector<TB_NextLine*> _parked;
};

/// The process's world, set by the start-up.
extern Tembril_GameWorld* g_World;
