/// Reads zip archives: lists their entries and reads an entry, whole or block by block, checking its checksum
/// and that it holds exactly the bytes its directory record declares. Entries enciphered with a password (the
/// classic zip encryption or AES) are read with the password given when the archive is opened. A damaged entry,
/// or one whose password is wrong, is refused rather than returned half-read. Nothing is allocated by what a
/// record declares: memory follows the bytes that really come.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/Bytes.h"

struct zip;

namespace engine {

class ZipFile {
public:
    /// Opens an archive on disk; null when it is missing or is not a readable zip archive.
    static std::unique_ptr<ZipFile> open(const std::string& fullPath, const std::string& password = "");
    /// Opens an archive held in memory; the bytes are kept for the life of the object.
    static std::unique_ptr<ZipFile> openFromMemory(Bytes data, const std::string& password = "");
    ~ZipFile();
    ZipFile(const ZipFile&) = delete;
    ZipFile& operator=(const ZipFile&) = delete;

    /// Every entry name, folders ending in '/', in archive order.
    std::vector<std::string> listEntries() const;
    /// Uncompressed size of an entry as its directory record declares it, -1 when there is no such entry.
    int64_t entrySize(const std::string& name) const;
    /// Reads a whole entry. False on a missing entry, a wrong password, a damaged stream, a checksum mismatch
    /// or more or fewer bytes than declared; `out` is then left alone.
    bool readEntry(const std::string& name, Bytes& out) const;
    /// Takes one block of an entry; false stops the read.
    using BlockReader = std::function<bool(const uint8_t* data, size_t size)>;
    /// Reads an entry in order, handing each block to `take` as it comes, and never more than the declared
    /// size plus one block. False as for `readEntry`, or when `take` stops it; what was handed over until then
    /// is not the entry and must be dropped.
    bool readEntryBlocks(const std::string& name, const BlockReader& take) const;
    /// Why the last read failed.
    enum class Failure {
        None,
        NoEntry,
        /// The entry cannot be opened: a wrong password or a method this reader does not know.
        Unreadable,
        /// Its stream or checksum is wrong.
        Damaged,
        /// It holds more or fewer bytes than its directory record declares.
        WrongSize,
        /// The block reader stopped it.
        Stopped,
    };
    Failure lastFailure() const { return _lastFailure; }
    /// The text of the last failure, for logs.
    const std::string& lastError() const { return _lastError; }

private:
    ZipFile(zip* archive, Bytes data, std::string password);

    /// Keeps why a read failed; always false.
    bool fail(Failure failure, std::string text) const;

    zip* _archive;
    Bytes _data;
    std::string _password;
    mutable Failure _lastFailure = Failure::None;
    mutable std::string _lastError;
};

}  // namespace engine
