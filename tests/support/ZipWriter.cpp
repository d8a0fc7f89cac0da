// The zip writer of the tests.
#include "support/ZipWriter.h"

#include <zlib.h>

namespace tembril::test {
namespace {

using engine::Bytes;

// A 32-bit size field holding this value sends the reader to the extra field, so a size equal to
// it needs the large form too.
constexpr uint32_t kLargeMark = 0xffffffffu;

// Zip numbers are little-endian: 0x5821 goes out as 21, then 58. The wider writers build on this
// order.
void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void put32(Bytes& out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value));
    put16(out, static_cast<uint16_t>(value >> 16));
}

void put64(Bytes& out, uint64_t value) {
    put32(out, static_cast<uint32_t>(value));
    put32(out, static_cast<uint32_t>(value >> 32));
}

/// What the local and the central record share, from the version needed to the extra field's length.
struct Record {
    uint16_t flags;
    uint16_t method;
    uint32_t crc;
    uint64_t stored;
    uint64_t declared;
    // One large size moves both: with 10 bytes stored and 5 GiB declared, both 32-bit fields hold
    // the mark and the extra field holds the two real values.
    bool large() const { return stored >= kLargeMark || declared >= kLargeMark; }

    void put(Bytes& out, const std::string& name) const {
        put16(out, large() ? 45 : 20);  // version needed
        put16(out, flags);
        put16(out, method);
        // A fixed time and date keep the archive's bytes the same in every run.
        put16(out, 0);       // time
        put16(out, 0x5821);  // date
        put32(out, crc);
        put32(out, large() ? kLargeMark : static_cast<uint32_t>(stored));
        put32(out, large() ? kLargeMark : static_cast<uint32_t>(declared));
        put16(out, static_cast<uint16_t>(name.size()));
        // Must equal what putExtra writes, 2 + 2 + 8 + 8 bytes, or a reader looks for the data in
        // the wrong place.
        put16(out, large() ? 20 : 0);  // extra length
    }
    /// The large-archive extra field: both sizes, uncompressed first.
    void putExtra(Bytes& out) const {
        if (!large()) return;
        put16(out, 0x0001);
        put16(out, 16);
        put64(out, declared);
        put64(out, stored);
    }
};

// The rolling state of the classic zip cipher. The order in update matters: k1 takes the new k0,
// and k2 the new k1.
struct Keys {
    uint32_t k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
    static uint32_t crcByte(uint32_t crc, uint8_t byte) {
        const Bytef one = byte;
        // zlib's crc32 inverts its value on entry and exit; the two inversions here cancel that,
        // leaving the bare table step the cipher needs.
        return ~static_cast<uint32_t>(crc32(~crc & 0xffffffffu, &one, 1));
    }
    void update(uint8_t plain) {
        k0 = crcByte(k0, plain);
        k1 = (k1 + (k0 & 0xff)) * 134775813u + 1;
        k2 = crcByte(k2, static_cast<uint8_t>(k1 >> 24));
    }
    uint8_t stream() const {
        const uint32_t temp = (k2 | 2) & 0xffff;
        return static_cast<uint8_t>((temp * (temp ^ 1)) >> 8);
    }
};

// Returns 12 bytes more than it is given: the cipher's header comes first, ending in the
// checksum's top byte, by which a reader can test the password.
Bytes encipher(const Bytes& plain, uint32_t crc, const std::string& password) {
    Keys keys;
    for (const char c : password)
        keys.update(static_cast<uint8_t>(c));
    Bytes head = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, static_cast<uint8_t>(crc >> 24)};
    head.insert(head.end(), plain.begin(), plain.end());
    for (auto& byte : head) {
        const uint8_t clear = byte;
        byte = clear ^ keys.stream();
        // The keys advance on the clear byte, hence the copy taken before it is overwritten.
        keys.update(clear);
    }
    return head;
}

/// A raw deflate stream, as zip entries hold it.
Bytes deflateRaw(const std::string& text) {
    z_stream stream{};
    // Negative window bits leave out the zlib header and trailer.
    deflateInit2(&stream, Z_BEST_SPEED, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    // The bound leaves room for the single Z_FINISH call to complete.
    Bytes out(deflateBound(&stream, static_cast<uLong>(text.size())));
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

}  // namespace

void ZipWriter::add(const Entry& entry) {
    const Bytes plain = engine::toBytes(entry.text);
    const uint32_t crc = static_cast<uint32_t>(crc32(0, plain.data(), static_cast<uInt>(plain.size())));
    Bytes stored = entry.deflate ? deflateRaw(entry.text) : plain;
    // Enciphering comes after compression, while the checksum stays that of the plain text. "abc"
    // undeflated with a password stores 15 bytes and declares 3.
    if (!entry.password.empty()) stored = encipher(stored, crc, entry.password);
    const Record record{static_cast<uint16_t>(entry.password.empty() ? 0 : 1),
                        static_cast<uint16_t>(entry.deflate ? 8 : 0), crc, stored.size(),
                        entry.declaredSize.value_or(plain.size())};
    // Taken before the local record is appended, since the directory must point at its start.
    const uint32_t offset = static_cast<uint32_t>(_archive.size());

    put32(_archive, 0x04034b50);
    record.put(_archive, entry.name);
    _archive.insert(_archive.end(), entry.name.begin(), entry.name.end());
    record.putExtra(_archive);
    _dataOffsets.push_back(_archive.size());
    _archive.insert(_archive.end(), stored.begin(), stored.end());

    // Directory records gather in their own buffer because they must follow the last entry's data.
    put32(_central, 0x02014b50);
    put16(_central, record.large() ? 45 : 20);  // made by
    record.put(_central, entry.name);
    put16(_central, 0);  // comment length
    put16(_central, 0);  // disk
    put16(_central, 0);  // internal attributes
    put32(_central, 0);  // external attributes
    put32(_central, offset);
    _central.insert(_central.end(), entry.name.begin(), entry.name.end());
    record.putExtra(_central);
    ++_count;
}

// Works on a copy, so entries can still be added afterwards. With no entries, only the 22-byte end
// record results.
Bytes ZipWriter::finish() const {
    Bytes out = _archive;
    const uint32_t centralOffset = static_cast<uint32_t>(out.size());
    out.insert(out.end(), _central.begin(), _central.end());
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, _count);
    put16(out, _count);
    put32(out, static_cast<uint32_t>(_central.size()));
    put32(out, centralOffset);
    put16(out, 0);
    return out;
}

}  // namespace tembril::test
