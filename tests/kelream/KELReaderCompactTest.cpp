// The older compact encoding's primitives: their values, and that they never read past the end of the data.
#include <gtest/gtest.h>

#include <cstring>

#include "ReaderFixture.h"

namespace tembril::test {
namespace {

using kelream::KELReader;

class KELReaderCompactTest : public ReaderFixture {
protected:
    /// A reader positioned at the start of `bytes` (which are no scene, so the load itself fails).
    engine::RefPtr<KELReader> over(const engine::Bytes& bytes) {
        auto reader = engine::makeRef<KELReader>(library, nullptr, nullptr, nullptr);
        testing::internal::CaptureStderr();
        reader->readNodeGraphFromData(std::make_shared<const engine::Bytes>(bytes), nullptr, engine::Size());
        testing::internal::GetCapturedStderr();
        return reader;
    }
};

TEST_F(KELReaderCompactTest, IntegersCountTheirLengthInLeadingZeroBits) {
    // Bits are read least significant first: 0b1 is v = 1; 0b010 is v = 2; 0b110 is v = 3; 0b00100 is v = 4.
    struct Case {
        uint8_t byte;
        int asSigned, asUnsigned;
    };
    const Case cases[] = {{0x01, 0, 0}, {0x02, -1, 1}, {0x06, 1, 2}, {0x04, -2, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(over({c.byte})->readInt(true), c.asSigned) << int(c.byte);
        EXPECT_EQ(over({c.byte})->readInt(false), c.asUnsigned) << int(c.byte);
    }
    // Each integer ends aligned to the next byte.
    engine::RefPtr<KELReader> reader = over({0x02, 0x06});
    EXPECT_EQ(reader->readInt(false), 1);
    EXPECT_EQ(reader->readInt(false), 2);
}

TEST_F(KELReaderCompactTest, PastTheEndEverythingIsZeroOrEmpty) {
    engine::RefPtr<KELReader> reader = over({});
    EXPECT_EQ(reader->readByte(), 0);
    EXPECT_FALSE(reader->readBool());
    EXPECT_FALSE(reader->getBit());
    EXPECT_EQ(reader->readFloat(), 0.0f);
    EXPECT_EQ(reader->readUTF8(), "");
    // No 1 bit anywhere: the integer stops after 32 bits instead of running on.
    EXPECT_EQ(over(engine::Bytes(8, 0))->readInt(false), 0);
    EXPECT_EQ(over({})->readInt(true), 0);
    // A reader that never read anything.
    auto fresh = engine::makeRef<KELReader>(library, nullptr, nullptr, nullptr);
    EXPECT_EQ(fresh->readByte(), 0);
    EXPECT_EQ(fresh->readUTF8(), "");
}

TEST_F(KELReaderCompactTest, FloatsAndStringsKeepToTheirLengths) {
    float pi = 3.25f;
    uint8_t raw[4];
    std::memcpy(raw, &pi, 4);
    engine::RefPtr<KELReader> reader = over({0, 1, 2, 3, 4, 0x06, 9, raw[0], raw[1], raw[2], raw[3], 9, 1});
    EXPECT_EQ(reader->readFloat(), 0.0f);
    EXPECT_EQ(reader->readFloat(), 1.0f);
    EXPECT_EQ(reader->readFloat(), -1.0f);
    EXPECT_EQ(reader->readFloat(), 0.5f);
    EXPECT_EQ(reader->readFloat(), 1.0f);
    EXPECT_EQ(reader->readFloat(), 3.25f);
    // A float cut off by the end of the data reads its missing bytes as zero.
    EXPECT_NE(reader->readFloat(), 3.25f);

    // The text stops at a zero byte; a length past the end takes what is there.
    reader = over({0, 5, 'a', 'b', 0, 'c', 'd', 0xff, 0xff, 'x', 'y'});
    EXPECT_EQ(reader->readUTF8(), "ab");
    EXPECT_EQ(reader->readUTF8(), "xy");
    EXPECT_EQ(reader->readUTF8(), "");
}

TEST_F(KELReaderCompactTest, AStringCountBeyondTheDataStopsAtItsEnd) {
    // Count: 31 zero bits, a 1 and 31 more zero bits, which announce 2^31 - 1 strings.
    engine::Bytes bytes = {0, 0, 0, 0x80, 0, 0, 0, 0, 0, 2, 'o', 'k'};
    engine::RefPtr<KELReader> reader = over(bytes);
    EXPECT_TRUE(reader->readStringCache());
    ASSERT_EQ(reader->getStringList().size(), 1u);
    EXPECT_EQ(reader->getStringList()[0], "ok");
}

}  // namespace
}  // namespace tembril::test
