// The easing kinds of timeline segments and the Bezier time curve. The solver follows the scene files' own
// single-precision Cardano method (with its 4-decimal cut of three-root cases), and falls back to bisection where
// that method gives no usable parameter.
#include "kelream/timeline/KELEasing.h"

#include <cmath>
#include <cstdint>

#include "engine/actions/ActionFlow.h"
#include "engine/core/Log.h"
#include "kelream/timeline/KELAnimationManager.h"

namespace kelream {

namespace {

constexpr float kThird = 0.33333334f;
constexpr double kCubeRootExponent = 0.3333333333333333;
constexpr float kTwoPi = 6.2831855f;
constexpr float kFourPi = 12.566371f;
constexpr float kCutScale = 10000.0f;
// The furthest the solved parameter's x may lie from t before it is solved again by bisection.
constexpr double kParameterTolerance = 0.001;
constexpr int kBisectionSteps = 60;

// Roots of the three-root case are cut, not rounded, to four decimals.
float cutToFourDecimals(float root) {
    const auto scaled = static_cast<int64_t>(root * kCutScale);
    return static_cast<float>(static_cast<double>(scaled) / static_cast<double>(kCutScale));
}

bool inUnitRange(float v) {
    return v >= 0 && v <= 1;
}

// The curve's x at parameter s.
double curveX(double x1, double x2, double s) {
    const double u = 1 - s;
    return 3 * u * u * s * x1 + 3 * u * s * s * x2 + s * s * s;
}

double bisectParameter(float x1, float x2, float t) {
    double low = 0, high = 1;
    for (int i = 0; i < kBisectionSteps; ++i) {
        const double middle = (low + high) / 2;
        if (curveX(x1, x2, middle) < t)
            low = middle;
        else
            high = middle;
    }
    return (low + high) / 2;
}

}  // namespace

float crt(float v) {
    if (v < 0) return -static_cast<float>(std::pow(-static_cast<double>(v), kCubeRootExponent));
    return static_cast<float>(std::pow(static_cast<double>(v), kCubeRootExponent));
}

float max(float a, float b) {
    return a > b ? a : b;
}

float cardano(float x1, float x2, float t) {
    const float pa = t, pb = t - x1, pc = t - x2, pd = t - 1;
    const float a = -pa + 3 * pb - 3 * pc + pd;
    const float b = 3 * pa - 6 * pb + 3 * pc;
    const float c = -3 * pa + 3 * pb;
    const float d = pa;
    const float inverse = 1 / a;
    const float B = b * inverse, C = c * inverse, D = d * inverse;
    const float p = (3 * C - B * B) * kThird;
    const float q = (2 * B * B * B - 9 * B * C + 27 * D) / 27;
    const float q2 = q / 2;
    const float p3 = p * kThird;
    const float discriminant = q2 * q2 + p3 * p3 * p3;
    const float shift = B * kThird;

    if (discriminant < 0) {
        const float mp3 = -p * kThird;
        const float r = std::sqrt(mp3 * mp3 * mp3);
        float cosPhi = static_cast<float>(-static_cast<double>(q) / (2.0 * static_cast<double>(r)));
        if (cosPhi < -1) cosPhi = -1;
        if (cosPhi > 1) cosPhi = 1;
        const float phi = std::acos(cosPhi);
        const float t1 = 2 * crt(r);
        const float roots[] = {cutToFourDecimals(t1 * std::cos(phi * kThird) - shift),
                               cutToFourDecimals(t1 * std::cos((phi + kTwoPi) * kThird) - shift),
                               cutToFourDecimals(t1 * std::cos((phi + kFourPi) * kThird) - shift)};
        bool found = false;
        float best = 0;
        for (float root : roots) {
            if (!inUnitRange(root)) continue;
            best = found ? max(best, root) : root;
            found = true;
        }
        return found ? best : roots[2];
    }
    if (discriminant == 0) {
        const float u1 = q2 < 0 ? crt(-q2) : -crt(q2);
        const float root1 = 2 * u1 - shift;
        const float root2 = -u1 - shift;
        if (!inUnitRange(root1)) return root2;
        if (!inUnitRange(root2)) return root1;
        return max(root1, root2);
    }
    const float sd = std::sqrt(discriminant);
    return crt(sd - q2) - crt(sd + q2) - shift;
}

float bezierByTime(float x1, float y1, float x2, float y2, float t) {
    float s = cardano(x1, x2, t);
    // The method fails where its leading coefficient vanishes (x2 - x1 = 1/3) and can pick the far root of a
    // double root; a parameter that is no answer is found again by bisection.
    if (!std::isfinite(s) || !inUnitRange(s) || std::fabs(curveX(x1, x2, s) - t) > kParameterTolerance)
        s = static_cast<float>(bisectParameter(x1, x2, t));
    const float h = (1 - s) * (y1 + s * (y2 - y1));
    return s * (3 * h + s * s);
}

KELEaseInstant* KELEaseInstant::create(engine::ActionInterval* action) {
    auto* ease = new KELEaseInstant();
    if (!ease->initWithAction(action)) {
        ease->release();
        return nullptr;
    }
    return engine::autoreleased(ease);
}

void KELEaseInstant::update(float t) {
    if (_inner) _inner->update(t < 0 ? 0.0f : 1.0f);
}

KELEaseInstant* KELEaseInstant::clone() const {
    // Shares the inner action; nothing copies these actions.
    return create(_inner.get());
}

KELEaseInstant* KELEaseInstant::reverse() const {
    return _inner ? create(_inner->reverse()) : nullptr;
}

EaseBezierByTimeAction* EaseBezierByTimeAction::create(engine::ActionInterval* action) {
    auto* ease = new EaseBezierByTimeAction();
    if (!ease->initWithAction(action)) {
        ease->release();
        return nullptr;
    }
    return engine::autoreleased(ease);
}

void EaseBezierByTimeAction::setBezierParamer(float x1, float y1, float x2, float y2) {
    _x1 = x1;
    _y1 = y1;
    _x2 = x2;
    _y2 = y2;
}

void EaseBezierByTimeAction::update(float t) {
    if (_inner) _inner->update(bezierByTime(_x1, _y1, _x2, _y2, t));
}

EaseBezierByTimeAction* EaseBezierByTimeAction::clone() const {
    if (!_inner) return nullptr;
    EaseBezierByTimeAction* copy = create(_inner->clone());
    if (copy) copy->setBezierParamer(_x1, _y1, _x2, _y2);
    return copy;
}

EaseBezierByTimeAction* EaseBezierByTimeAction::reverse() const {
    if (!_inner) return nullptr;
    EaseBezierByTimeAction* reversed = create(_inner->reverse());
    if (reversed) reversed->setBezierParamer(_y2, _x2, _y1, _x1);
    return reversed;
}

namespace {

using engine::EaseKind;

// Kinds 8 to 34, in kind order: bounce, back, sine, exponential, circle, quadratic, cubic, quartic, quintic.
constexpr EaseKind kCurveKinds[] = {
    EaseKind::BounceIn,   EaseKind::BounceOut,  EaseKind::BounceInOut, EaseKind::BackIn,     EaseKind::BackOut,
    EaseKind::BackInOut,  EaseKind::SineIn,     EaseKind::SineOut,     EaseKind::SineInOut,  EaseKind::ExpoIn,
    EaseKind::ExpoOut,    EaseKind::ExpoInOut,  EaseKind::CircIn,      EaseKind::CircOut,    EaseKind::CircInOut,
    EaseKind::QuadIn,     EaseKind::QuadOut,    EaseKind::QuadInOut,   EaseKind::CubicIn,    EaseKind::CubicOut,
    EaseKind::CubicInOut, EaseKind::QuartIn,    EaseKind::QuartOut,    EaseKind::QuartInOut, EaseKind::QuintIn,
    EaseKind::QuintOut,   EaseKind::QuintInOut,
};
constexpr int kFirstCurveKind = KELKeyframe::BounceIn;
constexpr engine::EaseEnd kEnds[] = {engine::EaseEnd::In, engine::EaseEnd::Out, engine::EaseEnd::InOut};

// The eased action, or the plain one when the engine refuses to wrap it.
engine::ActionInterval* orPlain(engine::ActionInterval* eased, engine::ActionInterval* action) {
    return eased ? eased : action;
}

}  // namespace

engine::ActionInterval* KELAnimationManager::getEaseAction(engine::ActionInterval* action, int easingType,
                                                           const float* easingOpt) {
    if (!action) return nullptr;
    // The delay-then-instant segments change in one step at their end, whatever their easing.
    if (dynamic_cast<engine::Sequence*>(action)) return action;
    const float option0 = easingOpt ? easingOpt[0] : 0.0f;
    if (easingType == KELKeyframe::Instant) return orPlain(KELEaseInstant::create(action), action);
    if (easingType == KELKeyframe::Linear) return action;
    if (easingType >= KELKeyframe::CubicIn && easingType <= KELKeyframe::CubicInOut)
        return orPlain(engine::EaseRate::create(action, kEnds[easingType - KELKeyframe::CubicIn], option0), action);
    if (easingType >= KELKeyframe::ElasticIn && easingType <= KELKeyframe::ElasticInOut)
        return orPlain(engine::EaseElastic::create(action, kEnds[easingType - KELKeyframe::ElasticIn], option0),
                       action);
    if (easingType >= kFirstCurveKind && easingType <= KELKeyframe::QuintInOut)
        return orPlain(engine::EaseCurve::create(action, kCurveKinds[easingType - kFirstCurveKind]), action);
    if (easingType == KELKeyframe::BezierByTime) {
        EaseBezierByTimeAction* eased = EaseBezierByTimeAction::create(action);
        if (!eased) return action;
        const float zero[4] = {0, 0, 0, 0};
        const float* o = easingOpt ? easingOpt : zero;
        eased->setBezierParamer(o[0], o[1], o[2], o[3]);
        return eased;
    }
    engine::log("KELReader: Unknown easing type %d", easingType);
    return action;
}

}  // namespace kelream
