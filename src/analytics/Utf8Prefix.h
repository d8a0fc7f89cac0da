/// Cutting a UTF-8 text to a byte budget without splitting a character.
#pragma once

#include <string>

/// The longest prefix of `text` of at most `maxBytes` bytes that ends on a character boundary. For ASCII text
/// it is the first `maxBytes` bytes.
inline std::string utf8Prefix(const std::string& text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t cut = maxBytes;
    // A continuation byte (10xxxxxx) at the cut belongs to a character that starts before it.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return text.substr(0, cut);
}
