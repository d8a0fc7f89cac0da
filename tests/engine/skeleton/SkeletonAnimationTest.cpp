// The skeleton node: loading with a scale, names that are not there, the manual and the per-frame advance,
// listeners that change the node inside the advance, and the pixels its parts cover.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "SkeletonTestData.h"
#include "engine/core/Director.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

using engine::RefPtr;
using engine::SkeletonAnimation;
using skeleton_test::fixture;

namespace {

// Drives SkeletonAnimation nodes built from the twopart fixture files, first through their calls
// alone, then inside a running scene, and last by reading back drawn pixels. Time reaches a node
// either by a direct update() or by the Director's main loop, and both ways run the completion
// listeners inside the advance. The drawing tests step time by hand and visit the node without a
// scene, so a frame shows exactly the pose the test set up. The Director and the caches are shared
// singletons, so the tests that use them destroy them at the end.
RefPtr<SkeletonAnimation> twoPart(const char* data = "twopart.json", float scale = 1) {
    return RefPtr<SkeletonAnimation>(
        SkeletonAnimation::createWithFiles(fixture(data), fixture("twopart.atlas"), scale));
}

}  // namespace

TEST(SkeletonAnimation, LoadsEitherFormWithAScaleAndTellsDurations) {
    for (const char* data : {"twopart.json", "twopart.skel"}) {
        const auto node = twoPart(data, 2);
        ASSERT_TRUE(node->isLoaded()) << data;
        // The arm is 30 from the root in the files, so a scale of 2 gives 60. Durations are times
        // and stay as they are.
        EXPECT_FLOAT_EQ(node->getSkeleton()->bone(1).x, 60) << data;
        EXPECT_FLOAT_EQ(node->getDuration("reach"), 1);
        EXPECT_FLOAT_EQ(node->getDuration("vanish"), 0.5f);
        EXPECT_EQ(node->getAnimationNames(), (std::vector<std::string>{"reach", "vanish"}));
    }
}

TEST(SkeletonAnimation, ReportsUnknownNamesWithAnEmptyResult) {
    const auto node = twoPart();
    // reach is started first so that the refused calls below have a current entry they could
    // wrongly replace.
    ASSERT_TRUE(node->setAnimation(0, "reach", false));
    EXPECT_FALSE(node->setAnimation(0, "jump", false));
    EXPECT_FALSE(node->addAnimation(0, "jump", false));
    EXPECT_FALSE(node->setAnimation(-1, "reach", false));
    EXPECT_EQ(node->getCurrent(0)->getAnimationName(), "reach");  // a refused call changes nothing
    EXPECT_FALSE(node->findAnimation("jump"));
    EXPECT_EQ(node->getDuration("jump"), 0);
    EXPECT_FALSE(node->setSkin("winter"));
}

TEST(SkeletonAnimation, AFailedLoadLeavesAnEmptyNodeThatTakesEveryCall) {
    const RefPtr<SkeletonAnimation> node(
        SkeletonAnimation::createWithFiles(fixture("none.skel"), fixture("twopart.atlas")));
    // Creation gives a node even when loading fails, so a caller has to ask isLoaded() rather than
    // test the pointer.
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->isLoaded());
    EXPECT_FALSE(node->setAnimation(0, "reach", true));
    EXPECT_FALSE(node->addAnimation(1, "reach", true, 1));
    EXPECT_FALSE(node->setEmptyAnimation(0));
    // These calls return nothing; the check is that they run through with no skeleton behind them.
    node->setEmptyAnimations();
    node->clearTracks();
    node->setToSetupPose();
    node->update(1);
    EXPECT_FALSE(node->getCurrent());
    EXPECT_EQ(node->getDuration("reach"), 0);
    // A good load later brings it to life.
    EXPECT_TRUE(node->loadFiles(fixture("twopart.skel"), fixture("twopart.atlas")));
    EXPECT_TRUE(node->setAnimation(0, "reach", true));
}

TEST(SkeletonAnimation, RebuildsOnceBothFilesAreSet) {
    const RefPtr<SkeletonAnimation> node(SkeletonAnimation::create());
    // One name is not enough to build from, so loading waits for the other. Once both are known, a
    // changed name loads again at once, as the later switch to the JSON file shows.
    node->setDataFile(fixture("twopart.skel"));
    EXPECT_FALSE(node->isLoaded());
    node->setAtlasFile(fixture("twopart.atlas"));
    ASSERT_TRUE(node->isLoaded());
    node->setAnimation(0, "reach", false);
    node->setDataFile(fixture("twopart.json"));
    EXPECT_TRUE(node->isLoaded());
    EXPECT_FALSE(node->getCurrent(0));  // a rebuild starts from the setup pose with no tracks
}

TEST(SkeletonAnimation, ManualAdvanceRunsListenersThatQueueMore) {
    const auto node = twoPart();
    std::vector<std::string> order;
    node->setCompleteListener(
        [&](SkeletonAnimation::TrackEntry* entry) { order.push_back(entry->getAnimationName()); });
    SkeletonAnimation::TrackEntry* first = node->setAnimation(1, "vanish", false);
    first->setCompleteListener([&](SkeletonAnimation::TrackEntry*) {
        order.push_back("queue reach");
        node->addAnimation(1, "reach", false);
    });
    node->update(0.75f);  // vanish ends at 0.5; reach takes over the last 0.25 s in the same advance
    EXPECT_EQ(order, (std::vector<std::string>{"queue reach", "vanish"}));
    ASSERT_EQ(node->getCurrent(1)->getAnimationName(), "reach");
    // The step leaves 0.75 - 0.5 = 0.25 s for reach, which lifts the arm 30 in one second: 7.5.
    EXPECT_FLOAT_EQ(node->getSkeleton()->bone(1).y, 7.5f);
    node->update(1);
    EXPECT_EQ(order.back(), "reach");
    EXPECT_FLOAT_EQ(node->getSkeleton()->bone(1).y, 30);  // held
}

TEST(SkeletonAnimation, AdvancesEveryFrameOnlyWhileInTheRunningScene) {
    engine::Director* director = engine::Director::getInstance();
    RefPtr<engine::Scene> scene(engine::Scene::create());
    director->runWithScene(scene);
    auto node = twoPart();
    node->setAnimation(0, "reach", true);
    director->mainLoop(0.1f, false);
    EXPECT_FLOAT_EQ(node->getCurrent()->getTrackTime(), 0);  // off the scene: it waits
    // The test has not called scheduleUpdate() so far: joining the running scene is enough to
    // start the advance, and the two frames give 0.1 + 0.1 = 0.2.
    scene->addChild(node);
    director->mainLoop(0.1f, false);
    director->mainLoop(0.1f, false);
    EXPECT_NEAR(node->getCurrent()->getTrackTime(), 0.2f, 1e-5);
    node->unscheduleUpdate();
    director->mainLoop(0.1f, false);
    EXPECT_NEAR(node->getCurrent()->getTrackTime(), 0.2f, 1e-5);

    // A listener that removes its own node, inside the frame's advance.
    node->scheduleUpdate();
    // The listener is stored with the node's own track, so capturing a RefPtr would make the node
    // hold itself and it would never be freed.
    SkeletonAnimation* raw = node.get();
    node->setAnimation(0, "vanish", false)->setCompleteListener([raw](SkeletonAnimation::TrackEntry*) {
        raw->removeFromParent();
    });
    const engine::WeakPtr<SkeletonAnimation> watch(node.get());
    node = nullptr;  // the scene holds it alone now
    // 40 frames of 1/60 s make about 0.67 s, enough to pass the end of vanish at 0.5. The removal
    // drops the scene's reference while the node is still advancing, so the node must survive
    // until that advance returns.
    for (int frame = 0; frame < 40; ++frame)
        director->mainLoop(1.0f / 60, false);
    EXPECT_FALSE(watch);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    engine::Director::destroyInstance();
}

// Gives a drawing test a 100 x 100 context and a projection of the same size, so one unit is one
// pixel and y grows upwards. The context is a member and so lasts from construction until after
// TearDown().
class SkeletonDrawing : public ::testing::Test {
protected:
    static constexpr int kSide = 100;
    SkeletonDrawing() : context(kSide, kSide) {}
    void SetUp() override {
        ASSERT_TRUE(context.ok()) << context.error();
        renderer = new engine::Renderer();
        renderer->setProjection(engine::Renderer::orthographic(engine::Size(kSide, kSide)));
    }
    void TearDown() override {
        // Everything that holds GL objects goes while the context is still current.
        engine::AutoreleasePool::current().drain();
        // TearDown() runs even when SetUp() stopped at its assertion, and then no renderer was
        // made.
        if (renderer) renderer->release();
        engine::TextureCache::destroyInstance();
        engine::ProgramCache::destroyInstance();
        engine::Director::destroyInstance();
        engine::AutoreleasePool::current().drain();
    }
    // Clears to black first, so a pixel that reads (0, 0, 0) was covered by nothing in this frame,
    // whatever an earlier one drew. No time passes here; tests call update() themselves.
    void drawFrame(SkeletonAnimation* node) {
        renderer->clear(engine::Color4F(0, 0, 0, 1));
        node->visit(renderer, engine::Mat4(1.0f), 0);
        renderer->render();
    }
    static engine::Color4B at(int x, int y) { return tembril::test::GLContext::pixel(x, y); }

    tembril::test::GLContext context;
    engine::Renderer* renderer = nullptr;
};

// A tolerance of 2 per channel absorbs the rounding of blended colours, such as half of 255. Alpha
// is not compared.
MATCHER_P3(Rgb, r, g, b, "") {
    return std::abs(arg.r - r) <= 2 && std::abs(arg.g - g) <= 2 && std::abs(arg.b - b) <= 2;
}

TEST_F(SkeletonDrawing, DrawsItsPartsWhereTheSkeletonPutsThem) {
    const auto node = twoPart("twopart.skel");
    node->setPosition(40, 40);
    drawFrame(node);
    // The setup pose: red 20 x 20 round (40, 40), blue 10 x 10 round (70, 40); its trimmed margin stays empty.
    EXPECT_THAT(at(40, 40), Rgb(255, 0, 0));
    EXPECT_THAT(at(31, 49), Rgb(255, 0, 0));
    EXPECT_THAT(at(28, 40), Rgb(0, 0, 0));
    EXPECT_THAT(at(70, 40), Rgb(0, 0, 255));
    EXPECT_THAT(at(66, 44), Rgb(0, 0, 255));
    // The untrimmed 16 x 16 box spans 62 to 78, but the picture fills just 65 to 75, so 63 and 77
    // lie in the margin.
    EXPECT_THAT(at(63, 40), Rgb(0, 0, 0));
    EXPECT_THAT(at(77, 40), Rgb(0, 0, 0));
    EXPECT_EQ(renderer->getDrawCalls(), 1u);  // both parts share one page

    node->setAnimation(0, "reach", false);
    node->update(2);  // finished: holds the arm 30 higher
    drawFrame(node);
    EXPECT_THAT(at(70, 40), Rgb(0, 0, 0));
    EXPECT_THAT(at(70, 70), Rgb(0, 0, 255));

    // Track 1 leaves reach on track 0, which goes on holding the arm up. That is why blue is
    // looked for at (70, 70) below.
    node->setAnimation(1, "vanish", false);
    node->update(0.25f);  // red half faded
    drawFrame(node);
    EXPECT_THAT(at(40, 40), Rgb(128, 0, 0));
    node->update(0.25f);  // blue switched off, red gone
    drawFrame(node);
    EXPECT_THAT(at(40, 40), Rgb(0, 0, 0));
    EXPECT_THAT(at(70, 70), Rgb(0, 0, 0));

    node->setEmptyAnimations();
    // A zero step poses the skeleton again; without it the frame would still show the held arm and
    // the faded parts.
    node->update(0);
    drawFrame(node);
    EXPECT_THAT(at(40, 40), Rgb(255, 0, 0));
    EXPECT_THAT(at(70, 40), Rgb(0, 0, 255));
}

TEST_F(SkeletonDrawing, NodeOpacityAndAMissingPageAreHonoured) {
    const auto node = twoPart();
    node->setPosition(40, 40);
    node->setOpacity(128);
    drawFrame(node);
    EXPECT_THAT(at(40, 40), Rgb(128, 0, 0));

    // An atlas whose page picture is missing: the skeleton loads, and draws nothing.
    const std::string atlas = tembril::test::dataDir() + "lost.atlas";
    {
        // The inner block closes the stream, which flushes the text to disk before the atlas is
        // loaded.
        std::ofstream out(atlas);
        out << "tembril-atlas 1\npage lost0.png 32 20\nregion blue x=22 y=0 w=10 h=10 ox=3 oy=3 ow=16 oh=16\n"
               "region red x=0 y=0 w=20 h=20\n";
    }
    const RefPtr<SkeletonAnimation> lost(SkeletonAnimation::createWithFiles(fixture("twopart.json"), atlas));
    ASSERT_TRUE(lost->isLoaded());
    lost->setPosition(40, 40);
    drawFrame(lost);
    // The second frame checks that drawing again after the page was not found behaves the same.
    drawFrame(lost);
    EXPECT_THAT(at(40, 40), Rgb(0, 0, 0));
}
