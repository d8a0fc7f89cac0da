// The actions on a node's placement, colour and keyed values, sampled part-way and at the end.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "ActionFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/TweenActions.h"

namespace tembril::test {
namespace {

using namespace engine;

struct NodeCase {
    std::string name;
    std::function<void(Node*)> setUp;
    std::function<Action*()> action;
    /// Frames, each with a check of the node after it.
    std::vector<std::pair<float, std::function<void(const Node*)>>> frames;
};

void PrintTo(const NodeCase& c, std::ostream* out) {
    *out << c.name;
}

// The numbers are captured by value, since the returned check outlives this call. The position is
// added to the message because EXPECT_TRUE alone would only say false.
auto at(float x, float y) {
    return [x, y](const Node* node) {
        EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(x, y), 1e-3f))
            << node->getPositionX() << ", " << node->getPositionY();
    };
}
// The angle is compared as it stands, not brought into one turn: 370 and 10 are different here.
auto rotated(float degrees) {
    return [degrees](const Node* node) { EXPECT_NEAR(node->getRotation(), degrees, 1e-3); };
}
auto opacity(int value) {
    return [value](const Node* node) { EXPECT_EQ(node->getOpacity(), value); };
}
auto colour(int r, int g, int b) {
    return [r, g, b](const Node* node) { EXPECT_EQ(node->getColor(), Color3B(r, g, b)); };
}
// Leaves the node as addNode made it. The cases count on position 0, 0, scale 1, no rotation or
// skew, and full opacity.
auto noSetUp = [](Node*) {};

// The jump makes two hops in one second, so at 0.25 s it is at the top of the first, 40 high, and
// at 0.5 s on the ground between them. JumpTo adds its hop to the line to the target: half-way
// from 50 to 0 is 25, plus 20 gives 45. RotateTo from 350 to 10 goes 20 degrees forward through
// 360 and not 340 back. FadeTo from 255 to 0 is at 127.5 half-way, rounded to 128.
std::vector<NodeCase> nodeCases() {
    return {
        {"MoveToStartsFromThePresentPosition",
         [](Node* n) { n->setPosition(10, 10); },
         [] { return MoveTo::create(1, Vec2(20, 30)); },
         {{0.5f, at(15, 20)}, {0.5f, at(20, 30)}}},
        {"MovesSideBySideAddUp",
         noSetUp,
         [] {
             // Both moves act on the same position, so each must add its own share. If each wrote
             // its start plus its offset, the last would win and half-way would read 0, 5.
             return Spawn::create({MoveBy::create(1, Vec2(10, 0)), MoveBy::create(1, Vec2(0, 10))});
         },
         {{0.5f, at(5, 5)}, {0.5f, at(10, 10)}}},
        {"JumpPeaksHalfwayThroughAHop",
         noSetUp,
         [] { return JumpBy::create(1, Vec2(100, 0), 40, 2); },
         {{0.25f, at(25, 40)}, {0.25f, at(50, 0)}, {0.5f, at(100, 0)}}},
        {"JumpToLandsOnItsTarget",
         [](Node* n) { n->setPosition(0, 50); },
         [] { return JumpTo::create(1, Vec2(10, 0), 20, 1); },
         {{0.5f, at(5, 45)}, {0.5f, at(10, 0)}}},
        {"RotateToTurnsTheShorterWay",
         [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(1, 10); },
         {{0.5f, rotated(360)}, {0.5f, rotated(370)}}},
        {"RotateToTurnsBackTheShorterWay",
         [](Node* n) { n->setRotation(10); },
         [] { return RotateTo::create(1, 350); },
         {{0.5f, rotated(0)}, {0.5f, rotated(-10)}}},
        {"RotateByTurnsByItsAngle",
         [](Node* n) { n->setRotation(30); },
         [] { return RotateBy::create(1, 90); },
         {{0.5f, rotated(75)}, {0.5f, rotated(120)}}},
        {"RotateBySkewsApart",
         noSetUp,
         [] { return RotateBy::create(1, 90, -90); },
         {{1,
           [](const Node* n) {
               // The two axes are turned apart, so each is read by itself and not through the
               // single rotation angle.
               EXPECT_FLOAT_EQ(n->getRotationSkewX(), 90);
               EXPECT_FLOAT_EQ(n->getRotationSkewY(), -90);
           }}}},
        {"ScaleByMultipliesTheStartScale",
         [](Node* n) { n->setScale(2); },
         [] { return ScaleBy::create(1, 3); },
         {{0.5f,
           [](const Node* n) {
               // The factor 3 sets the goal, 2 times 3 = 6, and the way there is a straight line:
               // half-way is 2 + 4 / 2 = 4.
               EXPECT_FLOAT_EQ(n->getScaleX(), 4);
               EXPECT_FLOAT_EQ(n->getScaleY(), 4);
           }},
          {0.5f, [](const Node* n) { EXPECT_FLOAT_EQ(n->getScaleX(), 6); }}}},
        {"ScaleToReachesEachAxis",
         noSetUp,
         [] { return ScaleTo::create(1, 2, 0.5f); },
         {{1,
           [](const Node* n) {
               EXPECT_FLOAT_EQ(n->getScaleX(), 2);
               EXPECT_FLOAT_EQ(n->getScaleY(), 0.5f);
           }}}},
        {"SkewToMovesStraight",
         [](Node* n) { n->setSkewX(10); },
         [] { return SkewTo::create(1, 30, -10); },
         {{0.5f,
           [](const Node* n) {
               // The x skew goes from 10 to 30 and is at 20 half-way. The y skew starts at 0 and
               // is at -5.
               EXPECT_FLOAT_EQ(n->getSkewX(), 20);
               EXPECT_FLOAT_EQ(n->getSkewY(), -5);
           }}}},
        {"SkewByAndItsReverseCancel",
         [](Node* n) { n->setSkewY(5); },
         [] {
             // The reverse is made before the skew has run, so it can rely only on the amounts and
             // not on a recorded start. The y skew goes from 5 to 25 and back to 5.
             SkewBy* skew = SkewBy::create(0.5f, 10, 20);
             return Sequence::create({skew, skew->reverse()});
         },
         {{0.5f, [](const Node* n) { EXPECT_FLOAT_EQ(n->getSkewY(), 25); }},
          {0.5f,
           [](const Node* n) {
               EXPECT_FLOAT_EQ(n->getSkewX(), 0);
               EXPECT_FLOAT_EQ(n->getSkewY(), 5);
           }}}},
        {"FadeToRoundsOnTheWay",
         noSetUp,
         [] { return FadeTo::create(1, 0); },
         {{0.5f, opacity(128)}, {0.5f, opacity(0)}}},
        {"FadeOutAndItsReverse",
         noSetUp,
         [] {
             // The reverse keeps the 0.5 s length, so a quarter of a second into it the opacity is
             // half-way up from 0, at 127.5, rounded to 128.
             FadeTo* out = FadeOut::create(0.5f);
             return Sequence::create({out, out->reverse()});
         },
         {{0.5f, opacity(0)}, {0.25f, opacity(128)}, {0.25f, opacity(255)}}},
        // The back curve dips below 0 and rises past 1; the opacity stays within its range and never wraps.
        {"FadeUnderAnOvershootingCurveIsHeldToItsRange",
         noSetUp,
         [] { return EaseBackIn::create(FadeTo::create(1, 0)); },
         {{0.2f, opacity(255)}, {0.8f, opacity(0)}}},
        {"FadeInPastFullUnderAnOvershootingCurve",
         [](Node* n) { n->setOpacity(0); },
         [] { return EaseBackOut::create(FadeIn::create(1)); },
         {{0.8f, opacity(255)}}},
        {"TintToBlendsEveryChannel",
         [](Node* n) { n->setColor(Color3B(0, 0, 0)); },
         [] { return TintTo::create(1, 200, 100, 50); },
         {{0.5f, colour(100, 50, 25)}, {0.5f, colour(200, 100, 50)}}},
        {"TintByShiftsAndHoldsEachChannel",
         [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] { return TintBy::create(1, 50, -50, 200); },
         {{1, colour(150, 50, 255)}}},
        {"TintByAndItsReverseCancel",
         [](Node* n) { n->setColor(Color3B(100, 100, 100)); },
         [] {
             // The amounts keep each channel between 0 and 255 on the way, at 120, 70, 140. A
             // channel held at a limit, like the 255 in the case before, would not come back to
             // 100.
             TintBy* tint = TintBy::create(0.5f, 20, -30, 40);
             return Sequence::create({tint, tint->reverse()});
         },
         {{0.5f, colour(120, 70, 140)}, {0.5f, colour(100, 100, 100)}}},
        {"PlaceShowHideAndToggle",
         [](Node* n) { n->setVisible(false); },
         [] {
             // Instant actions take no time and run in the step that reaches them. The node is
             // placed and shown ahead of the first delay. After it the reverse of Hide shows the
             // node again and the toggle hides it, which is seen at 1.5 s. After the second delay
             // the last toggle shows it, seen at 2.5 s.
             return Sequence::create({Place::create(Vec2(7, 8)), Show::create(), DelayTime::create(1),
                                      Hide::create()->reverse(), ToggleVisibility::create(), DelayTime::create(1),
                                      ToggleVisibility::create()});
         },
         {{0.5f,
           [](const Node* n) {
               // Compared exactly, since Place sets the position outright with no blending.
               EXPECT_EQ(n->getPosition(), Vec2(7, 8));
               EXPECT_TRUE(n->isVisible());
           }},
          {1, [](const Node* n) { EXPECT_FALSE(n->isVisible()); }},
          {1, [](const Node* n) { EXPECT_TRUE(n->isVisible()); }}}},
    };
}

class NodeActionTest : public ActionTest, public ::testing::WithParamInterface<NodeCase> {};

TEST_P(NodeActionTest, ReachesItsValuesOnTheWayAndAtTheEnd) {
    Node* node = addNode();
    GetParam().setUp(node);
    start(node, GetParam().action());
    const auto& frames = GetParam().frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        // The same check functions serve many frames, so a failing line alone would not tell which
        // frame it was. The count starts at 0.
        SCOPED_TRACE("after frame " + std::to_string(i));
        frame(frames[i].first);
        frames[i].second(node);
    }
}

INSTANTIATE_TEST_SUITE_P(NodeActions, NodeActionTest, ::testing::ValuesIn(nodeCases()),
                         [](const auto& info) { return info.param.name; });

TEST_F(ActionTest, RemoveSelfTakesTheNodeOutWithItsCleanUp) {
    Node* node = addNode();
    int ticks = 0;
    // An interval of 0 runs the callback each frame. It is here so that there is a scheduled
    // callback for the clean-up to take away.
    node->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    start(node, Sequence::create({DelayTime::create(0.1f), RemoveSelf::create()}));
    // Leaving the scene drops the parent's hold on the node, so without this the checks below
    // would read a freed object.
    node->retain();  // to look at it afterwards
    frame(1);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    // Gives back the reference taken above, which would otherwise leak the node.
    node->release();
}

TEST_F(ActionTest, RemoveSelfMidSequenceFreesTheNodeOnceTheStepIsOver) {
    Node* node = addNode();
    // Sees the node without keeping it alive, so a null afterwards means it is really gone.
    WeakPtr<Node> watch(node);
    node->runAction(
        Sequence::create({RemoveSelf::create(), Place::create(Vec2(5, 5)), DelayTime::create(1), note("late")}));
    frame(0.1f);
    // Place follows RemoveSelf in the same step, so the node has to last until that step ends and
    // be gone once the frame is over.
    EXPECT_EQ(watch.get(), nullptr);
    frame(2);
    // Two more seconds would have carried the sequence past its delay to the note. The empty log
    // shows that the rest was dropped with the node.
    EXPECT_TRUE(log.empty());
}

TEST_F(ActionTest, ActionFloatHandsOverEveryValueFromTheStartToTheEnd) {
    Node* node = addNode();
    std::vector<float> values;
    start(node, ActionFloat::create(1, 10, 20, [&values](float v) { values.push_back(v); }));
    frame(0.25f);
    frame(0.5f);
    frame(0.5f);
    frame(0.5f);
    // The start hands over 10, then 0.25 s gives 12.5 and 0.75 s gives 17.5. The third frame runs
    // to 1.25 s and is held at 20, and the fourth adds nothing because the action is over. These
    // values are exact in binary, so they can be compared without a tolerance.
    EXPECT_EQ(values, (std::vector<float>{10, 12.5f, 17.5f, 20}));
}

/// A node that records the keyed values it is given.
class KeyedNode : public Node, public ActionTweenDelegate {
public:
    void updateTweenAction(float value, const std::string& key) override { seen.emplace_back(key, value); }
    std::vector<std::pair<std::string, float>> seen;
};

TEST_F(ActionTest, ActionTweenSetsAKeyedValueOnItsDelegate) {
    auto keyed = makeRef<KeyedNode>();
    scene->addChild(keyed);
    ActionTween* tween = ActionTween::create(1, "width", 100, 50);
    start(keyed, Sequence::create({tween, tween->reverse()}));
    frame(0.5f);
    frame(1);
    using Seen = std::vector<std::pair<std::string, float>>;
    // The second frame goes from 0.5 to 1.5 s and so delivers two values: 50 as the first tween
    // ends, then 75 from half-way through the reverse. The reverse's own start is not reported
    // separately.
    EXPECT_EQ(keyed->seen, (Seen{{"width", 100}, {"width", 75}, {"width", 50}, {"width", 75}}));

    // On a node that is no delegate it does nothing.
    Node* plain = addNode();
    start(plain, ActionTween::create(1, "width", 0, 1));
    frame(1);
    // The action still runs out its second and is taken off the node, so a sequence would not get
    // stuck on it.
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace tembril::test
