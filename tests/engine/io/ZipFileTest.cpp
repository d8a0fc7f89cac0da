// The zip reader: listing, reading stored and compressed entries, passwords (the classic zip encryption and
// AES) and refusing entries whose bytes or checksum are wrong.
#include "engine/io/ZipFile.h"

#include <gtest/gtest.h>
#include <zip.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "support/TestEnvironment.h"

namespace {

using engine::Bytes;
using engine::toBytes;
using engine::ZipFile;

/// Writes archives of stored entries, optionally enciphered with the classic zip cipher, byte by byte.
class ClassicZipWriter {
public:
    void add(const std::string& name, const std::string& text, const std::string& password = "") {
        const Bytes plain = toBytes(text);
        const uint32_t crc = static_cast<uint32_t>(crc32(0, plain.data(), static_cast<uInt>(plain.size())));
        Bytes stored = plain;
        if (!password.empty()) stored = encipher(plain, crc, password);
        const uint32_t offset = static_cast<uint32_t>(_archive.size());
        const uint16_t flags = password.empty() ? 0 : 1;

        put32(_archive, 0x04034b50);
        header(_archive, flags, crc, stored.size(), plain.size(), name);
        _archive.insert(_archive.end(), name.begin(), name.end());
        _dataOffsets.push_back(_archive.size());
        _archive.insert(_archive.end(), stored.begin(), stored.end());

        put32(_central, 0x02014b50);
        put16(_central, 20);
        header(_central, flags, crc, stored.size(), plain.size(), name);
        put16(_central, 0);  // comment length
        put16(_central, 0);  // disk
        put16(_central, 0);  // internal attributes
        put32(_central, 0);  // external attributes
        put32(_central, offset);
        _central.insert(_central.end(), name.begin(), name.end());
        ++_count;
    }

    Bytes finish() const {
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

    /// Where the stored bytes of the n-th entry begin.
    size_t dataOffset(size_t entry) const { return _dataOffsets[entry]; }

private:
    static void put16(Bytes& out, uint16_t value) {
        out.push_back(static_cast<uint8_t>(value));
        out.push_back(static_cast<uint8_t>(value >> 8));
    }
    static void put32(Bytes& out, uint32_t value) {
        put16(out, static_cast<uint16_t>(value));
        put16(out, static_cast<uint16_t>(value >> 16));
    }
    static void header(Bytes& out, uint16_t flags, uint32_t crc, size_t stored, size_t plain, const std::string& name) {
        put16(out, 20);  // version needed
        put16(out, flags);
        put16(out, 0);       // stored
        put16(out, 0);       // time
        put16(out, 0x5821);  // date
        put32(out, crc);
        put32(out, static_cast<uint32_t>(stored));
        put32(out, static_cast<uint32_t>(plain));
        put16(out, static_cast<uint16_t>(name.size()));
        put16(out, 0);  // extra length
    }

    struct Keys {
        uint32_t k0 = 0x12345678, k1 = 0x23456789, k2 = 0x34567890;
        static uint32_t crcByte(uint32_t crc, uint8_t byte) {
            const Bytef one = byte;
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

    static Bytes encipher(const Bytes& plain, uint32_t crc, const std::string& password) {
        Keys keys;
        for (const char c : password)
            keys.update(static_cast<uint8_t>(c));
        Bytes head = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5, static_cast<uint8_t>(crc >> 24)};
        head.insert(head.end(), plain.begin(), plain.end());
        for (auto& byte : head) {
            const uint8_t clear = byte;
            byte = clear ^ keys.stream();
            keys.update(clear);
        }
        return head;
    }

    Bytes _archive;
    Bytes _central;
    std::vector<size_t> _dataOffsets;
    uint16_t _count = 0;
};

std::string read(const ZipFile& zip, const std::string& name) {
    Bytes bytes;
    return zip.readEntry(name, bytes) ? engine::toString(bytes) : std::string("<refused>");
}

TEST(ZipFileTest, ReadsClassicEncryptedEntriesOnlyWithTheirPassword) {
    ClassicZipWriter writer;
    writer.add("readme.txt", "open to all");
    writer.add("levels/secret.json", "{\"level\":12,\"gems\":[1,2,3]}", "puzzle-pass");
    const Bytes archive = writer.finish();

    const auto right = ZipFile::openFromMemory(archive, "puzzle-pass");
    ASSERT_NE(right, nullptr);
    EXPECT_EQ(right->listEntries(), (std::vector<std::string>{"readme.txt", "levels/secret.json"}));
    EXPECT_EQ(read(*right, "readme.txt"), "open to all");
    EXPECT_EQ(read(*right, "levels/secret.json"), "{\"level\":12,\"gems\":[1,2,3]}");
    EXPECT_EQ(right->entrySize("levels/secret.json"), 27);
    EXPECT_EQ(read(*right, "missing.txt"), "<refused>");

    for (const char* password : {"wrong-pass", ""}) {
        const auto wrong = ZipFile::openFromMemory(archive, password);
        ASSERT_NE(wrong, nullptr);
        EXPECT_EQ(read(*wrong, "readme.txt"), "open to all");
        EXPECT_EQ(read(*wrong, "levels/secret.json"), "<refused>") << password;
    }
}

TEST(ZipFileTest, RefusesEntriesWhoseChecksumDoesNotMatch) {
    ClassicZipWriter writer;
    writer.add("a.txt", "first entry, intact");
    writer.add("b.txt", "second entry, to be damaged");
    writer.add("c.bin", "third, enciphered and damaged", "pw");
    Bytes archive = writer.finish();
    archive[writer.dataOffset(1) + 3] ^= 0x20;
    archive[writer.dataOffset(2) + 20] ^= 0x01;

    const std::string path = tembril::test::dataDir() + "damaged.zip";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(archive, path));
    const auto zip = ZipFile::open(path, "pw");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(read(*zip, "a.txt"), "first entry, intact");
    EXPECT_EQ(read(*zip, "b.txt"), "<refused>");
    EXPECT_EQ(read(*zip, "c.bin"), "<refused>");
    EXPECT_FALSE(zip->lastError().empty());

    EXPECT_EQ(ZipFile::open(tembril::test::dataDir() + "none.zip"), nullptr);
    EXPECT_EQ(ZipFile::openFromMemory(engine::toBytes("PK but no archive at all")), nullptr);
}

/// Builds an archive with libzip: compressed entries, one of them AES-enciphered when libzip can.
Bytes compressedArchive(const std::string& path, const std::string& text, bool withAes) {
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return {};
    for (const char* name : {"deflated.txt", "aes.txt"}) {
        if (std::string(name) == "aes.txt" && !withAes) continue;
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        if (std::string(name) == "aes.txt") {
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "aes-pw");
        }
    }
    if (zip_close(archive) != 0) return {};
    return engine::FileUtils::getInstance()->getDataFromFile(path);
}

TEST(ZipFileTest, ReadsCompressedAndAesEntries) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "row " + std::to_string(i % 17) + " cleared\n";
    const bool withAes = zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
    const Bytes archive = compressedArchive(tembril::test::dataDir() + "made.zip", text, withAes);
    ASSERT_FALSE(archive.empty());
    ASSERT_LT(archive.size(), text.size() / 4);

    const auto zip = ZipFile::openFromMemory(archive, "aes-pw");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(read(*zip, "deflated.txt"), text);
    if (withAes) {
        EXPECT_EQ(read(*zip, "aes.txt"), text);
        EXPECT_EQ(read(*ZipFile::openFromMemory(archive, "nope"), "aes.txt"), "<refused>");
    }
}

}  // namespace
