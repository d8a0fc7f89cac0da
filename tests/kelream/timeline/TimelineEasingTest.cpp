// The 36 easing kinds of timeline segments and the Bezier time curve.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "TimelineFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Tween.h"
#include "kelream/timeline/KELEasing.h"

namespace tembril::test {
namespace {

namespace tw = engine::tween;

/// An interval action that only remembers the fraction it was last given.
class Probe : public engine::ActionInterval {
public:
    // The probe is autoreleased, so tests may hold plain pointers to it for as long as the pool is
    // not drained.
    static Probe* create() { return engine::autoreleased(new Probe()); }
    void update(float t) override { last = t; }
    // A clone starts afresh with last at -1 instead of copying the fraction, so a value read from
    // it comes from its own update.
    Probe* clone() const override { return create(); }
    Probe* reverse() const override { return create(); }
    float last = -1;

private:
    // The duration of 1 is what the easing test expects each wrapper to report as its own.
    Probe() : engine::ActionInterval(1) {}
};

struct EasingRow {
    int kind;
    std::function<float(float)> curve;
};

constexpr float kRate = 2.5f;
constexpr float kPeriod = 0.4f;
// The control values in the order x1, y1, x2, y2, read by kind 35 alone.
const float kBezier[4] = {0.25f, 0.1f, 0.25f, 1.0f};

// The expected curve for each kind. Kind 0 is already at 1 for every t, and kinds from 8 to 34
// take no option. Kind 35 calls the same solver the action uses, so its row checks that the
// options are passed on correctly, while the curve itself is checked by the BezierTimeCurve tests.
std::vector<EasingRow> easingRows() {
    return {
        {0, [](float) { return 1.0f; }},
        {1, [](float t) { return t; }},
        {2, [](float t) { return tw::easeIn(t, kRate); }},
        {3, [](float t) { return tw::easeOut(t, kRate); }},
        {4, [](float t) { return tw::easeInOut(t, kRate); }},
        {5, [](float t) { return tw::elasticEaseIn(t, kPeriod); }},
        {6, [](float t) { return tw::elasticEaseOut(t, kPeriod); }},
        {7, [](float t) { return tw::elasticEaseInOut(t, kPeriod); }},
        {8, tw::bounceEaseIn},
        {9, tw::bounceEaseOut},
        {10, tw::bounceEaseInOut},
        {11, tw::backEaseIn},
        {12, tw::backEaseOut},
        {13, tw::backEaseInOut},
        {14, tw::sineEaseIn},
        {15, tw::sineEaseOut},
        {16, tw::sineEaseInOut},
        {17, tw::expoEaseIn},
        {18, tw::expoEaseOut},
        {19, tw::expoEaseInOut},
        {20, tw::circEaseIn},
        {21, tw::circEaseOut},
        {22, tw::circEaseInOut},
        {23, tw::quadEaseIn},
        {24, tw::quadEaseOut},
        {25, tw::quadEaseInOut},
        {26, tw::cubicEaseIn},
        {27, tw::cubicEaseOut},
        {28, tw::cubicEaseInOut},
        {29, tw::quartEaseIn},
        {30, tw::quartEaseOut},
        {31, tw::quartEaseInOut},
        {32, tw::quintEaseIn},
        {33, tw::quintEaseOut},
        {34, tw::quintEaseInOut},
        {35, [](float t) { return kelream::bezierByTime(kBezier[0], kBezier[1], kBezier[2], kBezier[3], t); }},
    };
}

TEST_F(TimelineTest, EveryEasingKindShapesItsSegment) {
    const std::vector<EasingRow> rows = easingRows();
    // Ties the table to the number of kinds, so adding a kind without a row here fails the test.
    ASSERT_EQ(rows.size(), size_t(kelream::KELKeyframe::kEasingKinds));
    engine::Node* node = engine::Node::create();
    for (const EasingRow& row : rows) {
        // The options pointer means something different per kind: four control values for 35, a
        // period for 5 to 7 and a rate for 2 to 4. The remaining kinds get the rate as well,
        // though their curves do not use it.
        const float* options = row.kind == 35 ? kBezier : (row.kind >= 5 && row.kind <= 7 ? &kPeriod : &kRate);
        Probe* probe = Probe::create();
        engine::ActionInterval* eased = timeline->getEaseAction(probe, row.kind, options);
        ASSERT_NE(eased, nullptr) << row.kind;
        // Only the linear kind hands back the action itself. Every other kind has to wrap it.
        EXPECT_EQ(eased == probe, row.kind == 1) << row.kind;
        EXPECT_FLOAT_EQ(eased->getDuration(), 1) << row.kind;
        eased->startWithTarget(node);
        // The samples lie on both sides of 0.5 and on it, because the in-out curves change halves
        // there.
        for (float t : {0.1f, 0.3f, 0.5f, 0.8f}) {
            eased->update(t);
            EXPECT_NEAR(probe->last, row.curve(t), 1e-5) << "kind " << row.kind << " at " << t;
        }
    }
}

TEST_F(TimelineTest, UnknownKindsAndDelayedInstantsStayUneased) {
    const float options[4] = {};
    testing::internal::CaptureStderr();
    for (int kind : {36, -1, 1000}) {
        Probe* probe = Probe::create();
        EXPECT_EQ(timeline->getEaseAction(probe, kind, options), probe);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("KELReader: Unknown easing type 36"), std::string::npos);
    EXPECT_NE(log.find("KELReader: Unknown easing type -1"), std::string::npos);
    // A delay followed by an instant action must keep its timing. Kind 0, for example, would
    // report the end at once and show the node immediately instead of after one second.
    for (int kind = 0; kind < kelream::KELKeyframe::kEasingKinds; ++kind) {
        engine::ActionInterval* step = engine::Sequence::create({engine::DelayTime::create(1), engine::Show::create()});
        EXPECT_EQ(timeline->getEaseAction(step, kind, options), step) << kind;
    }
}

TEST_F(TimelineTest, AnInstantSegmentJumpsToItsEndAtOnce) {
    engine::Node* node = engine::Node::create();
    scene->addChild(node);
    addSequence("s", 0, 2);
    // The first keyframe's kind, 0, governs the segment that starts there, so the jump belongs to
    // the second from 0 to 1.
    animate(node, 0, track("position", {keyframe(0, pair(0, 0), 0), keyframe(1, pair(80, 0))}));
    timeline->setBaseValue(engine::Value(engine::ValueVector{engine::Value(0.0f), engine::Value(0.0f)}), node,
                           "position");
    timeline->runAnimationsForSequenceNamed("s");
    frame(0);
    // A single frame is enough to reach 80, although the segment lasts a second. A linear one
    // would have covered only a small part of the way, and about 40 after the half second below.
    frame();
    EXPECT_FLOAT_EQ(node->getPositionX(), 80);
    play(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 80);
}

// For control points (0, 0) and (1, 1), x is 3s² - 2s³. At s = 0.3263 that is 0.3194 - 0.0695 =
// 0.2499, slightly under the 0.25 asked for.
TEST(BezierTimeCurve, FollowsTheFilesOwnSolver) {
    // The identity's parameter is cut to 0.3263, not rounded.
    EXPECT_NEAR(kelream::bezierByTime(0, 0, 1, 1, 0.25f), 0.24993f, 2e-5);
    EXPECT_NEAR(kelream::bezierByTime(0.25f, 0.1f, 0.25f, 1, 0.5f), 0.8024f, 1e-4);
    EXPECT_NEAR(kelream::bezierByTime(0.25f, 0.1f, 0.25f, 1, 0), 0, 1e-4);
    EXPECT_NEAR(kelream::bezierByTime(0.25f, 0.1f, 0.25f, 1, 1), 1, 1e-4);
    // Negative input matters: std::pow with a fractional exponent gives NaN for it, so the cube
    // root has to handle the sign itself.
    EXPECT_FLOAT_EQ(kelream::crt(-8), -2);
    EXPECT_FLOAT_EQ(kelream::crt(27), 3);
    EXPECT_FLOAT_EQ(kelream::max(1, 2), 2);
}

TEST(BezierTimeCurve, ControlValuesWhereTheSolverFailsStillGiveTheCurve) {
    struct Case {
        float x1, y1, x2, y2;
    };
    // A double root at an end, a vanishing leading coefficient (x2 - x1 = 1/3), and ordinary curves.
    const Case cases[] = {{0.33f, 0, 1, 1},     {0, 0, 1.0f / 3, 1},   {0.2f, 0.3f, 0.5333333f, 0.9f},
                          {0.42f, 0, 0.58f, 1}, {0.1f, 0.9f, 0.2f, 1}, {0, 0, 1, 1}};
    // In the first row x2 = 1 makes x flat at the end, which gives the double root. In the third,
    // 0.5333333 - 0.2 is also 1/3, so the cubic term nearly vanishes without being exactly zero.
    for (const Case& c : cases) {
        for (int i = 0; i <= 20; ++i) {
            const float t = i / 20.0f;
            const float y = kelream::bezierByTime(c.x1, c.y1, c.x2, c.y2, t);
            ASSERT_TRUE(std::isfinite(y));
            // The engine's own curve serves as the reference. The tolerance is wider than above
            // because the two solve for the parameter differently.
            EXPECT_NEAR(y, tw::cubicBezierByTime(c.x1, c.y1, c.x2, c.y2, t), 0.005)
                << c.x1 << "," << c.y1 << "," << c.x2 << "," << c.y2 << " at " << t;
        }
    }
    EXPECT_NEAR(kelream::bezierByTime(0.33f, 0, 1, 1, 1), 1, 1e-3);
}

TEST_F(TimelineTest, BezierEasingClonesAndReversesItsValues) {
    Probe* probe = Probe::create();
    kelream::EaseBezierByTimeAction* eased = kelream::EaseBezierByTimeAction::create(probe);
    eased->setBezierParamer(0.25f, 0.1f, 0.25f, 1);
    engine::Node* node = engine::Node::create();

    auto probeAt = [&](engine::ActionInterval* action, float t) {
        auto* ease = static_cast<kelream::EaseBezierByTimeAction*>(action);
        ease->startWithTarget(node);
        ease->update(t);
        // Reads from the inner action of the wrapper under test and not from the probe created
        // above, because a clone or reverse may hold another one.
        return static_cast<Probe*>(ease->getInnerAction())->last;
    };
    EXPECT_NEAR(probeAt(eased->clone(), 0.5f), 0.8024f, 1e-4);
    // Reversing moves the last value to the front, from (0.25, 0.1, 0.25, 1) to (1, 0.25, 0.1,
    // 0.25). It does not swap the two control points.
    EXPECT_NEAR(probeAt(eased->reverse(), 0.5f), kelream::bezierByTime(1, 0.25f, 0.1f, 0.25f, 0.5f), 1e-6);
    // Without an inner action the factories return null instead of an empty wrapper, so callers
    // have to check the result.
    EXPECT_EQ(kelream::EaseBezierByTimeAction::create(nullptr), nullptr);
    EXPECT_EQ(kelream::KELEaseInstant::create(nullptr), nullptr);
}

}  // namespace
}  // namespace tembril::test
