// The scheduler's promises, on a scheduler of its own: keys, re-arming, next-frame delays, remainders,
// priorities, pausing, the main-thread queue and keeping targets alive.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/core/Scheduler.h"

using namespace engine;

namespace {

// Drives a bare scheduler by hand, with no director: a test registers callbacks under a target and
// a key, then frames() calls update with a fixed step and the test checks what ran. Time passes
// only through those calls, so results don't depend on the speed of the machine. Within one
// update, per-frame updates run before timers, an order that several tests rely on.
constexpr float kFrame = 1.0f / 60;

class Target : public Ref {};

class SchedulerTest : public ::testing::Test {
protected:
    void frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i)
            scheduler->update(dt);
    }
    RefPtr<Scheduler> scheduler = makeRef<Scheduler>();
    // Only the address matters: it identifies the owner of the timers, and the value is never
    // read.
    int target = 0;
};

}  // namespace

// The second call is ignored while the key is pending. After 3 + 4 frames about 0.117 s have
// passed, enough for the first deadline of 0.1 s; had the second call replaced it, nothing would
// have fired yet.
TEST_F(SchedulerTest, SchedulingAPendingKeyKeepsTheFirstCallbackAndDeadline) {
    std::vector<std::string> calls;
    scheduler->schedule([&](float) { calls.push_back("first"); }, &target, 0, 0, 0.1f, false, "k");
    frames(3);
    scheduler->schedule([&](float) { calls.push_back("second"); }, &target, 0, 0, 1.0f, false, "k");
    frames(4);  // 7 frames > 0.1 s
    EXPECT_EQ(calls, std::vector<std::string>{"first"});
    EXPECT_FALSE(scheduler->isScheduled("k", &target));
}

// The key is freed before the callback runs. If it were still pending, the call that arms it again
// would be ignored like any other repeated key, and the count would stop at 1.
TEST_F(SchedulerTest, OneShotIsNotPendingInItsCallbackAndCanArmItselfAgain) {
    int fired = 0;
    // A named std::function, because the lambda passes itself on by reference. It has to outlive
    // the last frame that may call it.
    std::function<void(float)> callback = [&](float) {
        EXPECT_FALSE(scheduler->isScheduled("again", &target));
        if (++fired < 3) scheduler->scheduleOnce(callback, &target, 0, "again");
    };
    scheduler->scheduleOnce(callback, &target, 0, "again");
    frames(1);
    EXPECT_EQ(fired, 1);
    frames(1);
    EXPECT_EQ(fired, 2);
    frames(5);
    EXPECT_EQ(fired, 3);
}

TEST_F(SchedulerTest, DelayZeroMeansTheNextFrameEvenFromInsideAFrame) {
    std::vector<int> log;
    scheduler->scheduleUpdate(
        [&](float) {
            // Armed during the first frame, so it fires in the second, after that frame's update
            // has logged its own 1. This gives 1, then 1, 2.
            if (log.empty()) scheduler->scheduleOnce([&](float) { log.push_back(2); }, &target, 0, "soon");
            log.push_back(1);
        },
        &log, 0, false);
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{1}));
    frames(1);
    EXPECT_EQ(log, (std::vector<int>{1, 1, 2}));
}

// The period of 1/58 s is slightly longer than a frame. Starting from zero after each call would
// make every period take two frames, about 300 calls in ten seconds; carrying the excess over
// gives 10 * 58 = 580.
TEST_F(SchedulerTest, RepeatingTimerCarriesItsRemainder) {
    int fired = 0;
    scheduler->schedule([&](float) { ++fired; }, &target, 1.0f / 58, false, "tick");
    frames(600);  // ten seconds at 60 frames a second
    EXPECT_NEAR(fired, 580, 1);
}

TEST_F(SchedulerTest, RepeatCountFiresOneMoreTimeThanItSaysAndTellsTheElapsedTime) {
    std::vector<float> told;
    // Interval 0.5, repeat 2, delay 0.25: calls fall due at about 0.25, 0.75 and 1.25 s, well
    // inside the 200 frames. Each callback is told the time since the previous call, not the
    // length of the frame.
    scheduler->schedule([&](float elapsed) { told.push_back(elapsed); }, &target, 0.5f, 2, 0.25f, false, "three");
    frames(200);
    ASSERT_EQ(told.size(), 3u);
    EXPECT_NEAR(told[0], 0.25f, kFrame);
    EXPECT_NEAR(told[1], 0.5f, kFrame);
    EXPECT_FALSE(scheduler->isScheduled("three", &target));
}

// Lower numbers run first, and equal priorities keep the order in which they were scheduled.
TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    std::vector<std::string> order;
    int a = 0, b = 0, c = 0, d = 0;
    scheduler->scheduleUpdate([&](float) { order.push_back("zero-first"); }, &a, 0, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("late"); }, &b, 5, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("early"); }, &c, -5, false);
    scheduler->scheduleUpdate([&](float) { order.push_back("zero-second"); }, &d, 0, false);
    frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "zero-first", "zero-second", "late"}));
}

TEST_F(SchedulerTest, PausedTargetWaitsAndListsWhatIsPending) {
    int fired = 0;
    scheduler->schedule([&](float) { ++fired; }, &target, 0, false, "b-every-frame");
    scheduler->scheduleOnce([&](float) {}, &target, 10, "a-later");
    scheduler->pauseTarget(&target);
    frames(5);
    EXPECT_EQ(fired, 0);
    EXPECT_TRUE(scheduler->isTargetPaused(&target));
    // Keys come back sorted, not in order of scheduling: a-later was added second. Paused timers
    // are still listed.
    EXPECT_EQ(scheduler->pendingKeys(&target), (std::vector<std::string>{"a-later", "b-every-frame"}));
    scheduler->resumeTarget(&target);
    frames(5);
    // Five calls, not ten: frames spent paused are not made up for on resuming.
    EXPECT_EQ(fired, 5);
    scheduler->unscheduleAllForTarget(&target);
    EXPECT_TRUE(scheduler->pendingKeys(&target).empty());
}

TEST_F(SchedulerTest, CallbackMayCancelItselfOrEverything) {
    int self = 0, other = 0;
    scheduler->schedule(
        [&](float) {
            ++self;
            scheduler->unschedule("self", &target);
        },
        &target, 0, false, "self");
    scheduler->schedule([&](float) { ++other; }, &target, 0, false, "other");
    frames(3);
    EXPECT_EQ(self, 1);
    EXPECT_EQ(other, 3);
    // Updates run before timers, so the other timer is cancelled before its turn in this very
    // frame and its count stays at 3.
    scheduler->scheduleUpdate([&](float) { scheduler->unscheduleAll(); }, &self, -1, false);
    frames(3);
    EXPECT_EQ(other, 3);
}

TEST_F(SchedulerTest, TargetStaysAliveWhileItsCallbackDropsTheLastReference) {
    const size_t start = Ref::liveObjectCount();
    auto* owner = new Target;
    bool sawAlive = false;
    // Tells the scheduler that this target is a Ref, so it can hold a reference during a callback.
    // Other targets here are plain addresses that it can't retain.
    scheduler->setTargetIsRef(owner, owner);
    scheduler->scheduleOnce(
        [&, owner](float) {
            scheduler->unscheduleAllForTarget(owner);
            owner->release();  // the last outside reference
            // The test's own reference has just been released, so the one left is the scheduler's.
            // It is dropped after the callback returns, which brings the live count back to the
            // start.
            sawAlive = owner->getReferenceCount() == 1;
        },
        owner, 0, "drop");
    frames(1);
    EXPECT_TRUE(sawAlive);
    EXPECT_EQ(Ref::liveObjectCount(), start);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheMainThreadInALaterFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            scheduler->performFunctionInMainThread([&] { ranOn.push_back(std::this_thread::get_id()); });
    });
    // Joined before ranOn is read, so the worker can't touch the scheduler's queue any more. All
    // three functions are queued by now, but none has run because no frame has passed.
    worker.join();
    EXPECT_TRUE(ranOn.empty());
    // One queued while a frame runs waits for the next frame.
    bool queuedInFrame = false, ranInFrame = false;
    scheduler->scheduleOnce(
        [&](float) {
            queuedInFrame = true;
            scheduler->performFunctionInMainThread([&] { ranInFrame = true; });
        },
        &target, 0, "queue");
    frames(1);
    ASSERT_EQ(ranOn.size(), 3u);
    for (const auto& id : ranOn)
        EXPECT_EQ(id, mainThread);
    EXPECT_TRUE(queuedInFrame);
    EXPECT_FALSE(ranInFrame);
    frames(1);
    EXPECT_TRUE(ranInFrame);
}

TEST_F(SchedulerTest, TimeScaleSpeedsTimersUp) {
    int fired = 0;
    scheduler->schedule([&](float) { ++fired; }, &target, 0.1f, false, "t");
    scheduler->setTimeScale(2);
    // 60 frames make one second, doubled to two by the scale: 2 / 0.1 = 20 calls, give or take one
    // for float rounding.
    frames(60);
    EXPECT_NEAR(fired, 20, 1);
}
