/// Reads zip archives: lists their entries and reads an entry whole, checking its checksum. Entries enciphered
/// with a password (the classic zip encryption or AES) are read with the password given when the archive
/// is opened. A damaged entry, or one whose password is wrong, is refused rather than returned half-read.
#pragma once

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
    /// Uncompressed size of an entry, -1 when there is no such entry.
    long entrySize(const std::string& name) const;
    /// Reads a whole entry. False on a missing entry, a wrong password, a damaged stream or a checksum
    /// mismatch; `out` is then left alone.
    bool readEntry(const std::string& name, Bytes& out) const;
    /// The text of the last failure, for logs.
    const std::string& lastError() const { return _lastError; }

private:
    ZipFile(zip* archive, Bytes data, std::string password);

    zip* _archive;
    Bytes _data;
    std::string _password;
    mutable std::string _lastError;
};

}  // namespace engine
