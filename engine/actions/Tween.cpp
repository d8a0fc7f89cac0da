/// The easing curves. Each in-out curve runs the in curve over the first half and the out curve, mirrored, over
/// the second, so all of them pass through (0.5, 0.5).
#include "engine/actions/Tween.h"

#include <algorithm>
#include <cmath>

namespace engine::tween {
namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHalfPi = kPi / 2;
constexpr float kTwoPi = kPi * 2;
/// The back in-out curve pulls further, so that each half overshoots as much as the one-sided curves.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;
/// The exponential curves reach 2^-10 of their span at the far end; the ends themselves are set exactly.
constexpr float kExpoSteepness = 10.0f;

/// Runs `in` over the first half and its mirror over the second.
template <class In>
float inOut(float t, In in) {
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

/// The out form of an in curve: played backwards and upside down.
template <class In>
float outOf(float t, In in) {
    return 1 - in(1 - t);
}

float power(float t, int exponent) {
    float result = 1;
    for (int i = 0; i < exponent; ++i)
        result *= t;
    return result;
}

float usablePeriod(float period) {
    return period > 0 ? period : kDefaultElasticPeriod;
}

float bounceTime(float t) {
    // Four arcs of one parabola, each lower than the last, meeting the ground at 1/2.75, 2/2.75, 2.5/2.75 and 1.
    constexpr float kBounce = 7.5625f;
    constexpr float kSpan = 2.75f;
    if (t < 1 / kSpan) return kBounce * t * t;
    if (t < 2 / kSpan) {
        t -= 1.5f / kSpan;
        return kBounce * t * t + 0.75f;
    }
    if (t < 2.5f / kSpan) {
        t -= 2.25f / kSpan;
        return kBounce * t * t + 0.9375f;
    }
    t -= 2.625f / kSpan;
    return kBounce * t * t + 0.984375f;
}

/// One coordinate of the Bezier curve with ends 0 and 1 and control values a and b, at parameter s.
double bezier(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * s * a + 3 * r * s * s * b + s * s * s;
}

double bezierSlope(double a, double b, double s) {
    const double r = 1 - s;
    return 3 * r * r * a + 6 * r * s * (b - a) + 3 * s * s * (1 - b);
}

/// The parameter at which the x coordinate reaches t; x grows with s, so Newton's method with a bisection
/// fallback always settles.
double bezierParameter(double x1, double x2, double t) {
    constexpr int kNewtonSteps = 8;
    constexpr int kBisectionSteps = 60;
    constexpr double kTolerance = 1e-7;
    double s = t;
    for (int i = 0; i < kNewtonSteps; ++i) {
        const double error = bezier(x1, x2, s) - t;
        if (std::fabs(error) < kTolerance) return s;
        const double slope = bezierSlope(x1, x2, s);
        if (std::fabs(slope) < 1e-6) break;
        s -= error / slope;
        if (s < 0 || s > 1) break;
    }
    double low = 0, high = 1;
    for (int i = 0; i < kBisectionSteps; ++i) {
        s = (low + high) / 2;
        (bezier(x1, x2, s) < t ? low : high) = s;
    }
    return (low + high) / 2;
}

}  // namespace

float linear(float t) {
    return t;
}

float easeIn(float t, float rate) {
    return std::pow(t, rate);
}
float easeOut(float t, float rate) {
    return std::pow(t, 1 / rate);
}
float easeInOut(float t, float rate) {
    return inOut(t, [rate](float u) { return std::pow(u, rate); });
}

float sineEaseIn(float t) {
    return 1 - std::cos(t * kHalfPi);
}
float sineEaseOut(float t) {
    return std::sin(t * kHalfPi);
}
float sineEaseInOut(float t) {
    return (1 - std::cos(t * kPi)) / 2;
}

float quadEaseIn(float t) {
    return power(t, 2);
}
float quadEaseOut(float t) {
    return outOf(t, quadEaseIn);
}
float quadEaseInOut(float t) {
    return inOut(t, quadEaseIn);
}

float cubicEaseIn(float t) {
    return power(t, 3);
}
float cubicEaseOut(float t) {
    return outOf(t, cubicEaseIn);
}
float cubicEaseInOut(float t) {
    return inOut(t, cubicEaseIn);
}

float quartEaseIn(float t) {
    return power(t, 4);
}
float quartEaseOut(float t) {
    return outOf(t, quartEaseIn);
}
float quartEaseInOut(float t) {
    return inOut(t, quartEaseIn);
}

float quintEaseIn(float t) {
    return power(t, 5);
}
float quintEaseOut(float t) {
    return outOf(t, quintEaseIn);
}
float quintEaseInOut(float t) {
    return inOut(t, quintEaseIn);
}

float expoEaseIn(float t) {
    return t <= 0 ? 0 : std::pow(2.0f, kExpoSteepness * (t - 1));
}
float expoEaseOut(float t) {
    return outOf(t, expoEaseIn);
}
float expoEaseInOut(float t) {
    return inOut(t, expoEaseIn);
}

float circEaseIn(float t) {
    return 1 - std::sqrt(std::max(0.0f, 1 - t * t));
}
float circEaseOut(float t) {
    return outOf(t, circEaseIn);
}
float circEaseInOut(float t) {
    return inOut(t, circEaseIn);
}

float elasticEaseIn(float t, float period) {
    if (t == 0 || t == 1) return t;
    period = usablePeriod(period);
    const float shift = period / 4;
    const float u = t - 1;
    return -std::pow(2.0f, kExpoSteepness * u) * std::sin((u - shift) * kTwoPi / period);
}
float elasticEaseOut(float t, float period) {
    return outOf(t, [period](float u) { return elasticEaseIn(u, period); });
}
float elasticEaseInOut(float t, float period) {
    return inOut(t, [period](float u) { return elasticEaseIn(u, period); });
}

float backEaseIn(float t) {
    return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot);
}
float backEaseOut(float t) {
    return outOf(t, backEaseIn);
}
float backEaseInOut(float t) {
    return inOut(t, [](float u) { return u * u * ((kBackInOutOvershoot + 1) * u - kBackInOutOvershoot); });
}

float bounceEaseIn(float t) {
    return outOf(t, bounceTime);
}
float bounceEaseOut(float t) {
    return bounceTime(t);
}
float bounceEaseInOut(float t) {
    return inOut(t, bounceEaseIn);
}

float cubicBezierByTime(float x1, float y1, float x2, float y2, float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    const double s = bezierParameter(std::clamp(x1, 0.0f, 1.0f), std::clamp(x2, 0.0f, 1.0f), t);
    return static_cast<float>(bezier(y1, y2, s));
}

}  // namespace engine::tween
