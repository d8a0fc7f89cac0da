/// Day numbers from 1 January 1900, on the local calendar of the engine's clock.
#include "userStats/GTDayNumbers.h"

#include <ctime>

#include "engine/core/Clock.h"

namespace gtuser2 {

namespace {

bool isLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

constexpr int kFirstYear = 1900;

}  // namespace

int daysInYear(int year) {
    return isLeapYear(year) ? 366 : 365;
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
        case 2: return isLeapYear(year) ? 29 : 28;
        default: return 30;
    }
}

int daysTo19000101(int year, int month) {
    int days = 0;
    for (int y = kFirstYear; y < year; ++y)
        days += daysInYear(y);
    for (int m = 1; m < month; ++m)
        days += daysInMonth(year, m);
    return days;
}

int localDayTo19000101(int64_t seconds) {
    // The engine's clock owns the time zone, so tests and scripts can set it.
    const time_t local = static_cast<time_t>(seconds + engine::Clock::instance().utcOffsetSeconds(seconds));
    struct tm date {};
    gmtime_r(&local, &date);
    return daysTo19000101(date.tm_year + kFirstYear, 0) + date.tm_yday;
}

int todayTo19000101() {
    return localDayTo19000101(engine::Clock::instance().nowSeconds());
}

}  // namespace gtuser2
