/// The radix-64 digit codec behind the stores' compact int lists and the line game's move records: a fixed-width
/// group of digits per value, most significant first. Digits out of range are written as '.' (above 63) or ','
/// (below 0) with an error line on standard output; on reading those characters decode as 0.
#pragma once

#include <string>

namespace pz::radix64 {

/// The digits, value 0 first. Stored texts depend on this spelling.
inline constexpr const char* kAlphabet = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_";

char to64Char(int n);
/// Also reads the standard Base64 alphabet's last two digits ('+' as 62, '/' as 63); anything else is 0.
int to64Int(char c);
/// The value of a digit string, saturating at INT_MAX; 0 for an empty text.
int to64Int(const std::string& text);
/// `width` digits of `value`; empty for a width of 0 or less.
std::string to64Str(int value, int width);

}  // namespace pz::radix64
