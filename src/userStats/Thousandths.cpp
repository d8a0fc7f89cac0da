/// Integer thousandths of money and ad worth, saturating.
#include "userStats/Thousandths.h"

#include <cmath>
#include <limits>

int f2i_1000(float value) {
    // Single precision on purpose: the servers' figures were formed this way.
    const float scaled = value * 1000.0f;
    if (std::isnan(scaled)) return 0;
    // 2^31 is exactly representable; every float below it truncates into range.
    constexpr float kLimit = 2147483648.0f;
    if (scaled >= kLimit) return std::numeric_limits<int>::max();
    if (scaled <= -kLimit) return std::numeric_limits<int>::min();
    return static_cast<int>(scaled);
}
