// Every action's clone: the same kind and length, and the same effect on a node that starts where the original's
// did. Every reversible action: run forwards and then reversed, it leaves the node as it found it.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "ActionFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/TweenActions.h"

namespace tembril::test {
namespace {

using namespace engine;

/// What an action's reverse is: one that undoes it, none, or an opposite that need not undo it (show and hide,
/// fade in and out) or the action itself (place, call).
enum class Back { Undoes, None, Opposite };

// The case holds a function and not an action, because the table is built when the tests are
// registered, before a fixture is set up, and each test needs a fresh action that has not run yet.
struct ActionCase {
    std::string name;
    std::function<Action*()> make;
    Back back;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ActionCase. Without it a failure would print the raw bytes of the case.
void PrintTo(const ActionCase& c, std::ostream* out) {
    *out << c.name;
}

/// Everything an action may change on a node, for comparing two nodes.
struct Looks {
    Vec2 position;
    // Rotation is kept per axis, since the two-angle cases turn x and y by different amounts and
    // one angle could not show that.
    float rotationX, rotationY, scaleX, scaleY, skewX, skewY;
    int opacity;
    Color3B color;
    bool visible;

    explicit Looks(const Node* n)
        : position(n->getPosition()),
          rotationX(n->getRotationSkewX()),
          rotationY(n->getRotationSkewY()),
          scaleX(n->getScaleX()),
          scaleY(n->getScaleY()),
          skewX(n->getSkewX()),
          skewY(n->getSkewY()),
          opacity(n->getOpacity()),
          color(n->getColor()),
          visible(n->isVisible()) {}
};

// The checks are EXPECTs, so one run reports all the properties that differ and not just the
// first.
void expectSameLooks(const Node* a, const Node* b) {
    const Looks x(a), y(b);
    EXPECT_TRUE(x.position.fuzzyEquals(y.position, 1e-3f));
    EXPECT_NEAR(x.rotationX, y.rotationX, 1e-3);
    EXPECT_NEAR(x.rotationY, y.rotationY, 1e-3);
    EXPECT_NEAR(x.scaleX, y.scaleX, 1e-4);
    EXPECT_NEAR(x.scaleY, y.scaleY, 1e-4);
    EXPECT_NEAR(x.skewX, y.skewX, 1e-3);
    EXPECT_NEAR(x.skewY, y.skewY, 1e-3);
    // Opacity is a whole number that fades reach by rounding, so one step of difference is let
    // through. Colour, below, has to match exactly.
    EXPECT_NEAR(x.opacity, y.opacity, 1);
    EXPECT_EQ(x.color, y.color);
    EXPECT_EQ(x.visible, y.visible);
}

/// A node away from every default, so that "to" actions and their starts show.
void setStartLooks(Node* n) {
    n->setPosition(3, 4);
    // From 20 the RotateTo case that goes to 200 has exactly half a turn to make, equally short
    // either way, so the clone must also pick the same side as the original.
    n->setRotation(20);
    // The axes differ so that mixing them up shows. ScaleBy with 2 and 0.25 takes 1.5 and 2 to 3
    // and 0.5, and its reverse has to bring both back.
    n->setScale(1.5f, 2);
    n->setSkewX(5);
    n->setOpacity(100);
    // TintBy with 40, -30, 20 leads from here to 130, 50, 90. No channel reaches 0 or 255, where
    // the value would be held and the reverse could not find its way back.
    n->setColor(Color3B(90, 80, 70));
}

// Names end up in the test names, so they must be unique and made of letters, digits and
// underscores. DelayTime, ActionTween and ActionFloat change nothing on the plain nodes used here.
// For them the reverse test shows only that a reverse exists and disturbs nothing.
std::vector<ActionCase> actionCases() {
    // The lambdas copy this with [=]. They run long after this function has returned, so a capture
    // by reference would dangle.
    const Vec2 step(30, -20);
    return {
        {"DelayTime", [] { return DelayTime::create(0.5f); }, Back::Undoes},
        {"MoveBy", [=] { return MoveBy::create(0.5f, step); }, Back::Undoes},
        {"MoveTo", [=] { return MoveTo::create(0.5f, step); }, Back::None},
        {"JumpBy", [=] { return JumpBy::create(0.5f, step, 15, 3); }, Back::Undoes},
        {"JumpTo", [=] { return JumpTo::create(0.5f, step, 15, 3); }, Back::None},
        {"RotateToOneAngle", [] { return RotateTo::create(0.5f, 200); }, Back::None},
        {"RotateToTwoAngles", [] { return RotateTo::create(0.5f, 40, -60); }, Back::None},
        {"RotateByOneAngle", [] { return RotateBy::create(0.5f, 75); }, Back::Undoes},
        {"RotateByTwoAngles", [] { return RotateBy::create(0.5f, 30, -45); }, Back::Undoes},
        {"ScaleTo", [] { return ScaleTo::create(0.5f, 0.5f, 3); }, Back::None},
        {"ScaleBy", [] { return ScaleBy::create(0.5f, 2, 0.25f); }, Back::Undoes},
        {"SkewTo", [] { return SkewTo::create(0.5f, 15, 25); }, Back::None},
        {"SkewBy", [] { return SkewBy::create(0.5f, -10, 20); }, Back::Undoes},
        {"FadeTo", [] { return FadeTo::create(0.5f, 200); }, Back::None},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, Back::Opposite},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, Back::Opposite},
        {"TintTo", [] { return TintTo::create(0.5f, 10, 200, 30); }, Back::None},
        {"TintBy", [] { return TintBy::create(0.5f, 40, -30, 20); }, Back::Undoes},
        {"Show", [] { return Show::create(); }, Back::Opposite},
        {"Hide", [] { return Hide::create(); }, Back::Opposite},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }, Back::Undoes},
        {"Place", [=] { return Place::create(step); }, Back::Opposite},
        {"CallFunc", [] { return CallFunc::create([] {}); }, Back::Opposite},
        {"ActionTween", [] { return ActionTween::create(0.5f, "key", 0, 1); }, Back::Undoes},
        {"ActionFloat", [] { return ActionFloat::create(0.5f, 0, 1, [](float) {}); }, Back::Undoes},
        {"Sequence",
         [=] {
             // When the clone starts, 0.2 s in, the original is still in its move. The 5 s frame
             // then has to finish the move and do the whole turn in one step.
             return Sequence::create({MoveBy::create(0.25f, step), RotateBy::create(0.25f, 30)});
         },
         Back::Undoes},
        {"Spawn",
         [=] {
             return Spawn::create({MoveBy::create(0.5f, step), ScaleBy::create(0.25f, 2)});
         },
         Back::Undoes},
        {"Repeat", [=] { return Repeat::create(JumpBy::create(0.2f, step, 5, 1), 3); }, Back::Undoes},
        {"Speed", [=] { return Speed::create(MoveBy::create(0.5f, step), 2); }, Back::Undoes},
        {"EaseCurve", [=] { return EaseBounceOut::create(MoveBy::create(0.5f, step)); }, Back::Undoes},
        {"EaseRate", [] { return EaseInOut::create(SkewBy::create(0.5f, 10, 5), 2.5f); }, Back::Undoes},
        {"EaseElastic", [=] { return EaseElasticIn::create(MoveBy::create(0.5f, step), 0.45f); }, Back::Undoes},
        {"EaseCubicBezier", [] { return EaseCubicBezier::create(RotateBy::create(0.5f, 90), 0.3f, 0.8f, 0.6f, 0.1f); },
         Back::Undoes},
    };
}

// WithParamInterface is used and not TestWithParam, because ActionTest already brings in the
// GoogleTest base class and a second one would clash.
class CloneReverseTest : public ActionTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(CloneReverseTest, ACloneIsTheSameActionAnew) {
    const RefPtr<Action> original = GetParam().make();
    // The copy runs only after two frames have passed, and a frame empties the autorelease pool.
    // The RefPtr keeps it alive until then.
    const RefPtr<Action> copy = original->clone();
    ASSERT_NE(copy.get(), original.get());
    // On a reference to a polymorphic object typeid gives the real class. On the pointers it would
    // be the same for all the cases.
    const Action& copied = *copy;
    const Action& source = *original;
    EXPECT_EQ(typeid(copied), typeid(source));
    if (auto* timed = dynamic_cast<FiniteTimeAction*>(original.get())) {
        EXPECT_FLOAT_EQ(static_cast<FiniteTimeAction*>(copy.get())->getDuration(), timed->getDuration());
    }

    Node* first = addNode();
    Node* second = addNode();
    setStartLooks(first);
    setStartLooks(second);
    first->runAction(original);
    frame(0);
    frame(0.2f);
    // The clone starts later, from wherever its node is then.
    second->runAction(copy);
    frame(0);
    // Longer than any case: the longest is Repeat with 3 times 0.2 s, so both nodes are compared
    // at rest.
    frame(5);
    frame(0);
    expectSameLooks(first, second);
}

TEST_P(CloneReverseTest, TheReverseUndoesTheAction) {
    const RefPtr<Action> action = GetParam().make();
    const RefPtr<Action> back = action->reverse();
    if (GetParam().back == Back::None) {
        EXPECT_EQ(back, nullptr);
        return;
    }
    ASSERT_TRUE(back);
    // An opposite is only checked to exist. Show on a visible node changes nothing, for example,
    // and its reverse then hides it.
    if (GetParam().back == Back::Opposite) return;
    Node* moved = addNode();
    // This node runs no action and serves as the record of the starting looks.
    Node* untouched = addNode();
    setStartLooks(moved);
    setStartLooks(untouched);
    start(moved, action);
    // The action must be over before the reverse starts. A relative reverse takes back the whole
    // change from wherever the node stands, so an early start would end in the wrong place.
    frame(5);
    start(moved, back);
    frame(5);
    expectSameLooks(moved, untouched);
}

INSTANTIATE_TEST_SUITE_P(Actions, CloneReverseTest, ::testing::ValuesIn(actionCases()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tembril::test
