/// Actions that arrange other actions in time: a pause, one after another, side by side, again and again, faster
/// or slower. A long frame never skips a member: whatever the frame jumps over still fires, once and in order.
#pragma once

#include <initializer_list>
#include <vector>

#include "engine/actions/ActionInterval.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float t) override { (void)t; }
    DelayTime* clone() const override;
    DelayTime* reverse() const override { return clone(); }

private:
    explicit DelayTime(float duration) : ActionInterval(duration) {}
};

/// Runs its members one after another. Null members are left out.
class Sequence : public ActionInterval {
public:
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Sequence* clone() const override;
    /// The members reversed, last first; none when a member has no reverse.
    Sequence* reverse() const override;
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

private:
    explicit Sequence(std::vector<RefPtr<FiniteTimeAction>> actions);
    void finishMember(size_t index);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<double> _starts;  // the time at which each member begins
    size_t _current = 0;          // the member that runs now; all before it have finished
    bool _currentStarted = false;
};

/// Runs its members side by side; it lasts as long as the longest. Null members are left out.
class Spawn : public ActionInterval {
public:
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return create(std::vector<FiniteTimeAction*>(actions));
    }

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Spawn* clone() const override;
    /// Each member reversed, the shorter ones delayed so that all end together as they began together.
    Spawn* reverse() const override;
    const std::vector<RefPtr<FiniteTimeAction>>& getActions() const { return _actions; }

private:
    explicit Spawn(std::vector<RefPtr<FiniteTimeAction>> actions);

    std::vector<RefPtr<FiniteTimeAction>> _actions;
    std::vector<bool> _finished;
};

/// Runs an action `times` times in a row. Time that a frame carries past the end of one run goes to the next.
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Repeat* clone() const override;
    Repeat* reverse() const override;
    FiniteTimeAction* getInnerAction() const { return _inner; }
    unsigned getTimes() const { return _times; }

private:
    Repeat(FiniteTimeAction* action, unsigned times);
    void finishRun();

    RefPtr<FiniteTimeAction> _inner;
    unsigned _times;
    unsigned _completed = 0;
};

/// Runs an interval action again and again until it is stopped. Time past the end of one run goes to the next;
/// an action of length 0 runs once a frame.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);

    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;
    ActionInterval* getInnerAction() const { return _inner; }

private:
    explicit RepeatForever(ActionInterval* action);

    RefPtr<ActionInterval> _inner;
};

/// Runs an interval action at a multiple of the frame's pace; the multiple may change while it runs.
class Speed : public Action {
public:
    static Speed* create(ActionInterval* action, float speed);

    bool isDone() const override { return _inner->isDone(); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override { _inner->step(dt * _speed); }
    Speed* clone() const override;
    Speed* reverse() const override;

    float getSpeed() const { return _speed; }
    void setSpeed(float speed) { _speed = speed; }
    ActionInterval* getInnerAction() const { return _inner; }

private:
    Speed(ActionInterval* action, float speed) : _inner(action), _speed(speed) {}

    RefPtr<ActionInterval> _inner;
    float _speed;
};

}  // namespace engine
