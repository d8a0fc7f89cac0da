/// Keyed timers and per-frame updates. Timers are keyed by (target, name) on any object; scheduling a pending key
/// changes nothing. Nothing ticks in the background: the director calls `update` once a frame.
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

using SchedulerFunc = std::function<void(float elapsed)>;

/// A repeat count that never runs out.
constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max() - 1;

class Scheduler : public Ref {
public:
    Scheduler();
    ~Scheduler() override;

    /// Runs `callback` every `interval` seconds (0: every frame) for `repeat` + 1 times (or for ever), the first
    /// time after `delay`. A key that is already pending for this target keeps its first callback and deadline.
    void schedule(const SchedulerFunc& callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    /// Repeats for ever every `interval` seconds.
    void schedule(const SchedulerFunc& callback, void* target, float interval, bool paused, const std::string& key);
    /// Runs once after `delay` seconds; 0 means the next frame. While its callback runs the key is no longer
    /// pending, so the callback can schedule it again.
    void scheduleOnce(const SchedulerFunc& callback, void* target, float delay, const std::string& key);

    void unschedule(const std::string& key, void* target);
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();
    bool isScheduled(const std::string& key, const void* target) const;
    /// The keys pending for a target, in name order.
    std::vector<std::string> pendingKeys(const void* target) const;

    /// A per-frame update for a target; lower priorities run first.
    void scheduleUpdate(const SchedulerFunc& callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool hasUpdate(const void* target) const;

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    /// Runs a function on the main thread at the start of the next frame. Safe from any thread.
    void performFunctionInMainThread(std::function<void()> function);
    /// Drops the functions still waiting for a frame, unrun, and what they hold with them; on the main thread, when
    /// no frame is to come.
    void discardMainThreadFunctions();

    void setTimeScale(float scale) { _timeScale = scale; }
    float getTimeScale() const { return _timeScale; }

    /// Advances everything by one frame of `dt` seconds (before the time scale).
    void update(float dt);

    /// While a timer's or update's callback runs, the object it serves is kept alive if it is a `Ref`;
    /// targets that are references say so here (nodes do it for themselves).
    void setTargetIsRef(void* target, Ref* ref);

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
    float _timeScale = 1.0f;
};

}  // namespace engine
