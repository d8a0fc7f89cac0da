/// Compression in memory: inflating zlib and gzip streams into a buffer that grows as needed, and one-call
/// zlib and gzip compression.
#pragma once

#include "engine/io/Bytes.h"

namespace engine::inflater {

/// Default compression level of zlib.
constexpr int kDefaultLevel = -1;

/// Inflates a zlib or gzip stream (told apart by its header). `sizeHint`, when known, sizes the first
/// buffer. Returns false, leaving `out` alone, on a damaged or truncated stream.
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
