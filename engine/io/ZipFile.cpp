/// Zip reading on libzip, which verifies each entry's CRC as its last bytes are read.
#include "engine/io/ZipFile.h"

#include <zip.h>

namespace engine {
namespace {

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

long ZipFile::entrySize(const std::string& name) const {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(_archive, name.c_str(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) return -1;
    return static_cast<long>(info.size);
}

bool ZipFile::readEntry(const std::string& name, Bytes& out) const {
    zip_stat_t info;
    zip_stat_init(&info);
    if (zip_stat(_archive, name.c_str(), 0, &info) != 0 || !(info.valid & ZIP_STAT_SIZE)) {
        _lastError = "no entry " + name;
        return false;
    }
    const char* password = _password.empty() ? nullptr : _password.c_str();
    std::unique_ptr<zip_file_t, ZipFileCloser> file(zip_fopen_encrypted(_archive, name.c_str(), 0, password));
    if (!file) {
        _lastError = std::string("cannot open ") + name + ": " + zip_strerror(_archive);
        return false;
    }
    Bytes bytes(static_cast<size_t>(info.size));
    zip_uint64_t total = 0;
    while (total < info.size) {
        const zip_int64_t got = zip_fread(file.get(), bytes.data() + total, info.size - total);
        if (got <= 0) break;
        total += static_cast<zip_uint64_t>(got);
    }
    // Reading once more reaches the end of the entry, where the checksum is compared.
    uint8_t extra = 0;
    const bool atEnd = total == info.size && zip_fread(file.get(), &extra, 1) == 0;
    if (!atEnd) {
        _lastError = std::string("damaged entry ") + name + ": " + zip_file_strerror(file.get());
        return false;
    }
    out = std::move(bytes);
    return true;
}

}  // namespace engine
