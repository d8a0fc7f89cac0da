/// The 24 ad statistics that both the user statistics record (custom-int keys 18 to 41) and the full retention
/// record (elements 37 to 60) carry, in one order: shows, and worth as integer thousandths.
#pragma once

#include <array>

namespace gtuser2 {

constexpr int kAdWorthFigureCount = 24;
/// The custom-int key of the first figure.
constexpr int kAdWorthFirstKey = 18;

std::array<int, kAdWorthFigureCount> adWorthFigures();

}  // namespace gtuser2
