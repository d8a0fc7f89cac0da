// The progress actions on a progress timer, and on a node that is none.
#include <gtest/gtest.h>

#include "ActionFixture.h"
#include "engine/actions/ActionFlow.h"
#include "engine/actions/ProgressActions.h"
#include "engine/widgets/ProgressTimer.h"

namespace tembril::test {
namespace {

using namespace engine;

TEST_F(ActionTest, ProgressToRunsFromThePresentPercentage) {
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    scene->addChild(timer);
    timer->setPercentage(20);
    start(timer, ProgressTo::create(1, 60));
    frame(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 40);
    frame(0.5f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 60);
}

TEST_F(ActionTest, ProgressFromToAndItsReverse) {
    ProgressTimer* timer = ProgressTimer::create(nullptr);
    scene->addChild(timer);
    ProgressFromTo* fill = ProgressFromTo::create(1, 0, 100);
    start(timer, Sequence::create({fill, fill->reverse()}));
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);
    frame(1.25f);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 75);
    EXPECT_EQ(ProgressTo::create(1, 50)->reverse(), nullptr);

    // On a plain node they do nothing and end on time.
    Node* plain = addNode();
    start(plain, ProgressFromTo::create(1, 0, 100));
    frame(1);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
}  // namespace tembril::test
