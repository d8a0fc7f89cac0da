// The easing curves as plain functions: their ends, their midpoints, and the Bezier time curve's solver.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Tween.h"

namespace {

using namespace engine::tween;

struct CurveCase {
    std::string name;
    std::function<float(float)> curve;
    float at;        // a sample point
    float expected;  // the value there, worked out by hand
};

const double kPi = std::acos(-1.0);

std::vector<CurveCase> curveCases() {
    return {
        {"linear", linear, 0.3f, 0.3f},
        {"rateIn", [](float t) { return easeIn(t, 2); }, 0.5f, 0.25f},
        {"rateOut", [](float t) { return easeOut(t, 2); }, 0.25f, 0.5f},
        {"rateInOut", [](float t) { return easeInOut(t, 2); }, 0.25f, 0.125f},
        {"sineIn", sineEaseIn, 0.5f, static_cast<float>(1 - std::cos(kPi / 4))},
        {"sineOut", sineEaseOut, 0.5f, static_cast<float>(std::sin(kPi / 4))},
        {"sineInOut", sineEaseInOut, 0.25f, static_cast<float>((1 - std::cos(kPi / 4)) / 2)},
        {"quadIn", quadEaseIn, 0.5f, 0.25f},
        {"quadOut", quadEaseOut, 0.5f, 0.75f},
        {"quadInOut", quadEaseInOut, 0.25f, 0.125f},
        {"cubicIn", cubicEaseIn, 0.5f, 0.125f},
        {"cubicOut", cubicEaseOut, 0.5f, 0.875f},
        {"cubicInOut", cubicEaseInOut, 0.75f, 1 - 0.125f / 2},
        {"quartIn", quartEaseIn, 0.5f, 0.0625f},
        {"quartOut", quartEaseOut, 0.5f, 0.9375f},
        {"quartInOut", quartEaseInOut, 0.25f, 0.0625f / 2},
        {"quintIn", quintEaseIn, 0.5f, 0.03125f},
        {"quintOut", quintEaseOut, 0.5f, 0.96875f},
        {"quintInOut", quintEaseInOut, 0.25f, 0.25f * 0.0625f},
        {"expoIn", expoEaseIn, 0.5f, 1.0f / 32},
        {"expoOut", expoEaseOut, 0.5f, 1 - 1.0f / 32},
        {"expoInOut", expoEaseInOut, 0.25f, 1.0f / 64},
        {"circIn", circEaseIn, 0.5f, static_cast<float>(1 - std::sqrt(0.75))},
        {"circOut", circEaseOut, 0.5f, static_cast<float>(std::sqrt(0.75))},
        {"circInOut", circEaseInOut, 0.25f, static_cast<float>((1 - std::sqrt(0.75)) / 2)},
        // One swing of 0.3 fits 5/3 times into the second half: the spring stands at cos(10π/3) = -1/2.
        {"elasticIn", [](float t) { return elasticEaseIn(t); }, 0.5f, -1.0f / 64},
        {"elasticOut", [](float t) { return elasticEaseOut(t); }, 0.5f, 1 + 1.0f / 64},
        // With a period of 1 the spring is half a swing on: cos(π) = -1.
        {"elasticOutLongPeriod", [](float t) { return elasticEaseOut(t, 1); }, 0.5f, 1 + 1.0f / 32},
        {"elasticInOut", [](float t) { return elasticEaseInOut(t); }, 0.5f, 0.5f},
        {"backIn", backEaseIn, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"backOut", backEaseOut, 0.5f, 1 - 0.25f * (2.70158f * 0.5f - 1.70158f)},
        {"backInOut", backEaseInOut, 0.5f, 0.5f},
        // Halfway lies on the second arc, 1.5/2.75 from the ground's first touch.
        {"bounceOut", bounceEaseOut, 0.5f, 7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f},
        {"bounceIn", bounceEaseIn, 0.5f, 1 - (7.5625f * std::pow(0.5f - 1.5f / 2.75f, 2.0f) + 0.75f)},
        {"bounceInOut", bounceEaseInOut, 0.5f, 0.5f},
        {"bezierEase", [](float t) { return cubicBezierByTime(0.25f, 0.1f, 0.25f, 1, t); }, 0.5f, 0.80240f},
        {"bezierIdentity", [](float t) { return cubicBezierByTime(0, 0, 1, 1, t); }, 0.25f, 0.25f},
        // With x controls at thirds x equals the parameter, so y is the plain cubic at t.
        {"bezierLinearTime", [](float t) { return cubicBezierByTime(1.0f / 3, 0.5f, 2.0f / 3, 0.5f, t); }, 0.25f,
         0.296875f},
    };
}

void PrintTo(const CurveCase& c, std::ostream* out) {
    *out << c.name;
}

class CurveTest : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveTest, StartsAtZeroEndsAtOneAndPassesItsSamplePoint) {
    const CurveCase& c = GetParam();
    EXPECT_NEAR(c.curve(0), 0, 1e-6);
    EXPECT_NEAR(c.curve(1), 1, 1e-6);
    EXPECT_NEAR(c.curve(c.at), c.expected, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(AllCurves, CurveTest, ::testing::ValuesIn(curveCases()),
                         [](const auto& info) { return info.param.name; });

TEST(CurveTest, InOutCurvesPassTheMiddle) {
    const std::vector<float (*)(float)> curves = {sineEaseInOut,  quadEaseInOut, cubicEaseInOut, quartEaseInOut,
                                                  quintEaseInOut, expoEaseInOut, circEaseInOut};
    for (auto curve : curves)
        EXPECT_NEAR(curve(0.5f), 0.5f, 1e-6);
}

TEST(CurveTest, ElasticAndBackOvershootTheirEnds) {
    EXPECT_LT(backEaseIn(0.2f), 0);
    EXPECT_GT(backEaseOut(0.8f), 1);
    EXPECT_GT(elasticEaseOut(0.1f), 1);
    // A period of 0 would divide by zero; the default swing takes its place.
    EXPECT_FLOAT_EQ(elasticEaseOut(0.5f, 0), elasticEaseOut(0.5f));
}

TEST(CurveTest, BezierTimeCurveRisesSteadilyForControlsInsideTheSquare) {
    float previous = 0;
    for (int i = 1; i <= 100; ++i) {
        const float value = cubicBezierByTime(0.7f, 0.0f, 0.3f, 1.0f, i / 100.0f);
        EXPECT_GE(value, previous) << "at " << i;
        previous = value;
    }
    EXPECT_FLOAT_EQ(previous, 1);
}

}  // namespace
