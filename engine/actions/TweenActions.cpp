/// The number tweens.
#include "engine/actions/TweenActions.h"

#include "engine/scene/Node.h"

namespace engine {

// Maps the fraction that each step passes in to a value between two ends, and hands it to a stored
// function or to a keyed property of the target. Both clone and reverse build fresh actions
// through create, reverse by swapping the ends, so neither carries over the delegate that
// startWithTarget finds.
ActionFloat* ActionFloat::create(float duration, float from, float to, ValueFunc onValue) {
    return autoreleased(new ActionFloat(duration, from, to, std::move(onValue)));
}

void ActionFloat::update(float t) {
    // The end value exactly at the end, whatever the rounding on the way.
    if (_onValue) _onValue(t == 1 ? _to : _from + (_to - _from) * t);
}

ActionFloat* ActionFloat::clone() const {
    return create(_duration, _from, _to, _onValue);
}
ActionFloat* ActionFloat::reverse() const {
    return create(_duration, _to, _from, _onValue);
}

ActionTween* ActionTween::create(float duration, const std::string& key, float from, float to) {
    return autoreleased(new ActionTween(duration, key, from, to));
}

void ActionTween::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // The cast gives null when the target is not a delegate, and update then skips every step.
    _delegate = dynamic_cast<ActionTweenDelegate*>(target);
}

void ActionTween::update(float t) {
    if (_delegate && _target) _delegate->updateTweenAction(t == 1 ? _to : _from + (_to - _from) * t, _key);
}

ActionTween* ActionTween::clone() const {
    return create(_duration, _key, _from, _to);
}
ActionTween* ActionTween::reverse() const {
    return create(_duration, _key, _to, _from);
}

}  // namespace engine
