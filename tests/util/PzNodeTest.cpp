// The node helpers: geometry on real transforms (including the no-parent and zero-size cases), re-parenting,
// the touch shield and swallowing listeners against real touches, and the debug outline.
#include "util/PzNode.h"

#include <gtest/gtest.h>

#include "engine/actions/TransformActions.h"
#include "engine/widgets/DrawNode.h"
#include "util/UtilStage.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using tembril::test::UtilStage;

// The parent's offset of (10, 20) is what separates local from world results, so a helper that
// mixes up the two spaces gives a visibly wrong number.
class PzNodeTest : public UtilStage {
protected:
    /// A 100 x 50 node at (200, 300) with its anchor in the middle, inside a parent moved by (10, 20).
    Node* placedNode() {
        Node* parent = Node::create();
        parent->setPosition(10, 20);
        parent->setContentSize(Size(400, 600));
        scene->addChild(parent);
        Node* node = Node::create();
        node->setContentSize(Size(100, 50));
        node->setAnchorPoint(Vec2(0.5f, 0.5f));
        node->setPosition(200, 300);
        parent->addChild(node);
        return node;
    }
};

TEST_F(PzNodeTest, BoxesCornersAndAnchorsFollowTheTransform) {
    Node* node = placedNode();
    // The middle anchor puts the lower left corner at 200 - 50 and 300 - 25. In world space the
    // parent's offset is added, giving 160 and 295.
    EXPECT_EQ(pz::node::boundingBox(node, false), Rect(150, 275, 100, 50));
    EXPECT_EQ(pz::node::boundingBox(node, true), Rect(160, 295, 100, 50));
    // The anchor is a fraction of the box: half the width gives 150 + 50 = 200, the full height
    // 275 + 50 = 325.
    EXPECT_EQ(pz::node::posAtNode(node, Vec2(0.5f, 1), false), Vec2(200, 325));
    // Corners run counterclockwise from the lower left, so index 2 is the upper right. Code that
    // draws or tests the outline depends on this order.
    const auto corners = pz::node::contentVerts(node);
    EXPECT_EQ(corners[0], Vec2(160, 295));
    EXPECT_EQ(corners[2], Vec2(260, 345));
    const auto rect = pz::node::vertsFromRect(Rect(1, 2, 3, 4));
    EXPECT_EQ(rect[1], Vec2(4, 2));
    EXPECT_EQ(rect[3], Vec2(1, 6));
    // The reverse of posAtNode, from world space: (185 - 160) / 100 = 0.25 and (320 - 295) / 50 =
    // 0.5.
    EXPECT_EQ(pz::node::worldPos2NodeAnchor(node, Vec2(185, 320)), Vec2(0.25f, 0.5f));
    EXPECT_EQ(pz::node::nodePos2WorldPos(node), Vec2(210, 320));
    EXPECT_EQ(pzui::getCenterPosInWorld(node), Vec2(210, 320));
    EXPECT_EQ(pzui::getCenterTopPosInWorld(node), Vec2(210, 345));
    // Measured in the node's own space, where the top centre is half the width and the full
    // height, whatever its position.
    EXPECT_EQ(pzui::getTopCenterPosInNode(node), Vec2(50, 50));

    // Moving the anchor alone would shift the picture, so the position is corrected with it, here
    // to the lower left corner.
    pz::node::adjustNodeAnchor(node, Vec2(0, 0));
    EXPECT_EQ(node->getPosition(), Vec2(150, 275));
    EXPECT_EQ(pz::node::boundingBox(node, false), Rect(150, 275, 100, 50));  // drawn where it was
    // Half of the parent's 400 x 600. It is the position that lands in the middle, whatever the
    // anchor, so with the anchor at (0, 0) the box itself starts there.
    pz::node::adjustNode2Center(node);
    EXPECT_EQ(node->getPosition(), Vec2(200, 300));
}

TEST_F(PzNodeTest, NoParentAndNoSizeGiveNeutralResults) {
    Node* loose = Node::create();
    loose->setPosition(7, 8);
    // There is no parent to centre in, so the position is left alone.
    pz::node::adjustNode2Center(loose);
    EXPECT_EQ(loose->getPosition(), Vec2(7, 8));
    EXPECT_EQ(pz::node::nodePos2WorldPos(loose), Vec2(7, 8));
    EXPECT_EQ(pz::node::worldPos2NodeAnchor(loose, Vec2(100, 100)), Vec2(0, 0));
    loose->setContentSize(Size(0, 10));
    // Each axis is handled separately: the width of 0 gives 0 instead of a division by zero, while
    // the height still gives (13 - 8) / 10 = 0.5.
    EXPECT_EQ(pz::node::worldPos2NodeAnchor(loose, Vec2(100, 13)), Vec2(0, 0.5f));
    EXPECT_FALSE(pz::node::hasHiddenParents(loose));
}

TEST_F(PzNodeTest, CentringVisibilityAndVisibleSizePercentages) {
    Node* parent = Node::create();
    parent->setContentSize(Size(40, 60));
    Node* child = Node::create();
    pz::node::addNode2Center(parent, child, 5);
    EXPECT_EQ(child->getPosition(), Vec2(20, 30));
    EXPECT_EQ(child->getLocalZOrder(), 5);
    EXPECT_FALSE(pz::node::hasHiddenParents(child));
    // Only ancestors are looked at, so a caller that needs to know whether a node is really seen
    // must check its own flag as well.
    child->setVisible(false);
    EXPECT_FALSE(pz::node::hasHiddenParents(child));  // the node itself does not count
    parent->setVisible(false);
    EXPECT_TRUE(pz::node::hasHiddenParents(child));
    EXPECT_EQ(pz::node::posInVisibleSize(50, 50), Vec2(kWidth / 2, kHeight / 2));
    EXPECT_EQ(pz::node::getVisualScene(), scene.get());
    engine::Scene* next = engine::Scene::create();
    director->replaceScene(next);
    // The new scene is reported as soon as it is requested, before any frame has run.
    EXPECT_EQ(pz::node::getVisualScene(), next);
}

TEST_F(PzNodeTest, ChangingParentKeepsActionsTimersAndOrder) {
    Node* node = placedNode();
    node->setLocalZOrder(3);
    // Action, timer and order are all set before the move, because an ordinary removal with
    // cleanup would stop the first two.
    node->runAction(engine::MoveBy::create(1, Vec2(60, 0)));
    int ticks = 0;
    node->schedule([&ticks](float) { ++ticks; }, "tick");
    Node* other = Node::create();
    scene->addChild(other);
    pz::node::changeParentNode(node, other);
    EXPECT_EQ(node->getParent(), other);
    EXPECT_EQ(node->getLocalZOrder(), 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The counts alone would not show that the timer and action still run, so frames are needed to
    // see both make progress.
    frames(3);
    EXPECT_GT(ticks, 0);
    EXPECT_GT(node->getPositionX(), 200);

    // The move from before is still running, so a count of 1 shows that it was stopped before the
    // new action started.
    pz::node::runActionNew(node, engine::MoveBy::create(1, Vec2(0, 10)));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(PzNodeTest, TheShieldSwallowsTouchesInsideItsNodeOnly) {
    Node* below = Node::create();
    below->setContentSize(Size(kWidth, kHeight));
    // Lies behind everything and covers the whole window. Its listener does not swallow, so it
    // counts exactly the touches that nothing in front has claimed.
    scene->addChild(below, -1);
    int heardBelow = 0;
    pz::node::addSingleTouchListener(
        below, [&](engine::Touch*, engine::Event*) { return ++heardBelow, true; }, nullptr, nullptr, nullptr, false);
    Node* panel = Node::create();
    panel->setPosition(100, 100);
    panel->setContentSize(Size(200, 200));
    scene->addChild(panel);

    pz::node::setNodeUserEnable(panel, false);
    // Disabling twice must not stack shields, or a single enabling would leave one behind.
    pz::node::setNodeUserEnable(panel, false);
    // The children are counted one by one because getChildByTag returns a single match and would
    // hide a duplicate.
    size_t shields = 0;
    for (Node* child : panel->getChildren())
        shields += child->getTag() == pz::node::kTouchShieldTag;
    EXPECT_EQ(shields, 1u);
    EXPECT_EQ(panel->getChildByTag(pz::node::kTouchShieldTag)->getLocalZOrder(), 0);

    // The panel covers 100 to 300 both ways, so this tap is swallowed, while the one at (350, 350)
    // passes by and reaches the node behind.
    tap(Vec2(150, 150));
    EXPECT_EQ(heardBelow, 0);
    tap(Vec2(350, 350));
    EXPECT_EQ(heardBelow, 1);
    pz::node::setNodeUserEnable(panel, true);
    EXPECT_EQ(panel->getChildByTag(pz::node::kTouchShieldTag), nullptr);
    // Enabling a node that has no shield does nothing.
    pz::node::setNodeUserEnable(panel, true);
    frames(1);
    tap(Vec2(150, 150));
    EXPECT_EQ(heardBelow, 2);
}

TEST_F(PzNodeTest, ASwallowingListenerClaimsInsideOrEverywhereAndRelaysItsCallbacks) {
    Node* below = Node::create();
    scene->addChild(below, -1);
    int heardBelow = 0;
    pz::node::addSingleTouchListener(
        below, [&](engine::Touch*, engine::Event*) { return ++heardBelow, true; }, nullptr, nullptr, nullptr, false);
    Node* inside = Node::create();
    inside->setContentSize(Size(100, 100));
    scene->addChild(inside);
    int began = 0;
    int ended = 0;
    // The caller's began answers false on purpose: the helper decides the claim itself, so `ended`
    // still arrives for a touch inside.
    pz::node::addSwallowTouchToNode(
        inside, [&](engine::Touch*, engine::Event*) { return ++began, false; },
        [&](engine::Touch*, engine::Event*) { ++ended; }, true, nullptr);
    tap(Vec2(50, 50));
    EXPECT_EQ(began, 1);
    EXPECT_EQ(ended, 1);  // the claim is the node's, whatever the caller's began answers
    EXPECT_EQ(heardBelow, 0);
    // Outside the node the caller's began still hears the touch, but it is not claimed: no `ended`
    // follows and the node behind receives it.
    tap(Vec2(300, 300));
    EXPECT_EQ(began, 2);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(heardBelow, 1);

    Node* modal = Node::create();
    scene->addChild(modal);
    // With false the claim does not depend on the node's area, so even this node, given no size,
    // stops every touch. Both callbacks may be null.
    pz::node::addSwallowTouchToNode(modal, nullptr, nullptr, false, nullptr);
    tap(Vec2(300, 300));
    EXPECT_EQ(heardBelow, 1);
}

TEST_F(PzNodeTest, ASecondOutlineReplacesTheFirst) {
    Node* node = placedNode();
    pz::node::debugDrawLayer(node, engine::Color4F(1, 0, 0, 1), "outline");
    // The earlier outline is removed first, so drawing repeatedly does not pile up children.
    pz::node::debugDrawLayer(node, engine::Color4F(0, 1, 0, 1), "outline");
    EXPECT_EQ(node->getChildrenCount(), 1u);
    Node* outline = node->getChildByTag(pz::node::kDebugOutlineTag);
    ASSERT_NE(dynamic_cast<engine::DrawNode*>(outline), nullptr);
    EXPECT_EQ(outline->getName(), "outline");
    // Switched on by the helper, so that the node's opacity also applies to the outline. Callers
    // should expect this change to the node itself.
    EXPECT_TRUE(node->isCascadeOpacityEnabled());
    pz::node::pzTest();
}

}  // namespace
