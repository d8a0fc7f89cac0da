// The node: transform, drawing order, colour cascade, hierarchy, and its timers and actions in and out of the scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/core/FrameFixture.h"

using namespace engine;

namespace {

// Collects the names of the drawn nodes in order. It is shared by the whole file, so the fixture
// clears it before each test.
std::vector<std::string> g_drawn;

// Records its name instead of drawing. It never touches the renderer, which is why the tests can
// visit a tree with a null one.
class DrawnNode : public Node {
public:
    // The autorelease pool takes over the reference that new gives, so the caller owns nothing. A
    // node that is to outlive the pool's next drain has to be added to a parent or held.
    static DrawnNode* create(const std::string& name) {
        auto* node = new DrawnNode;
        node->setName(name);
        node->autorelease();
        return node;
    }
    void draw(Renderer*, const Mat4&, uint32_t) override { g_drawn.push_back(getName()); }
};

// Counts its steps; runs until stopped.
class CountingAction : public Action {
public:
    explicit CountingAction(int* steps) : _steps(steps) {}
    // The clone counts into the same variable as the original. The pointer is not owned, so the
    // counter has to outlive every action that uses it.
    Action* clone() const override { return new CountingAction(_steps); }
    bool isDone() const override { return false; }
    void step(float) override { ++*_steps; }

private:
    int* _steps;
};

class NodeTest : public tembril::test::FrameTest {
protected:
    void SetUp() override {
        g_drawn.clear();
        FrameTest::SetUp();
    }
};

}  // namespace

// The parent stands at (50, 50) and the node at (50, 150) inside it, so the node's position is
// (100, 200) in the world in every case. Each row then shows how anchor, scale and rotation move a
// local point away from there.
TEST_F(NodeTest, WorldConversionFollowsAnchorScaleRotationAndParents) {
    struct Case {
        Vec2 anchor;
        bool ignoreAnchor;
        float scale, rotation;
        Vec2 local, world;
    };
    const Case cases[] = {
        {Vec2(0, 0), false, 1, 0, Vec2(0, 0), Vec2(100, 200)},
        {Vec2(0.5f, 0.5f), false, 1, 0, Vec2(0, 0), Vec2(80, 190)},
        {Vec2(0.5f, 0.5f), true, 1, 0, Vec2(0, 0), Vec2(100, 200)},
        {Vec2(0.5f, 0.5f), false, 2, 0, Vec2(20, 10), Vec2(100, 200)},
        {Vec2(0.5f, 0.5f), false, 2, 0, Vec2(0, 0), Vec2(60, 180)},
        {Vec2(0, 0), false, 1, 90, Vec2(10, 0), Vec2(100, 190)},  // clockwise
    };
    for (const Case& c : cases) {
        Node* parent = Node::create();
        parent->setPosition(50, 50);
        Node* node = Node::create();
        node->setContentSize(Size(40, 20));
        node->setAnchorPoint(c.anchor);
        // When the anchor is ignored for the position, the lower left corner sits at the position
        // itself, so (0, 0) maps to (100, 200) and not to (80, 190).
        node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        node->setScale(c.scale);
        node->setRotation(c.rotation);
        node->setPosition(50, 150);
        parent->addChild(node);
        const Vec2 world = node->convertToWorldSpace(c.local);
        // For the row with scale 2, the anchor lies at (20, 10) in the 40x20 node, so the corner
        // is twice that away: (100 - 40, 200 - 20) = (60, 180). The tolerance is for the float
        // error of the rotation.
        EXPECT_TRUE(world.fuzzyEquals(c.world, 1e-3f)) << world.x << "," << world.y;
        EXPECT_TRUE(node->convertToNodeSpace(world).fuzzyEquals(c.local, 1e-3f));
    }
}

TEST_F(NodeTest, SkewAndBoundingBox) {
    Node* node = Node::create();
    node->setContentSize(Size(10, 10));
    node->setPosition(5, 5);
    node->setSkewX(45);
    // A 45-degree skew along x moves the top edge right by its height.
    EXPECT_TRUE(node->convertToWorldSpace(Vec2(0, 10)).fuzzyEquals(Vec2(15, 15), 1e-3f));
    // The box has to enclose the slanted shape: 10 wide plus 10 of shift from the skew gives 20,
    // while the height stays 10.
    const Rect box = node->getBoundingBox();
    EXPECT_TRUE(Vec2(box.size.width, box.size.height).fuzzyEquals(Vec2(20, 10), 1e-3f));
    EXPECT_TRUE(node->convertToWorldSpaceAR(Vec2::ZERO).fuzzyEquals(Vec2(5, 5), 1e-3f));
}

// Children with equal z keep the order in which they were added. A hidden node takes its whole
// subtree out of the drawing, although its child is itself visible.
TEST_F(NodeTest, VisitDrawsChildrenByLocalZThenArrivalWithNegativeOnesBeforeTheParent) {
    DrawnNode* root = DrawnNode::create("root");
    root->addChild(DrawnNode::create("z1-first"), 1);
    root->addChild(DrawnNode::create("z-1"), -1);
    root->addChild(DrawnNode::create("z0"), 0);
    root->addChild(DrawnNode::create("z1-second"), 1);
    DrawnNode* hidden = DrawnNode::create("hidden");
    root->addChild(hidden, 2);
    hidden->setVisible(false);
    hidden->addChild(DrawnNode::create("under-hidden"));
    DrawnNode* moved = DrawnNode::create("moved-to-back");
    root->addChild(moved, 3);
    // The node was added with z 3 and is changed afterwards, so the visit has to sort again and
    // not rely on the order at insertion.
    moved->setLocalZOrder(-2);
    root->visit(nullptr, Mat4(1.0f), 0);
    EXPECT_EQ(g_drawn, (std::vector<std::string>{"moved-to-back", "z-1", "root", "z0", "z1-first", "z1-second"}));
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyWhereEnabled) {
    Node* parent = Node::create();
    Node* child = Node::create();
    Node* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    child->setOpacity(128);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    // 128 x 128 / 255 is 64.3, so 64 is shown. The child's own opacity remains 128, which is what
    // returns when the cascade is turned off below.
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // the child does not cascade
    child->setCascadeOpacityEnabled(true);
    // Switching the cascade on takes effect at once, and it passes on the child's displayed 64,
    // not its own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    parent->setCascadeOpacityEnabled(false);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 128);

    parent->setCascadeColorEnabled(true);
    parent->setColor(Color3B(255, 0, 128));
    child->setColor(Color3B(128, 255, 255));
    // Each channel is multiplied and divided by 255: red 128 x 255, green 255 x 0 and blue 255 x
    // 128 give (128, 0, 128).
    EXPECT_EQ(child->getDisplayedColor(), Color3B(128, 0, 128));
    Node* late = Node::create();
    parent->addChild(late);
    // A node added later takes on the parent's colour on being added, without a new call to
    // setColor.
    EXPECT_EQ(late->getDisplayedColor(), Color3B(255, 0, 128));
}

TEST_F(NodeTest, TimersAndActionsWaitOffTheSceneAndEndWithCleanup) {
    int ticks = 0, steps = 0;
    // Held by a RefPtr because the node spends time without a parent, when nothing else would keep
    // it alive once the pool is drained.
    RefPtr<Node> node = Node::create();
    node->schedule([&](float) { ++ticks; }, "tick");
    // The new action starts with a reference of its own. The node holds the running action, so the
    // creator's reference is released here.
    node->runAction(new CountingAction(&steps))->release();
    frames(3);
    EXPECT_EQ(ticks, 0);
    EXPECT_EQ(steps, 0);
    scene->addChild(node.get());
    frames(3);
    EXPECT_EQ(ticks, 3);
    // The timer has to fire in each of the three frames, but the action may miss one of them, so
    // only two steps are demanded.
    EXPECT_GE(steps, 2);
    // Moved elsewhere without clean-up: both go on in the new place, and wait while it is off the scene.
    node->removeFromParentAndCleanup(false);
    const int stepsWhenRemoved = steps;
    frames(3);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(steps, stepsWhenRemoved);
    Node* other = Node::create();
    scene->addChild(other);
    other->addChild(node.get());
    frames(1);
    EXPECT_EQ(ticks, 4);
    EXPECT_TRUE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // With clean-up the timer and the action are dropped for good. Adding the node to the running
    // tree again does not bring them back, so the tick count stays at 4.
    node->removeFromParentAndCleanup(true);
    EXPECT_FALSE(node->isScheduled("tick"));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    other->addChild(node.get());
    frames(3);
    EXPECT_EQ(ticks, 4);
}

TEST_F(NodeTest, TimerCallbackMayRemoveItsOwnNodeAndCancelItself) {
    WeakPtr<Node> weak;
    int fired = 0;
    {
        Node* node = Node::create();
        scene->addChild(node);
        weak = node;
        // The node pointer is captured by value because the enclosing block has ended by the time
        // the callback runs. The callback then removes the node and cancels the very timer that is
        // calling it, so both must last until it returns.
        node->schedule(
            [&, node](float) {
                ++fired;
                node->removeFromParent();
                // Still alive until the callback returns.
                EXPECT_GT(node->getReferenceCount(), 0u);
                node->unschedule("bye");
                node->setTag(7);
            },
            "bye");
    }
    frames(3);
    EXPECT_EQ(fired, 1);
    // The weak pointer keeps nothing alive, so it turns empty as soon as the last reference is
    // gone. That shows the timer did not keep the removed node.
    EXPECT_FALSE(weak);
}

// Pausing does not reach down to the children. The frames spent paused are not made up for either:
// after the resume, one frame gives one tick.
TEST_F(NodeTest, PauseHoldsOneNodeOnly) {
    int parentTicks = 0, childTicks = 0;
    Node* parent = Node::create();
    Node* child = Node::create();
    scene->addChild(parent);
    parent->addChild(child);
    parent->schedule([&](float) { ++parentTicks; }, "p");
    child->schedule([&](float) { ++childTicks; }, "c");
    parent->pause();
    frames(2);
    EXPECT_EQ(parentTicks, 0);
    EXPECT_EQ(childTicks, 2);
    parent->resume();
    frames(1);
    EXPECT_EQ(parentTicks, 1);
}

TEST_F(NodeTest, ChildrenAreStillThereInTheParentsDestructorAndTheUserObjectIsHeld) {
    struct Parent : Node {
        size_t* seen;
        explicit Parent(size_t* s) : seen(s) {}
        // This body runs before the destructor of Node, so the children can still be counted. The
        // result goes to a variable outside, since the object is gone when the test looks.
        ~Parent() override { *seen = getChildrenCount(); }
    };
    size_t seen = 0;
    WeakPtr<Node> userObject;
    {
        RefPtr<Parent> parent = makeRef<Parent>(&seen);
        parent->addChild(Node::create(), 0, "a");
        parent->addChild(Node::create(), 0, 5);
        Node* data = Node::create();
        userObject = data;
        parent->setUserObject(data);
        frames(1);  // the pool lets go of what `create` made
        EXPECT_TRUE(userObject);
        EXPECT_NE(parent->getChildByName("a"), nullptr);
        EXPECT_NE(parent->getChildByTag(5), nullptr);
        parent->removeChildByTag(5);
        EXPECT_EQ(parent->getChildByTag(5), nullptr);
    }
    // Two children were added and the one with tag 5 was removed, which leaves one. Had the
    // children been dropped earlier, this would be 0.
    EXPECT_EQ(seen, 1u);
    EXPECT_FALSE(userObject);
}

// A visible child is not enough: its parent must be in the running scene, and hiding the parent
// hides the child without changing the child's own flag.
TEST_F(NodeTest, VisibleOnScreenNeedsEveryAncestorAndTheRunningScene) {
    Node* parent = Node::create();
    Node* child = Node::create();
    parent->addChild(child);
    EXPECT_FALSE(child->isVisibleOnScreen());
    scene->addChild(parent);
    EXPECT_TRUE(child->isVisibleOnScreen());
    EXPECT_EQ(child->getScene(), scene);
    parent->setVisible(false);
    EXPECT_FALSE(child->isVisibleOnScreen());
}

TEST_F(NodeTest, ChildAddedByASiblingsEnterEntersOnce) {
    struct Spawner : Node {
        Node* sibling = nullptr;
        int* enters;
        explicit Spawner(int* e) : enters(e) {}
        void onEnter() override {
            // The base class comes first, so this node has finished entering before it adds a
            // sibling.
            Node::onEnter();
            if (!sibling) {
                sibling = new Counter(enters);
                // The parent is in the middle of entering its children here. The new node could be
                // entered by being added and again when the parent reaches it, and the count of 1
                // rules that out.
                getParent()->addChild(sibling);
                sibling->release();
            }
        }
        struct Counter : Node {
            int* enters;
            explicit Counter(int* e) : enters(e) {}
            void onEnter() override {
                Node::onEnter();
                ++*enters;
            }
        };
    };
    int enters = 0;
    Node* holder = Node::create();
    auto spawner = makeRef<Spawner>(&enters);
    holder->addChild(spawner.get());
    scene->addChild(holder);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(spawner->sibling->isRunning());
}

TEST_F(NodeTest, NormalizedPositionFollowsTheParentsSize) {
    Node* parent = Node::create();
    parent->setContentSize(Size(200, 100));
    Node* child = Node::create();
    child->setNormalizedPosition(Vec2(0.5f, 0.25f));
    parent->addChild(child);
    // The position is the fraction times the parent's size: 200 x 0.5 and 100 x 0.25. It is worked
    // out when the child is added, but a later change of size is picked up by the next visit.
    EXPECT_EQ(child->getPosition(), Vec2(100, 25));
    parent->setContentSize(Size(400, 400));
    parent->visit(nullptr, Mat4(1.0f), 0);
    EXPECT_EQ(child->getPosition(), Vec2(200, 100));
    // An explicit position ends the normalized one, so the next change of the parent's size leaves
    // the child where it is.
    child->setPosition(1, 2);
    parent->setContentSize(Size(10, 10));
    parent->visit(nullptr, Mat4(1.0f), 0);
    EXPECT_EQ(child->getPosition(), Vec2(1, 2));
}
