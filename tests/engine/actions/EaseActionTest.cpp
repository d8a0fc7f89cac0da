// The easing actions: each drives its inner action by its curve, its clone eases alike, and its reverse retraces
// the same path backwards.
#include <gtest/gtest.h>

#include <functional>

#include "ActionFixture.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/Tween.h"

namespace tembril::test {
namespace {

using namespace engine;
namespace tw = engine::tween;

// The expected curve comes straight from the tween functions. The tests therefore check that each
// class is wired to its function, not that the function's formula is right.
struct EaseCase {
    std::string name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    std::function<float(float)> curve;
    bool retraces;  // a power curve's reverse only bends the same way, it has no exact mirror
};

// Prints the name on failure, since the function members have no readable form.
void PrintTo(const EaseCase& c, std::ostream* out) {
    *out << c.name;
}

// Builds a case for an easing that takes nothing but its inner action. The class is a template
// argument, so the lambda needs no capture. All of these count as retracing.
template <class Named>
EaseCase named(const std::string& name, float (*curve)(float)) {
    return {name, [](ActionInterval* a) { return Named::create(a); }, curve, true};
}

// Easings with a parameter are written out by hand, and the parameter stands in both lambdas. The
// two must be changed together, as with the rate 3 or the 0.4 of the elastic cases, or the
// expected curve no longer belongs to the action.
std::vector<EaseCase> easeCases() {
    return {
        named<EaseSineIn>("SineIn", tw::sineEaseIn),
        named<EaseSineOut>("SineOut", tw::sineEaseOut),
        named<EaseSineInOut>("SineInOut", tw::sineEaseInOut),
        named<EaseQuadIn>("QuadIn", tw::quadEaseIn),
        named<EaseQuadOut>("QuadOut", tw::quadEaseOut),
        named<EaseQuadInOut>("QuadInOut", tw::quadEaseInOut),
        named<EaseCubicIn>("CubicIn", tw::cubicEaseIn),
        named<EaseCubicOut>("CubicOut", tw::cubicEaseOut),
        named<EaseCubicInOut>("CubicInOut", tw::cubicEaseInOut),
        named<EaseQuartIn>("QuartIn", tw::quartEaseIn),
        named<EaseQuartOut>("QuartOut", tw::quartEaseOut),
        named<EaseQuartInOut>("QuartInOut", tw::quartEaseInOut),
        named<EaseQuintIn>("QuintIn", tw::quintEaseIn),
        named<EaseQuintOut>("QuintOut", tw::quintEaseOut),
        named<EaseQuintInOut>("QuintInOut", tw::quintEaseInOut),
        named<EaseExpoIn>("ExpoIn", tw::expoEaseIn),
        named<EaseExpoOut>("ExpoOut", tw::expoEaseOut),
        named<EaseExpoInOut>("ExpoInOut", tw::expoEaseInOut),
        named<EaseCircIn>("CircIn", tw::circEaseIn),
        named<EaseCircOut>("CircOut", tw::circEaseOut),
        named<EaseCircInOut>("CircInOut", tw::circEaseInOut),
        named<EaseBackIn>("BackIn", tw::backEaseIn),
        named<EaseBackOut>("BackOut", tw::backEaseOut),
        named<EaseBackInOut>("BackInOut", tw::backEaseInOut),
        named<EaseBounceIn>("BounceIn", tw::bounceEaseIn),
        named<EaseBounceOut>("BounceOut", tw::bounceEaseOut),
        named<EaseBounceInOut>("BounceInOut", tw::bounceEaseInOut),
        {"RateIn", [](ActionInterval* a) { return EaseIn::create(a, 3); }, [](float t) { return tw::easeIn(t, 3); },
         false},
        {"RateOut", [](ActionInterval* a) { return EaseOut::create(a, 3); }, [](float t) { return tw::easeOut(t, 3); },
         false},
        {"RateInOut", [](ActionInterval* a) { return EaseInOut::create(a, 3); },
         [](float t) { return tw::easeInOut(t, 3); }, true},
        {"ElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a, 0.4f); },
         [](float t) { return tw::elasticEaseIn(t, 0.4f); }, true},
        {"ElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a, 0.4f); },
         [](float t) { return tw::elasticEaseOut(t, 0.4f); }, true},
        {"ElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a, 0.4f); },
         [](float t) { return tw::elasticEaseInOut(t, 0.4f); }, true},
        {"Bezier", [](ActionInterval* a) { return EaseCubicBezier::create(a, 0.25f, 0.1f, 0.25f, 1); },
         [](float t) { return tw::cubicBezierByTime(0.25f, 0.1f, 0.25f, 1, t); }, true},
        {"BezierSteep", [](ActionInterval* a) { return EaseCubicBezier::create(a, 0.9f, 0.0f, 0.6f, 0.3f); },
         [](float t) { return tw::cubicBezierByTime(0.9f, 0.0f, 0.6f, 0.3f, t); }, true},
    };
}

class EaseActionTest : public ActionTest, public ::testing::WithParamInterface<EaseCase> {
protected:
    // With a span of 100 the x position is the eased progress in percent. QuadIn at 0.3 gives
    // 0.09, so x is 9.
    static constexpr float kSpan = 100;
    // The move lasts one second, so a frame's length is also the share of the run it covers. Each
    // call makes a new action, which can be given to one node.
    ActionInterval* easedMove() { return GetParam().wrap(MoveBy::create(1, Vec2(kSpan, 0))); }
};

TEST_P(EaseActionTest, DrivesItsInnerActionByItsCurve) {
    Node* node = addNode();
    start(node, easedMove());
    frame(0.3f);
    EXPECT_NEAR(node->getPositionX(), kSpan * GetParam().curve(0.3f), 1e-3);
    frame(0.7f);
    // At the end x has to be the full span whatever the curve did before, also for those that
    // swing past their goal on the way.
    EXPECT_NEAR(node->getPositionX(), kSpan, 1e-3);
}

TEST_P(EaseActionTest, ACloneEasesAlike) {
    Node* original = addNode();
    Node* copy = addNode();
    ActionInterval* eased = easedMove();
    original->runAction(eased);
    copy->runAction(eased->clone());
    frame(0);
    // Sampled part-way, because at the end an uneased clone would also stand at the full span.
    // Half-way would be a poor choice too, since in-out curves such as QuadInOut cross the
    // straight line there.
    frame(0.4f);
    EXPECT_FLOAT_EQ(copy->getPositionX(), original->getPositionX());
}

// A suite of its own, so that it can be given a shorter list of cases. The tests of the base
// fixture are not repeated for it.
class EaseReverseTest : public EaseActionTest {};

TEST_P(EaseReverseTest, TheReverseRetracesThePathBackwards) {
    Node* forward = addNode();
    Node* backward = addNode();
    // The reversed move is relative and goes 100 to the left, so this node starts where the
    // forward one ends.
    backward->setPositionX(kSpan);
    ActionInterval* eased = easedMove();
    forward->runAction(eased);
    backward->runAction(eased->reverse());
    frame(0);
    frame(0.3f);
    // Read before the next frame, which moves the forward node on.
    const float seen = forward->getPositionX();
    frame(0.4f);
    // After 0.7 s the reverse should stand where the forward run stood at 0.3 s. With QuadIn that
    // is x = 9, and the mirrored curve has covered 0.91 of the way back, 100 - 91 = 9. The
    // tolerance is wider because the two sides may come from different formulas.
    EXPECT_NEAR(backward->getPositionX(), seen, 1e-2);
}

std::vector<EaseCase> retracingCases() {
    std::vector<EaseCase> cases;
    // The loop keeps the temporary vector alive until it ends, and the chosen cases are copied out
    // of it.
    for (const EaseCase& c : easeCases()) {
        if (c.retraces) cases.push_back(c);
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Easings, EaseActionTest, ::testing::ValuesIn(easeCases()),
                         [](const auto& info) { return info.param.name; });
INSTANTIATE_TEST_SUITE_P(Easings, EaseReverseTest, ::testing::ValuesIn(retracingCases()),
                         [](const auto& info) { return info.param.name; });

// The other arguments are usable ones, so the missing inner action is the only cause for a null
// result.
TEST(EaseActionRefusal, NoEasingWithoutAnInnerAction) {
    EXPECT_EQ(ActionEase::create(nullptr), nullptr);
    EXPECT_EQ(EaseCurve::create(nullptr, EaseKind::QuadIn), nullptr);
    EXPECT_EQ(EaseIn::create(nullptr, 2), nullptr);
    EXPECT_EQ(EaseElasticOut::create(nullptr), nullptr);
    EXPECT_EQ(EaseCubicBezier::create(nullptr, 0, 0, 1, 1), nullptr);
}

TEST_F(ActionTest, AnEasingTakesTheDurationOfItsInnerActionAndHasNoReverseWithoutOne) {
    ActionInterval* eased = EaseSineOut::create(MoveTo::create(2.5f, Vec2(1, 1)));
    EXPECT_FLOAT_EQ(eased->getDuration(), 2.5f);
    // MoveTo has no reverse, so there is nothing to wrap, and the easing has to pass the null on.
    EXPECT_EQ(eased->reverse(), nullptr);
}

}  // namespace
}  // namespace tembril::test
