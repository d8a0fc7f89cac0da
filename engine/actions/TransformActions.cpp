/// The placement actions.
#include "engine/actions/TransformActions.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace engine {
namespace {

/// The turn from one angle to another that is at most half a circle, in degrees.
float shorterTurn(float from, float to) {
    float turn = std::fmod(to - from, 360.0f);
    if (turn > 180) turn -= 360;
    if (turn < -180) turn += 360;
    return turn;
}

Vec2 lerp(const Vec2& from, const Vec2& to, float t) {
    return from + (to - from) * t;
}

}  // namespace

// MoveBy, MoveTo

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void MoveBy::update(float t) {
    if (!_target) return;
    // Whatever moved the node since the last step moves the path along with it.
    _start += _target->getPosition() - _previous;
    _previous = _start + _delta * t;
    _target->setPosition(_previous);
}

MoveBy* MoveBy::clone() const {
    return create(_duration, _delta);
}
MoveBy* MoveBy::reverse() const {
    return create(_duration, -_delta);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

MoveTo* MoveTo::clone() const {
    return create(_duration, _end);
}

// JumpBy, JumpTo

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    return autoreleased(new JumpBy(duration, delta, height, jumps));
}

void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = _previous = target->getPosition();
}

void JumpBy::update(float t) {
    if (!_target) return;
    // Each hop is a parabola over its share of the time, peaking at `height` halfway.
    const float hop = std::fmod(t * static_cast<float>(_jumps), 1.0f);
    const float lift = _height * 4 * hop * (1 - hop);
    _start += _target->getPosition() - _previous;
    _previous = _start + Vec2(_delta.x * t, _delta.y * t + lift);
    _target->setPosition(_previous);
}

JumpBy* JumpBy::clone() const {
    return create(_duration, _delta, _height, _jumps);
}
JumpBy* JumpBy::reverse() const {
    return create(_duration, -_delta, _height, _jumps);
}

JumpTo* JumpTo::create(float duration, const Vec2& position, float height, int jumps) {
    return autoreleased(new JumpTo(duration, position, height, jumps));
}

void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    _delta = _end - target->getPosition();
}

JumpTo* JumpTo::clone() const {
    return create(_duration, _end, _height, _jumps);
}

// RotateTo, RotateBy

RotateTo* RotateTo::create(float duration, float angle) {
    return autoreleased(new RotateTo(duration, angle, angle, true));
}
RotateTo* RotateTo::create(float duration, float angleX, float angleY) {
    return autoreleased(new RotateTo(duration, angleX, angleY, false));
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = Vec2(target->getRotationSkewX(), target->getRotationSkewY());
    _turn = Vec2(shorterTurn(_start.x, _end.x), shorterTurn(_start.y, _end.y));
}

void RotateTo::update(float t) {
    if (!_target) return;
    const Vec2 angle = _start + _turn * t;
    if (_single) {
        _target->setRotation(angle.x);
    } else {
        _target->setRotationSkewX(angle.x);
        _target->setRotationSkewY(angle.y);
    }
}

RotateTo* RotateTo::clone() const {
    return autoreleased(new RotateTo(_duration, _end.x, _end.y, _single));
}

RotateBy* RotateBy::create(float duration, float angle) {
    return autoreleased(new RotateBy(duration, angle, angle, true));
}
RotateBy* RotateBy::create(float duration, float angleX, float angleY) {
    return autoreleased(new RotateBy(duration, angleX, angleY, false));
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = Vec2(target->getRotationSkewX(), target->getRotationSkewY());
}

void RotateBy::update(float t) {
    if (!_target) return;
    const Vec2 angle = _start + _turn * t;
    if (_single) {
        _target->setRotation(angle.x);
    } else {
        _target->setRotationSkewX(angle.x);
        _target->setRotationSkewY(angle.y);
    }
}

RotateBy* RotateBy::clone() const {
    return autoreleased(new RotateBy(_duration, _turn.x, _turn.y, _single));
}
RotateBy* RotateBy::reverse() const {
    return autoreleased(new RotateBy(_duration, -_turn.x, -_turn.y, _single));
}

// ScaleTo, ScaleBy

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, scaleX, scaleY));
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = Vec2(target->getScaleX(), target->getScaleY());
}

void ScaleTo::update(float t) {
    if (!_target) return;
    const Vec2 scale = lerp(_start, _end, t);
    _target->setScale(scale.x, scale.y);
}

ScaleTo* ScaleTo::clone() const {
    return create(_duration, _end.x, _end.y);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, factorX, factorY));
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    _end = Vec2(_start.x * _factor.x, _start.y * _factor.y);
}

ScaleBy* ScaleBy::clone() const {
    return create(_duration, _factor.x, _factor.y);
}
ScaleBy* ScaleBy::reverse() const {
    return create(_duration, 1 / _factor.x, 1 / _factor.y);
}

// SkewTo, SkewBy

SkewTo* SkewTo::create(float duration, float skewX, float skewY) {
    return autoreleased(new SkewTo(duration, skewX, skewY));
}

void SkewTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _start = Vec2(target->getSkewX(), target->getSkewY());
}

void SkewTo::update(float t) {
    if (!_target) return;
    const Vec2 skew = lerp(_start, _end, t);
    _target->setSkewX(skew.x);
    _target->setSkewY(skew.y);
}

SkewTo* SkewTo::clone() const {
    return create(_duration, _end.x, _end.y);
}

SkewBy* SkewBy::create(float duration, float deltaX, float deltaY) {
    return autoreleased(new SkewBy(duration, deltaX, deltaY));
}

void SkewBy::startWithTarget(Node* target) {
    SkewTo::startWithTarget(target);
    _end = _start + _delta;
}

SkewBy* SkewBy::clone() const {
    return create(_duration, _delta.x, _delta.y);
}
SkewBy* SkewBy::reverse() const {
    return create(_duration, -_delta.x, -_delta.y);
}

}  // namespace engine
