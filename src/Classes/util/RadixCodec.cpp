/// The radix-64 codec. Powers of 64 are computed in double precision and saturate into int, as the stored
/// texts were written that way.
#include "util/RadixCodec.h"

#include <climits>
#include <cmath>
#include <cstdio>

namespace pz::radix64 {
namespace {

// Converts ints to base-64 digit text and back, with the most significant digit first. Both
// directions compute the powers of 64 as doubles and clamp them into int, and both go digit by
// digit through the single-character functions.
constexpr int kDigits = 64;
constexpr int kPlus = 62;
constexpr int kSlash = 63;

// Converting a double outside the int range is undefined, so both ends are clamped before the
// cast.
int saturatingInt(double value) {
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

}  // namespace

char to64Char(int n) {
    if (n >= 0 && n < kDigits) return kAlphabet[n];
    std::printf("============error======{num = %d}====", n);
    return n > 0 ? '.' : ',';
}

int to64Int(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 36;
    if (c == '+' || c == '-') return kPlus;
    if (c == '/' || c == '_') return kSlash;
    return 0;
}

int to64Int(const std::string& text) {
    const size_t length = text.size();
    int value = 0;
    for (size_t i = 0; i < length; ++i) {
        const double power = std::pow(static_cast<double>(kDigits), static_cast<double>(length - 1 - i));
        // "16" gives 1 * 64 + 6 = 70. The sum is formed in double and clamped after each digit.
        value = saturatingInt(to64Int(text[i]) * power + value);
    }
    return value;
}

std::string to64Str(int value, int width) {
    std::string out;
    for (int k = width - 1; k >= 0; --k) {
        // From 64^6 on the power is clamped to INT_MAX, so smaller non-negative values get a 0
        // digit there. 70 at width 2 gives 70 / 64 = 1 and the remainder 6, thus "16".
        const int power = saturatingInt(std::pow(static_cast<double>(kDigits), static_cast<double>(k)));
        out += to64Char(value / power);
        value %= power;
    }
    return out;
}

}  // namespace pz::radix64
