// Base64 and the inflater: the standard vectors, strict decoding, streams made by other tools, and the limit
// that stops a small stream from inflating to GBs.
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Inflater.h"
#include "support/Stderr.h"
#include "support/TestEnvironment.h"

namespace {

using engine::Bytes;
using engine::toBytes;

// Checks base64 against known pairs, then unpacks streams produced by the gzip tool and by the
// engine's own deflate and gzip. The refusal tests share one pattern: they fill an output buffer
// with marker bytes, expect the call to fail, and check that the markers are still there. Callers
// can thus keep their old data when a decode goes wrong.
TEST(Base64Test, EncodesAndDecodesTheStandardVectors) {
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        EXPECT_EQ(engine::base64::encode(std::string(plain)), encoded);
        // Starts with a stray byte to show that decoding replaces the contents instead of
        // appending, even for empty input.
        Bytes decoded{9};
        EXPECT_TRUE(engine::base64::decode(encoded, decoded)) << encoded;
        EXPECT_EQ(decoded, toBytes(plain));
    }
    const Bytes everyByte = [] {
        Bytes bytes;
        for (int i = 0; i < 256; ++i)
            bytes.push_back(static_cast<uint8_t>(i));
        return bytes;
    }();
    // 256 bytes are 85 groups of three and one left over, so the padded ending is covered along
    // with every byte value.
    EXPECT_EQ(engine::base64::decode(engine::base64::encode(everyByte)), everyByte);
}

TEST(Base64Test, DecodingSkipsWhiteSpaceAndRejectsEverythingElse) {
    EXPECT_EQ(engine::base64::decode("Zm9v\r\nYmFy \t"), toBytes("foobar"));
    EXPECT_EQ(engine::base64::decode("Zm9vYg"), toBytes("foob"));
    // A lone Z, or the Y after a full group, carries 6 bits, too few for a byte. The others have
    // padding in the middle or after a complete group, or a character outside the standard
    // alphabet. Missing padding alone is accepted, as the line above shows.
    for (const char* bad : {"Zm9v!", "Zm=9v", "Z", "Zm9vY", "Zm9v===", "Zm9-"}) {
        Bytes untouched{7};
        EXPECT_FALSE(engine::base64::decode(bad, untouched)) << bad;
        EXPECT_EQ(untouched, Bytes{7});
    }
}

// Gives the same bytes on every run: the seed is fixed and the generator's sequence is set by the
// C++ standard. The last word is cut so that the size is exact.
Bytes pseudoText(size_t size) {
    // Compressible but not trivially so: words drawn from a small vocabulary.
    static const char* const words[] = {"gem ", "row ", "drop ", "combo ", "line ", "score\n"};
    std::mt19937 generator(7);
    Bytes text;
    while (text.size() < size) {
        const std::string word = words[generator() % 6];
        text.insert(text.end(), word.begin(), word.end());
    }
    text.resize(size);
    return text;
}

TEST(InflaterTest, InflatesTheOutputOfTheGzipTool) {
    const Bytes original = pseudoText(300000);
    const std::string plainPath = tembril::test::dataDir() + "plain.txt";
    ASSERT_TRUE(engine::FileUtils::getInstance()->writeDataToFile(original, plainPath));
    // The file goes in through standard input, so gzip has no file name to store in the header; a
    // stored name would set a flag and fail the check on the flags byte below.
    FILE* pipe = ::popen(("gzip -c < '" + plainPath + "'").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    Bytes packed;
    // An int, because EOF must stay distinct from the byte 0xff, which packed data can contain.
    for (int c; (c = std::fgetc(pipe)) != EOF;)
        packed.push_back(static_cast<uint8_t>(c));
    // popen succeeds as soon as the shell starts, so a missing or failing gzip shows only in this
    // exit status.
    ASSERT_EQ(::pclose(pipe), 0);
    // The flags byte of a stream made from standard input is zero: binary data, not text.
    ASSERT_GT(packed.size(), 10u);
    ASSERT_EQ(packed[3], 0);

    Bytes inflated;
    ASSERT_TRUE(engine::inflater::inflate(packed, inflated));
    EXPECT_EQ(inflated, original);
    // A tiny first buffer grows as needed.
    ASSERT_TRUE(engine::inflater::inflate(packed.data(), packed.size(), inflated, 1));
    EXPECT_EQ(inflated, original);
}

TEST(InflaterTest, RoundTripsBothFramingsAndRefusesDamagedStreams) {
    const Bytes original = pseudoText(50000);
    // Both framings go through the same inflate call, which tells them apart from the data itself.
    for (const Bytes& packed : {engine::inflater::deflate(original), engine::inflater::gzip(original, 9)}) {
        ASSERT_FALSE(packed.empty());
        EXPECT_LT(packed.size(), original.size() / 3);
        EXPECT_EQ(engine::inflater::inflate(packed), original);

        Bytes untouched{1, 2};
        const Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
        EXPECT_FALSE(engine::inflater::inflate(cut, untouched));
        Bytes flipped = packed;
        // A changed byte may still unpack, only into wrong data, so refusing it can depend on the
        // stream's checksum.
        flipped[packed.size() / 2] ^= 0x55;
        EXPECT_FALSE(engine::inflater::inflate(flipped, untouched));
        EXPECT_EQ(untouched, (Bytes{1, 2}));
    }
    EXPECT_EQ(engine::inflater::gzip(Bytes{})[0], 0x1f);
    EXPECT_TRUE(engine::inflater::inflate(engine::inflater::deflate(Bytes{})).empty());
    // This overload returns an empty result for a refused stream as well as for a stream of
    // nothing, as the line above shows. Callers that must tell the two apart need the one that
    // returns a bool.
    EXPECT_TRUE(engine::inflater::inflate(toBytes("plain text, not a stream")).empty());
}

TEST(InflaterTest, AStreamPastItsLimitStopsThereWithOneLineAndOneRightAtItIsWhole) {
    using engine::inflater::Result;
    const Bytes original = pseudoText(100000);
    const Bytes packed = engine::inflater::gzip(original);
    Bytes out;
    // The limit is inclusive: output of exactly that many bytes is whole, and one byte less of
    // room makes it TooLarge.
    EXPECT_EQ(engine::inflater::inflateWithin(packed.data(), packed.size(), out, original.size()), Result::Inflated);
    EXPECT_EQ(out, original);

    Bytes untouched{1, 2};
    const std::vector<std::string> lines = tembril::test::stderrOf([&] {
        EXPECT_EQ(engine::inflater::inflateWithin(packed.data(), packed.size(), untouched, original.size() - 1),
                  Result::TooLarge);
    });
    EXPECT_EQ(untouched, (Bytes{1, 2}));
    // One line per refused stream, giving both the limit and the packed size.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("limit of " + std::to_string(original.size() - 1) + " bytes"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(std::to_string(packed.size()) + " bytes packed"), std::string::npos) << lines[0];
    const Bytes cut(packed.begin(), packed.begin() + static_cast<long>(packed.size() / 2));
    // Half a stream ends before its output reaches the limit, so it is reported as Damaged and not
    // as TooLarge.
    EXPECT_EQ(engine::inflater::inflateWithin(cut.data(), cut.size(), untouched, original.size()), Result::Damaged);

    // A few KB of zeros that inflate to one byte more than the default limit: refused without a limit named.
    const Bytes bomb = engine::inflater::deflate(Bytes(engine::inflater::kMaxOutput + 1, 0), 9);
    // Shows that the packed size gives no warning of the unpacked one, so the limit has to be
    // applied to the output while inflating.
    ASSERT_LT(bomb.size(), 64u * 1024);
    tembril::test::stderrOf([&] { EXPECT_FALSE(engine::inflater::inflate(bomb, untouched)); });
    EXPECT_EQ(untouched, (Bytes{1, 2}));
}

}  // namespace
