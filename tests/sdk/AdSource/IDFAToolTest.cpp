// Waiting for the advertising identifier: at once when it is stored, else polled once a second for 30 checks.
#include <gtest/gtest.h>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/UserDefault.h"
#include "sdk/AdSource/IDFATool.h"
#include "support/AdWorthFixture.h"

namespace tembril::test {
namespace {

// Checks when IDFATool hands an identifier from UserDefault to its listeners. The tests store
// identifiers, register listeners and run frames of one second each, so that the number of frames
// equals the number of checks the poll can make. Listeners write "name:id" into one shared list,
// which shows order and repeats, and the scheduler's pending keys for the tool show whether a poll
// is still running.
class IDFAToolTest : public AdWorthFixture {
protected:
    static void storeIdentifier(const std::string& id) {
        engine::UserDefault::getInstance()->setStringForKey(IDFATool::kIdentifierKey, id);
    }
    static bool polling() {
        return !engine::Director::getInstance()->getScheduler()->pendingKeys(IDFATool::getInstance()).empty();
    }
    /// Runs whole seconds of frames.
    static void seconds(int count) {
        for (int i = 0; i < count; ++i)
            engine::Director::getInstance()->mainLoop(1.0f, false);
    }
    IDFATool* tool = IDFATool::getInstance();
    std::vector<std::string> heard;
    IDFATool::Callback listener(const std::string& name) {
        return [this, name](const std::string& id) { heard.push_back(name + ":" + id); };
    }
};

TEST_F(IDFAToolTest, AStoredIdentifierIsHandedOverAtOnce) {
    storeIdentifier("ad-1");
    tool->getIdfa(listener("a"));
    EXPECT_EQ(heard, std::vector<std::string>{"a:ad-1"});
    EXPECT_FALSE(polling());
    EXPECT_EQ(tool->getIDFAForUnity(), "ad-1");
}

TEST_F(IDFAToolTest, WaitersHearTheIdentifierInOrderAtTheCheckThatFindsIt) {
    tool->getIdfa(listener("a"));
    seconds(3);
    tool->getIdfa(listener("b"));
    // The second waiter joins the poll that already runs; it does not start one of its own.
    EXPECT_EQ(engine::Director::getInstance()->getScheduler()->pendingKeys(tool).size(), 1u);
    // With the 3 seconds before, this makes 11 checks that find nothing.
    seconds(8);
    EXPECT_TRUE(heard.empty());
    storeIdentifier("ad-2");
    seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:ad-2", "b:ad-2"})) << "at the 12th check";
    // The check that finds the identifier is not counted as empty, so 12 checks leave the count at
    // 11.
    EXPECT_EQ(tool->emptyCheckCount(), 11);
    EXPECT_FALSE(polling());
    EXPECT_EQ(tool->waitingCount(), 0u) << "delivered callbacks leave the queue";

    storeIdentifier("");
    tool->getIdfa(listener("c"));
    storeIdentifier("ad-3");
    seconds(1);
    EXPECT_EQ(heard.back(), "c:ad-3");
    EXPECT_EQ(heard.size(), 3u) << "no earlier waiter hears it twice";
}

TEST_F(IDFAToolTest, PollingGivesUpAfterThirtyEmptyChecksAndThenChecksOncePerWait) {
    tool->getIdfa(listener("a"));
    // One second short of the limit: 29 empty checks keep the poll alive and the next one ends it.
    seconds(29);
    EXPECT_TRUE(polling());
    seconds(1);
    EXPECT_FALSE(polling()) << "stopped at the 30th empty check";
    EXPECT_EQ(tool->emptyCheckCount(), 30);
    // Giving up is silent. The waiter hears nothing, yet stays queued and is served at the end of
    // this test.
    seconds(5);
    EXPECT_TRUE(heard.empty());

    // The count already stands at 30, so this wait gets a single check before the poll stops
    // again.
    tool->getIdfa(listener("b"));
    seconds(1);
    EXPECT_FALSE(polling()) << "one check only";
    storeIdentifier("ad-4");
    // Served directly from the store without touching the queue, so "a" and "b" are still waiting
    // after it.
    tool->getIdfa(listener("c"));
    EXPECT_EQ(heard, std::vector<std::string>{"c:ad-4"}) << "the waiters queued earlier wait for a check";
    storeIdentifier("");
    tool->getIdfa(listener("e"));
    storeIdentifier("ad-4");
    // The check started for "e" serves the whole queue in order of arrival, including the two
    // whose own polls had ended.
    seconds(1);
    EXPECT_EQ(heard, (std::vector<std::string>{"c:ad-4", "a:ad-4", "b:ad-4", "e:ad-4"}));
}

}  // namespace
}  // namespace tembril::test
