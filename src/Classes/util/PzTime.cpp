/// Calendar arithmetic, A/B buckets and time measurement.
#include "util/PzTime.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>

#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"
#include "sdk/NativeUtilities.h"

namespace pz::ptime {
namespace {

// Calendar sums, stored test buckets and time measurement, three groups that share little but the
// engine's clock. Local date values start from one broken-down local time, and day counts are
// summed year by year and month by month. Both bucket functions pass a draw to one helper, which
// reads the stored value, draws only if that is 0, and then stores and reports the result.
// Weighted draws add up the rates, draw from 1 to the sum and walk the running sum to the chosen
// entry.
constexpr int kFirstYear = 1900;
constexpr int kSecondsPerMinute = 60;
constexpr int kSecondsPerHour = 3600;
constexpr int kMonthsPerYear = 12;
constexpr int kFebruary = 2;

/// The local broken-down time now, on the engine's clock and time zone.
std::tm localNow() {
    const engine::Clock& clock = engine::Clock::instance();
    const int64_t now = clock.nowSeconds();
    // The offset is added first and the sum is then split as if it were UTC, so the time zone
    // comes from the engine's clock and not from the process settings.
    const std::time_t local = static_cast<std::time_t>(now + clock.utcOffsetSeconds(now));
    std::tm parts{};
    gmtime_r(&local, &parts);
    return parts;
}

// `a` is printed only when `three` is set. The 48 bytes hold even three ints of full length with
// their colons.
std::string twoDigitFields(int a, int b, int c, bool three) {
    char text[48];
    if (three) {
        std::snprintf(text, sizeof text, "%02d:%02d:%02d", a, b, c);
    } else {
        std::snprintf(text, sizeof text, "%02d:%02d", b, c);
    }
    return text;
}

}  // namespace

int daysInYear(int year) {
    // A century year is a leap year only when 400 divides it: 1900 has 365 days, 2000 has 366.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return leap ? 366 : 365;
}

int daysInMonth(int year, int month) {
    switch (month) {
        case 1:
        case 3:
        case 5:
        case 7:
        case 8:
        case 10:
        case 12: return 31;
        case kFebruary: return daysInYear(year) == 366 ? 29 : 28;
        default: return 30;
    }
}

int daysTo19000101(int year, int month) {
    int days = 0;
    // Adds whole years, then the whole months before `month`: year 1901, month 3 gives 365 + 31 +
    // 28 = 424. A year before 1900 adds no year days.
    for (int y = kFirstYear; y < year; ++y)
        days += daysInYear(y);
    for (int m = 1; m < month && m <= kMonthsPerYear; ++m)
        days += daysInMonth(year, m);
    return days;
}

int todayTo19000101() {
    const std::tm now = localNow();
    // Month 0 adds no month days, which leaves the first of January. tm_yday counts from 0, so the
    // sum for 1900-01-01 itself would be 0.
    return daysTo19000101(now.tm_year + kFirstYear, 0) + now.tm_yday;
}

long long secondsTo19000101() {
    return engine::Clock::instance().nowSeconds();
}

std::vector<int> getCurrentDateTime() {
    const std::tm now = localNow();
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections.
    return {now.tm_year + kFirstYear, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min, now.tm_sec};
}

std::string convertTimeIntervalToString(int seconds, int style) {
    // For 3725 seconds the rest is 5: style 3 gives "01:02:05", style 2 gives "62:05" and any
    // other style "00:62:05".
    const int rest = seconds % kSecondsPerMinute;
    switch (style) {
        case 3:
            return twoDigitFields(seconds / kSecondsPerHour, seconds % kSecondsPerHour / kSecondsPerMinute, rest, true);
        case 2: return twoDigitFields(0, seconds / kSecondsPerMinute, rest, false);
        default: return twoDigitFields(0, seconds / kSecondsPerMinute, rest, true);
    }
}

void pzTest() {}

}  // namespace pz::ptime

namespace pz::ab {
namespace {

long long uniform(long long low, long long high) {
    // Both ends are included in the range, and `low` must not exceed `high`; callers check that
    // before they draw.
    return std::uniform_int_distribution<long long>(low, high)(engine::Seeds::instance().sharedEngine());
}

/// The value whose running rate sum first reaches r; 0 past the end of either list.
int pick(const std::vector<int>& rates, const std::vector<int>& values, long long r) {
    long long sum = 0;
    for (size_t k = 0; k < rates.size(); ++k) {
        sum += rates[k];
        // With rates 20, 30 and 50, a draw of 1 to 20 takes the first value, 21 to 50 the second
        // and 51 to 100 the third. A rate of 0 doesn't move the sum, so its value is never chosen.
        if (sum >= r) return k < values.size() ? values[k] : 0;
    }
    return 0;
}

long long total(const std::vector<int>& rates) {
    // Summed in 64 bits so that large int rates don't overflow.
    long long sum = 0;
    for (int rate : rates)
        sum += rate;
    return sum;
}

/// The stored bucket, else a new draw; stored and reported in both cases.
int bucket(const std::string& key, int index, const std::function<int()>& draw) {
    // 0 is both the default for a missing key and the mark for "not drawn", so a draw that ends in
    // 0 is repeated on the next call.
    int value = engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
    if (value == 0) value = draw();
    setAbTestValue(key, value, index);
    return value;
}

}  // namespace

void setAbTestValue(const std::string& key, int value, int index) {
    engine::UserDefault::getInstance()->setIntegerForKey(key, value);
    engine::UserDefault::getInstance()->flush();
    setIntSpareListForIndex(index, value);
}

int setAbTestGroup(const std::string& key, int groupCount, int index, int base) {
    // A count of 4 with base 10 gives a bucket from 11 to 14. The count is checked first because
    // the range 1..0 would be invalid for the distribution.
    return bucket(key, index,
                  [groupCount, base] { return groupCount < 1 ? 0 : static_cast<int>(uniform(1, groupCount) + base); });
}

int setAbTestGroupRate(const std::string& key, const std::vector<int>& rates, const std::vector<int>& values,
                       int index) {
    // Capturing by reference is fine here, as the helper runs the draw before it returns.
    return bucket(key, index, [&] { return randomByRate(rates, values); });
}

int randomByRate(const std::vector<int>& rates, const std::vector<int>& values) {
    return randomByRate(rates, values, false);
}

int randomByRate(const std::vector<int>& rates, const std::vector<int>& values, bool useCRand) {
    const long long sum = total(rates);
    // Leaves before the draw, which also keeps the remainder below from dividing by zero.
    if (sum < 1) return 0;
    // Both ways give 1..sum; they differ in the generator, the C library's or the engine's shared
    // one.
    const long long r = useCRand ? std::rand() % sum + 1 : uniform(1, sum);
    return pick(rates, values, r);
}

std::vector<int> getRandomWeightItem(const std::vector<std::pair<std::vector<int>, int>>& items, int maxWeight) {
    if (maxWeight < 1) return {};
    const int r = uniform(1, maxWeight);
    // Thresholds are running sums and must ascend, since the first one that reaches the draw wins.
    // With thresholds 20 and 50 and a maximum of 100, draws of 1 to 20 take the first list, 21 to
    // 50 the second, and higher ones give an empty list.
    for (const auto& [list, threshold] : items) {
        if (threshold >= r) return list;
    }
    return {};
}

void pzTest() {}

}  // namespace pz::ab

namespace pz::debug {
namespace {
constexpr double kNanosPerMilli = 1e6;
constexpr double kNanosPerSecond = 1e9;
constexpr int kSelfTestRoots = 9999;
}  // namespace

long long getuSecond() {
    return engine::Clock::instance().nowMillis();
}

long long opTimeUsedLog(const std::string& /*tag*/) {
    return getuSecond();
}

double getFuncProcessDuration(const std::function<void()>& function, bool print) {
    const double before = engine::Clock::instance().steadySeconds();
    // Calling an empty std::function would throw, so it is skipped and only the gap between the
    // two readings is measured.
    if (function) function();
    const double after = engine::Clock::instance().steadySeconds();
    // Rounds to whole nanoseconds before converting: 0.0015 seconds become 1500000 nanoseconds and
    // then 1.5 milliseconds.
    const double millis = std::round((after - before) * kNanosPerSecond) / kNanosPerMilli;
    if (print) std::printf("\n%s-->%f\n", "getFuncProcessDuration", millis);
    return millis;
}

void pzTest() {
    opTimeUsedLog("");
    opTimeUsedLog("上面代码用时");
    // volatile keeps the compiler from dropping the loop, whose sum is never read afterwards.
    volatile double sum = 0;
    getFuncProcessDuration(
        [&sum] {
            for (int i = 0; i <= kSelfTestRoots; ++i)
                sum = sum + std::sqrt(static_cast<double>(i));
        },
        false);
}

}  // namespace pz::debug
