// The paged scroll view through the real dispatcher and the director's frames: the threshold and damped drag, the
// fling that ends on a whole page, fingers lifted while hidden, a pinch from one point, and nested clips in pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/LayerColor.h"
#include "engine/widgets/WidgetStage.h"
#include "support/GLContext.h"
#include "ui/QCScrollView.h"

using namespace engine;

namespace {

// Keeps each report as a (column, row) pair in the order it came, so the tests can check how many
// pages were reported as well as which.
struct Pages : QCScrollViewDelegate {
    void scrollViewAdjustTo(QCScrollView*, int column, int row) override { reports.push_back({column, row}); }
    std::vector<std::pair<int, int>> reports;
};

class QCScrollViewTest : public tembril::test::WidgetStage {
protected:
    /// A view of 200 x 200 at (100, 100) over a container of `content`.
    QCScrollView* makeView(const Size& content, ScrollView::Direction direction) {
        QCScrollView* view = QCScrollView::create(Size(200, 200));
        view->setPosition(Vec2(100, 100));
        view->setContentSize(content);
        view->setDirection(direction);
        view->setDelegate(&pages);
        scene->addChild(view);
        return view;
    }
    Pages pages;
    // The middle of the view that makeView places, so a touch here starts inside it with 100
    // points to each edge.
    const Vec2 centre{200, 200};
};

TEST_F(QCScrollViewTest, AShortMoveStaysATapAndTheFirstLongOneOnlyArmsTheDrag) {
    QCScrollView* view = makeView(Size(200, 1000), ScrollView::Direction::VERTICAL);
    view->setContentOffset(Vec2(0, -400));
    down(centre);
    move(centre + Vec2(0, 5));  // 5 points at 160 dpi: 0.03125 inch
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    EXPECT_FALSE(view->isTouchMoved());
    // 10 points are 0.0625 inch, enough to start a drag. This move only marks where the drag
    // begins, and the offset stays at -400.
    move(centre + Vec2(0, 10));
    EXPECT_TRUE(view->isTouchMoved());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
    move(centre + Vec2(0, 30));
    // The content follows from the point where the drag was armed, not from the first touch: 30 -
    // 10 = 20 points, so -400 becomes -380.
    EXPECT_EQ(view->getContentOffset(), Vec2(0, -380));
    cancel(centre + Vec2(0, 30));
}

TEST_F(QCScrollViewTest, TheFingerIsDampedOnlyOnAnAxisBeyondItsBounds) {
    struct Case {
        ScrollView::Direction direction;
        // `drag` is the finger's move after arming, and `expected` is the offset it would give
        // from `start`. Beyond a bound the move counts 0.35 times: 20 + 40 * 0.35 = 34, and -250 -
        // 14 = -264. In the last case x is beyond its bound and gets 14, while y is inside and
        // gets the full 40.
        Vec2 start, drag, expected;
    };
    // Container 400 x 400 in a 200 x 200 view: offsets lie in [-200, 0] on both axes.
    const Case cases[] = {
        {ScrollView::Direction::VERTICAL, Vec2(0, 20), Vec2(0, 40), Vec2(0, 34)},
        {ScrollView::Direction::VERTICAL, Vec2(0, -100), Vec2(0, 40), Vec2(0, -60)},
        {ScrollView::Direction::HORIZONTAL, Vec2(-250, 0), Vec2(-40, 0), Vec2(-264, 0)},
        {ScrollView::Direction::BOTH, Vec2(10, -100), Vec2(40, 40), Vec2(24, -60)},
    };
    for (const Case& c : cases) {
        QCScrollView* view = makeView(Size(400, 400), c.direction);
        view->setContentOffset(c.start);
        down(centre);
        move(centre + c.drag / 4);  // arms the drag
        // Read after the arming move, so that the difference below measures the second move alone.
        const Vec2 armed = view->getContentOffset();
        move(centre + c.drag / 4 + c.drag);
        const Vec2 moved = view->getContentOffset() - armed;
        EXPECT_NEAR(moved.x, (c.expected - c.start).x, 1e-3);
        EXPECT_NEAR(moved.y, (c.expected - c.start).y, 1e-3);
        cancel(centre);
        // The next case puts its view in the same place, so this one has to leave or the two would
        // lie on top of each other.
        view->removeFromParent();
    }
}

TEST_F(QCScrollViewTest, AFlingEndsOnTheNearestPageAndReportsIt) {
    QCScrollView* view = makeView(Size(2000, 200), ScrollView::Direction::HORIZONTAL);
    view->setPagingEnabled(true);
    // The view pages along x only. The page height of 0 is accepted and the row is reported as 0.
    view->setPageSize(Size(320, 0));
    view->setContentOffset(Vec2(-500, 0));
    // Called directly to run the end of a fling without a finger. 500 / 320 = 1.56 rounds to page
    // 2, so the target is -640 and the column is -2. The report comes at once, before the content
    // has moved.
    view->unscheduleDeaccelerateScrolling();
    ASSERT_EQ(pages.reports.size(), 1u);
    EXPECT_EQ(pages.reports[0], std::make_pair(-2, 0));
    // The move to the page is animated: after 6 frames the content is on its way, and after 12 it
    // has arrived.
    frames(6);
    EXPECT_LT(view->getContentOffset().x, -500);
    frames(6);
    EXPECT_FLOAT_EQ(view->getContentOffset().x, -640);

    // A real fling: the finger runs 30 points an event, the fling decays and the view settles on a page.
    pages.reports.clear();
    drag(centre, centre + Vec2(-150, 0), 5);
    // How long the fling decays is not fixed, so the loop waits for the report and gives up after
    // 300 frames.
    for (int i = 0; i < 300 && pages.reports.empty(); ++i)
        frames(1);
    ASSERT_EQ(pages.reports.size(), 1u);
    frames(20);
    const float x = view->getContentOffset().x;
    // The test does not fix which page the fling reaches. It only requires the offset to match the
    // column reported, and the line below requires it to lie further left than before.
    EXPECT_FLOAT_EQ(x, pages.reports[0].first * 320.0f);
    EXPECT_LT(x, -640);
}

TEST_F(QCScrollViewTest, PagingStartsOffAndAFlingThenOnlyBouncesBack) {
    QCScrollView* view = makeView(Size(2000, 200), ScrollView::Direction::HORIZONTAL);
    EXPECT_FALSE(view->isPagingEnabled());
    // Setting a page size must not turn paging on by itself.
    view->setPageSize(Size(320, 0));
    // From offset 0 a drag to the right pulls the content past its bound. The view has to return
    // to exactly 0 without reporting a page.
    drag(centre, centre + Vec2(150, 0), 5);  // past the left end
    frames(120);
    EXPECT_TRUE(pages.reports.empty());
    EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
}

TEST_F(QCScrollViewTest, AFingerLiftedWhileTheViewIsHiddenIsForgotten) {
    // A lifted and a cancelled touch reach the view by different calls, and both must clear the
    // same state.
    for (const bool cancelled : {false, true}) {
        QCScrollView* view = makeView(Size(200, 1000), ScrollView::Direction::VERTICAL);
        view->setContentOffset(Vec2(0, -400));
        down(centre);
        move(centre + Vec2(0, 10));
        move(centre + Vec2(0, 40));
        // Hidden mid-drag: the dispatcher still tells the view how its touch ends.
        view->setVisible(false);
        move(centre + Vec2(0, 80));
        if (cancelled) {
            cancel(centre + Vec2(0, 80));
        } else {
            up(centre + Vec2(0, 80));
        }
        EXPECT_FALSE(view->isDragging());
        EXPECT_FALSE(view->isTouchMoved());
        // Taken after the release, so the check holds whether or not the move made while hidden
        // scrolled the content.
        const Vec2 rest = view->getContentOffset();
        frames(30);
        EXPECT_EQ(view->getContentOffset(), rest) << "no fling from a hidden view";
        view->setVisible(true);
        down(centre);
        EXPECT_TRUE(view->isDragging()) << "the next touch is taken";
        move(centre + Vec2(0, 10));
        move(centre + Vec2(0, 30));
        // The new touch has to cross the threshold afresh: 10 points arm it and the next 20
        // scroll. Had the old drag survived, the first 10 would have counted too.
        EXPECT_EQ(view->getContentOffset(), rest + Vec2(0, 20));
        cancel(centre);
        view->removeFromParent();
    }
}

TEST_F(QCScrollViewTest, TwoFingersOnOnePointZoomNothing) {
    QCScrollView* view = makeView(Size(400, 400), ScrollView::Direction::BOTH);
    // The limits leave room on both sides of 1, so a scale that stays at 1 comes from the pinch
    // and not from a clamp.
    view->setMinScale(0.5f);
    view->setMaxScale(2);
    down(centre, 0);
    down(centre, 1);
    // The fingers start 0 apart, and a scale taken as new distance over old would divide by zero.
    // The finite check below would catch an infinity or NaN reaching the offset.
    move(centre + Vec2(30, 0), 1);
    EXPECT_EQ(view->getZoomScale(), 1);
    EXPECT_TRUE(std::isfinite(view->getContentOffset().x));
    up(centre, 1);
    up(centre, 0);

    // Fingers apart do zoom.
    down(centre - Vec2(20, 0), 0);
    down(centre + Vec2(20, 0), 1);
    // The distance grows from 40 to 80 points, a ratio of 2. The test asks only that the scale
    // rises above 1.
    move(centre + Vec2(60, 0), 1);
    EXPECT_GT(view->getZoomScale(), 1);
    up(centre, 1);
    up(centre, 0);
}

TEST(QCScrollViewPixels, AViewOutsideAnOuterClipDrawsNothing) {
    tembril::test::GLContext context(100, 100);
    ASSERT_TRUE(context.ok()) << context.error();
    {
        // The renderer and views belong to this block, so their references go at its closing
        // brace, before the caches and the director are torn down.
        RefPtr<Renderer> renderer = makeRef<Renderer>();
        renderer->setProjection(Renderer::orthographic(Size(100, 100)));
        // The outer view clips to its left half; the inner one lies in the right half.
        RefPtr<QCScrollView> outer = QCScrollView::create(Size(50, 100));
        QCScrollView* inner = QCScrollView::create(Size(40, 40));
        inner->setPosition(Vec2(55, 30));
        inner->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 40, 40));
        outer->addChild(inner);
        // This view covers x 30 to 70 and the outer clip ends at x 50, so only the strip from 30
        // to 50 may show.
        QCScrollView* overlapping = QCScrollView::create(Size(40, 40));
        overlapping->setPosition(Vec2(30, 30));
        overlapping->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 40, 40));
        outer->addChild(overlapping);

        renderer->clear(Color4F(0, 0, 0, 1));
        outer->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
        // (75, 50) lies inside the inner view, which covers x 55 to 95 and shares nothing with the
        // outer clip. An inner clip that replaced the outer one would show red here.
        EXPECT_EQ(tembril::test::GLContext::pixel(75, 50).r, 0);
        EXPECT_EQ(tembril::test::GLContext::pixel(40, 50).g, 255);
        EXPECT_EQ(tembril::test::GLContext::pixel(60, 50).g, 0) << "only the overlap is drawn";
        // Unclipped, the inner view shows where it is.
        outer->setClippingToBounds(false);
        renderer->clear(Color4F(0, 0, 0, 1));
        outer->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
        // The same pixel turns red once the outer clip is off, which proves that the 0 above came
        // from the clip and not from a misplaced view.
        EXPECT_EQ(tembril::test::GLContext::pixel(75, 50).r, 255);
    }
    // Autoreleased nodes go first, then the singletons, all while the GL context still exists. The
    // second drain takes whatever the shutdown itself left in the pool.
    AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
    ProgramCache::destroyInstance();
    Director::destroyInstance();
    AutoreleasePool::current().drain();
}

}  // namespace
