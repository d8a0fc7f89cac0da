// Sampling keyed timelines and posing a skeleton: values between and around keys, each keyed property, the
// setup pose, skins and the world transforms of a bone chain.
#include <gtest/gtest.h>

#include "SkeletonTestData.h"
#include "engine/skeleton/Skeleton.h"

using engine::skel::Curve;
using engine::skel::Keyframe;
using engine::skel::sampleKeys;
using engine::skel::Skeleton;

TEST(SkeletonTimeline, SamplesBetweenAroundAndOnKeys) {
    const std::vector<Keyframe> keys = {
        {1, 10, -10, Curve::Linear}, {2, 20, -20, Curve::Stepped}, {3, 0, 0, Curve::Linear},
        {3, 50, 0, Curve::Linear},   {4, 100, 8, Curve::Linear},
    };
    const struct {
        float time, a, b;
    } samples[] = {
        {0, 10, -10},  // before the first key: the first key's value
        {1, 10, -10},  {1.5f, 15, -15}, {1.75f, 17.5f, -17.5f},
        {2, 20, -20},  {2.9f, 20, -20},  // a stepped key holds until the next
        {3, 50, 0},                      // of keys at the same time the last counts
        {3.5f, 75, 4}, {4, 100, 8},     {9, 100, 8},
    };
    for (const auto& sample : samples) {
        const Keyframe value = sampleKeys(keys, sample.time);
        EXPECT_FLOAT_EQ(value.a, sample.a) << sample.time;
        EXPECT_FLOAT_EQ(value.b, sample.b) << sample.time;
    }
}

class SkeletonPose : public ::testing::Test {
protected:
    SkeletonPose() : data(skeleton_test::testSkeleton()), skeleton(data) {}
    void pose(const char* animation, float time) { data->findAnimation(animation)->apply(skeleton, time); }

    std::shared_ptr<engine::skel::SkeletonData> data;
    Skeleton skeleton;
};

TEST_F(SkeletonPose, StartsInTheSetupPose) {
    EXPECT_EQ(skeleton.bone(1).y, 10);
    EXPECT_EQ(skeleton.bone(2).rotation, 90);
    EXPECT_EQ(skeleton.slot(0).attachmentName, "body");
    EXPECT_TRUE(skeleton.slot(0).attachment);
    EXPECT_EQ(skeleton.slot(1).opacity, 0.5f);
    EXPECT_FALSE(skeleton.slot(2).attachment);
}

TEST_F(SkeletonPose, AnimationKeysEveryProperty) {
    const struct {
        float time;
        float x, y, scaleX, rotation, bodyOpacity;
        const char* head;
        const char* eye;
    } rows[] = {
        {0, 0, 10, 1, 0, 1, "head", ""},  // scale keyed from 0.5 and the eye from 0.25: setup before
        {0.25f, 2.5f, 15, 1, 0, 0.875f, "head", "eye"},
        {0.5f, 5, 20, 2, 45, 0.75f, "head", "eye"},
        {1, 10, 30, 2, 45, 0.5f, "closed", "eye"},
        {1.5f, 10, 30, 2, 45, 0.25f, "", "eye"},
        {2, 10, 30, 2, 45, 0, "", "eye"},
    };
    for (const auto& row : rows) {
        pose("walk", row.time);
        EXPECT_FLOAT_EQ(skeleton.bone(1).x, row.x) << row.time;
        EXPECT_FLOAT_EQ(skeleton.bone(1).y, row.y) << row.time;
        EXPECT_FLOAT_EQ(skeleton.bone(1).scaleX, row.scaleX) << row.time;
        EXPECT_FLOAT_EQ(skeleton.bone(2).rotation, row.rotation) << row.time;
        EXPECT_FLOAT_EQ(skeleton.slot(0).opacity, row.bodyOpacity) << row.time;
        EXPECT_EQ(skeleton.slot(1).attachmentName, row.head) << row.time;
        EXPECT_EQ(skeleton.slot(1).attachment != nullptr, *row.head != 0) << row.time;
        EXPECT_EQ(skeleton.slot(2).attachmentName, row.eye) << row.time;
    }
    EXPECT_EQ(skeleton.slot(1).opacity, 0.5f);  // not keyed: untouched
}

TEST_F(SkeletonPose, SetupPoseUndoesAnAnimation) {
    pose("walk", 1.5f);
    skeleton.setToSetupPose();
    EXPECT_EQ(skeleton.bone(1).x, 0);
    EXPECT_EQ(skeleton.bone(1).scaleY, 1);
    EXPECT_EQ(skeleton.bone(2).rotation, 90);
    EXPECT_EQ(skeleton.slot(0).opacity, 1);
    EXPECT_EQ(skeleton.slot(1).attachmentName, "head");
    EXPECT_EQ(skeleton.slot(2).attachmentName, "");
}

TEST_F(SkeletonPose, ChainedBonesComposeTheirTransforms) {
    skeleton.updateWorldTransform();
    // The head sits 20 above the torso, which sits 10 above the root, turned a quarter counter-clockwise.
    float corners[8];
    ASSERT_TRUE(skeleton.slotCorners(1, corners));
    // The head's bottom-left (-8, -8) turns to (8, -8), then moves up by 30.
    EXPECT_NEAR(corners[0], 8, 1e-4);
    EXPECT_NEAR(corners[1], 22, 1e-4);
    EXPECT_FALSE(skeleton.slotCorners(2, corners));

    skeleton.bone(1).scaleX = 2;
    skeleton.bone(1).x = 5;
    skeleton.updateWorldTransform();
    ASSERT_TRUE(skeleton.slotCorners(0, corners));
    EXPECT_NEAR(corners[0], 5 - 32, 1e-4);  // the torso's part is twice as wide
    EXPECT_NEAR(corners[1], 10 - 16, 1e-4);
}

TEST_F(SkeletonPose, SkinsReplaceAttachmentsAndFallBackToTheDefault) {
    const auto* plainHead = skeleton.slot(1).attachment;
    ASSERT_TRUE(skeleton.setSkin("blue"));
    EXPECT_NE(skeleton.slot(1).attachment, plainHead);
    EXPECT_EQ(skeleton.slot(1).attachment->region, data->atlas->findRegion("body"));
    EXPECT_TRUE(skeleton.slot(0).attachment);  // the blue skin has no body: the default's stays
    EXPECT_FALSE(skeleton.setSkin("green"));
    EXPECT_EQ(skeleton.skin()->name, "blue");
    ASSERT_TRUE(skeleton.setSkin("default"));
    EXPECT_EQ(skeleton.slot(1).attachment, plainHead);
}
