/// UTF-8 <-> UTF-16 for Java strings. JNI's own UTF-8 functions use a modified form (surrogates encoded one by one,
/// NUL as two bytes), so every text crosses the boundary as UTF-16 through these instead.
#pragma once

#include <string>
#include <string_view>

namespace engine::java {

/// The replacement character that stands in for bytes or code units that do not form a character.
constexpr char32_t kReplacementCharacter = 0xFFFD;

/// Decodes UTF-8. Each maximal ill-formed subsequence (a stray continuation byte, a truncated sequence, an overlong
/// form, an encoded surrogate, a value above U+10FFFF) becomes one U+FFFD; characters above U+FFFF become pairs.
std::u16string utf8ToUtf16(std::string_view utf8);

/// Encodes UTF-16 as UTF-8. A surrogate without its partner becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view utf16);

}  // namespace engine::java
