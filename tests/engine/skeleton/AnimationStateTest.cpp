// Tracks: what plays when, the order of completions, queues fed from inside a completion, holding the last
// pose, clearing, empty animations, and the time scale.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "SkeletonTestData.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"

using engine::skel::AnimationState;
using engine::skel::Skeleton;
using engine::skel::TrackEntry;

// Plays animations on an AnimationState and checks the pose that reaches the skeleton, the entry
// left current on a track and the order of completions. Time passes when a test calls advance(),
// which moves the clocks, runs the completion listeners on the way and then writes the result into
// the skeleton. A listener set in the constructor turns completions into strings in events, so one
// vector comparison shows which entries finished, on which track and in what order. Listeners set
// on single entries add to that record or change the tracks while the advance is still running.
class AnimationStateTest : public ::testing::Test {
protected:
    AnimationStateTest() : data(skeleton_test::testSkeleton()), skeleton(data) {
        state.setCompleteListener([this](TrackEntry* entry) {
            events.push_back("done " + entry->getAnimationName() + "@" + std::to_string(entry->getTrackIndex()));
        });
    }
    const engine::skel::Animation* animation(const char* name) { return data->findAnimation(name); }
    // update() comes first because apply() poses the skeleton from the times it leaves behind; the
    // other way round the pose would lag one step. advance(0) thus writes the current pose without
    // moving time.
    void advance(float dt) {
        state.update(dt);
        state.apply(skeleton);
    }
    // An idle track gives "-", so a test can compare the result without checking getCurrent() for
    // null first.
    std::string playing(int track = 0) {
        const TrackEntry* entry = state.getCurrent(track);
        return entry ? entry->getAnimationName() : "-";
    }

    // Members are built in the order of their declaration, so data has to stand before skeleton,
    // which is constructed from it.
    std::shared_ptr<engine::skel::SkeletonData> data;
    Skeleton skeleton;
    AnimationState state;
    std::vector<std::string> events;
};

TEST_F(AnimationStateTest, ShowsTheSetupPoseUntilSomethingPlays) {
    advance(1);
    EXPECT_EQ(skeleton.bone(2).rotation, 90);
    // On an idle track the delay counts from this call, not from the second already passed: 0.25 +
    // 0.5 - 0.5 leaves nod at 0.25 s, halfway from 90 to 60.
    state.addAnimation(0, animation("nod"), false, 0.5f);
    advance(0.25f);  // still waiting for its delay
    EXPECT_EQ(skeleton.bone(2).rotation, 90);
    advance(0.5f);  // started 0.25 s ago
    EXPECT_FLOAT_EQ(skeleton.bone(2).rotation, 75);
}

TEST_F(AnimationStateTest, HoldsTheLastPoseOfAFinishedAnimation) {
    TrackEntry* entry = state.setAnimation(0, animation("walk"), false);
    advance(0);
    EXPECT_FLOAT_EQ(skeleton.bone(1).y, 10);  // the first pose, before any time passes
    advance(1.9f);
    EXPECT_TRUE(events.empty());
    advance(0.2f);
    EXPECT_EQ(events, std::vector<std::string>{"done walk@0"});
    // Five more seconds run far past the end at 2. The entry has to stay current with its
    // animation time held there, or the final pose would be lost.
    for (int frame = 0; frame < 5; ++frame)
        advance(1);
    EXPECT_EQ(events.size(), 1u);  // completes once
    EXPECT_EQ(state.getCurrent(0), entry);
    EXPECT_FLOAT_EQ(skeleton.bone(1).y, 30);
    EXPECT_FLOAT_EQ(skeleton.slot(0).opacity, 0);
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 2);
}

TEST_F(AnimationStateTest, LoopsCompleteAtEveryLoopAndWrapTheirTime) {
    TrackEntry* entry = state.setAnimation(0, animation("nod"), true);
    int ownCompletions = 0;
    entry->setCompleteListener([&](TrackEntry*) { ++ownCompletions; });
    advance(0.4f);
    advance(0.2f);  // crosses 0.5
    EXPECT_EQ(ownCompletions, 1);
    // 0.4 + 0.2 = 0.6 wraps to 0.1, and nod turns 60 degrees a second, so the head stands at 90 -
    // 6 = 84.
    EXPECT_NEAR(entry->getAnimationTime(), 0.1f, 1e-5);
    EXPECT_NEAR(skeleton.bone(2).rotation, 84, 1e-3);
    advance(0.5f);  // 1.1: the second loop ended
    EXPECT_EQ(ownCompletions, 2);
    // From 1.1 to 3.1 the track passes the loop ends at 1.5, 2, 2.5 and 3, so a listener cannot
    // count loops by its calls.
    advance(2.0f);  // four loops in one long frame count once
    EXPECT_EQ(ownCompletions, 3);
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(AnimationStateTest, QueuedEntriesFollowInOrderWithTheirDelay) {
    state.setAnimation(1, animation("nod"), false);
    state.addAnimation(1, animation("instant"), false, 0);
    state.addAnimation(1, animation("walk"), false, 0.25f);
    advance(0.6f);  // nod ends at 0.5; the instant animation takes the last 0.1 s and completes at once
    EXPECT_EQ(events, (std::vector<std::string>{"done nod@1", "done instant@1"}));
    EXPECT_EQ(playing(1), "instant");
    advance(0.2f);  // walk starts 0.25 s after the instant one ended, at 0.75
    EXPECT_EQ(playing(1), "walk");
    // 0.6 + 0.2 - 0.75 = 0.05 s, and walk moves the torso 10 units a second along x, which gives
    // 0.5.
    EXPECT_NEAR(state.getCurrent(1)->getTrackTime(), 0.05f, 1e-5);
    EXPECT_NEAR(skeleton.bone(1).x, 0.5f, 1e-4);
    advance(3);
    EXPECT_EQ(events.back(), "done walk@1");
    EXPECT_EQ(events.size(), 3u);
}

TEST_F(AnimationStateTest, EntryListenersRunBeforeTheGeneralOne) {
    TrackEntry* entry = state.setAnimation(0, animation("nod"), false);
    entry->setCompleteListener([this](TrackEntry* done) { events.push_back("own " + done->getAnimationName()); });
    advance(1);
    EXPECT_EQ(events, (std::vector<std::string>{"own nod", "done nod@0"}));
}

TEST_F(AnimationStateTest, HigherTracksWinAndCompleteLater) {
    // Both key the head's rotation: walk 45 at its end, nod 60.
    state.setAnimation(0, animation("nod"), false);
    state.setAnimation(1, animation("walk"), false);
    advance(3);
    EXPECT_FLOAT_EQ(skeleton.bone(2).rotation, 45);
    EXPECT_EQ(events, (std::vector<std::string>{"done nod@0", "done walk@1"}));
    // With the animations swapped, nod ends 1.5 s before walk yet reports last: within one step
    // completions go by track, not by end time.
    state.setAnimation(0, animation("walk"), false);
    state.setAnimation(1, animation("nod"), false);
    advance(3);
    EXPECT_FLOAT_EQ(skeleton.bone(2).rotation, 60);
    EXPECT_EQ(events.back(), "done nod@1");
}

TEST_F(AnimationStateTest, AListenerCanQueueMoreInsideTheAdvance) {
    // Endless alternation, the way a caller cycles two animations: each completion queues the pair again.
    std::function<void()> queuePair = [&] {
        state.addAnimation(0, animation("nod"), false, 0);
        // The listener sits on the second of the pair, so a new pair is queued once the old one
        // has run out. It holds queuePair by reference, which must therefore outlive the frames
        // below.
        state.addAnimation(0, animation("walk"), false, 0)->setCompleteListener([&](TrackEntry*) { queuePair(); });
    };
    state.setAnimation(0, animation("instant"), false);
    queuePair();
    for (int frame = 0; frame < 60 * 6; ++frame)
        advance(1.0f / 60);
    // 6 s: instant, then nod (0.5) + walk (2) twice, and the third nod running at 5.0 to 5.5.
    const std::vector<std::string> expected = {"done instant@0", "done nod@0",  "done walk@0",
                                               "done nod@0",     "done walk@0", "done nod@0"};
    EXPECT_EQ(events, expected);
    EXPECT_EQ(playing(), "walk");
    EXPECT_NEAR(state.getCurrent(0)->getTrackTime(), 0.5f, 1e-3);  // no time lost at the hand-overs
}

TEST_F(AnimationStateTest, AListenerCanReplaceOrClearItsOwnTrack) {
    TrackEntry* first = state.setAnimation(0, animation("nod"), false);
    state.addAnimation(0, animation("walk"), false, 0);
    // This replaces the entry whose completion is still being reported. The general listener runs
    // afterwards and reads the name and track from the old entry, which has to stay alive until
    // then.
    first->setCompleteListener([&](TrackEntry*) { state.setAnimation(0, animation("hold"), false); });
    advance(0.6f);
    EXPECT_EQ(playing(), "hold");                             // the queue went with the replaced entry
    EXPECT_FLOAT_EQ(state.getCurrent(0)->getTrackTime(), 0);  // it first advances in the next update
    state.getCurrent(0)->setCompleteListener([&](TrackEntry*) { state.clearTracks(); });
    advance(3);
    EXPECT_EQ(playing(), "-");
    EXPECT_EQ(events, (std::vector<std::string>{"done nod@0", "done hold@0"}));
}

TEST_F(AnimationStateTest, ClearingKeepsThePoseAndEmptyAnimationsRestoreTheSetup) {
    state.setAnimation(0, animation("walk"), false);
    state.setAnimation(1, animation("nod"), false);
    advance(1);
    state.clearTrack(0);
    // Nothing keys the torso's height any more, and apply() does not reset what is left unkeyed,
    // so walk's 30 stays.
    advance(1);
    EXPECT_FLOAT_EQ(skeleton.bone(1).y, 30);
    EXPECT_FLOAT_EQ(skeleton.bone(2).rotation, 60);
    state.setAnimation(0, animation("walk"), false);
    advance(0.5f);
    state.setEmptyAnimations();
    // The skeleton is reached through apply(), so the setup values show after a step, even one of
    // zero length.
    advance(0);
    EXPECT_FLOAT_EQ(skeleton.bone(1).y, 10);
    EXPECT_FLOAT_EQ(skeleton.bone(2).rotation, 90);
    EXPECT_EQ(skeleton.slot(1).attachmentName, "head");
    EXPECT_FLOAT_EQ(skeleton.slot(0).opacity, 1);
    EXPECT_TRUE(state.getCurrent(1)->isEmptyAnimation());
}

TEST_F(AnimationStateTest, RefusesMissingAnimationsAndBadTracks) {
    EXPECT_FALSE(state.setAnimation(0, nullptr, false));
    EXPECT_FALSE(state.addAnimation(0, nullptr, true, 0));
    EXPECT_FALSE(state.setAnimation(-1, animation("nod"), false));
    // kMaxTracks is itself the first index out of range. The refused calls also create no track,
    // as the count of 0 shows.
    EXPECT_FALSE(state.setAnimation(AnimationState::kMaxTracks, animation("nod"), false));
    EXPECT_EQ(state.trackCount(), 0);
    state.clearTrack(5000);
    EXPECT_FALSE(state.getCurrent(-3));
}

TEST_F(AnimationStateTest, TimeScaleSpeedsTheAdvanceAndBadStepsCountAsZero) {
    TrackEntry* entry = state.setAnimation(0, animation("walk"), false);
    state.setTimeScale(2);
    advance(0.25f);
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.5f);
    advance(-1);
    // NaN compares false with every number, so a plain test for dt < 0 would let it through, and
    // once added to the track time it would stay there.
    advance(std::nanf(""));
    EXPECT_FLOAT_EQ(entry->getTrackTime(), 0.5f);
}
