// Sequences, spawns and repeats: members fire once and in order however long the frames, zero-length members
// included; repeats keep their count and carry time over from one run to the next.
#include <gtest/gtest.h>

#include <functional>

#include "ActionFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/TransformActions.h"

namespace tembril::test {
namespace {

using namespace engine;
using Log = std::vector<std::string>;
using Note = std::function<CallFunc*(const std::string&)>;

// Two kinds of test share the director fixture. The table-driven one builds an action from each
// case, plays the listed frames and compares the fixture's log after each; the log is never
// cleared, so every expected list holds all entries so far, and a repeated final list proves that
// nothing fires twice. The others step movements and compare positions with the time played. In
// both, start() first plays a frame of no length, so the spans that follow count from the action's
// beginning.
struct FlowCase {
    std::string name;
    std::function<Action*(const Note& note)> build;
    std::vector<std::pair<float, Log>> frames;  // each frame's span, and the log after it
};

// GoogleTest finds this overload by the argument's type and shows the case's name instead of its
// raw bytes.
void PrintTo(const FlowCase& c, std::ostream* out) {
    *out << c.name;
}

// WithParamInterface adds only the parameter: ActionTest already derives from testing::Test, and
// TestWithParam would bring in a second copy of that base.
class FlowTest : public ActionTest, public ::testing::WithParamInterface<FlowCase> {};

TEST_P(FlowTest, FiresEachMemberOnceAndInOrder) {
    Node* node = addNode();
    start(node, GetParam().build([this](const std::string& entry) { return note(entry); }));
    const auto& frames = GetParam().frames;
    for (size_t i = 0; i < frames.size(); ++i) {
        frame(frames[i].first);
        EXPECT_EQ(log, frames[i].second) << "after frame " << i;
    }
}

// The table is made when the tests are registered, before any fixture or director exists. So a
// case holds a function that builds its action later, with the running test's note passed in, and
// not a finished action.
std::vector<FlowCase> flowCases() {
    return {
        {"ALongFrameFiresEverySkippedMember",
         [](const Note& note) {
             // The members take 0.6 seconds together, so the first frame of 10 seconds passes them
             // all.
             return Sequence::create({note("a"), DelayTime::create(0.1f), note("b"), MoveBy::create(0.2f, Vec2(5, 0)),
                                      note("c"), DelayTime::create(0.3f), note("d")});
         },
         {{10, {"a", "b", "c", "d"}}, {10, {"a", "b", "c", "d"}}}},
        {"ZeroLengthMembersFireInTheFirstStep",
         [](const Note& note) {
             return Sequence::create({note("a"), note("b"), Sequence::create({note("c"), note("d")}),
                                      Repeat::create(note("e"), 2), Spawn::create({note("f"), note("g")})});
         },
         {{0.01f, {"a", "b", "c", "d", "e", "e", "f", "g"}}, {0.01f, {"a", "b", "c", "d", "e", "e", "f", "g"}}}},
        {"MembersFireWhenTheirTimeComes",
         [](const Note& note) {
             // Quarters and halves are exact in binary, so the frames end right on 0.5 and 1, and
             // a member due at that very moment must fire in that frame.
             return Sequence::create({DelayTime::create(0.5f), note("a"), DelayTime::create(0.5f), note("b")});
         },
         {{0.25f, {}}, {0.25f, {"a"}}, {0.25f, {"a"}}, {0.25f, {"a", "b"}}}},
        {"NullMembersAreLeftOut",
         [](const Note& note) {
             // The null stands in the middle to show that it is skipped and does not end the list.
             return Sequence::create({note("a"), nullptr, note("b")});
         },
         {{0.01f, {"a", "b"}}}},
        {"RepeatKeepsItsCount",
         [](const Note& note) {
             // One run takes 0.25 seconds: 0.3 completes the first, 1.3 is past all three, and the
             // last frame adds nothing.
             return Repeat::create(Sequence::create({DelayTime::create(0.25f), note("x")}), 3);
         },
         {{0.3f, {"x"}}, {1, {"x", "x", "x"}}, {1, {"x", "x", "x"}}}},
        {"RepeatOfAnInstantRunsAllAtOnce",
         [](const Note& note) { return Repeat::create(note("x"), 3); },
         {{0.01f, {"x", "x", "x"}}, {0.01f, {"x", "x", "x"}}}},
        {"RepeatInsideASequence",
         [](const Note& note) {
             return Sequence::create(
                 {Repeat::create(Sequence::create({note("a"), DelayTime::create(0.1f)}), 2), note("b")});
         },
         {{1, {"a", "a", "b"}}}},
        {"ASpawnFinishesEveryMember",
         [](const Note& note) {
             // At 0.05 only the instant member is due; the next frame passes both 0.1 and 0.3.
             return Spawn::create({Sequence::create({DelayTime::create(0.1f), note("a")}),
                                   Sequence::create({DelayTime::create(0.3f), note("b")}), note("c")});
         },
         {{0.05f, {"c"}}, {1, {"c", "a", "b"}}}},
        // The back curve first runs time back before the first member's moment, and later past the end.
        {"AnEasedSequenceFiresEachMemberOnce",
         [](const Note& note) {
             // After the delay the frames end at 0.05, 0.1, 0.4, 0.7 and 1 second of the eased
             // sequence. The curve is below zero at the first two, so nothing fires. At 0.4 it is
             // about 0.09, enough for "a" alone; at 0.7 it is about 1.08, past both "b" and "c".
             // Coming back to 1 must not fire them again.
             return Sequence::create(
                 {DelayTime::create(0.05f),
                  EaseBackInOut::create(Sequence::create({note("a"), MoveBy::create(0.5f, Vec2(1, 0)), note("b"),
                                                          MoveBy::create(0.5f, Vec2(1, 0)), note("c")}))});
         },
         {{0.1f, {}}, {0.05f, {}}, {0.3f, {"a"}}, {0.3f, {"a", "b", "c"}}, {0.3f, {"a", "b", "c"}}}},
        {"RepeatForeverCarriesTimeIntoTheNextRun",
         [](const Note& note) {
             // One second holds three runs of 0.3 and leaves 0.1; with the next 0.25 that makes
             // 0.35, enough for a fourth. Dropping the remainder would leave the last frame
             // without an entry.
             return RepeatForever::create(Sequence::create({DelayTime::create(0.3f), note("x")}));
         },
         {{1, {"x", "x", "x"}}, {0.25f, {"x", "x", "x", "x"}}}},
    };
}

// The names become part of the test names, so each must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Flows, FlowTest, ::testing::ValuesIn(flowCases()),
                         [](const auto& info) { return info.param.name; });

// TEST_F cases need a fixture without a parameter, so they cannot use FlowTest.
class FlowMotionTest : public ActionTest {};

TEST_F(FlowMotionTest, RepeatCarriesOvershootIntoTheNextRun) {
    Node* node = addNode();
    start(node, Repeat::create(MoveBy::create(1, Vec2(10, 0)), 3));
    // One full run gives 10 and half of the second gives 5. If each run began afresh at a frame's
    // start, the extra half second would be lost.
    frame(1.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 15);
    frame(1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    frame(10);
    EXPECT_FLOAT_EQ(node->getPositionX(), 30);
    // The third run ends at 30 and the rest of the long frame is dropped; the finished action has
    // left the node.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(FlowMotionTest, RepeatForeverLandsWhereTheTimeSays) {
    Node* node = addNode();
    start(node, RepeatForever::create(MoveBy::create(1, Vec2(10, 0))));
    frame(2.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(FlowMotionTest, SpeedScalesTimeAndMayChangeOnTheWay) {
    Node* node = addNode();
    Speed* speed = Speed::create(MoveBy::create(1, Vec2(100, 0)), 2);
    // The pointer stays valid for setSpeed below because the node holds the action while it runs.
    start(node, speed);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
    speed->setSpeed(0.5f);
    frame(0.5f);
    // The new factor counts only from here on: 0.25 * 2 + 0.5 * 0.5 = 0.75 of the move, without a
    // jump at the change.
    EXPECT_FLOAT_EQ(node->getPositionX(), 75);
}

TEST_F(FlowMotionTest, ReversedSequenceAndSpawnRetraceTheirPath) {
    Node* node = addNode();
    // Both are held by reference because they are reversed only after the sequence that contained
    // them has finished and let go of them.
    const RefPtr<Sequence> path = Sequence::create({MoveBy::create(1, Vec2(10, 0)), MoveBy::create(1, Vec2(0, 10))});
    const RefPtr<Spawn> spread = Spawn::create({MoveBy::create(1, Vec2(100, 0)), MoveBy::create(0.5f, Vec2(0, 100))});
    start(node, Sequence::create({path, spread}));
    frame(10);
    ASSERT_EQ(node->getPosition(), Vec2(110, 110));

    // To retrace the path, the last part must be undone first.
    start(node, Sequence::create({spread->reverse(), path->reverse()}));
    // The shorter member of the reversed spawn waits, so that both end together.
    frame(0.25f);
    // x has gone back a quarter of 100, while y still waits out the first half second.
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(85, 110), 1e-4f));
    frame(0.5f);
    // At 0.75 seconds x is at 110 - 75 = 35, and y is halfway through its half-second move, at 110
    // - 50 = 60.
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(35, 60), 1e-4f));
    frame(10);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(Vec2(0, 0), 1e-4f));
}

TEST_F(FlowMotionTest, NoReverseWithoutAReversibleMember) {
    // A single member without a reverse makes the whole result null, even though the MoveBy beside
    // it has one.
    EXPECT_EQ(Sequence::create({MoveBy::create(1, Vec2(1, 0)), MoveTo::create(1, Vec2())})->reverse(), nullptr);
    EXPECT_EQ(Spawn::create({MoveTo::create(1, Vec2())})->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(MoveTo::create(1, Vec2()), 2)->reverse(), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
}

TEST_F(FlowMotionTest, ACloneRunsOnItsOwn) {
    Node* first = addNode();
    Node* second = addNode();
    Sequence* original = Sequence::create({MoveTo::create(1, Vec2(10, 0)), note("done")});
    start(first, original);
    frame(0.5f);
    second->setPosition(Vec2(0, 20));
    // The clone is taken while the original is halfway, yet it starts from its beginning and from
    // the second node's own position.
    start(second, original->clone());
    frame(0.5f);
    EXPECT_EQ(first->getPosition(), Vec2(10, 0));
    // Halfway from (0, 20) to (10, 0). The clone has not reached its note, so the log holds only
    // the original's entry.
    EXPECT_EQ(second->getPosition(), Vec2(5, 10));
    EXPECT_EQ(log, Log{"done"});
}

}  // namespace
}  // namespace tembril::test
