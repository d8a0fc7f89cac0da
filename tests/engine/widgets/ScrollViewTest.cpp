// Scroll view gestures through the real dispatcher (threshold, drag, fling, bounce, pinch) and its clip in pixels.
#include <gtest/gtest.h>

#include <memory>

#include "WidgetStage.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/ScrollView.h"
#include "support/GLContext.h"

namespace engine {
namespace {

// Drives a scroll view 200 by 300 over content 1000 high with simulated fingers, and reads the
// container's offset after each step. A drag moves the content at once, while fling, bounce and
// animated offsets advance only as frames run, so those tests alternate touches and frames. The
// offset runs from -700, the top of the list, to 0, its bottom. One test swaps in a subclass with
// its own move handling, and a last one outside the fixture renders the clip in its own GL
// context.
class ScrollViewTest : public tembril::test::WidgetStage {
protected:
    void SetUp() override {
        WidgetStage::SetUp();
        view = ScrollView::create(Size(200, 300));
        view->setPosition(Vec2(100, 100));
        view->setDirection(ScrollView::Direction::VERTICAL);
        // Must come before the offset is set below, because the lower bound depends on it: 300 -
        // 1000 = -700.
        view->setContentSize(Size(200, 1000));
        // Start at the top of the content, as a list does.
        view->setContentOffset(Vec2(0, view->minContainerOffset().y));
        scene->addChild(view);
        frames(1);
    }
    float offsetY() const { return view->getContentOffset().y; }

    RefPtr<ScrollView> view;
    // The view spans 100 to 300 across and 100 to 400 up, so this is its middle.
    const Vec2 centre{200, 250};
};

TEST_F(ScrollViewTest, BoundsFollowTheContentAndTheView) {
    EXPECT_EQ(view->maxContainerOffset(), Vec2(0, 0));
    EXPECT_EQ(view->minContainerOffset(), Vec2(0, 300 - 1000));
    EXPECT_EQ(offsetY(), -700);
}

TEST_F(ScrollViewTest, ASmallMoveDoesNothingAndTheFirstLongOneOnlyArmsTheDrag) {
    down(centre);
    move(centre + Vec2(0, 5));  // 5 points at 160 dpi is below 7/160 inch
    EXPECT_EQ(offsetY(), -700);
    EXPECT_FALSE(view->isTouchMoved());
    // Passing the threshold only sets the flag. Later moves count from this point, so going on to
    // 50 shifts the content by 30, from -700 to -670, and the 20 points before it are not made up.
    move(centre + Vec2(0, 20));
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(offsetY(), -700);
    move(centre + Vec2(0, 50));
    EXPECT_EQ(offsetY(), -670);
    // A vertical view ignores sideways motion.
    move(centre + Vec2(40, 60));
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -660));
    up(centre + Vec2(40, 60));
}

TEST_F(ScrollViewTest, AFlingRunsOnAndSlowsDown) {
    // The last move before release sets the speed: 150 points in 5 moves are 30 a frame. The first
    // frame applies it in full, the next one multiplied by the deceleration factor.
    drag(centre, centre + Vec2(0, 150), 5);  // 30 points a move
    const float released = offsetY();
    frames(1);
    const float first = offsetY() - released;
    EXPECT_NEAR(first, 30, 0.01);
    frames(1);
    EXPECT_NEAR(offsetY() - released - first, 30 * ScrollView::kDecelerationFactor, 0.01);
    frames(200);
    const float rest = offsetY();
    frames(10);
    // Compared exactly: the fling must come to a real stop, not creep on by ever smaller steps.
    EXPECT_EQ(offsetY(), rest);
    EXPECT_GT(rest, released + 100);
}

TEST_F(ScrollViewTest, DraggingPastTheEdgeBouncesBack) {
    // Pull the top of the list further down than it goes.
    drag(centre, centre + Vec2(0, -200), 10, false);
    EXPECT_LT(offsetY(), -700);
    frames(1);
    // The drag above left the finger down, so that a frame could pass while the content is held
    // beyond its edge. Only this release starts the way back.
    up(centre + Vec2(0, -200));
    frames(30);
    EXPECT_FLOAT_EQ(offsetY(), -700);
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetIsHeldToTheBounds) {
    view->setBounceable(false);
    // Without bounce the setter itself clamps, so offsets set by code obey the bounds just as
    // drags do.
    view->setContentOffset(Vec2(0, 500));
    EXPECT_EQ(offsetY(), 0);
    view->setContentOffset(Vec2(0, -5000));
    EXPECT_EQ(offsetY(), -700);
    view->setBounceable(true);
    view->setContentOffset(Vec2(0, 50));
    EXPECT_EQ(offsetY(), 50);
}

TEST_F(ScrollViewTest, AnAnimatedOffsetArrivesAndReportsEveryFrame) {
    struct Counter : ScrollViewDelegate {
        int scrolls = 0;
        void scrollViewDidScroll(ScrollView*) override { ++scrolls; }
    } counter;
    view->setDelegate(&counter);
    view->setContentOffset(Vec2(0, -300), true);
    // An animated offset leaves the content where it is until the first frame runs.
    EXPECT_EQ(offsetY(), -700);
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(), -300);
    EXPECT_GE(counter.scrolls, 9);
    // The delegate is a local object, so the view has to forget it before the test returns.
    view->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, TwoFingersZoomWithinTheLimits) {
    view->setDirection(ScrollView::Direction::BOTH);
    view->setMinScale(0.5f);
    view->setMaxScale(2);
    down(centre + Vec2(-20, 0), 1);
    down(centre + Vec2(20, 0), 2);
    // The second finger turns the drag into a pinch.
    EXPECT_FALSE(view->isDragging());
    move(centre + Vec2(-40, 0), 1);
    move(centre + Vec2(40, 0), 2);
    // The fingers were 40 points apart and are now 80, which doubles the scale.
    EXPECT_NEAR(view->getZoomScale(), 2, 0.01);
    move(centre + Vec2(-100, 0), 1);
    // They are now 140 apart, which would mean 3.5, so the maximum of 2 holds.
    EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
    up(centre, 1);
    up(centre, 2);
}

TEST_F(ScrollViewTest, TouchesOutsideTheViewOrOnAHiddenViewAreRefused) {
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    // A positive priority comes after the view's own listener, so only refused touches are
    // counted.
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
    down(Vec2(50, 50));
    up(Vec2(50, 50));
    EXPECT_EQ(below, 1);
    down(centre);
    up(centre);
    EXPECT_EQ(below, 1);
    view->setVisible(false);
    down(centre);
    up(centre);
    EXPECT_EQ(below, 2);
    // The callback refers to a local counter, so the listener must not outlive this test.
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST_F(ScrollViewTest, ChildrenGoIntoTheContainer) {
    Node* child = Node::create();
    view->addChild(child);
    EXPECT_EQ(child->getParent(), view->getContainer());
    child->setContentSize(Size(10, 10));
    child->setPosition(Vec2(0, 950));
    // At an offset of -700 the view shows the content from 700 to 1000 in height: a child at 950
    // is inside, one at 100 is not.
    EXPECT_TRUE(view->isNodeVisible(child));
    child->setPosition(Vec2(0, 100));
    EXPECT_FALSE(view->isNodeVisible(child));
    view->removeChild(child);
    EXPECT_EQ(view->getContainer()->getChildrenCount(), 0u);
}

/// A view of the game's kind: it replaces the finger handling and works on the base's state directly.
class FollowingView : public ScrollView {
public:
    // Returns an autoreleased view; the caller must add it to a parent or retain it before the
    // pool drains.
    static FollowingView* create() {
        auto* view = new FollowingView();
        view->initWithViewSize(Size(200, 300));
        view->autorelease();
        return view;
    }
    void onTouchMoved(Touch* touch, Event*) override {
        if (_touches.size() != 1 || !_dragging) return;
        // This flag and the distance below are what the base's release handling goes on from, so
        // the override has to keep both up to date for the fling to work.
        _touchMoved = true;
        _scrollDistance = touch->getDelta();
        setContentOffset(_container->getPosition() + _scrollDistance);
    }
    bool bounceable() const { return _bounceable && _clippingToBounds; }
};

TEST_F(ScrollViewTest, SubclassesReplaceTheGesturesOnTheSameState) {
    FollowingView* own = FollowingView::create();
    // Placed above the fixture's view, which ends at 400, so the touches reach only this one.
    own->setPosition(Vec2(100, 450));
    own->setContentSize(Size(400, 400));
    scene->addChild(own);
    frames(1);
    down(Vec2(200, 500));
    move(Vec2(203, 500));  // no threshold in this view
    // The content is wider than the view, so x is bounded above by 0; reaching 3 relies on
    // bouncing being allowed.
    EXPECT_EQ(own->getContentOffset(), Vec2(3, 0));
    EXPECT_TRUE(own->bounceable());
    up(Vec2(203, 500));
    // The base's fling runs on from the subclass's last step.
    frames(1);
    // The last step of 3 is repeated once at full speed: 3 + 3 = 6.
    EXPECT_NEAR(own->getContentOffset().x, 6, 0.01);
}

TEST_F(ScrollViewTest, AThirdFingerIsTakenAndAFourthRefused) {
    int below = 0;
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    director->getEventDispatcher()->addEventListenerWithFixedPriority(listener, 10);
    for (int id = 1; id <= 4; ++id)
        down(centre + Vec2(10.0f * id, 0), id);
    // The view took the first three fingers, and only the fourth came through to the listener.
    EXPECT_EQ(below, 1);
    for (int id = 1; id <= 4; ++id)
        up(centre, id);
    director->getEventDispatcher()->removeEventListener(listener);
}

TEST(ScrollViewPixels, DrawsItsChildrenOnlyInsideTheView) {
    tembril::test::GLContext context(100, 100);
    ASSERT_TRUE(context.ok()) << context.error();
    {
        RefPtr<Renderer> renderer = makeRef<Renderer>();
        renderer->setProjection(Renderer::orthographic(Size(100, 100)));
        RefPtr<ScrollView> view = ScrollView::create(Size(40, 30));
        view->setPosition(Vec2(20, 10));
        LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 100, 100);
        // With the view at (20, 10) this shift makes the red layer cover the whole target, so a
        // black pixel can only come from the clip.
        red->setPosition(Vec2(-20, -10));
        view->addChild(red);
        for (bool clip : {true, false}) {
            view->setClippingToBounds(clip);
            renderer->clear(Color4F(0, 0, 0, 1));
            view->visit(renderer, Mat4(1.0f), 0);
            renderer->render();
            // The view covers x from 20 to 60 and y from 10 to 40. The first two probes lie inside
            // and stay red either way; the others lie just to the right, just above, and near the
            // lower left corner.
            EXPECT_EQ(tembril::test::GLContext::pixel(30, 20).r, 255);
            EXPECT_EQ(tembril::test::GLContext::pixel(59, 39).r, 255);
            EXPECT_EQ(tembril::test::GLContext::pixel(61, 20).r, clip ? 0 : 255);
            EXPECT_EQ(tembril::test::GLContext::pixel(30, 41).r, clip ? 0 : 255);
            EXPECT_EQ(tembril::test::GLContext::pixel(5, 5).r, clip ? 0 : 255);
        }
    }
    // The view and renderer ended with the block above; the pool, caches and director follow while
    // the context still exists.
    AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
    ProgramCache::destroyInstance();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

}  // namespace
}  // namespace engine
