/// The two bases of every action with a known length: interval actions, which spread their effect over a duration
/// and are told the elapsed fraction, and instant actions, which act once and are done.
#pragma once

#include "engine/actions/Action.h"

namespace engine {

/// Hands a new action's first reference to the frame's pool, as every `create` does.
template <class T>
T* autoreleased(T* action) {
    if (action) action->autorelease();
    return action;
}

class ActionInterval : public FiniteTimeAction {
public:
    /// Seconds since the action started.
    float getElapsed() const { return static_cast<float>(_elapsed); }
    bool isDone() const override { return _elapsed >= _duration; }
    void startWithTarget(Node* target) override;
    /// Adds `dt` to the elapsed time and applies the fraction reached, at most 1. A zero length applies 1 at once.
    void step(float dt) override;

    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

protected:
    explicit ActionInterval(float duration);
    /// The fraction that `elapsed` seconds reach, held to [0, 1].
    float fractionAt(double elapsed) const;

    // Double, so that the many small frames of a long action add up without drift.
    double _elapsed = 0;
};

class ActionInstant : public FiniteTimeAction {
public:
    bool isDone() const override { return _done; }
    void startWithTarget(Node* target) override;
    /// Acts once, whatever the frame's span.
    void step(float dt) override;

    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

protected:
    ActionInstant() = default;

private:
    bool _done = false;
};

}  // namespace engine
