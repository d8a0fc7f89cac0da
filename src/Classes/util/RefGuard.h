/// Extra holds on engine objects, and a pool of per-object functions that lets an object go once nothing but
/// the pool holds it. Main thread only.
#pragma once

#include <functional>
#include <unordered_map>

#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

/// A table of holds on engine objects, counted per object.
class RefGuard {
public:
    /// Holds the object once more.
    void insertAndRetain(engine::Ref* object);
    /// Gives up one hold; objects not held here are ignored.
    void releaseAndErase(engine::Ref* object);
    /// When only this table holds the object, gives up one hold and answers true.
    bool checkAndRelease(engine::Ref* object);
    int holdsOn(const engine::Ref* object) const;

private:
    std::unordered_map<engine::Ref*, int> holds;
};

/// The process-wide guard.
extern RefGuard _refGuard;

/// Functions by engine object, run on request; each frame drops those whose object nothing else holds.
class RefFuncPool {
public:
    RefFuncPool() = default;
    RefFuncPool(const RefFuncPool&) = delete;
    RefFuncPool& operator=(const RefFuncPool&) = delete;
    virtual ~RefFuncPool();

    /// Holds the object (once) and makes `function` its function.
    void insert(engine::Ref* object, std::function<void()> function);
    void trigger(engine::Ref* object);
    void triggerAll();
    void update(float seconds);
    /// Drops every entry that only the pool keeps alive.
    void clear();
    size_t size() const { return funcs.size(); }

private:
    // Weak: the scheduler goes with its director, which may end before the pool.
    engine::WeakPtr<engine::Scheduler> scheduler;
    std::unordered_map<engine::Ref*, std::function<void()>> funcs;
};
