/// Compression in memory: inflating zlib and gzip streams into a buffer that grows as needed, up to a limit, and
/// one-call zlib and gzip compression.
#pragma once

#include "engine/io/Bytes.h"

namespace engine::inflater {

/// Default compression level of zlib.
constexpr int kDefaultLevel = -1;

/// The most an inflate gives unless its caller names a limit of its own: far above the packed images and texts
/// the game reads, far below what a phone can spare. A stream of a few KB can inflate to GBs.
constexpr size_t kMaxOutput = size_t{16} << 20;

enum class Result {
    Inflated,
    Damaged,   ///< damaged, truncated or no stream at all
    TooLarge,  ///< the output would pass the limit; inflating stopped there
};

/// Inflates a zlib or gzip stream (told apart by its header) into at most `limit` bytes. `sizeHint`, when known,
/// sizes the first buffer. On any result but Inflated `out` is left alone; TooLarge writes one log line that
/// names the limit and the packed size.
Result inflateWithin(const uint8_t* data, size_t size, Bytes& out, size_t limit, size_t sizeHint = 0);

/// Inflates within kMaxOutput. Returns false, leaving `out` alone, on a damaged or truncated stream or one
/// that passes the limit.
bool inflate(const uint8_t* data, size_t size, Bytes& out, size_t sizeHint = 0);
bool inflate(const Bytes& data, Bytes& out, size_t sizeHint = 0);
/// The inflated bytes, empty on failure.
Bytes inflate(const Bytes& data);

/// A zlib stream of `data`; empty on failure.
Bytes deflate(const uint8_t* data, size_t size, int level = kDefaultLevel);
Bytes deflate(const Bytes& data, int level = kDefaultLevel);
/// A gzip stream of `data`; empty on failure.
Bytes gzip(const uint8_t* data, size_t size, int level = kDefaultLevel);
Bytes gzip(const Bytes& data, int level = kDefaultLevel);

}  // namespace engine::inflater
