/// The arranging actions. They drive their members through `update` with fractions worked out from their own
/// elapsed time, so nesting them keeps one clock and a long frame lands every member where it belongs.
#include "engine/actions/ActionFlow.h"

#include <algorithm>

namespace engine {
namespace {

// Keeps the order and takes a reference to each action, so the arranging actions never have to
// test their members for null.
std::vector<RefPtr<FiniteTimeAction>> withoutNulls(const std::vector<FiniteTimeAction*>& actions) {
    std::vector<RefPtr<FiniteTimeAction>> kept;
    for (FiniteTimeAction* action : actions) {
        if (action) kept.emplace_back(action);
    }
    return kept;
}

// Returns plain pointers that this list does not hold; the callers pass them straight to a create
// function, which takes references.
std::vector<FiniteTimeAction*> clones(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> copies;
    copies.reserve(actions.size());
    for (const auto& action : actions)
        copies.push_back(action->clone());
    return copies;
}

// Added up in double, so that rounding does not build up over many short members.
float sumOfDurations(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    double sum = 0;
    for (const auto& action : actions)
        sum += action->getDuration();
    return static_cast<float>(sum);
}

float longestDuration(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    float longest = 0;
    for (const auto& action : actions)
        longest = std::max(longest, action->getDuration());
    return longest;
}

}  // namespace

// DelayTime

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}
DelayTime* DelayTime::clone() const {
    return create(_duration);
}

// Sequence

Sequence::Sequence(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(sumOfDurations(actions)), _actions(std::move(actions)) {
    // Each member's start is the sum of the lengths before it: lengths 1, 0 and 2 give starts 0, 1
    // and 1.
    double start = 0;
    for (const auto& action : _actions) {
        _starts.push_back(start);
        start += action->getDuration();
    }
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Sequence(withoutNulls(actions)));
}

// Starts no member yet: update starts each one when its turn comes, after those before it have
// finished.
void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _current = 0;
    _currentStarted = false;
}

void Sequence::stop() {
    // Finished members were stopped in finishMember and later ones never began, so at most the
    // present one is left to stop.
    if (_current < _actions.size() && _currentStarted) _actions[_current]->stop();
    ActionInterval::stop();
}

// Brings the member to its end state before stopping it. For a member of length 0 this is the one
// update it gets.
void Sequence::finishMember(size_t index) {
    FiniteTimeAction* member = _actions[index];
    member->update(1);
    member->stop();
}

// With lengths 1, 0 and 2, t = 0.5 is moment 1.5: the first two members are finished in this one
// call and the third is moved to (1.5 - 1) / 2 = 0.25.
void Sequence::update(float t) {
    const double now = t * static_cast<double>(_duration);
    // Every member that this moment has passed is finished in turn, also those a long frame skipped and those
    // of length 0; the member that the moment falls in is moved to its place. Earlier members never run again.
    while (_current < _actions.size()) {
        FiniteTimeAction* member = _actions[_current];
        if (!_currentStarted) {
            member->startWithTarget(_target);
            _currentStarted = true;
        }
        const double start = _starts[_current];
        const double length = member->getDuration();
        // At t = 1 the times are not compared at all, so rounding between the float duration and
        // the double starts cannot leave the last member unfinished.
        if (t < 1 && now < start + length) {
            // A curve that dips below 0 (an eased sequence) can put the moment before the member's start; a
            // member of length 0 then waits rather than fire early.
            if (length > 0) member->update(static_cast<float>((now - start) / length));
            return;
        }
        finishMember(_current);
        ++_current;
        _currentStarted = false;
    }
}

Sequence* Sequence::clone() const {
    return create(clones(_actions));
}

// Reverses each member and also their order. One member that cannot be reversed makes the whole
// result null.
Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (auto it = _actions.rbegin(); it != _actions.rend(); ++it) {
        FiniteTimeAction* back = (*it)->reverse();
        if (!back) return nullptr;
        reversed.push_back(back);
    }
    return create(reversed);
}

// Spawn

Spawn::Spawn(std::vector<RefPtr<FiniteTimeAction>> actions)
    : ActionInterval(longestDuration(actions)), _actions(std::move(actions)), _finished(_actions.size(), false) {}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    return autoreleased(new Spawn(withoutNulls(actions)));
}

// Unlike a sequence, starts all its members at once; clearing the flags lets the same spawn be run
// again.
void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    std::fill(_finished.begin(), _finished.end(), false);
    for (const auto& action : _actions)
        action->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (!_finished[i]) _actions[i]->stop();
    }
    ActionInterval::stop();
}

// Members share one clock and end at their own lengths: with lengths 1 and 4, t = 0.5 is moment 2,
// so the first is finished and the second moves to 0.5.
void Spawn::update(float t) {
    const double now = t * static_cast<double>(_duration);
    for (size_t i = 0; i < _actions.size(); ++i) {
        if (_finished[i]) continue;
        FiniteTimeAction* member = _actions[i];
        const double length = member->getDuration();
        if (t < 1 && now < length) {
            member->update(static_cast<float>(now / length));
            continue;
        }
        // Marked before the last update, so that if the member's own step stops this spawn, stop
        // passes over it and it is not stopped twice.
        _finished[i] = true;
        member->update(1);
        member->stop();
    }
}

Spawn* Spawn::clone() const {
    return create(clones(_actions));
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& action : _actions) {
        FiniteTimeAction* back = action->reverse();
        if (!back) return nullptr;
        // A member that ended early going forward must start late going back: with lengths 1 and
        // 3, the shorter one waits 2 first, so that both end together.
        const float lead = _duration - action->getDuration();
        reversed.push_back(lead > 0 ? Sequence::create({DelayTime::create(lead), back}) : back);
    }
    return create(reversed);
}

// Repeat

Repeat::Repeat(FiniteTimeAction* action, unsigned times)
    : ActionInterval(static_cast<float>(static_cast<double>(action->getDuration()) * times)),
      _inner(action),
      _times(times) {}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // The constructor reads the action's duration, so null has to be turned away before it.
    return action ? autoreleased(new Repeat(action, times)) : nullptr;
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _completed = 0;
    if (_times > 0) _inner->startWithTarget(target);
}

// The inner action is running exactly while runs remain; after the last one finishRun has already
// stopped it.
void Repeat::stop() {
    if (_completed < _times) _inner->stop();
    ActionInterval::stop();
}

// Ends one run and starts the next at once, unless it was the last.
void Repeat::finishRun() {
    _inner->update(1);
    _inner->stop();
    ++_completed;
    if (_completed < _times) _inner->startWithTarget(_target);
}

void Repeat::update(float t) {
    // The runs so far, with the fraction of the present one; what lies past a run's end belongs to the next.
    const double runs = t >= 1 ? _times : t * static_cast<double>(_times);
    // With 3 times, t = 0.5 is 1.5 runs: one run is finished and the next moves to 0.5. A moment
    // exactly on a boundary finishes the run and shows the next at 0.
    while (_completed < _times && runs >= _completed + 1.0)
        finishRun();
    if (_completed < _times) _inner->update(static_cast<float>(runs - _completed));
}

Repeat* Repeat::clone() const {
    return create(_inner->clone(), _times);
}

Repeat* Repeat::reverse() const {
    FiniteTimeAction* back = _inner->reverse();
    return back ? create(back, _times) : nullptr;
}

// RepeatForever

RepeatForever::RepeatForever(ActionInterval* action) : ActionInterval(0), _inner(action) {}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    return action ? autoreleased(new RepeatForever(action)) : nullptr;
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void RepeatForever::stop() {
    _inner->stop();
    ActionInterval::stop();
}

// Passes the frame on through step instead of update, since an endless action has no length to
// take a fraction of.
void RepeatForever::step(float dt) {
    _elapsed += dt;
    _inner->step(dt);
    while (_inner->isDone()) {
        // Read before the restart, while the inner action still holds the old run's time. A run of
        // length 1 that reached 2.5 leaves 1.5; the loop spends that on another whole run and
        // leaves the third at 0.5.
        const float overshoot = _inner->getElapsed() - _inner->getDuration();
        _inner->stop();
        _inner->startWithTarget(_target);
        // A run of length 0 would never use the frame up; it runs again in the next one.
        if (_inner->getDuration() <= 0) return;
        _inner->step(overshoot);
    }
}

RepeatForever* RepeatForever::clone() const {
    return create(_inner->clone());
}

RepeatForever* RepeatForever::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back) : nullptr;
}

// Speed

Speed* Speed::create(ActionInterval* action, float speed) {
    return action ? autoreleased(new Speed(action, speed)) : nullptr;
}

// Keeps the target for itself and passes it on, so that the wrapped action works on the same node.
void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    _inner->startWithTarget(target);
}

void Speed::stop() {
    _inner->stop();
    Action::stop();
}

Speed* Speed::clone() const {
    return create(_inner->clone(), _speed);
}

// Turns only the inner action round; the speed factor stays as it is. Null if the inner action has
// no reverse.
Speed* Speed::reverse() const {
    ActionInterval* back = _inner->reverse();
    return back ? create(back, _speed) : nullptr;
}

}  // namespace engine
