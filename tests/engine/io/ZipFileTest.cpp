// The zip reader: listing, reading stored and compressed entries, passwords (the classic zip encryption and
// AES) and refusing entries whose bytes or checksum are wrong, or whose bytes disagree with their declared size.
#include "engine/io/ZipFile.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "support/TestEnvironment.h"
#include "support/ZipWriter.h"

namespace {

using engine::Bytes;
using engine::toBytes;
using engine::ZipFile;

using tembril::test::ZipWriter;

// Reads archives built in memory or on disk and compares whole entries as text. The helper turns a
// refused read into a fixed marker, so that one comparison covers both outcomes. Archives come
// from ZipWriter, which can also declare false sizes, or from libzip where real compression and
// AES are needed. Opening checks the archive as a whole; passwords, checksums and sizes are judged
// entry by entry when one is read, and the reader keeps the reason for the last refusal.
std::string read(const ZipFile& zip, const std::string& name) {
    Bytes bytes;
    return zip.readEntry(name, bytes) ? engine::toString(bytes) : std::string("<refused>");
}

TEST(ZipFileTest, ReadsClassicEncryptedEntriesOnlyWithTheirPassword) {
    ZipWriter writer;
    writer.add("readme.txt", "open to all");
    writer.add("levels/secret.json", "{\"level\":12,\"gems\":[1,2,3]}", "puzzle-pass");
    const Bytes archive = writer.finish();

    const auto right = ZipFile::openFromMemory(archive, "puzzle-pass");
    ASSERT_NE(right, nullptr);
    // The order is that of adding, not of the alphabet, which would put levels/ first.
    EXPECT_EQ(right->listEntries(), (std::vector<std::string>{"readme.txt", "levels/secret.json"}));
    EXPECT_EQ(read(*right, "readme.txt"), "open to all");
    EXPECT_EQ(read(*right, "levels/secret.json"), "{\"level\":12,\"gems\":[1,2,3]}");
    // 27 is the length of the plain text. The twelve bytes that the classic encryption puts in
    // front of the data are not counted.
    EXPECT_EQ(right->entrySize("levels/secret.json"), 27);
    EXPECT_EQ(read(*right, "missing.txt"), "<refused>");

    for (const char* password : {"wrong-pass", ""}) {
        // A wrong password does not stop the archive from opening, since it matters only to the
        // enciphered entry.
        const auto wrong = ZipFile::openFromMemory(archive, password);
        ASSERT_NE(wrong, nullptr);
        EXPECT_EQ(read(*wrong, "readme.txt"), "open to all");
        EXPECT_EQ(read(*wrong, "levels/secret.json"), "<refused>") << password;
    }
}

TEST(ZipFileTest, RefusesEntriesWhoseChecksumDoesNotMatch) {
    ZipWriter writer;
    writer.add("a.txt", "first entry, intact");
    writer.add("b.txt", "second entry, to be damaged");
    writer.add("c.bin", "third, enciphered and damaged", "pw");
    Bytes archive = writer.finish();
    // The indexes count entries in the order they were added, so 1 is b.txt and 2 is c.bin. Each
    // change flips a single bit and leaves the sizes alone.
    archive[writer.dataOffset(1) + 3] ^= 0x20;
    // Byte 20 lies beyond the twelve-byte encryption header, so the password itself still checks
    // out and the damage shows only in the content.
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
    // Begins with the letters of a zip signature, so a look at the first two bytes is not enough
    // to accept it.
    EXPECT_EQ(ZipFile::openFromMemory(engine::toBytes("PK but no archive at all")), nullptr);
}

/// Builds an archive with libzip: compressed entries, one of them AES-enciphered when libzip can.
Bytes compressedArchive(const std::string& path, const std::string& text, bool withAes) {
    int error = 0;
    // Truncating matters because made.zip may remain from an earlier run, and its old entries
    // would otherwise be kept.
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) return {};
    for (const char* name : {"deflated.txt", "aes.txt"}) {
        if (std::string(name) == "aes.txt" && !withAes) continue;
        // The last argument 0 leaves the text with the caller. libzip reads it only in zip_close,
        // so it must stay alive and unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name, source, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 9);
        if (std::string(name) == "aes.txt") {
            zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, "aes-pw");
        }
    }
    // Compressing, enciphering and writing all happen here, so this is where their failures
    // appear. An empty result stands for any failure, and the caller asserts against it.
    if (zip_close(archive) != 0) return {};
    return engine::FileUtils::getInstance()->getDataFromFile(path);
}

TEST(ZipFileTest, ReadsCompressedAndAesEntries) {
    std::string text;
    for (int i = 0; i < 2000; ++i)
        text += "row " + std::to_string(i % 17) + " cleared\n";
    // The 1 asks whether libzip can encipher with this method, not only decipher. Without it the
    // AES half is left out rather than failed.
    const bool withAes = zip_encryption_method_supported(ZIP_EM_AES_256, 1) != 0;
    const Bytes archive = compressedArchive(tembril::test::dataDir() + "made.zip", text, withAes);
    ASSERT_FALSE(archive.empty());
    // Only 17 different rows repeat, so the text of over 28,000 bytes shrinks well. Staying below
    // a quarter proves that the entries really are compressed, even with both in the archive.
    ASSERT_LT(archive.size(), text.size() / 4);

    const auto zip = ZipFile::openFromMemory(archive, "aes-pw");
    ASSERT_NE(zip, nullptr);
    EXPECT_EQ(read(*zip, "deflated.txt"), text);
    if (withAes) {
        EXPECT_EQ(read(*zip, "aes.txt"), text);
        EXPECT_EQ(read(*ZipFile::openFromMemory(archive, "nope"), "aes.txt"), "<refused>");
    }
}

// Records that declare another size than the entry holds: a 1 TiB declaration over five bytes, a stream that
// inflates to a mebibyte under a declaration of ten bytes, and a stored entry shorter than declared. Each is
// refused as such, and no more than the declared size is handed over before the refusal.
TEST(ZipFileTest, EntriesThatDisagreeWithTheirDeclaredSizeAreRefused) {
    // The last row is wrong by a single byte, five held against six declared, and hides it behind
    // both encryption and compression.
    const struct {
        const char* what;
        ZipWriter::Entry entry;
    } cases[] = {
        {"declares 1 TiB", {"huge.bin", "small", "", false, uint64_t{1} << 40}},
        {"inflates past its size", {"bomb.bin", std::string(1 << 20, '\0'), "", true, 10}},
        {"shorter than declared", {"short.bin", "five!", "", false, 1000}},
        {"enciphered, shorter", {"short.bin", "five!", "pw", true, 6}},
    };
    for (const auto& c : cases) {
        ZipWriter writer;
        writer.add(c.entry);
        const auto zip = ZipFile::openFromMemory(writer.finish(), "pw");
        ASSERT_NE(zip, nullptr) << c.what;
        // The size reported is the declared one, not a measured one: 10 for the stream that
        // inflates to 1,048,576 bytes.
        EXPECT_EQ(zip->entrySize(c.entry.name), static_cast<int64_t>(*c.entry.declaredSize)) << c.what;
        EXPECT_EQ(read(*zip, c.entry.name), "<refused>") << c.what;
        EXPECT_EQ(zip->lastFailure(), ZipFile::Failure::WrongSize) << c.what << ": " << zip->lastError();
        uint64_t handed = 0;
        // The reader accepts every block, so a false result can only come from the zip side. The
        // sum shows how much was let through before the refusal, at most 10 bytes for the
        // inflating stream.
        EXPECT_FALSE(zip->readEntryBlocks(c.entry.name, [&](const uint8_t*, size_t size) {
            handed += size;
            return true;
        }));
        EXPECT_LE(handed, *c.entry.declaredSize) << c.what;
    }
}

TEST(ZipFileTest, ABlockReaderGetsTheWholeEntryInOrderAndCanStopIt) {
    std::string text;
    // Gives 228,890 bytes in which every number occurs once in sequence, so a lost, repeated or
    // swapped block changes the result.
    for (int i = 0; i < 40000; ++i)
        text += std::to_string(i) + ",";
    ZipWriter writer;
    writer.add({"rows.txt", text, "", true});
    const auto zip = ZipFile::openFromMemory(writer.finish());
    ASSERT_NE(zip, nullptr);
    std::string got;
    int blocks = 0;
    EXPECT_TRUE(zip->readEntryBlocks("rows.txt", [&](const uint8_t* data, size_t size) {
        got.append(reinterpret_cast<const char*>(data), size);
        // Counts the block and is true each time, which asks for the next one.
        return ++blocks > 0;
    }));
    EXPECT_EQ(got, text);
    // With a single block the order would not have been tested at all.
    EXPECT_GT(blocks, 1);
    EXPECT_EQ(zip->lastFailure(), ZipFile::Failure::None);
    EXPECT_FALSE(zip->readEntryBlocks("rows.txt", [](const uint8_t*, size_t) { return false; }));
    // Stopping by the reader's own choice also returns false, and only the failure code tells it
    // from a bad entry.
    EXPECT_EQ(zip->lastFailure(), ZipFile::Failure::Stopped);
    EXPECT_FALSE(zip->readEntryBlocks("none.txt", [](const uint8_t*, size_t) { return true; }));
    EXPECT_EQ(zip->lastFailure(), ZipFile::Failure::NoEntry);
}

}  // namespace
