// The launch stage: the launch, frames, taps and the loading screen's members.
#include "support/LaunchStage.h"

#include "app/StartGame.h"
#include "app/WXController.h"
#include "app/WXLoadingView.h"
#include "engine/core/Director.h"
#include "engine/core/Event.h"
#include "engine/core/EventDispatcher.h"
#include "engine/render/GLProgram.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/Sprite.h"
#include "support/Fingers.h"
#include "support/Frames.h"

namespace tembril::test {
namespace {

// Bounds `untilLoaded` by frames, so a load that never completes fails the test instead of hanging
// it.
constexpr int kLoadingFrameLimit = 600;

// One finger: the dispatcher knows a touch by its object, so its end must come on the object it began with.
engine::RefPtr<engine::Touch> g_finger;

/// The middle of the node in window pixels.
engine::Vec2 middleOf(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    const engine::Vec2 world = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
    return engine::Director::getInstance()->convertToUI(world);
}

// The middle is worked out afresh for each event, so the finger follows a node that has moved
// since it went down. BEGAN starts a new touch object; a later event reuses it.
void send(engine::EventTouch::EventCode code, engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const engine::Vec2 point = middleOf(node);
    if (code == engine::EventTouch::EventCode::BEGAN || !g_finger) g_finger = engine::makeRef<engine::Touch>();
    g_finger->setTouchInfo(0, point.x, point.y);
    dispatchTouch(engine::Director::getInstance(), code, g_finger.get());
}

}  // namespace

void LaunchStage::SetUp() {
    // The context comes before any launch, since the launch needs a current GL context for its
    // graphics.
    context = std::make_unique<GLContext>(64, 64);
    ASSERT_TRUE(context->ok()) << context->error();
}

void LaunchStage::TearDown() {
    // `g_finger` belongs to the file, not the fixture, so it would otherwise carry over into the
    // next test. The director goes before the caches its scenes draw from, and the pool is drained
    // last to release what the teardown itself left there. `context` is not reset here, so GL is
    // still available throughout.
    g_finger = nullptr;
    view = nullptr;
    engine::Director::destroyInstance();
    engine::SpriteFrameCache::destroyInstance();
    engine::TextureCache::destroyInstance();
    engine::ProgramCache::destroyInstance();
    engine::AutoreleasePool::current().drain();
}

void LaunchStage::launch(float width, float height) {
    app.initGLContextAttrs();
    // A second launch in the same test reuses the view, so its `width` and `height` have no
    // effect.
    if (!view) view = engine::makeRef<PhoneView>(width, height);
    engine::Director::getInstance()->setOpenGLView(view.get());
    ASSERT_TRUE(app.applicationDidFinishLaunching());
}

void LaunchStage::frames(int count) {
    for (int i = 0; i < count; ++i) {
        // Finishing the loads first makes their results ready for the frame that follows, so a
        // test does not depend on how fast the loading threads are. `runFrameWithoutLoads` leaves
        // this out for tests that need a load still pending.
        engine::TextureCache::getInstance()->finishBackgroundLoads();
        runFrame();
    }
}

void LaunchStage::runFrameWithoutLoads() {
    runFrame();
}

void LaunchStage::untilLoaded() {
    for (int i = 0; i < kLoadingFrameLimit; ++i) {
        const WXLoadingView* view = loading();
        // `loaded() >= total()` alone would hold at 0 of 0, before there is anything to load, so
        // the total must be positive. The view is fetched again on each pass because it may not
        // exist yet.
        if (view && view->total() > 0 && view->loaded() >= view->total()) return;
        frames(1);
    }
    FAIL() << "the loading screen did not finish";
}

void LaunchStage::tap(engine::Node* node) {
    ASSERT_NE(node, nullptr);
    // The finger lifts where it went down: the frame between may remove the node, as a tap on a real screen can.
    const engine::Vec2 point = middleOf(node);
    fingerAt(engine::EventTouch::EventCode::BEGAN, point);
    frames(1);
    fingerAt(engine::EventTouch::EventCode::ENDED, point);
    frames(1);
}

void LaunchStage::fingerDown(engine::Node* node) {
    send(engine::EventTouch::EventCode::BEGAN, node);
}

void LaunchStage::fingerUp(engine::Node* node) {
    send(engine::EventTouch::EventCode::ENDED, node);
}

// Takes window pixels as they are, so it needs no node and also serves where one has disappeared.
void LaunchStage::fingerAt(engine::EventTouch::EventCode code, const engine::Vec2& windowPoint) {
    if (code == engine::EventTouch::EventCode::BEGAN || !g_finger) g_finger = engine::makeRef<engine::Touch>();
    g_finger->setTouchInfo(0, windowPoint.x, windowPoint.y);
    dispatchTouch(engine::Director::getInstance(), code, g_finger.get());
}

WXLoadingView* LaunchStage::loading() {
    return wx_Ctrl ? wx_Ctrl->loadingView() : nullptr;
}

engine::Node* LaunchStage::member(const std::string& name) {
    WXLoadingView* view = loading();
    engine::Node* node = view ? view->getMember(name) : nullptr;
    // An EXPECT, because gtest's fatal assertions can't be used in a function that returns a
    // value. The caller still receives the null and has to cope with it.
    EXPECT_NE(node, nullptr) << name;
    return node;
}

std::string LaunchStage::frameName(const engine::Sprite* sprite) {
    // A missing sprite and a sprite without a frame both give an empty name, so a comparison in a
    // test fails instead of crashing.
    if (!sprite || !sprite->getDisplayedFrame()) return {};
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameName(sprite->getDisplayedFrame());
}

}  // namespace tembril::test
