/// Calendar arithmetic from 1900-01-01 and the local date and time (`pz::ptime`), persistent A/B test buckets
/// drawn once per key and reported to the platform side (`pz::ab`), and time measurement (`pz::debug`).
/// Times come from the engine's clock, draws from its shared generator. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace pz::ptime {

int daysInYear(int year);
/// 30 for a month outside 1..12.
int daysInMonth(int year, int month);
/// Days from 1900-01-01 to the first day of that month of that year.
int daysTo19000101(int year, int month);
/// Days from 1900-01-01 to today, local time.
int todayTo19000101();
/// Whole seconds since 1970-01-01 UTC.
long long secondsTo19000101();
/// Year, month 1..12, day, hour, minute, second in local time.
std::vector<int> getCurrentDateTime();
/// Style 3 "hh:mm:ss", style 2 "mm:ss" in total minutes, any other "00:mm:ss" in total minutes.
std::string convertTimeIntervalToString(int seconds, int style);
void pzTest();

}  // namespace pz::ptime

namespace pz::ab {

/// Stores the bucket under the key and reports (index, value) to the platform side.
void setAbTestValue(const std::string& key, int value, int index);
/// The key's bucket, drawn once from 1..groupCount plus base, stored and reported again on every call. With no
/// group to draw from (groupCount below 1) the draw gives 0, which stays "not drawn yet".
int setAbTestGroup(const std::string& key, int groupCount, int index, int base);
/// The same with a draw by weight.
int setAbTestGroupRate(const std::string& key, const std::vector<int>& rates, const std::vector<int>& values,
                       int index);
/// A value drawn with the chance of its rate; 0 when nothing can be drawn (no positive total, or the value
/// of the drawn rate is missing).
int randomByRate(const std::vector<int>& rates, const std::vector<int>& values);
int randomByRate(const std::vector<int>& rates, const std::vector<int>& values, bool useCRand);
/// The list of the first item whose cumulative threshold reaches a draw from 1..maxWeight; empty when none
/// does or maxWeight is below 1.
std::vector<int> getRandomWeightItem(const std::vector<std::pair<std::vector<int>, int>>& items, int maxWeight);
void pzTest();

}  // namespace pz::ab

namespace pz::debug {

/// Wall-clock milliseconds since 1970-01-01.
long long getuSecond();
/// `getuSecond()`; prints nothing.
long long opTimeUsedLog(const std::string& tag);
/// The callback's running time in milliseconds; `print` writes it to standard output.
double getFuncProcessDuration(const std::function<void()>& function, bool print);
void pzTest();

}  // namespace pz::debug
