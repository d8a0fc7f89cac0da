// The action manager: turn order, first steps, pausing, tags, and actions that pull their node or themselves
// out from under the manager while they step.
#include <gtest/gtest.h>

#include <functional>

#include "ActionFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/TransformActions.h"
#include "engine/actions/TweenActions.h"
#include "engine/core/Scheduler.h"

namespace tembril::test {
namespace {

using namespace engine;

class ActionManagerTest : public ActionTest {
protected:
    ActionManager& manager() { return *director->getActionManager(); }

    /// A long action that writes `name` to the log at every step.
    ActionFloat* ticker(const std::string& name) {
        return ActionFloat::create(100, 0, 1, [this, name](float) { log.push_back(name); });
    }
};

TEST_F(ActionManagerTest, NodesTakeTheirTurnInTheOrderTheirActionsBegan) {
    Node* a = addNode();
    Node* b = addNode();
    Node* c = addNode();
    b->runAction(ticker("b"));
    const RefPtr<Action> first = a->runAction(ticker("a"));
    c->runAction(ticker("c"));
    a->runAction(ticker("a2"));  // a second action keeps a's place
    frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a", "a2", "c"}));

    // Once a node has no actions left, its next one puts it at the back.
    a->stopAllActions();
    a->runAction(first->clone());
    log.clear();
    frame(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "c", "a"}));
}

TEST_F(ActionManagerTest, AnActionFirstAdvancesInTheFrameAfterItBegan) {
    Node* starter = addNode();
    Node* mover = addNode();
    starter->runAction(CallFunc::create([mover] { mover->runAction(MoveBy::create(1, Vec2(60, 0))); }));
    frame(0.5f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 0);
    frame(0.5f);
    EXPECT_FLOAT_EQ(mover->getPositionX(), 30);

    // Started between frames, an action shows its start in the next frame and moves from the one after.
    Node* other = addNode();
    other->runAction(MoveBy::create(1, Vec2(60, 0)));
    frame(0.25f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    frame(0.25f);
    EXPECT_FLOAT_EQ(other->getPositionX(), 15);

    // Started by a timer, which runs before the actions in a frame: the start shows in that frame.
    Node* timed = addNode();
    timed->scheduleOnce(
        [timed](float) {
            timed->runAction(Sequence::create({Place::create(Vec2(10, 0)), MoveBy::create(1, Vec2(60, 0))}));
        },
        0, "start");
    frame(0.5f);
    EXPECT_FLOAT_EQ(timed->getPositionX(), 10);
    frame(0.5f);
    EXPECT_FLOAT_EQ(timed->getPositionX(), 40);
}

TEST_F(ActionManagerTest, APausedTargetWaitsAndGoesOnWhereItStopped) {
    Node* node = addNode();
    start(node, MoveBy::create(1, Vec2(100, 0)));
    frame(0.25f);
    manager().pauseTarget(node);
    frame(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 25);
    manager().resumeTarget(node);
    frame(0.25f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 50);
}

TEST_F(ActionManagerTest, ActionsAreListedAndRemovedByTag) {
    Node* node = addNode();
    Node* other = addNode();
    Action* first = ticker("first");
    Action* middle = ticker("middle");
    Action* last = ticker("last");
    first->setTag(7);
    middle->setTag(8);
    last->setTag(7);
    for (Action* action : {first, middle, last})
        node->runAction(action);
    Action* elsewhere = other->runAction(ticker("elsewhere"));
    elsewhere->setTag(7);

    EXPECT_EQ(manager().getActionsByTag(7, node), (std::vector<Action*>{first, last}));
    EXPECT_EQ(manager().getActionByTag(8, node), middle);
    EXPECT_TRUE(manager().getActionsByTag(9, node).empty());

    manager().removeActionByTag(7, node);
    EXPECT_EQ(manager().getActionsByTag(7, node), (std::vector<Action*>{last}));
    node->runAction(first);
    manager().removeAllActionsByTag(7, node);
    EXPECT_TRUE(manager().getActionsByTag(7, node).empty());
    EXPECT_EQ(manager().getNumberOfRunningActionsInTarget(node), 1u);
    EXPECT_EQ(manager().getActionsByTag(7, other), (std::vector<Action*>{elsewhere}));
    EXPECT_EQ(manager().getNumberOfRunningActions(), 2u);
}

TEST_F(ActionManagerTest, StoppingANodesActionsLeavesItsTimersAndChildrenAlone) {
    Node* node = addNode();
    Node* child = Node::create();
    node->addChild(child);
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, 0, "tick");
    node->runAction(MoveBy::create(1, Vec2(10, 0)));
    start(child, MoveBy::create(1, Vec2(10, 0)));

    node->stopAllActions();
    const int ticksBefore = ticks;
    frame(0.5f);
    EXPECT_EQ(ticks, ticksBefore + 1);
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_FLOAT_EQ(child->getPositionX(), 5);
}

TEST_F(ActionManagerTest, TheManagerKeepsANodeAliveWhileItsActionSteps) {
    Node* node = addNode();
    WeakPtr<Node> watch(node);
    bool aliveInStep = false;
    node->runAction(CallFunc::create([&] {
        node->removeFromParent();  // the scene held the only other reference
        aliveInStep = watch.get() != nullptr;
        node->setPositionX(5);  // still safe to touch
    }));
    frame(0.1f);
    EXPECT_TRUE(aliveInStep);
    EXPECT_EQ(watch.get(), nullptr);
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

/// Steps that pull something out from under the manager. Each runs in the middle of three nodes' turns; the
/// nodes around it must carry on as far as they still exist.
struct Mischief {
    std::string name;
    std::function<void(Node* self, Node* next, Action* self_action)> act;
    bool nextStillRuns;
};

void PrintTo(const Mischief& m, std::ostream* out) {
    *out << m.name;
}

class MischiefTest : public ActionManagerTest, public ::testing::WithParamInterface<Mischief> {};

TEST_P(MischiefTest, AStepMayRemoveItsNodeItselfOrOthers) {
    // Held here, so that the mischief can be done again on a node that has left.
    const RefPtr<Node> before = addNode();
    const RefPtr<Node> self = addNode();
    const RefPtr<Node> next = addNode();
    before->runAction(ticker("before"));
    // Another action after the mischief on the same node, to be stepped or skipped safely.
    RefPtr<Action> selfAction;
    selfAction = self->runAction(RepeatForever::create(Sequence::create(
        {CallFunc::create([&] { GetParam().act(self, next, selfAction); }), DelayTime::create(0.05f)})));
    self->runAction(ticker("self"));
    next->runAction(ticker("next"));

    frame(0.1f);
    frame(0.1f);
    EXPECT_EQ(std::count(log.begin(), log.end(), "before"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "next") > 0, GetParam().nextStillRuns);
}

INSTANTIATE_TEST_SUITE_P(
    Mischiefs, MischiefTest,
    ::testing::Values(
        Mischief{"RemovesItsOwnNode", [](Node* self, Node*, Action*) { self->removeFromParent(); }, true},
        Mischief{"StopsItsOwnNodesActions", [](Node* self, Node*, Action*) { self->stopAllActions(); }, true},
        Mischief{"StopsItself", [](Node* self, Node*, Action* action) { self->stopAction(action); }, true},
        Mischief{"RemovesTheNextNode", [](Node*, Node* next, Action*) { next->removeFromParent(); }, false},
        Mischief{"PausesTheNextNode", [](Node*, Node* next, Action*) { next->getActionManager()->pauseTarget(next); },
                 false},
        Mischief{"RunsMoreOnTheNextNode",
                 [](Node*, Node* next, Action*) { next->runAction(MoveBy::create(1, Vec2(1, 0))); }, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(ActionManagerTest, AStepMayEmptyTheWholeManager) {
    Node* self = addNode();
    Node* next = addNode();
    self->runAction(CallFunc::create([this] { manager().removeAllActions(); }));
    next->runAction(ticker("next"));
    frame(0.1f);
    frame(0.1f);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(manager().getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace tembril::test
