// The two packed forms: the documented layout, round trips, damage, and agreement with an independent
// implementation in Python.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>

#include "engine/io/Base64.h"
#include "sdk/Tool/PayloadPacking.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/SdkTestSupport.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

namespace packing = sdk::packing;

char fixedNoise() {
    return 'q';
}

TEST(PayloadPacking, ScrambledFormFollowsTheLayout) {
    EXPECT_EQ(engine::base64::encode(packing::gzip("abc")), "H4sIAAAAAAAAA0tMSgYAwkEkNQMAAAA=");
    // Swapped pairs, a noise character before every tenth Base64 character.
    EXPECT_EQ(packing::scramble("abc", fixedNoise), "q4HIsAAAAAAqAA0AMtgSAYqkwkEQNAMAAq=A");
    // The empty text still packs: 20 gzip bytes, 28 Base64 characters, 31 in all.
    EXPECT_EQ(packing::scramble("", fixedNoise).size(), 31u);
}

TEST(PayloadPacking, ToolboxNoiseIsLowercaseOrDigitsAtEveryEleventhPosition) {
    VorlundTool::getInstance()->seedRandomEx(12345);
    const std::string scrambled = VorlundTool::getInstance()->encrypt(std::string(300, 'x') + "tail");
    for (size_t p = 0; p < scrambled.size(); p += packing::kNoiseEvery + 1) {
        const char c = scrambled[p];
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) << p;
    }
    EXPECT_EQ(scrambled.find_first_of("+/"), std::string::npos);
}

TEST(PayloadPacking, EveryFormUndoesItself) {
    VorlundTool* tool = VorlundTool::getInstance();
    const std::string odd = "{\"a\":\"\xE4\xBD\xA0\xE5\xA5\xBD\",\"list\":[1,2,3]}";
    std::string big;
    for (int i = 0; i < 20000; ++i)
        big += static_cast<char>('a' + (i * 7919) % 26);
    for (const std::string& text : {std::string(), std::string("abc"), odd, big}) {
        EXPECT_EQ(tool->decrypt(tool->encrypt(text)), text);
        EXPECT_EQ(tool->decompress(tool->compress(text)), text);
        const engine::Bytes gzipped = packing::gzip(text);
        EXPECT_EQ(packing::unGzip(std::string(gzipped.begin(), gzipped.end())), text);
    }
    // The plain form keeps NUL bytes; the scrambled form packs only up to the first one.
    const std::string withNul("ab\0cd", 5);
    EXPECT_EQ(tool->decompress(tool->compress(withNul)), withNul);
    EXPECT_EQ(tool->decrypt(tool->encrypt(withNul)), "ab");
}

TEST(PayloadPacking, DamagedOrForeignTextUnpacksToNothing) {
    VorlundTool* tool = VorlundTool::getInstance();
    const std::string scrambled = tool->encrypt("a longer text that spans several noise positions");
    EXPECT_EQ(tool->decrypt(scrambled.substr(1)), "");
    EXPECT_EQ(tool->decrypt("x" + scrambled), "");
    for (const char* foreign : {"", "not packed at all", "====", "\xFF\xFE"}) {
        EXPECT_EQ(tool->decrypt(foreign), "") << foreign;
        EXPECT_EQ(tool->decompress(foreign), "") << foreign;
        EXPECT_EQ(packing::unGzip(foreign), "") << foreign;
    }
}

TEST(PayloadPacking, GzDecompressReportsAFullBuffer) {
    const engine::Bytes stream = packing::gzip(std::string(100, 'z'));
    uint8_t buffer[100];
    size_t written = 0;
    EXPECT_EQ(packing::gzDecompress(stream.data(), stream.size(), buffer, sizeof buffer, written), Z_STREAM_END);
    EXPECT_EQ(std::string(buffer, buffer + written), std::string(100, 'z'));
    EXPECT_EQ(packing::gzDecompress(stream.data(), stream.size(), buffer, 50, written), Z_BUF_ERROR);
    EXPECT_EQ(written, 50u);
}

/// An independent reading and writing of both forms. argv: mode, input file, output file.
constexpr const char* kPythonPacking = R"PY(
import base64, gzip, sys, zlib
mode, source, target = sys.argv[1:4]
lines = open(source, 'rb').read().split(b'\n')
def unscramble(text):
    kept = bytearray(c for p, c in enumerate(text) if p % 11)
    for i in range(1, len(kept), 2):
        kept[i - 1], kept[i] = kept[i], kept[i - 1]
    return gzip.decompress(base64.b64decode(bytes(kept).replace(b'-', b'+').replace(b'_', b'/')))
def scramble(text):
    packed = bytearray(base64.b64encode(gzip.compress(text, mtime=0)))
    for i in range(1, len(packed), 2):
        packed[i - 1], packed[i] = packed[i], packed[i - 1]
    packed = bytes(packed).replace(b'+', b'-').replace(b'/', b'_')
    return b''.join((b'Z' if i % 10 == 0 else b'') + packed[i:i + 1] for i in range(len(packed)))
def unpack(text):
    return zlib.decompress(base64.b64decode(text.replace(b'-', b'+').replace(b'_', b'/')))
def pack(text):
    return base64.b64encode(zlib.compress(text)).replace(b'+', b'-').replace(b'/', b'_')
step = {'read': lambda pair: [unscramble(pair[0]), unpack(pair[1])],
        'write': lambda pair: [scramble(pair[0]), pack(pair[0])]}[mode]
out = []
for i in range(0, len(lines) - 1, 2):
    out += step(lines[i:i + 2])
open(target, 'wb').write(b'\n'.join(base64.b16encode(x) for x in out))
)PY";

const std::vector<std::string> kSamples = {"", "abc", "{\"uid\":\"x y\",\"n\":[1,2]}",
                                           "\xE4\xBD\xA0\xE5\xA5\xBD " + std::string(5000, '-')};

std::string hex(const std::string& bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::string unhex(const std::string& text) {
    std::string out;
    for (size_t i = 0; i + 1 < text.size(); i += 2)
        out += static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16));
    return out;
}

TEST(PayloadPacking, PythonUnpacksWhatTheLibraryPacks) {
    VorlundTool* tool = VorlundTool::getInstance();
    {
        std::ofstream out(dataDir() + "packed.txt", std::ios::binary);
        for (const std::string& sample : kSamples)
            out << tool->encrypt(sample) << '\n' << tool->compress(sample) << '\n';
    }
    ASSERT_EQ(runPython(kPythonPacking, {"read", dataDir() + "packed.txt", dataDir() + "plain.txt"}), 0);
    const std::vector<std::string> plain = readLines(dataDir() + "plain.txt");
    ASSERT_EQ(plain.size(), kSamples.size() * 2);
    for (size_t i = 0; i < kSamples.size(); ++i) {
        EXPECT_EQ(plain[2 * i], hex(kSamples[i]));
        EXPECT_EQ(plain[2 * i + 1], hex(kSamples[i]));
    }
}

TEST(PayloadPacking, TheLibraryUnpacksWhatPythonPacks) {
    {
        std::ofstream out(dataDir() + "plain.txt", std::ios::binary);
        for (const std::string& sample : kSamples)
            out << sample << '\n' << '\n';
    }
    ASSERT_EQ(runPython(kPythonPacking, {"write", dataDir() + "plain.txt", dataDir() + "packed.txt"}), 0);
    const std::vector<std::string> packed = readLines(dataDir() + "packed.txt");
    ASSERT_EQ(packed.size(), kSamples.size() * 2);
    VorlundTool* tool = VorlundTool::getInstance();
    for (size_t i = 0; i < kSamples.size(); ++i) {
        EXPECT_EQ(tool->decrypt(unhex(packed[2 * i])), kSamples[i]);
        EXPECT_EQ(tool->decompress(unhex(packed[2 * i + 1])), kSamples[i]);
    }
}

}  // namespace
}  // namespace tembril::test
