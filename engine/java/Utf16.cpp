/// UTF-8 <-> UTF-16 conversion, following the Unicode standard's advice on replacing ill-formed input.
#include "engine/java/Utf16.h"

#include <cstdint>

namespace engine::java {
namespace {

// Converts one code point at a time in either direction. utf8ToUtf16 asks ruleFor what may follow
// a lead byte, gathers the payload bits and passes them to appendUtf16; utf16ToUtf8 joins
// surrogate pairs and passes the value to appendUtf8. Ill-formed input doesn't stop a conversion:
// it yields kReplacementCharacter, and reading resumes at the first byte or unit not consumed.
constexpr char32_t kSurrogateFirst = 0xD800;
constexpr char32_t kLowSurrogateFirst = 0xDC00;
constexpr char32_t kSurrogateLast = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;

bool isContinuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

/// The allowed range of the second byte after a lead byte; this excludes overlong forms, surrogates and values
/// past U+10FFFF at the earliest byte, so that the replacement covers exactly the maximal ill-formed prefix.
struct LeadRule {
    int length;  // 0: the byte cannot start a character
    // Both bounds are inclusive; they are unused when the length is 0 or 1.
    uint8_t secondLow;
    uint8_t secondHigh;
};

LeadRule ruleFor(uint8_t lead) {
    if (lead < 0x80) return {1, 0, 0};
    // 80 to BF are continuation bytes, and C0 and C1 could only begin overlong forms of ASCII.
    if (lead < 0xC2) return {0, 0, 0};
    if (lead < 0xE0) return {2, 0x80, 0xBF};
    // E0 and ED must be tested before the wider range below. ED A0 80, for example, would spell
    // the surrogate U+D800.
    if (lead == 0xE0) return {3, 0xA0, 0xBF};
    if (lead == 0xED) return {3, 0x80, 0x9F};
    if (lead < 0xF0) return {3, 0x80, 0xBF};
    if (lead == 0xF0) return {4, 0x90, 0xBF};
    if (lead < 0xF4) return {4, 0x80, 0xBF};
    if (lead == 0xF4) return {4, 0x80, 0x8F};
    return {0, 0, 0};
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
    if (codePoint < kFirstSupplementary) {
        out.push_back(static_cast<char16_t>(codePoint));
        return;
    }
    // U+1F600 gives offset F600: the upper ten bits, 3D, make D83D and the lower ten, 200, make
    // DE00.
    const char32_t offset = codePoint - kFirstSupplementary;
    out.push_back(static_cast<char16_t>(kSurrogateFirst + (offset >> 10)));
    out.push_back(static_cast<char16_t>(kLowSurrogateFirst + (offset & 0x3FF)));
}

void appendUtf8(std::string& out, char32_t codePoint) {
    if (codePoint < 0x80) {
        out.push_back(static_cast<char>(codePoint));
    } else if (codePoint < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else if (codePoint < kFirstSupplementary) {
        out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
    }
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view utf8) {
    std::u16string out;
    // Enough for the whole result, since each unit written uses up at least one byte.
    out.reserve(utf8.size());
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<uint8_t>(utf8[i]);
        const LeadRule rule = ruleFor(lead);
        if (rule.length == 1) {
            out.push_back(lead);
            ++i;
            continue;
        }
        if (rule.length == 0) {
            out.push_back(kReplacementCharacter);
            ++i;
            continue;
        }
        // Keeps the lead's payload bits: masks 1F, 0F and 07 for lengths 2, 3 and 4.
        char32_t codePoint = lead & (0xFF >> (rule.length + 1));
        size_t taken = 1;
        for (; taken < static_cast<size_t>(rule.length) && i + taken < utf8.size(); ++taken) {
            const auto byte = static_cast<uint8_t>(utf8[i + taken]);
            const bool fits = taken == 1 ? byte >= rule.secondLow && byte <= rule.secondHigh : isContinuation(byte);
            if (!fits) break;
            codePoint = (codePoint << 6) | (byte & 0x3F);
        }
        if (taken == static_cast<size_t>(rule.length)) {
            appendUtf16(out, codePoint);
        } else {
            out.push_back(kReplacementCharacter);
        }
        // The byte that didn't fit is not skipped: E2 82 41 gives one U+FFFD, then 41 is read as
        // "A".
        i += taken;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
    std::string out;
    // Only a starting size, as one unit can need three bytes.
    out.reserve(utf16.size());
    for (size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        if (unit < kSurrogateFirst || unit > kSurrogateLast) {
            appendUtf8(out, unit);
            continue;
        }
        const bool isHigh = unit < kLowSurrogateFirst;
        // A lone low surrogate, or a high one without a low one after it, is replaced alone; the
        // next unit is still read normally.
        if (isHigh && i + 1 < utf16.size() && utf16[i + 1] >= kLowSurrogateFirst && utf16[i + 1] <= kSurrogateLast) {
            const char32_t low = utf16[++i];
            // D83D DE00 gives 10000 + F400 + 200 = U+1F600.
            appendUtf8(out, kFirstSupplementary + ((unit - kSurrogateFirst) << 10) + (low - kLowSurrogateFirst));
        } else {
            appendUtf8(out, kReplacementCharacter);
        }
    }
    return out;
}

}  // namespace engine::java
