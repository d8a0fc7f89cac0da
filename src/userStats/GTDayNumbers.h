/// Day numbers of the user statistics record: days from 1 January 1900 to a local calendar date, so that a
/// day changes at local midnight.
#pragma once

#include <cstdint>

namespace gtuser2 {

int daysInYear(int year);
int daysInMonth(int year, int month);
/// Days of the years 1900 .. year - 1 and of the months 1 .. month - 1 of year.
int daysTo19000101(int year, int month);
/// The day number of a Unix time's local date.
int localDayTo19000101(int64_t seconds);
/// The day number of now.
int todayTo19000101();

}  // namespace gtuser2
