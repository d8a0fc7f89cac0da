/// Tweens of plain numbers: one that hands each step's value to a function, and one that sets a keyed property
/// on a target that knows how.
#pragma once

#include <functional>
#include <string>

#include "engine/actions/ActionInterval.h"

namespace engine {

/// Runs from one number to another and calls a function with the value at every step, the end value last.
class ActionFloat : public ActionInterval {
public:
    using ValueFunc = std::function<void(float value)>;

    static ActionFloat* create(float duration, float from, float to, ValueFunc onValue);
    void update(float t) override;
    ActionFloat* clone() const override;
    ActionFloat* reverse() const override;

private:
    ActionFloat(float duration, float from, float to, ValueFunc onValue)
        : ActionInterval(duration), _from(from), _to(to), _onValue(std::move(onValue)) {}
    float _from, _to;
    ValueFunc _onValue;
};

/// A node that takes tweened values for named properties.
class ActionTweenDelegate {
public:
    virtual ~ActionTweenDelegate() = default;
    virtual void updateTweenAction(float value, const std::string& key) = 0;
};

/// Runs a keyed property of its target from one value to another. The target must be an `ActionTweenDelegate`;
/// on any other node it does nothing.
class ActionTween : public ActionInterval {
public:
    static ActionTween* create(float duration, const std::string& key, float from, float to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionTween* clone() const override;
    ActionTween* reverse() const override;

private:
    ActionTween(float duration, const std::string& key, float from, float to)
        : ActionInterval(duration), _key(key), _from(from), _to(to) {}
    std::string _key;
    float _from, _to;
    ActionTweenDelegate* _delegate = nullptr;
};

}  // namespace engine
