/// Checked printf-style formatting: each conversion is parsed, paired with the next supplied argument, and
/// formatted alone through snprintf only when the argument's kind fits it.
#include "util/SafeFormat.h"

#include <cstdio>
#include <cstring>

namespace pz::fmt {
namespace {

// Walks a text once from left to right, copying plain bytes and taking conversions apart one at a
// time. formatChecked owns the walk and the index of the next argument, parseConversion splits a
// conversion into its parts, and formatOne checks it against the argument and rebuilds a format
// string for append. The rebuilt string holds a single conversion whose length modifier matches
// the C++ type really passed, so snprintf does not read a format taken straight from the text.
// Whatever formatOne refuses goes to the output as it was written.
constexpr const char* kFlags = "-+ #0'";
constexpr const char* kIntegerConversions = "diouxXc";
constexpr const char* kFloatConversions = "eEfFgGaA";

/// One parsed conversion: the text it spans and its parts.
struct Conversion {
    size_t length = 0;  // bytes from '%' through the conversion character; 0 when incomplete
    std::string flagsWidthPrecision;
    std::string lengthModifier;
    char conversion = 0;
    bool usesStar = false;
};

// The zero check matters because strchr also finds the terminator of the set, so a NUL byte inside
// the text would otherwise count as a member.
bool isIn(char c, const char* set) {
    return c != 0 && std::strchr(set, c) != nullptr;
}

// Reads in printf's order: flags, width, precision, length modifier, conversion character.
// "%-08.3lf" gives flagsWidthPrecision "-08.3", modifier "l", conversion 'f' and length 8. When
// the text ends before a conversion character, length stays 0, which formatChecked takes as
// unfinished.
Conversion parseConversion(const std::string& text, size_t at) {
    Conversion conv;
    size_t i = at + 1;
    auto take = [&](auto predicate) {
        while (i < text.size() && predicate(text[i])) {
            if (text[i] == '*') conv.usesStar = true;
            conv.flagsWidthPrecision += text[i++];
        }
    };
    take([](char c) { return isIn(c, kFlags); });
    take([](char c) { return (c >= '0' && c <= '9') || c == '*'; });
    if (i < text.size() && text[i] == '.') {
        conv.flagsWidthPrecision += text[i++];
        take([](char c) { return (c >= '0' && c <= '9') || c == '*'; });
    }
    while (i < text.size() && isIn(text[i], "hlLqjzt"))
        conv.lengthModifier += text[i++];
    if (i >= text.size()) return conv;
    conv.conversion = text[i];
    conv.length = i + 1 - at;
    return conv;
}

template <class T>
void append(std::string& out, const std::string& format, T value) {
    // snprintf returns the length without the terminator, so up to 511 characters fit here. A
    // result of 512 or more is formatted a second time into a string of the exact size plus one
    // byte for the terminator.
    char buffer[512];
    const int written = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (written < 0) return;
    if (static_cast<size_t>(written) < sizeof buffer) {
        out.append(buffer, static_cast<size_t>(written));
        return;
    }
    std::string large(static_cast<size_t>(written) + 1, '\0');
    std::snprintf(large.data(), large.size(), format.c_str(), value);
    out.append(large.data(), static_cast<size_t>(written));
}

/// The integer as the length modifier narrows it, as printf would read it.
int64_t narrowSigned(int64_t value, const std::string& modifier) {
    if (modifier == "hh") return static_cast<signed char>(value);
    if (modifier == "h") return static_cast<short>(value);
    // Without a modifier printf reads an int, so 4294967297 becomes 1. With "hh", 300 becomes 44.
    // The longer modifiers fall through and keep all 64 bits.
    if (modifier.empty()) return static_cast<int>(value);
    return value;
}

// The unsigned twin: a -1 that arrives as the largest 64-bit value becomes 4294967295 for "%u" and
// 255 for "%hhu".
uint64_t narrowUnsigned(uint64_t value, const std::string& modifier) {
    if (modifier == "hh") return static_cast<unsigned char>(value);
    if (modifier == "h") return static_cast<unsigned short>(value);
    if (modifier.empty()) return static_cast<unsigned>(value);
    return value;
}

/// Formats one conversion with its argument; false when the two do not fit.
bool formatOne(std::string& out, const Conversion& conv, const Arg& arg) {
    const std::string head = "%" + conv.flagsWidthPrecision;
    const char c = conv.conversion;
    const bool integerArg = arg.kind == Arg::Kind::Int || arg.kind == Arg::Kind::Unsigned;
    if (isIn(c, kIntegerConversions)) {
        if (!integerArg) return false;
        if (c == 'c') {
            if (!conv.lengthModifier.empty()) return false;
            // Goes through int because that is what "%c" reads from a variadic call. A zero
            // character still reaches the output, since append copies by length and does not stop
            // at the terminator.
            append(out, head + "c", static_cast<int>(arg.kind == Arg::Kind::Int ? arg.i : arg.u));
            return true;
        }
        const bool signedConversion = c == 'd' || c == 'i';
        if (signedConversion) {
            const int64_t v = arg.kind == Arg::Kind::Int ? arg.i : static_cast<int64_t>(arg.u);
            // The value has been narrowed already and is passed as long long, so the written
            // modifier is replaced by "ll". "%hhd" with 300 runs as "%lld" with 44.
            append(out, head + "ll" + c, static_cast<long long>(narrowSigned(v, conv.lengthModifier)));
        } else {
            const uint64_t v = arg.kind == Arg::Kind::Unsigned ? arg.u : static_cast<uint64_t>(arg.i);
            append(out, head + "ll" + c, static_cast<unsigned long long>(narrowUnsigned(v, conv.lengthModifier)));
        }
        return true;
    }
    if (isIn(c, kFloatConversions)) {
        if (arg.kind != Arg::Kind::Double) return false;
        // The argument is passed as a double, so a written modifier such as the 'L' of "%Lf" is
        // left out; keeping it would make snprintf read a long double.
        append(out, head + c, arg.d);
        return true;
    }
    if (c == 's') {
        if (arg.kind != Arg::Kind::String || !conv.lengthModifier.empty()) return false;
        append(out, head + "s", arg.s);
        return true;
    }
    if (c == 'p') {
        if (arg.kind != Arg::Kind::Pointer || !conv.lengthModifier.empty()) return false;
        append(out, head + "p", arg.p);
        return true;
    }
    return false;  // %n and unknown conversions are never formatted.
}

}  // namespace

std::string formatChecked(const std::string& text, const std::vector<Arg>& args, size_t maxLength) {
    std::string out;
    size_t next = 0;
    // The limit is tested before each step, so one long conversion can overshoot it; the resize
    // after the loop cuts the surplus. The limit counts bytes, not characters.
    for (size_t at = 0; at < text.size() && out.size() < maxLength;) {
        if (text[at] != '%') {
            out += text[at++];
            continue;
        }
        if (at + 1 < text.size() && text[at + 1] == '%') {
            out += '%';
            at += 2;
            continue;
        }
        // A space is a flag, so "100% done" holds the conversion "% d". Without arguments it is
        // copied unchanged; with the integer 7 the result is "100 7one".
        const Conversion conv = parseConversion(text, at);
        if (conv.length == 0) {  // A '%' at the end, or an unfinished conversion: the rest is text.
            out.append(text, at, std::string::npos);
            break;
        }
        const bool formatted =
            !conv.usesStar && conv.conversion != 'n' && next < args.size() && formatOne(out, conv, args[next]);
        // A conversion of the wrong kind still uses up its argument, which keeps the later ones
        // paired: "%d %s" with the strings "x" and "y" gives "%d y". Star widths, 'n' and forms
        // such as "%5%" use none, so "%*d %d" with 7 gives "%*d 7".
        if (!conv.usesStar && conv.conversion != 'n' && conv.conversion != '%' && next < args.size()) ++next;
        if (!formatted) out.append(text, at, conv.length);
        at += conv.length;
    }
    if (out.size() > maxLength) out.resize(maxLength);
    return out;
}

}  // namespace pz::fmt
