// The files the authoring tool writes: the JSON and the binary form give the same skeleton, and damaged copies
// of either are refused without a crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "SkeletonTestData.h"
#include "engine/io/FileUtils.h"
#include "engine/skeleton/SkeletonReader.h"

using engine::skel::SkeletonAtlas;
using engine::skel::SkeletonData;
using engine::skel::SkeletonReader;
using skeleton_test::fixture;

namespace {

// Reads the twopart fixture in its JSON and binary forms, compares the skeletons they give, then
// feeds the reader shortened and altered copies. The damaged copies are made in memory from the
// bytes contentOf() returns and go to SkeletonReader::read() with an atlas loaded once per test,
// while load() is used where the files themselves matter. A refusal means an empty result together
// with a message in error.
std::string contentOf(const std::string& path) {
    // Binary mode keeps line breaks untranslated, so the lengths and byte positions used below
    // match the file.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

std::shared_ptr<const SkeletonAtlas> fixtureAtlas() {
    std::string error;
    auto atlas = SkeletonAtlas::load(fixture("twopart.atlas"), error);
    // An ASSERT macro returns without a value and would not compile in a function that returns
    // one, so a failed load is recorded here and the null atlas is still handed back.
    EXPECT_TRUE(atlas) << error;
    return atlas;
}

}  // namespace

TEST(SkeletonFiles, BinaryAndJsonFormsGiveTheSameSkeleton) {
    std::string error;
    const auto fromJson = SkeletonReader::load(fixture("twopart.json"), fixture("twopart.atlas"), 1, error);
    ASSERT_TRUE(fromJson) << error;
    const std::string binary = contentOf(fixture("twopart.skel"));
    ASSERT_TRUE(SkeletonReader::isBinary(binary));
    const auto fromBinary = SkeletonReader::load(fixture("twopart.skel"), fixture("twopart.atlas"), 1, error);
    ASSERT_TRUE(fromBinary) << error;

    // The sizes are asserted, not just expected, because the lines after them index into the
    // vectors.
    ASSERT_EQ(fromBinary->bones.size(), fromJson->bones.size());
    EXPECT_EQ(fromBinary->bones[1].name, "arm");
    EXPECT_EQ(fromBinary->bones[1].setup.x, fromJson->bones[1].setup.x);
    ASSERT_EQ(fromBinary->slots.size(), 2u);
    EXPECT_EQ(fromBinary->slots[1].attachment, fromJson->slots[1].attachment);
    ASSERT_EQ(fromBinary->animations.size(), 2u);
    for (size_t i = 0; i < fromJson->animations.size(); ++i) {
        EXPECT_EQ(fromBinary->animations[i].name, fromJson->animations[i].name);
        EXPECT_EQ(fromBinary->animations[i].duration, fromJson->animations[i].duration);
    }
    const auto* binaryBlue = fromBinary->defaultSkin()->find(1, "blue");
    const auto* jsonBlue = fromJson->defaultSkin()->find(1, "blue");
    ASSERT_TRUE(binaryBlue && jsonBlue);
    // Eight floats are four corners of x and y. They are compared exactly: both forms must lead to
    // the same values, not merely close ones.
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(binaryBlue->corners[i], jsonBlue->corners[i]);
        EXPECT_EQ(binaryBlue->uvs[i], jsonBlue->uvs[i]);
    }
    // The trimmed blue picture keeps its 16 x 16 box: 10 x 10 pixels, 3 in from the left and bottom.
    EXPECT_FLOAT_EQ(jsonBlue->corners[0], -5);
    // The box is centred on 0, so its left edge is -8; 3 in gives -5, and 10 pixels further is 5.
    EXPECT_FLOAT_EQ(jsonBlue->corners[4], 5);
}

TEST(SkeletonFiles, EveryTruncationOfEitherFormIsRefused) {
    const auto atlas = fixtureAtlas();
    for (const char* name : {"twopart.json", "twopart.skel"}) {
        const std::string whole = contentOf(fixture(name));
        ASSERT_FALSE(whole.empty());
        // The JSON form ends in a line break, without which it is still whole.
        const size_t end = whole.back() == '\n' ? whole.size() - 1 : whole.size();
        // Runs from the empty text to one byte short of the whole, so a cut in the middle of a
        // number, a name or a length is covered too.
        for (size_t length = 0; length < end; ++length) {
            std::string error;
            EXPECT_FALSE(SkeletonReader::read(whole.substr(0, length), atlas, 1, name, error)) << name << " " << length;
            EXPECT_FALSE(error.empty());
        }
    }
}

TEST(SkeletonFiles, CorruptedBinaryBytesNeverCrashTheReader) {
    const auto atlas = fixtureAtlas();
    const std::string whole = contentOf(fixture("twopart.skel"));
    // Every byte set to values that stress tags and lengths; each read either succeeds or reports why not.
    for (size_t at = 0; at < whole.size(); ++at) {
        for (const unsigned char value : {0x00, 0x03, 0x05, 0x06, 0x7f, 0x80, 0xff}) {
            std::string damaged = whole;
            damaged[at] = static_cast<char>(value);
            std::string error;
            const auto data = SkeletonReader::read(damaged, atlas, 1, "damaged.skel", error);
            // Success is allowed because a changed byte can still make a valid file, for instance
            // when it already had that value. What may not happen is an empty result without a
            // message.
            EXPECT_TRUE(data || !error.empty()) << at;
        }
    }
    std::string error;
    // One byte too many is refused as well, so the reader has to check that it used up the whole
    // input.
    EXPECT_FALSE(SkeletonReader::read(whole + "x", atlas, 1, "long.skel", error));
    EXPECT_NE(error.find("after its end"), std::string::npos) << error;
    std::string wrongVersion = whole;
    // The byte at index 4 holds the format version, as the message about version 9 confirms. error
    // still has the text of the previous refusal here, so finding the new one also shows that it
    // was replaced.
    wrongVersion[4] = 9;
    EXPECT_FALSE(SkeletonReader::read(wrongVersion, atlas, 1, "v9.skel", error));
    EXPECT_NE(error.find("version 9"), std::string::npos) << error;
}

TEST(SkeletonFiles, MissingFilesAreReported) {
    std::string error;
    EXPECT_FALSE(SkeletonReader::load(fixture("none.skel"), fixture("twopart.atlas"), 1, error));
    EXPECT_NE(error.find("none.skel"), std::string::npos) << error;
    EXPECT_FALSE(SkeletonReader::load(fixture("twopart.skel"), fixture("none.atlas"), 1, error));
    EXPECT_NE(error.find("none.atlas"), std::string::npos) << error;
}

TEST(SkeletonFiles, RelativeNamesAreFoundAlongTheSearchPaths) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // FileUtils is shared by the whole process, so the old search paths are kept and put back at
    // the end. The checks in between are EXPECTs for that reason: an ASSERT would leave the test
    // before the paths were restored.
    const std::vector<std::string> saved = files->getSearchPaths();
    // An empty name gives the fixture folder itself, made absolute so that the lookup does not
    // depend on the working directory.
    const std::string folder = std::filesystem::absolute(fixture("")).string();
    files->setSearchPaths({folder});
    std::string error;
    const auto data = SkeletonReader::load("twopart.skel", "twopart.atlas", 1, error);
    EXPECT_TRUE(data) << error;
    EXPECT_FALSE(SkeletonReader::load("missing.skel", "twopart.atlas", 1, error));
    files->setSearchPaths(saved);
}
