// The skeleton-frame property: the keyframe action plays the named animation, the immediate setting shows its
// first pose standing still, and "Null" empties the skeleton.
#include <gtest/gtest.h>

#include "TimelineFixture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "kelream/timeline/KELTimelineActions.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

// Sets the "frame" property on a skeleton loaded from the assets and reads animation track 0 to
// see what is playing. The value is a map of animation name, progress and loop flag, and one test
// sends it through a keyframe of a running sequence while the other hands it straight to
// setAnimatedProperty. Loading needs a GL context, so the fixture checks that before anything
// else.
engine::Value skeletonFrame(const char* animation, bool loop) {
    return engine::Value(engine::ValueMap{
        {"animation", engine::Value(animation)}, {"progress", engine::Value(0.5f)}, {"loop", engine::Value(loop)}});
}

class SkeletonFrameTest : public TimelineTest {
protected:
    void SetUp() override {
        // A fatal failure here also keeps the test body from running, so the tests can use
        // `skeleton` without checking it.
        ASSERT_TRUE(gl.ok()) << gl.error();
        TimelineTest::SetUp();
        const std::string folder = assetsDir() + "/res/skeletons/";
        skeleton = engine::SkeletonAnimation::createWithFiles(folder + "lantern.skel", folder + "lantern.atlas");
        ASSERT_TRUE(skeleton && skeleton->isLoaded());
        root->addChild(skeleton);
    }

    // As a member it exists before SetUp loads the skeleton and is still there during TearDown.
    GLContext gl{64, 64};
    engine::SkeletonAnimation* skeleton = nullptr;
};

TEST_F(SkeletonFrameTest, AFrameKeyframePlaysTheNamedAnimation) {
    addSequence("s", 0, 1);
    animate(skeleton, 0, track("frame", {keyframe(0.2f, skeletonFrame("sway", true))}));
    timeline->runAnimationsForSequenceNamed("s");
    frame(0);
    // At 0.1 s the key at 0.2 s is still ahead, so the track must be empty; the next 0.15 s
    // reaches 0.25 s and passes it.
    play(0.1f);
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    play(0.15f);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "sway");
    EXPECT_TRUE(skeleton->getCurrent(0)->getLoop());
}

TEST_F(SkeletonFrameTest, TheImmediateFrameShowsTheFirstPoseAndNullEmptiesIt) {
    timeline->setAnimatedProperty("frame", skeleton, skeletonFrame("sway", true), nullptr, 0);
    // The pose is set without a track entry, which is what standing still means here, even though
    // the value asks for looping.
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);
    // Driven by hand, without an action manager, to put a real animation on the track; otherwise
    // "Null" would have nothing to clear.
    SkelActionInstant* play = SkelActionInstant::create({"drop", 0, false});
    play->startWithTarget(skeleton);
    play->update(1);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    timeline->setAnimatedProperty("frame", skeleton, skeletonFrame("Null", false), nullptr, 0);
    const auto* current = skeleton->getCurrent(0);
    // Either an empty track or an entry holding the empty animation counts as cleared.
    EXPECT_TRUE(current == nullptr || current->isEmptyAnimation());
}

}  // namespace
}  // namespace tembril::test
