/// The hold table and the function pool.
#include "util/RefGuard.h"

#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "engine/core/Scheduler.h"

// Keeps counted holds on engine objects and, on top of them, a pool of one function per object.
// Each hold in the table is matched by one retain on the object. The pool takes a single hold per
// object through the shared guard, and its first insert schedules a per-frame update that drops
// entries whose objects have no other holder.
RefGuard _refGuard;

namespace {
constexpr int kPoolUpdatePriority = -2147483646;
}  // namespace

void RefGuard::insertAndRetain(engine::Ref* object) {
    if (!object) return;
    object->retain();
    ++holds[object];
}

void RefGuard::releaseAndErase(engine::Ref* object) {
    const auto found = holds.find(object);
    if (found == holds.end()) return;
    if (found->second > 0) {
        --found->second;
        object->release();
    }
    if (found->second == 0) holds.erase(object);
}

bool RefGuard::checkAndRelease(engine::Ref* object) {
    const auto found = holds.find(object);
    // The reference count equals the table's holds only when nobody else retains the object: 1
    // hold against a count of 2 means another owner, so it stays.
    if (found == holds.end() || static_cast<unsigned>(found->second) != object->getReferenceCount()) return false;
    releaseAndErase(object);
    return true;
}

int RefGuard::holdsOn(const engine::Ref* object) const {
    const auto found = holds.find(const_cast<engine::Ref*>(object));
    return found == holds.end() ? 0 : found->second;
}

RefFuncPool::~RefFuncPool() {
    for (auto& entry : funcs)
        _refGuard.releaseAndErase(entry.first);
    funcs.clear();
    // The scheduled callback captures this pool, so it must be removed before the pool is gone.
    // The weak pointer yields null if the scheduler ended first.
    if (engine::Scheduler* alive = scheduler.get()) alive->unscheduleUpdate(this);
}

void RefFuncPool::insert(engine::Ref* object, std::function<void()> function) {
    if (!object) return;
    // Only a new object is retained; replacing the function of a known one adds no hold, which
    // matches the single release per entry.
    if (!funcs.count(object)) _refGuard.insertAndRetain(object);
    funcs[object] = std::move(function);
    // A live scheduler here means the update is already registered, so it is registered only once.
    if (scheduler) return;
    scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleUpdate([this](float seconds) { update(seconds); }, this, kPoolUpdatePriority, false);
}

void RefFuncPool::trigger(engine::Ref* object) {
    const auto found = funcs.find(object);
    if (found != funcs.end() && found->second) found->second();
}

void RefFuncPool::triggerAll() {
    // A function may change the pool; run copies.
    std::vector<std::function<void()>> all;
    all.reserve(funcs.size());
    for (const auto& entry : funcs)
        all.push_back(entry.second);
    for (const auto& function : all) {
        if (function) function();
    }
}

void RefFuncPool::update(float) {
    clear();
}

void RefFuncPool::clear() {
    for (auto it = funcs.begin(); it != funcs.end();) {
        // erase returns the following entry, which keeps the iteration valid while entries are
        // removed.
        it = _refGuard.checkAndRelease(it->first) ? funcs.erase(it) : std::next(it);
    }
}
