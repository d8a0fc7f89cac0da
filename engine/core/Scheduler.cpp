/// Keyed timers and per-frame updates, advanced once a frame by the director.
///
/// Entries are shared, so a callback that removes its own entry still runs to its end; removal only marks an
/// entry dead and the sweep after the frame's walk drops it. Entries made during a frame's walk wait for the next.
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>
#include <utility>

namespace engine {
namespace {

struct Timer {
    SchedulerFunc callback;
    void* target = nullptr;
    std::string key;
    float interval = 0;
    float delay = 0;
    unsigned repeat = 0;  // fires repeat + 1 times, or for ever
    unsigned fired = 0;
    float elapsed = 0;
    uint64_t armedIn = 0;  // the walk during which it was made; it first ticks in the next
    bool dead = false;
};

struct Update {
    SchedulerFunc callback;
    void* target = nullptr;
    int priority = 0;
    uint64_t armedIn = 0;
    bool dead = false;
};

using Key = std::pair<const void*, std::string>;

}  // namespace

struct Scheduler::Impl {
    std::vector<std::shared_ptr<Timer>> timers;
    std::map<Key, std::shared_ptr<Timer>> timersByKey;
    std::vector<std::shared_ptr<Update>> updates;  // by priority, then by arrival
    std::vector<std::shared_ptr<Update>> newUpdates;
    std::unordered_map<const void*, std::shared_ptr<Update>> updatesByTarget;
    std::set<const void*> paused;
    std::unordered_map<const void*, Ref*> refs;
    uint64_t walk = 0;  // increases at the start of every frame's walk
    bool walking = false;

    std::mutex queueMutex;
    std::vector<std::function<void()>> mainThreadQueue;

    bool hasAnything(const void* target) const {
        const auto it = timersByKey.lower_bound(Key(target, std::string()));
        const bool timer = it != timersByKey.end() && it->first.first == target;
        return timer || updatesByTarget.count(target) > 0;
    }

    // A target with nothing pending forgets that it was a reference: its address may be reused.
    void forgetIfIdle(const void* target) {
        if (!hasAnything(target)) refs.erase(target);
    }

    void removeTimer(const std::shared_ptr<Timer>& timer) {
        if (timer->dead) return;
        timer->dead = true;
        timersByKey.erase(Key(timer->target, timer->key));
    }

    // Holds a reference to the target for the length of its callback.
    RefPtr<Ref> guard(const void* target) const {
        const auto it = refs.find(target);
        return RefPtr<Ref>(it == refs.end() ? nullptr : it->second);
    }

    void insertUpdate(const std::shared_ptr<Update>& update) {
        const auto at = std::upper_bound(updates.begin(), updates.end(), update->priority,
                                         [](int priority, const auto& other) { return priority < other->priority; });
        updates.insert(at, update);
    }

    void sweep() {
        timers.erase(std::remove_if(timers.begin(), timers.end(), [](const auto& t) { return t->dead; }), timers.end());
        updates.erase(std::remove_if(updates.begin(), updates.end(), [](const auto& u) { return u->dead; }),
                      updates.end());
        for (auto& update : newUpdates) {
            if (!update->dead) insertUpdate(update);
        }
        newUpdates.clear();
    }

    void runMainThreadQueue() {
        std::vector<std::function<void()>> queue;
        {
            std::lock_guard<std::mutex> lock(queueMutex);
            queue.swap(mainThreadQueue);
        }
        for (auto& function : queue)
            function();
    }

    void tick(const std::shared_ptr<Timer>& timer, float dt);
};

void Scheduler::Impl::tick(const std::shared_ptr<Timer>& timer, float dt) {
    timer->elapsed += dt;
    const bool first = timer->fired == 0;
    const float due = first && timer->delay > 0 ? timer->delay : timer->interval;
    if (timer->elapsed < due) return;
    const float told = timer->elapsed;
    // The remainder carries into the next period, so an interval that is not a whole number of frames keeps its
    // rate. After a long stall it is capped at one period, so the timer catches up by one firing, not a burst.
    timer->elapsed = std::min(timer->elapsed - due, timer->interval);
    ++timer->fired;
    const bool last = timer->repeat != kRepeatForever && timer->fired > timer->repeat;
    // A finished timer is no longer pending while its callback runs, so the callback may arm the key again.
    if (last) removeTimer(timer);
    const RefPtr<Ref> keepAlive = guard(timer->target);
    timer->callback(told);
    if (last) forgetIfIdle(timer->target);
}

Scheduler::Scheduler() : _impl(std::make_unique<Impl>()) {}

Scheduler::~Scheduler() = default;

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    if (paused) _impl->paused.insert(target);
    // A pending key keeps its first callback and its deadline.
    if (_impl->timersByKey.count(Key(target, key))) return;
    auto timer = std::make_shared<Timer>();
    timer->callback = callback;
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->armedIn = _impl->walking ? _impl->walk : 0;
    _impl->timers.push_back(timer);
    _impl->timersByKey.emplace(Key(target, key), timer);
}

void Scheduler::schedule(const SchedulerFunc& callback, void* target, float interval, bool paused,
                         const std::string& key) {
    schedule(callback, target, interval, kRepeatForever, 0.0f, paused, key);
}

void Scheduler::scheduleOnce(const SchedulerFunc& callback, void* target, float delay, const std::string& key) {
    schedule(callback, target, 0.0f, 0, delay, false, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    const auto it = _impl->timersByKey.find(Key(target, key));
    if (it == _impl->timersByKey.end()) return;
    const auto timer = it->second;
    _impl->removeTimer(timer);
    if (!_impl->walking) _impl->sweep();
    _impl->forgetIfIdle(target);
}

void Scheduler::unscheduleAllForTarget(void* target) {
    std::vector<std::shared_ptr<Timer>> doomed;
    for (auto it = _impl->timersByKey.lower_bound(Key(target, std::string()));
         it != _impl->timersByKey.end() && it->first.first == target; ++it)
        doomed.push_back(it->second);
    for (const auto& timer : doomed)
        _impl->removeTimer(timer);
    unscheduleUpdate(target);
    _impl->paused.erase(target);
    _impl->refs.erase(target);
    if (!_impl->walking) _impl->sweep();
}

void Scheduler::unscheduleAll() {
    for (const auto& timer : _impl->timers)
        timer->dead = true;
    for (const auto& update : _impl->updates)
        update->dead = true;
    for (const auto& update : _impl->newUpdates)
        update->dead = true;
    _impl->timersByKey.clear();
    _impl->updatesByTarget.clear();
    _impl->paused.clear();
    _impl->refs.clear();
    if (!_impl->walking) _impl->sweep();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return _impl->timersByKey.count(Key(target, key)) > 0;
}

std::vector<std::string> Scheduler::pendingKeys(const void* target) const {
    std::vector<std::string> keys;
    for (auto it = _impl->timersByKey.lower_bound(Key(target, std::string()));
         it != _impl->timersByKey.end() && it->first.first == target; ++it)
        keys.push_back(it->first.second);
    return keys;
}

void Scheduler::scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused) {
    if (!callback) return;
    if (paused) _impl->paused.insert(target);
    if (_impl->updatesByTarget.count(target)) return;
    auto update = std::make_shared<Update>();
    update->callback = callback;
    update->target = target;
    update->priority = priority;
    _impl->updatesByTarget.emplace(target, update);
    if (_impl->walking) {
        update->armedIn = _impl->walk;
        _impl->newUpdates.push_back(update);
    } else {
        _impl->insertUpdate(update);
    }
}

void Scheduler::unscheduleUpdate(void* target) {
    const auto it = _impl->updatesByTarget.find(target);
    if (it == _impl->updatesByTarget.end()) return;
    it->second->dead = true;
    _impl->updatesByTarget.erase(it);
    if (!_impl->walking) _impl->sweep();
    _impl->forgetIfIdle(target);
}

bool Scheduler::hasUpdate(const void* target) const {
    return _impl->updatesByTarget.count(target) > 0;
}

void Scheduler::pauseTarget(void* target) {
    _impl->paused.insert(target);
}

void Scheduler::resumeTarget(void* target) {
    _impl->paused.erase(target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return _impl->paused.count(target) > 0;
}

void Scheduler::performFunctionInMainThread(std::function<void()> function) {
    if (!function) return;
    std::lock_guard<std::mutex> lock(_impl->queueMutex);
    _impl->mainThreadQueue.push_back(std::move(function));
}

void Scheduler::discardMainThreadFunctions() {
    std::vector<std::function<void()>> queue;
    {
        std::lock_guard<std::mutex> lock(_impl->queueMutex);
        queue.swap(_impl->mainThreadQueue);
    }
    // What the functions hold goes here, outside the lock: it may be a reference to this scheduler, or post again.
    queue.clear();
}

void Scheduler::setTargetIsRef(void* target, Ref* ref) {
    if (ref)
        _impl->refs[target] = ref;
    else
        _impl->refs.erase(target);
}

void Scheduler::update(float dt) {
    Impl& impl = *_impl;
    // Functions queued before this frame run now; those queued while it runs wait for the next one.
    impl.runMainThreadQueue();
    const RefPtr<Scheduler> self(this);
    const float scaled = dt * _timeScale;
    ++impl.walk;
    impl.walking = true;
    for (size_t i = 0; i < impl.updates.size(); ++i) {
        const auto update = impl.updates[i];
        if (update->dead || impl.paused.count(update->target)) continue;
        const RefPtr<Ref> keepAlive = impl.guard(update->target);
        update->callback(scaled);
    }
    // Timers made by callbacks are appended, and wait for the next frame.
    for (size_t i = 0; i < impl.timers.size(); ++i) {
        const auto timer = impl.timers[i];
        if (timer->dead || timer->armedIn == impl.walk || impl.paused.count(timer->target)) continue;
        impl.tick(timer, scaled);
    }
    impl.walking = false;
    impl.sweep();
}

}  // namespace engine
