// The settable clock and the seed source.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Clock.h"

using namespace engine;

TEST(ClockTest, FixedClockMovesOnlyWhenTold) {
    Clock& clock = Clock::instance();
    // A quarter is exact in binary, so the millisecond value can be compared for equality.
    clock.setFixed(1700000000.25);
    EXPECT_EQ(clock.nowSeconds(), 1700000000);
    EXPECT_EQ(clock.nowMillis(), 1700000000250);
    // Only the difference is checked later, as the steady clock's starting value is not promised.
    const double steady = clock.steadySeconds();
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.now(), 1700000000.75);
    EXPECT_DOUBLE_EQ(clock.steadySeconds(), steady + 0.5);
    clock.jump(-3600);
    EXPECT_DOUBLE_EQ(clock.now(), 1699996400.75);
    // The clock is shared by the whole process; left fixed, it would hold still for later tests
    // too.
    clock.reset();
    EXPECT_FALSE(clock.isFixed());
    EXPECT_GT(clock.nowSeconds(), 1700000000);
}

TEST(ClockTest, JumpShiftsTheSystemClock) {
    Clock& clock = Clock::instance();
    const double before = clock.now();
    clock.jump(86400);
    // The real clock runs on between the two readings, hence the 5 seconds of slack.
    EXPECT_NEAR(clock.now() - before, 86400, 5);
    clock.reset();
}

TEST(ClockTest, TimeZoneOffsetCanBeSet) {
    Clock& clock = Clock::instance();
    clock.setUtcOffset(8 * 3600);
    EXPECT_EQ(clock.utcOffsetSeconds(0), 8 * 3600);
    clock.clearUtcOffset();
    setenv("TZ", "UTC", 1);
    // The C library takes up a changed TZ only when told to.
    tzset();
    EXPECT_EQ(clock.utcOffsetSeconds(1700000000), 0);
}

TEST(SeedsTest, FixedSeedGivesTheSameSequence) {
    Seeds& seeds = Seeds::instance();
    // Mixes raw and ranged draws, so both must follow from the seed.
    const auto draw = [&] {
        std::vector<uint32_t> values;
        for (int i = 0; i < 4; ++i)
            values.push_back(seeds.next());
        for (int i = 0; i < 4; ++i)
            values.push_back(static_cast<uint32_t>(seeds.randomInt(0, 1000000)));
        return values;
    };
    seeds.setSeed(77);
    const auto first = draw();
    seeds.setSeed(77);
    EXPECT_EQ(draw(), first);
    seeds.setSeed(78);
    EXPECT_NE(draw(), first);
    for (int i = 0; i < 1000; ++i) {
        const float f = seeds.random01();
        ASSERT_GE(f, 0.0f);
        // 1 itself is excluded, so scaling by a count stays below that count.
        ASSERT_LT(f, 1.0f);
    }
}
