// Calendar arithmetic and interval texts, the local date on the engine's clock, A/B buckets drawn once and
// reported, weighted draws (including the short and empty cases), timing, and the small helpers.
#include "util/PzTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"
#include "util/PzOther.h"

namespace {

using engine::Clock;
using engine::UserDefault;

TEST(PzTimeCalendar, DaysCountFromTheFirstOf1900) {
    EXPECT_EQ(pz::ptime::daysTo19000101(1900, 1), 0);
    EXPECT_EQ(pz::ptime::daysTo19000101(1901, 1), 365);
    // The hundred years from 1900 hold 36500 days plus 24 leap days, as 1900 itself is not a leap
    // year; January and February 2000 add 31 + 29, giving 36584.
    EXPECT_EQ(pz::ptime::daysTo19000101(2000, 3), 36584);
    EXPECT_EQ(pz::ptime::daysTo19000101(1900, 0), 0);
    EXPECT_EQ(pz::ptime::daysInYear(1900), 365);
    EXPECT_EQ(pz::ptime::daysInYear(2000), 366);
    EXPECT_EQ(pz::ptime::daysInYear(2024), 366);
    EXPECT_EQ(pz::ptime::daysInMonth(2024, 2), 29);
    EXPECT_EQ(pz::ptime::daysInMonth(2023, 2), 28);
    EXPECT_EQ(pz::ptime::daysInMonth(2023, 12), 31);
    // A month outside 1 to 12 is not rejected and counts as 30 days.
    EXPECT_EQ(pz::ptime::daysInMonth(2023, 13), 30);
}

TEST(PzTimeCalendar, IntervalTextsByStyle) {
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds. Style 3 carries into hours, while styles 2
    // and 0 leave the 62 minutes whole.
    EXPECT_EQ(pz::ptime::convertTimeIntervalToString(3725, 3), "01:02:05");
    EXPECT_EQ(pz::ptime::convertTimeIntervalToString(3725, 2), "62:05");
    EXPECT_EQ(pz::ptime::convertTimeIntervalToString(3725, 0), "00:62:05");
    EXPECT_EQ(pz::ptime::convertTimeIntervalToString(59, 2), "00:59");
}

TEST(PzTimeCalendar, TheLocalDateComesFromTheEnginesClockAndZone) {
    // 2024-03-01 23:30:15 UTC; two hours east it is already the 2nd.
    Clock::instance().setFixed(1709335815);
    // The offset is given in seconds and shifts only the calendar values; the second and
    // millisecond counts checked below stay those of the fixed clock.
    Clock::instance().setUtcOffset(2 * 3600);
    EXPECT_EQ(pz::ptime::getCurrentDateTime(), (std::vector<int>{2024, 3, 2, 1, 30, 15}));
    // The day count runs to the first of the month, so the 2nd adds one day.
    EXPECT_EQ(pz::ptime::todayTo19000101(), pz::ptime::daysTo19000101(2024, 3) + 1);
    EXPECT_EQ(pz::ptime::secondsTo19000101(), 1709335815);
    EXPECT_EQ(pz::debug::getuSecond(), 1709335815000LL);
    EXPECT_EQ(pz::debug::opTimeUsedLog("step"), 1709335815000LL);
    // The clock is shared by the whole process, so a fixed time and zone would otherwise reach
    // later tests.
    Clock::instance().reset();
}

class PzAbTest : public ::testing::Test {
protected:
    // The store is a singleton; destroying it makes the next test work with a new instance. The
    // tests also use different keys.
    void TearDown() override { UserDefault::destroyInstance(); }
};

TEST_F(PzAbTest, ABucketIsDrawnOnceStoredAndKept) {
    const int first = pz::ab::setAbTestGroup("ab_play", 4, 2, 10);
    // Four groups are numbered from 1 and the offset of 10 is added, so a draw lies in 11 to 14.
    EXPECT_GE(first, 11);
    EXPECT_LE(first, 14);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ab_play"), first);
    // Once a value is stored, the group count and offset of later calls no longer matter.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(pz::ab::setAbTestGroup("ab_play", 100, 2, 0), first);

    UserDefault::getInstance()->setIntegerForKey("ab_kept", 3);
    EXPECT_EQ(pz::ab::setAbTestGroup("ab_kept", 8, 1, 0), 3);
    // A rate of 0 is never drawn, so the second value, 9, is certain and the test needs no luck.
    EXPECT_EQ(pz::ab::setAbTestGroupRate("ab_rate", {0, 5}, {7, 9}, 3), 9);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ab_rate"), 9);
    pz::ab::setAbTestValue("ab_set", 42, 4);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey("ab_set"), 42);
}

TEST_F(PzAbTest, EveryGroupOfAUniformDrawTurnsUp) {
    std::map<int, int> seen;
    for (int i = 0; i < 200; ++i) {
        // A stored bucket would be returned unchanged, so the key is deleted to force a new draw
        // each time. With 200 even draws over three groups, the chance that one stays unseen is
        // negligible.
        UserDefault::getInstance()->deleteValueForKey("ab_spread");
        ++seen[pz::ab::setAbTestGroup("ab_spread", 3, 0, 0)];
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen.begin()->first, 1);
    EXPECT_EQ(seen.rbegin()->first, 3);
}

TEST_F(PzAbTest, NothingToDrawFromGivesNothing) {
    // With no groups the result is plain 0; the offset of 5 is not added.
    EXPECT_EQ(pz::ab::setAbTestGroup("ab_none", 0, 0, 5), 0);
    EXPECT_EQ(pz::ab::setAbTestGroup("ab_negative", -3, 0, 5), 0);
    EXPECT_EQ(pz::ab::randomByRate({}, {}), 0);
    // Rates that add up to 0 leave nothing to draw, whichever way the last argument selects.
    EXPECT_EQ(pz::ab::randomByRate({0, 0}, {1, 2}), 0);
    EXPECT_EQ(pz::ab::randomByRate({0, 0}, {1, 2}, true), 0);
    EXPECT_EQ(pz::ab::randomByRate({0, 4}, {1}), 0);  // the drawn rate has no value
    EXPECT_TRUE(pz::ab::getRandomWeightItem({{{1, 2}, 5}}, 0).empty());
    EXPECT_TRUE(pz::ab::getRandomWeightItem({}, 10).empty());
}

TEST_F(PzAbTest, WeightsDecideTheDraw) {
    std::map<int, int> counts;
    for (int i = 0; i < 400; ++i)
        ++counts[pz::ab::randomByRate({1, 3}, {10, 20})];
    for (int i = 0; i < 400; ++i)
        ++counts[pz::ab::randomByRate({1, 3}, {10, 20}, true)];
    // The size is checked before the next line because operator[] inserts a key that is absent,
    // which would hide a value that was never drawn.
    EXPECT_EQ(counts.size(), 2u);
    EXPECT_GT(counts[20], counts[10] * 2);  // three to one, within chance
    EXPECT_EQ(pz::ab::randomByRate({0, 7, 0}, {1, 2, 3}), 2);

    // Cumulative thresholds: a draw from 1..10 never passes 10, so the third item never comes.
    std::map<std::vector<int>, int> items;
    // Draws of 1 and 2 pick the first item and 3 to 10 the second. A draw that matched nothing
    // would add an empty vector as a further key and fail the size check.
    for (int i = 0; i < 200; ++i)
        ++items[pz::ab::getRandomWeightItem({{{1}, 2}, {{2}, 10}, {{3}, 20}}, 10)];
    EXPECT_EQ(items.size(), 2u);
    EXPECT_EQ(items.count({3}), 0u);
    // The only possible draw is 1, which lies above the threshold of 0, so no item is picked.
    EXPECT_EQ(pz::ab::getRandomWeightItem({{{4}, 0}}, 1), std::vector<int>{});
}

TEST(PzDebug, ADurationIsMeasuredOnTheSteadyClock) {
    EXPECT_GE(pz::debug::getFuncProcessDuration([] {}, false), 0.0);
    double sum = 0;
    const double millis = pz::debug::getFuncProcessDuration(
        [&sum] {
            // The sum is used after the call, so the loop has a visible result and its work cannot
            // be dropped.
            for (int i = 0; i < 100000; ++i)
                sum += std::sqrt(static_cast<double>(i));
        },
        false);
    EXPECT_GT(sum, 0);
    // Elapsed time depends on the machine, so only its sign is checked.
    EXPECT_GE(millis, 0.0);
    pz::debug::pzTest();
}

TEST(PzOther, ChanceHexagonColourAndGrid) {
    for (int i = 0; i < 50; ++i) {
        EXPECT_TRUE(pz::other::happen(100, 2));
        EXPECT_FALSE(pz::other::happen(0, 2));
    }
    // For this hexagon the width is the height times 2 / sqrt(3), so a height of sqrt(3) gives 2
    // within float rounding.
    EXPECT_NEAR(pz::other::hexH2W(std::sqrt(3.0f)), 2.0f, 1e-5f);
    // 65408 is 0x00FF80: red 0, green 255, blue 128.
    EXPECT_EQ(pz::other::hex2c3b(65408), engine::Color3B(0, 255, 128));
    EXPECT_EQ(pz::other::hex2c3b(0x123456), engine::Color3B(0x12, 0x34, 0x56));
    // Cells are numbered row by row: 2 * 8 + 3 = 19.
    EXPECT_EQ(pz::other::indexFromLoc(engine::Vec2(3, 2), 8), 19);
}

TEST(PzOther, AOneShotRunsOnceOnTheScheduler) {
    int runs = 0;
    pz::other::scheduleOnce([&runs](float) { ++runs; }, 0.05f, "once");
    pz::other::scheduleOnce([&runs](float) { runs += 100; }, 0.05f, "once");  // a pending key stays as it is
    tembril::test::runFrames(10);
    // A total of 1 shows that the first callback ran a single time and the second was never added,
    // as that one would have brought 100.
    EXPECT_EQ(runs, 1);
    // This test has no fixture to tear down, so it removes the Director, and the scheduler state
    // with it, itself.
    engine::Director::destroyInstance();
}

TEST(PzOther, ACopyIsWholeOrReportsFailure) {
    const std::string dir = tembril::test::dataDir();
    auto* files = engine::FileUtils::getInstance();
    const std::string text(100000, 'x');
    ASSERT_TRUE(files->writeStringToFile(text, dir + "source.txt"));
    EXPECT_TRUE(pz::other::copy_file((dir + "source.txt").c_str(), (dir + "copy.txt").c_str()));
    EXPECT_EQ(files->getStringFromFile(dir + "copy.txt"), text);
    ASSERT_TRUE(files->writeStringToFile("", dir + "empty.txt"));
    // The target still holds 100000 characters from the first copy, so an empty result shows that
    // old content is replaced and not merely overwritten from the start.
    EXPECT_TRUE(pz::other::copy_file((dir + "empty.txt").c_str(), (dir + "copy.txt").c_str()));
    EXPECT_EQ(files->getStringFromFile(dir + "copy.txt"), "");

    EXPECT_FALSE(pz::other::copy_file((dir + "absent.txt").c_str(), (dir + "copy2.txt").c_str()));
    // The source is readable here, but the target's folder does not exist, so the failure comes
    // from opening the output.
    EXPECT_FALSE(pz::other::copy_file((dir + "source.txt").c_str(), (dir + "no/such/folder.txt").c_str()));
    // A device that takes nothing: the file opens but the write comes up short.
    EXPECT_FALSE(pz::other::copy_file((dir + "source.txt").c_str(), "/dev/full"));
}

}  // namespace
