// Java's callbacks wait in the host's queue and arrive in a later frame, in order, on the game's clock.
#include "engine/java/CallbackQueue.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "JavaTestSupport.h"
#include "engine/java/JniHelper.h"

namespace tembril::test {
namespace {

using engine::java::deliverQueuedCallbacks;
using engine::java::JniHelper;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 60;

using CallbackQueueTest = JavaTest;

void postReceive(double delay, const std::string& text) {
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbeClass, "postReceive", delay, text));
}

TEST_F(CallbackQueueTest, CallbacksArriveInALaterFrameInOrder) {
    postReceive(0, "first");
    postReceive(0, kGreeting);
    EXPECT_THAT(receivedTexts(), IsEmpty());
    EXPECT_EQ(deliverQueuedCallbacks(kFrame), 2);
    EXPECT_THAT(receivedTexts(), ElementsAre("first", kGreeting));
    EXPECT_EQ(deliverQueuedCallbacks(kFrame), 0);
}

TEST_F(CallbackQueueTest, DelaysRunOnTheGameClock) {
    postReceive(0.05, "late");
    postReceive(0.02, "middle");
    postReceive(0, "soon");
    deliverQueuedCallbacks(kFrame);
    EXPECT_THAT(receivedTexts(), ElementsAre("soon"));
    // Wall time does not matter: only the frames' spans move the clock.
    deliverQueuedCallbacks(0);
    EXPECT_THAT(receivedTexts(), ElementsAre("soon"));
    deliverQueuedCallbacks(kFrame);
    EXPECT_THAT(receivedTexts(), ElementsAre("soon", "middle"));
    deliverQueuedCallbacks(kFrame);
    deliverQueuedCallbacks(kFrame);
    EXPECT_THAT(receivedTexts(), ElementsAre("soon", "middle", "late"));
}

TEST_F(CallbackQueueTest, CallbackQueuedDuringDeliveryWaitsForTheNextFrame) {
    // Even a frame long enough for everything does not run what a callback queues meanwhile.
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbeClass, "postChain", "echo"));
    postReceive(0.1, "long frame");
    EXPECT_EQ(deliverQueuedCallbacks(0.5), 2);
    EXPECT_THAT(receivedTexts(), ElementsAre("echo", "long frame"));
    EXPECT_EQ(deliverQueuedCallbacks(kFrame), 1);
    EXPECT_THAT(receivedTexts(), ElementsAre("echo", "long frame", "echo again"));
}

TEST_F(CallbackQueueTest, AFailingCallbackIsReportedAndTheRestStillRun) {
    postReceive(0, "before");
    ASSERT_TRUE(JniHelper::callStaticVoidMethod(kProbeClass, "postFailure"));
    postReceive(0, "after");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(deliverQueuedCallbacks(kFrame), 3);
    EXPECT_THAT(::testing::internal::GetCapturedStderr(), HasSubstr("a callback that fails"));
    EXPECT_THAT(receivedTexts(), ElementsAre("before", "after"));
}

}  // namespace
}  // namespace tembril::test
