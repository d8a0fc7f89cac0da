/// The easing actions. The plain curves come from one table that also names each curve's mirror.
#include "engine/actions/EaseActions.h"

#include <array>

namespace engine {
namespace {

// Bends the progress of an inner interval action: a wrapper takes over its duration, receives the
// plain fraction in update and passes on a curved one. The code here starts, updates and stops the
// inner action but does not step it, so time is counted in the wrapper alone. The plain curves are
// looked up in kCurves, while the rate, elastic and Bezier wrappers compute theirs from their own
// parameters. Every create turns down a null action, because the later methods use _inner
// unchecked.
struct CurveEntry {
    EaseKind kind;
    float (*curve)(float);
    EaseKind mirror;  // the curve that retraces this one backwards
};

using K = EaseKind;
// The position of an entry must equal the number of its kind, since entryOf indexes by it. A new
// kind needs its entry at the matching place and a larger array size. The InOut curves are their
// own mirrors.
constexpr std::array<CurveEntry, 27> kCurves = {{
    {K::SineIn, tween::sineEaseIn, K::SineOut},
    {K::SineOut, tween::sineEaseOut, K::SineIn},
    {K::SineInOut, tween::sineEaseInOut, K::SineInOut},
    {K::QuadIn, tween::quadEaseIn, K::QuadOut},
    {K::QuadOut, tween::quadEaseOut, K::QuadIn},
    {K::QuadInOut, tween::quadEaseInOut, K::QuadInOut},
    {K::CubicIn, tween::cubicEaseIn, K::CubicOut},
    {K::CubicOut, tween::cubicEaseOut, K::CubicIn},
    {K::CubicInOut, tween::cubicEaseInOut, K::CubicInOut},
    {K::QuartIn, tween::quartEaseIn, K::QuartOut},
    {K::QuartOut, tween::quartEaseOut, K::QuartIn},
    {K::QuartInOut, tween::quartEaseInOut, K::QuartInOut},
    {K::QuintIn, tween::quintEaseIn, K::QuintOut},
    {K::QuintOut, tween::quintEaseOut, K::QuintIn},
    {K::QuintInOut, tween::quintEaseInOut, K::QuintInOut},
    {K::ExpoIn, tween::expoEaseIn, K::ExpoOut},
    {K::ExpoOut, tween::expoEaseOut, K::ExpoIn},
    {K::ExpoInOut, tween::expoEaseInOut, K::ExpoInOut},
    {K::CircIn, tween::circEaseIn, K::CircOut},
    {K::CircOut, tween::circEaseOut, K::CircIn},
    {K::CircInOut, tween::circEaseInOut, K::CircInOut},
    {K::BackIn, tween::backEaseIn, K::BackOut},
    {K::BackOut, tween::backEaseOut, K::BackIn},
    {K::BackInOut, tween::backEaseInOut, K::BackInOut},
    {K::BounceIn, tween::bounceEaseIn, K::BounceOut},
    {K::BounceOut, tween::bounceEaseOut, K::BounceIn},
    {K::BounceInOut, tween::bounceEaseInOut, K::BounceInOut},
}};

const CurveEntry& entryOf(EaseKind kind) {
    // No range check is made, so kind must be a value that the table covers.
    return kCurves[static_cast<size_t>(kind)];
}

EaseEnd mirrorOf(EaseEnd end) {
    switch (end) {
        case EaseEnd::In: return EaseEnd::Out;
        case EaseEnd::Out: return EaseEnd::In;
        case EaseEnd::InOut: return EaseEnd::InOut;
    }
    // Reached only by a value that is none of the enumerators, which is returned unchanged.
    return end;
}

// Runs at compile time for the assertion below. If the first two entries were swapped, the build
// would stop; an entry left off the end would be zero-filled and fail the same comparison.
constexpr bool tableFollowsKinds() {
    for (size_t i = 0; i < kCurves.size(); ++i) {
        if (static_cast<size_t>(kCurves[i].kind) != i) return false;
    }
    return true;
}
static_assert(tableFollowsKinds(), "the curve table is looked up by kind");

}  // namespace

float easeByKind(EaseKind kind, float t) {
    return entryOf(kind).curve(t);
}

// ActionEase

bool ActionEase::initWithAction(ActionInterval* action) {
    if (!action) return false;
    _inner = action;
    // Read once, when the action is wrapped; a later change to the inner action's length is not
    // followed.
    _duration = action->getDuration();
    return true;
}

ActionEase* ActionEase::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* ease = new ActionEase;
    ease->initWithAction(action);
    return autoreleased(ease);
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    _inner->startWithTarget(target);
}

void ActionEase::stop() {
    // The inner action needs its own stop: an Animate, for one, puts the original frame back
    // there.
    _inner->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    _inner->update(t);
}

ActionEase* ActionEase::clone() const {
    // The inner action is cloned too, because it holds running state such as its target and
    // starting values, which two wrappers must not share.
    return create(_inner->clone());
}

ActionEase* ActionEase::reverse() const {
    ActionInterval* back = _inner->reverse();
    // Some actions have no reverse, FadeTo among them, and then the eased action has none either.
    return back ? create(back) : nullptr;
}

// EaseCurve

EaseCurve* EaseCurve::create(ActionInterval* action, EaseKind kind) {
    if (!action) return nullptr;
    auto* ease = new EaseCurve(kind);
    ease->initWithAction(action);
    return autoreleased(ease);
}

void EaseCurve::update(float t) {
    // Curves such as the Back kinds leave 0 to 1 on the way, so the inner update must cope with
    // fractions outside that range.
    _inner->update(easeByKind(_kind, t));
}

EaseCurve* EaseCurve::clone() const {
    return create(_inner->clone(), _kind);
}

EaseCurve* EaseCurve::reverse() const {
    ActionInterval* back = _inner->reverse();
    // Going backwards needs 1 - f(1 - t), which is the mirror curve. For QuadIn at t = 0.25 that
    // is 1 - 0.75 * 0.75 = 0.4375, the value of QuadOut at 0.25.
    return back ? create(back, entryOf(_kind).mirror) : nullptr;
}

// EaseRate

EaseRate* EaseRate::create(ActionInterval* action, EaseEnd end, float rate) {
    if (!action) return nullptr;
    auto* ease = new EaseRate(end, rate);
    ease->initWithAction(action);
    return autoreleased(ease);
}

void EaseRate::update(float t) {
    switch (_end) {
        case EaseEnd::In: _inner->update(tween::easeIn(t, _rate)); break;
        case EaseEnd::Out: _inner->update(tween::easeOut(t, _rate)); break;
        case EaseEnd::InOut: _inner->update(tween::easeInOut(t, _rate)); break;
    }
}

EaseRate* EaseRate::clone() const {
    return create(_inner->clone(), _end, _rate);
}

EaseRate* EaseRate::reverse() const {
    // A power curve has no exact mirror among its kin; the inverse power bends the same way backwards.
    ActionInterval* back = _inner->reverse();
    if (!back) return nullptr;
    // In and Out keep their end and invert the rate, so In at rate 2 becomes In at rate 0.5. InOut
    // keeps its rate as well.
    return _end == EaseEnd::InOut ? create(back, _end, _rate) : create(back, _end, 1 / _rate);
}

// EaseElastic

EaseElastic* EaseElastic::create(ActionInterval* action, EaseEnd end, float period) {
    if (!action) return nullptr;
    auto* ease = new EaseElastic(end, period);
    ease->initWithAction(action);
    return autoreleased(ease);
}

void EaseElastic::update(float t) {
    switch (_end) {
        case EaseEnd::In: _inner->update(tween::elasticEaseIn(t, _period)); break;
        case EaseEnd::Out: _inner->update(tween::elasticEaseOut(t, _period)); break;
        case EaseEnd::InOut: _inner->update(tween::elasticEaseInOut(t, _period)); break;
    }
}

EaseElastic* EaseElastic::clone() const {
    return create(_inner->clone(), _end, _period);
}

EaseElastic* EaseElastic::reverse() const {
    ActionInterval* back = _inner->reverse();
    // In and Out trade places, InOut stays, and the period is kept.
    return back ? create(back, mirrorOf(_end), _period) : nullptr;
}

// EaseCubicBezier

EaseCubicBezier* EaseCubicBezier::create(ActionInterval* action, float x1, float y1, float x2, float y2) {
    if (!action) return nullptr;
    auto* ease = new EaseCubicBezier;
    ease->initWithAction(action);
    ease->setControlPoints(x1, y1, x2, y2);
    return autoreleased(ease);
}

void EaseCubicBezier::setControlPoints(float x1, float y1, float x2, float y2) {
    _x1 = x1;
    _y1 = y1;
    _x2 = x2;
    _y2 = y2;
}

void EaseCubicBezier::update(float t) {
    // The elapsed fraction serves as the curve's time, and the value found there drives the inner
    // action.
    _inner->update(tween::cubicBezierByTime(_x1, _y1, _x2, _y2, t));
}

EaseCubicBezier* EaseCubicBezier::clone() const {
    return create(_inner->clone(), _x1, _y1, _x2, _y2);
}

EaseCubicBezier* EaseCubicBezier::reverse() const {
    ActionInterval* back = _inner->reverse();
    // Turns the curve half a circle about its middle: the control points trade places and each
    // coordinate c becomes 1 - c. Points (0.25, 0.5) and (0.75, 1) become (0.25, 0) and (0.75,
    // 0.5).
    return back ? create(back, 1 - _x2, 1 - _y2, 1 - _x1, 1 - _y1) : nullptr;
}

}  // namespace engine
