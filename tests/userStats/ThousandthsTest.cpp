// Integer thousandths of money and worth: single precision (2147483.5 x 1000 is the float 2147483520),
// truncated, saturated, and 0 for NaN.
#include "userStats/Thousandths.h"

#include <gtest/gtest.h>

#include <limits>

#include "userStats/VorlundRetained.h"

namespace {

TEST(ThousandthsTest, LargeAndBrokenValuesSaturateInsteadOfOverflowing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Case {
        float value;
        int expected;
    };
    const Case cases[] = {
        {0.1f, 100},
        {-1.5f, -1500},
        {1.9999f, 1999},
        {2147483.5f, 2147483520},
        {2147484.0f, kMax},
        {-2147484.0f, kMin},
        {static_cast<float>(1e99), kMax},
        {kInf, kMax},
        {-kInf, kMin},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f2i_1000(c.value), c.expected) << c.value;
        EXPECT_EQ(VorlundRetained::_f2i_1000(c.value), c.expected) << c.value;
    }
}

}  // namespace
