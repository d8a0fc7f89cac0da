/// The interval and instant bases.
#include "engine/actions/ActionInterval.h"

#include <algorithm>

namespace engine {

// Turns frame time into progress: step adds to _elapsed and hands update the fraction reached,
// while an instant action gets a single 1. Starting again resets the clock or the done flag.
ActionInterval::ActionInterval(float duration) {
    _duration = std::max(0.0f, duration);
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _elapsed = 0;
}

float ActionInterval::fractionAt(double elapsed) const {
    // Covers the zero length before the division.
    if (_duration <= 0) return 1;
    return static_cast<float>(std::clamp(elapsed / _duration, 0.0, 1.0));
}

void ActionInterval::step(float dt) {
    _elapsed += std::max(0.0f, dt);
    update(fractionAt(_elapsed));
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    _done = false;
}

void ActionInstant::step(float dt) {
    (void)dt;
    _done = true;
    update(1);
}

}  // namespace engine
