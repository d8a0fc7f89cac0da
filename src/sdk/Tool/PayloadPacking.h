/// The two packed forms of the texts the SDK sends to its gateways and keeps in its store, shared by the
/// toolbox and the statistics client:
/// - scrambled: gzip, Base64, neighbour swap, a noise character before every tenth Base64 character, URL-safe;
/// - plain packed: zlib, Base64, URL-safe.
/// Both are reversible; the noise characters carry nothing and are dropped by position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/io/Bytes.h"

namespace sdk::packing {

/// Gives one noise character; each scrambler copy draws from its own alphabet and generator.
using NoiseSource = std::function<char()>;

/// A noise character stands before every `kNoiseEvery`-th Base64 character, so at every output position
/// divisible by `kNoiseEvery` + 1.
constexpr size_t kNoiseEvery = 10;

/// The most a packed text unpacks to. The server configuration is a few KB; a house-ad answer of 20,000 offers,
/// which the game still takes, about 1.8 MB. A text past this unpacks to nothing, as a damaged one does.
constexpr size_t kMaxUnpackedBytes = size_t{4} << 20;

/// The scrambled form of `text` up to its first NUL byte.
std::string scramble(const std::string& text, const NoiseSource& noise);
/// The inverse of `scramble`; empty when the text does not decode and inflate within kMaxUnpackedBytes.
std::string unscramble(const std::string& text);

/// The plain packed form of all of `text`.
std::string pack(const std::string& text);
/// The inverse of `pack`; empty when the text does not decode and inflate within kMaxUnpackedBytes.
std::string unpack(const std::string& text);

/// The gzip stream of `text` up to its first NUL byte (zlib's default header: no name, time 0, system 3).
engine::Bytes gzip(const std::string& text);
/// Inflates a whole zlib or gzip stream held in a text, within kMaxUnpackedBytes; empty on failure.
std::string unGzip(const std::string& text);
/// One-shot inflate of a gzip stream into the caller's buffer; returns zlib's result code (Z_STREAM_END when
/// the stream ended inside the buffer) and sets `written` to the bytes produced.
int gzDecompress(const uint8_t* input, size_t inputLength, uint8_t* output, size_t capacity, size_t& written);

/// The neighbour swap: the characters of every pair (0,1), (2,3), ... change places; it is its own inverse.
void swapNeighbours(std::string& text);

}  // namespace sdk::packing
