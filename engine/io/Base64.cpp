/// Base64 encoding and a strict decoder that tolerates white space and missing padding.
#include "engine/io/Base64.h"

#include <array>

namespace engine::base64 {
namespace {

// Encodes bytes to Base64 three at a time and decodes text four characters at a time. The decoder
// looks characters up in a table built at compile time from the alphabet the encoder uses, so the
// two directions cannot drift apart. The overloads all end in the pointer form of encode or the
// bool form of decode.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t kSkip = -2;
constexpr int8_t kInvalid = -1;

// One entry per byte value, so that a char cast to uint8_t is always a valid index. '=' stays
// kInvalid here, because decode handles it before the look-up.
constexpr std::array<int8_t, 256> makeDecodeTable() {
    std::array<int8_t, 256> table{};
    for (auto& entry : table)
        entry = kInvalid;
    for (int i = 0; i < 64; ++i)
        table[static_cast<uint8_t>(kAlphabet[i])] = static_cast<int8_t>(i);
    for (char space : {' ', '\t', '\r', '\n', '\f', '\v'})
        table[static_cast<uint8_t>(space)] = kSkip;
    return table;
}

constexpr auto kDecodeTable = makeDecodeTable();

}  // namespace

std::string encode(const uint8_t* data, size_t size) {
    std::string text;
    // Rounds up to whole groups of four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    text.reserve((size + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= size; i += 3) {
        const uint32_t group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
        for (int shift = 18; shift >= 0; shift -= 6)
            text += kAlphabet[(group >> shift) & 63];
    }
    if (const size_t rest = size - i; rest > 0) {
        const uint32_t group = (data[i] << 16) | (rest == 2 ? data[i + 1] << 8 : 0);
        text += kAlphabet[(group >> 18) & 63];
        text += kAlphabet[(group >> 12) & 63];
        text += rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

std::string encode(const Bytes& data) {
    return encode(data.data(), data.size());
}

std::string encode(const std::string& data) {
    return encode(reinterpret_cast<const uint8_t*>(data.data()), data.size());
}

bool decode(const std::string& text, Bytes& out) {
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    uint32_t group = 0;
    int sextets = 0;
    size_t padding = 0;
    for (const char c : text) {
        if (c == '=') {
            ++padding;
            continue;
        }
        const int8_t value = kDecodeTable[static_cast<uint8_t>(c)];
        if (value == kSkip) continue;
        // Nothing but padding and white space may follow padding.
        if (value == kInvalid || padding > 0) return false;
        group = (group << 6) | static_cast<uint32_t>(value);
        if (++sextets == 4) {
            bytes.push_back(static_cast<uint8_t>(group >> 16));
            bytes.push_back(static_cast<uint8_t>(group >> 8));
            bytes.push_back(static_cast<uint8_t>(group));
            group = 0;
            sextets = 0;
        }
    }
    // A single leftover sextet holds 6 bits, too few for a byte.
    if (sextets == 1 || padding > 2) return false;
    // Two sextets hold 12 bits, one byte and 4 spare bits that are dropped: "QQ" gives (16 << 6 |
    // 16) >> 4 = 65, the letter A.
    if (sextets == 2) bytes.push_back(static_cast<uint8_t>(group >> 4));
    if (sextets == 3) {
        bytes.push_back(static_cast<uint8_t>(group >> 10));
        bytes.push_back(static_cast<uint8_t>(group >> 2));
    }
    out = std::move(bytes);
    return true;
}

Bytes decode(const std::string& text) {
    Bytes bytes;
    decode(text, bytes);
    return bytes;
}

}  // namespace engine::base64
