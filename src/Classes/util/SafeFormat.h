/// printf-style formatting of texts that come from files. The arguments travel with their kinds, so a conversion
/// that no supplied argument matches (past the last argument, of another kind, "%n", a '*' width) is copied as
/// text instead of reading or writing through an argument that is not there.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

namespace pz::fmt {

/// One argument with its kind. A string argument is pointed to, not copied, so it must outlive the Arg (as it
/// does within one call expression).
struct Arg {
    enum class Kind { Int, Unsigned, Double, String, Pointer };
    Kind kind;
    int64_t i = 0;
    uint64_t u = 0;
    double d = 0;
    const char* s = nullptr;
    const void* p = nullptr;

    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_signed_v<T>, int> = 0>
    Arg(T v) : kind(Kind::Int), i(v) {}
    template <class T, std::enable_if_t<std::is_integral_v<T> && std::is_unsigned_v<T>, int> = 0>
    Arg(T v) : kind(Kind::Unsigned), u(v) {}
    Arg(float v) : kind(Kind::Double), d(v) {}
    Arg(double v) : kind(Kind::Double), d(v) {}
    Arg(const char* v) : kind(Kind::String), s(v ? v : "(null)") {}
    Arg(const std::string& v) : kind(Kind::String), s(v.c_str()) {}
    Arg(const void* v) : kind(Kind::Pointer), p(v) {}
};

/// Formats `text`; conversions take the arguments in order, each consuming one. "%%" gives '%'. The result is
/// cut to `maxLength` bytes.
std::string formatChecked(const std::string& text, const std::vector<Arg>& args, size_t maxLength);

}  // namespace pz::fmt
