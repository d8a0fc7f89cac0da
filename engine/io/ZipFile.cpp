/// Zip reading on libzip, which verifies each entry's CRC as its last bytes are read. Entries are read in blocks,
/// so neither a declared size nor a stream that inflates far beyond it costs more than one block of memory.
#include "engine/io/ZipFile.h"

#include <zip.h>

namespace engine {
namespace {

constexpr size_t kBlockSize = 64 * 1024;

struct ZipFileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

std::unique_ptr<ZipFile> ZipFile::open(const std::string& fullPath, const std::string& password) {
    int error = 0;
    zip* archive = zip_open(fullPath.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &error);
    if (!archive) return nullptr;
    return std::unique_ptr<ZipFile>(new ZipFile(archive, {}, password));
}

std::unique_ptr<ZipFile> ZipFile::openFromMemory(Bytes data, const std::string& password) {
    if (data.empty()) return nullptr;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data.data(), data.size(), 0, &error);
    zip* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    zip_error_fini(&error);
    if (!archive) {
        if (source) zip_source_free(source);
        return nullptr;
    }
    // The buffer's heap block does not move when the vector is moved into the object.
    return std::unique_ptr<ZipFile>(new ZipFile(archive, std::move(data), password));
}

ZipFile::ZipFile(zip* archive, Bytes data, std::string password)
    : _archive(archive), _data(std::move(data)), _password(std::move(password)) {}

ZipFile::~ZipFile() {
    zip_discard(_archive);
}

std::vector<std::string> ZipFile::listEntries() const {
    std::vector<std::string> names;
    const zip_int64_t count = zip_get_num_entries(_archive, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        if (const char* name = zip_get_name(_archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_GUESS)) {
            names.emplace_back(name);
        }
    }
    return names;
}

int64_t ZipFile::entrySize(const std::string& name) const {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(_archive, name.c_str(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) return -1;
    return info.size > static_cast<zip_uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(info.size);
}

bool ZipFile::readEntry(const std::string& name, Bytes& out) const {
    Bytes bytes;
    const bool whole = readEntryBlocks(name, [&bytes](const uint8_t* data, size_t size) {
        bytes.insert(bytes.end(), data, data + size);
        return true;
    });
    if (whole) out = std::move(bytes);
    return whole;
}

bool ZipFile::readEntryBlocks(const std::string& name, const BlockReader& take) const {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(_archive, name.c_str(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) {
        return fail(Failure::NoEntry, "no entry " + name);
    }
    const char* password = _password.empty() ? nullptr : _password.c_str();
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_encrypted(_archive, name.c_str(), 0, password));
    if (!file) return fail(Failure::Unreadable, std::string("cannot open ") + name + ": " + zip_strerror(_archive));
    uint8_t block[kBlockSize];
    zip_uint64_t total = 0;
    zip_int64_t got = 0;
    // Reading until the stream ends reaches the point where the checksum is compared; an entry that goes on
    // past its declared size is stopped one block later.
    while ((got = zip_fread(file.get(), block, sizeof block)) > 0) {
        total += static_cast<zip_uint64_t>(got);
        if (total > info.size) break;
        if (!take(block, static_cast<size_t>(got))) return fail(Failure::Stopped, "stopped reading " + name);
    }
    // The checksum and the size are compared where the stream ends, so these errors mean it did end.
    const int error = got < 0 ? zip_error_code_zip(zip_file_get_error(file.get())) : ZIP_ER_OK;
    const bool ended = got == 0 || error == ZIP_ER_CRC || error == ZIP_ER_INCONS;
    if (total > info.size || (ended && total != info.size)) {
        return fail(Failure::WrongSize, "entry " + name + " holds " + (total > info.size ? "more" : "fewer") +
                                            " bytes than the " + std::to_string(info.size) + " it declares");
    }
    if (got < 0) {
        return fail(Failure::Damaged, std::string("damaged entry ") + name + ": " + zip_file_strerror(file.get()));
    }
    _lastFailure = Failure::None;
    return true;
}

bool ZipFile::fail(Failure failure, std::string text) const {
    _lastFailure = failure;
    _lastError = std::move(text);
    return false;
}

}  // namespace engine
