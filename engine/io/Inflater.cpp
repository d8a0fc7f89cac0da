/// zlib-backed inflate with a buffer that grows up to its limit, and deflate into zlib or gzip framing.
#include "engine/io/Inflater.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

#include "engine/core/Log.h"

namespace engine::inflater {
namespace {

// Packs and unpacks bytes through zlib. The inflate overloads all end in inflateWithin, which
// grows its buffer as output arrives and stops once a limit is passed; the deflate and gzip
// overloads all end in compress and differ only in the window bits that choose the framing.
// Failures give empty bytes or leave the caller's buffer alone.
constexpr int kAutoDetectWindow = 15 + 32;  // zlib or gzip header, told apart by zlib
constexpr int kGzipWindow = 15 + 16;
constexpr int kZlibWindow = 15;
constexpr int kMemoryLevel = 8;
constexpr size_t kMinimumBuffer = 1024;
// zlib counts available bytes in uInt, so longer input is refused and output space is offered in
// portions of at most this size.
constexpr size_t kMaxChunk = std::numeric_limits<uInt>::max();

Bytes compress(const uint8_t* data, size_t size, int level, int windowBits) {
    if (size > kMaxChunk) return {};
    z_stream stream{};
    if (deflateInit2(&stream, level, Z_DEFLATED, windowBits, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) return {};
    // deflateBound gives the worst-case size, which lets a single Z_FINISH call complete the
    // stream. Any result but Z_STREAM_END is a failure.
    Bytes out(deflateBound(&stream, static_cast<uLong>(size)) + 32);
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = ::deflate(&stream, Z_FINISH);
    const size_t produced = stream.total_out;
    deflateEnd(&stream);
    if (result != Z_STREAM_END) return {};
    out.resize(produced);
    return out;
}

}  // namespace

Result inflateWithin(const uint8_t* data, size_t size, Bytes& out, size_t limit, size_t sizeHint) {
    if (size == 0 || size > kMaxChunk) return Result::Damaged;
    z_stream stream{};
    if (inflateInit2(&stream, kAutoDetectWindow) != Z_OK) return Result::Damaged;
    // One byte past the limit tells a stream that goes on from one that ends right at it.
    const size_t ceiling = limit < std::numeric_limits<size_t>::max() ? limit + 1 : limit;
    // With 300 packed bytes and no hint this starts at max(600, 1024) = 1024 bytes. With a limit
    // of 100 the ceiling caps it at 101.
    Bytes buffer(std::min(std::max({sizeHint, size * 2, kMinimumBuffer}), ceiling));
    stream.next_in = const_cast<Bytef*>(data);
    stream.avail_in = static_cast<uInt>(size);
    int result = Z_OK;
    while (result == Z_OK) {
        if (stream.total_out == buffer.size()) {
            if (buffer.size() == ceiling) break;
            buffer.resize(std::min(buffer.size() * 2, ceiling));
        }
        // Worked out anew on each pass, because a resize may move the buffer.
        stream.next_out = buffer.data() + stream.total_out;
        stream.avail_out = static_cast<uInt>(std::min(buffer.size() - stream.total_out, kMaxChunk));
        result = ::inflate(&stream, Z_NO_FLUSH);
        // Out of input before the end of the stream: truncated.
        if (result == Z_BUF_ERROR && stream.avail_in == 0) break;
        if (result == Z_BUF_ERROR) result = Z_OK;
    }
    const size_t produced = stream.total_out;
    inflateEnd(&stream);
    // Tested before the stream result, since a stream of exactly limit + 1 bytes can end properly
    // and is still too large.
    if (produced > limit) {
        engine::log("inflate stopped: the output passes the limit of %zu bytes (%zu bytes packed)", limit, size);
        return Result::TooLarge;
    }
    if (result != Z_STREAM_END) return Result::Damaged;
    buffer.resize(produced);
    out = std::move(buffer);
    return Result::Inflated;
}

bool inflate(const uint8_t* data, size_t size, Bytes& out, size_t sizeHint) {
    return inflateWithin(data, size, out, kMaxOutput, sizeHint) == Result::Inflated;
}

bool inflate(const Bytes& data, Bytes& out, size_t sizeHint) {
    return inflate(data.data(), data.size(), out, sizeHint);
}

Bytes inflate(const Bytes& data) {
    Bytes out;
    // The result can be ignored: on failure `out` is still empty.
    inflate(data, out);
    return out;
}

Bytes deflate(const uint8_t* data, size_t size, int level) {
    return compress(data, size, level, kZlibWindow);
}
Bytes deflate(const Bytes& data, int level) {
    return deflate(data.data(), data.size(), level);
}
Bytes gzip(const uint8_t* data, size_t size, int level) {
    return compress(data, size, level, kGzipWindow);
}
Bytes gzip(const Bytes& data, int level) {
    return gzip(data.data(), data.size(), level);
}

}  // namespace engine::inflater
