/// The scrambler and the plain packing. The URL-safe step writes "+" as "-" and "/" as "_"; "=" stays.
#include "sdk/Tool/PayloadPacking.h"

#include <zlib.h>

#include <utility>

#include "engine/io/Base64.h"
#include "engine/io/Inflater.h"

namespace sdk::packing {
namespace {

std::string untilFirstNul(const std::string& text) {
    // Without a NUL, find gives npos and substr keeps the whole text.
    return text.substr(0, text.find('\0'));
}

void makeUrlSafe(std::string& text) {
    for (char& c : text) {
        if (c == '+')
            c = '-';
        else if (c == '/')
            c = '_';
    }
}

void undoUrlSafe(std::string& text) {
    for (char& c : text) {
        if (c == '-')
            c = '+';
        else if (c == '_')
            c = '/';
    }
}

/// Inflates (zlib or gzip, told apart by the header) within the unpacked limit; empty on failure.
std::string inflateText(const uint8_t* data, size_t size) {
    engine::Bytes plain;
    // This covers output past the limit as well as damaged data; callers cannot tell either from a
    // text that was empty to begin with.
    if (engine::inflater::inflateWithin(data, size, plain, kMaxUnpackedBytes) != engine::inflater::Result::Inflated)
        return {};
    return std::string(plain.begin(), plain.end());
}

/// Base64-decodes and inflates; empty when either step fails.
std::string decodeAndInflate(const std::string& base64) {
    engine::Bytes packed;
    if (!engine::base64::decode(base64, packed)) return {};
    return inflateText(packed.data(), packed.size());
}

}  // namespace

void swapNeighbours(std::string& text) {
    // The last character of an odd length stays where it is: "abcde" becomes "badce".
    for (size_t i = 1; i < text.size(); i += 2)
        std::swap(text[i - 1], text[i]);
}

engine::Bytes gzip(const std::string& text) {
    const std::string kept = untilFirstNul(text);
    return engine::inflater::gzip(reinterpret_cast<const uint8_t*>(kept.data()), kept.size());
}

std::string scramble(const std::string& text, const NoiseSource& noise) {
    const engine::Bytes packed = gzip(text);
    if (packed.empty()) return {};
    std::string base64 = engine::base64::encode(packed);
    // Padded Base64 has a length divisible by four, so each character has a partner, and the
    // padding moves as well: "QUI=" becomes "UQ=I".
    swapNeighbours(base64);
    makeUrlSafe(base64);
    std::string out;
    out.reserve(base64.size() + base64.size() / kNoiseEvery + 1);
    for (size_t i = 0; i < base64.size(); ++i) {
        // With 25 Base64 characters, noise goes before characters 0, 10 and 20, which puts it at
        // output positions 0, 11 and 22 of 28. The index counts Base64 characters, not output.
        if (i % kNoiseEvery == 0) out += noise();
        out += base64[i];
    }
    return out;
}

std::string unscramble(const std::string& text) {
    if (text.empty()) return {};
    std::string base64;
    base64.reserve(text.size());
    for (size_t p = 0; p < text.size(); ++p) {
        // The noise has to go before the swap is undone, because the swap pairs characters by
        // position and the noise shifts them.
        if (p % (kNoiseEvery + 1) != 0) base64 += text[p];
    }
    undoUrlSafe(base64);
    swapNeighbours(base64);
    return decodeAndInflate(base64);
}

std::string pack(const std::string& text) {
    // Takes the full size, so unlike scramble it also keeps NUL bytes and what follows them.
    const engine::Bytes packed = engine::inflater::deflate(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    if (packed.empty()) return {};
    std::string base64 = engine::base64::encode(packed);
    makeUrlSafe(base64);
    return base64;
}

std::string unpack(const std::string& text) {
    if (text.empty()) return {};
    std::string base64 = text;
    undoUrlSafe(base64);
    return decodeAndInflate(base64);
}

std::string unGzip(const std::string& text) {
    // The whole text: every gzip stream has a NUL in its header, so stopping at one would never work.
    return inflateText(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

int gzDecompress(const uint8_t* input, size_t inputLength, uint8_t* output, size_t capacity, size_t& written) {
    written = 0;
    constexpr int kGzipOnlyWindowBits = 31;
    // The zeroed fields make zlib use its own allocation functions.
    z_stream stream{};
    int result = inflateInit2(&stream, kGzipOnlyWindowBits);
    if (result != Z_OK) return result;
    stream.next_in = const_cast<Bytef*>(input);
    stream.avail_in = static_cast<uInt>(inputLength);
    stream.next_out = output;
    stream.avail_out = static_cast<uInt>(capacity);
    // Z_FINISH asks for the whole stream in one call. If the buffer is too small the result is
    // Z_BUF_ERROR, and `written` tells how much fitted.
    result = inflate(&stream, Z_FINISH);
    written = stream.total_out;
    // Frees zlib's state whether or not inflate succeeded; the returned code stays that of
    // inflate.
    inflateEnd(&stream);
    return result;
}

}  // namespace sdk::packing
