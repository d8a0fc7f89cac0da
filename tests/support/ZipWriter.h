// Zip archives written byte by byte, for what no zip tool writes on purpose: entries enciphered with the classic
// zip cipher by a known method, and directory records that declare another size than the entry holds, up to the
// 64-bit sizes of the large-archive extension. Both records of an entry always agree with each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/Bytes.h"

namespace tembril::test {

class ZipWriter {
public:
    struct Entry {
        /// A name ending in '/' is a folder.
        std::string name;
        std::string text;
        /// Enciphers the entry with the classic zip cipher when not empty.
        std::string password;
        bool deflate = false;
        /// The uncompressed size the records declare, when it is not the real one.
        std::optional<uint64_t> declaredSize;
    };

    void add(const Entry& entry);
    void add(const std::string& name, const std::string& text, const std::string& password = "") {
        add(Entry{name, text, password});
    }
    engine::Bytes finish() const;
    std::string finishText() const { return engine::toString(finish()); }

    /// Where the stored bytes of the n-th entry begin.
    size_t dataOffset(size_t entry) const { return _dataOffsets[entry]; }

private:
    engine::Bytes _archive;
    engine::Bytes _central;
    std::vector<size_t> _dataOffsets;
    uint16_t _count = 0;
};

}  // namespace tembril::test
