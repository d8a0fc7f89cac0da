// The packed-asset map: the cipher and its departures from the standard, the packer in tools/ and the game
// agreeing byte for byte, names redirected only under the bundle's root, and a renamed, enciphered picture that
// draws like the plain one, loaded on the main thread and in the background.
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "effects/BigFile.h"
#include "engine/core/Application.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PixelFixture.h"
#include "engine/widgets/Sprite.h"
#include "support/Frames.h"
#include "support/TestEnvironment.h"

extern char** environ;

namespace tembril::test {
namespace {

using engine::FileUtils;

constexpr const char* kPackage = "com.tembril.lines";

/// Runs the packer from the source tree on a bundle folder; returns its exit status.
int runPacker(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {"/usr/bin/python3", sourcePath("tools/packmap.py")};
    all.insert(all.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& a : all)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// A bundle root of its own in the data folder, made the engine's, with the map torn down afterwards.
class PackedBundle : public ::testing::Test {
protected:
    void SetUp() override {
        previousRoot = FileUtils::getInstance()->getBundleRoot();
        root = dataDir() + "bundle/";
        FileUtils::getInstance()->createDirectory(root + "data");
        FileUtils::getInstance()->setBundleRoot(root);
        engine::Application::instance().setPackageName(kPackage);
    }
    void TearDown() override {
        BigFile::destroyInstance();
        FileUtils::getInstance()->setBundleRoot(previousRoot);
    }
    void put(const std::string& name, const std::string& text) {
        ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(text, root + name));
    }
    std::string previousRoot;
    std::string root;
};

TEST(BigFileCipher, KeepsItsDeparturesFromTheStandardAndIsItsOwnInverse) {
    std::string text = "Plaintext";
    BigFile::crypt("Key", reinterpret_cast<uint8_t*>(text.data()), text.size());
    // The packer's output for this pair; the published cipher would give bb f3 16 e8 d9 40 af 0a d3.
    const std::vector<uint8_t> expected = {0xaf, 0x1e, 0x23, 0x29, 0x9c, 0x70, 0x7d, 0xe8, 0xe4};
    EXPECT_EQ(std::vector<uint8_t>(text.begin(), text.end()), expected);
    BigFile::crypt("Key", reinterpret_cast<uint8_t*>(text.data()), text.size());
    EXPECT_EQ(text, "Plaintext");
    // Past 256 bytes the keystream index wraps; deciphering still restores every byte.
    std::string longText(1000, 'x');
    const std::string original = longText;
    BigFile::crypt(kPackage, reinterpret_cast<uint8_t*>(longText.data()), longText.size());
    EXPECT_NE(longText, original);
    BigFile::crypt(kPackage, reinterpret_cast<uint8_t*>(longText.data()), longText.size());
    EXPECT_EQ(longText, original);
}

TEST_F(PackedBundle, WithoutAMapFilesAreFoundAndReadAsTheyAre) {
    put("data/a.txt", "plain");
    BigFile* map = BigFile::getInstance();
    EXPECT_FALSE(map->isEnabled());
    EXPECT_TRUE(BigFile::isInited());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("data/a.txt"), "plain");
}

// The game's own bundle hides nothing: it ships no map, so its files are read as they are.
TEST(ShippedBundle, CarriesNoMapAndReadsItsFilesAsTheyAre) {
    ASSERT_EQ(FileUtils::getInstance()->getBundleRoot(), assetsDir());
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(assetsDir() + BigFile::kMapFile));
    EXPECT_FALSE(BigFile::getInstance()->isEnabled());
    EXPECT_FALSE(FileUtils::getInstance()->getDataFromFile("res/icon.png").empty());
    BigFile::destroyInstance();
}

TEST_F(PackedBundle, ThePackersMapRedirectsAndDeciphersEveryReadAfresh) {
    put("data/level.json", "{\"rows\":7}");
    put("data/readme.txt", "moved, not enciphered");
    put("data/other.txt", "left alone");
    ASSERT_EQ(runPacker({root, "--key", kPackage, "--pack", "data/level.json", "bin/p/0001", "--rename",
                         "data/readme.txt", "bin/p/0002"}),
              0);
    EXPECT_FALSE(FileUtils::getInstance()->isFileExist(root + "data/level.json"));
    EXPECT_NE(FileUtils::getInstance()->getStringFromFile(root + "bin/p/0001"), "{\"rows\":7}");

    BigFile* map = BigFile::getInstance();
    ASSERT_TRUE(map->isEnabled());
    EXPECT_EQ(map->getRootPath(), root);
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename("data/level.json"), root + "bin/p/0001");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("data/level.json"), "{\"rows\":7}");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("data/level.json"), "{\"rows\":7}");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("data/readme.txt"), "moved, not enciphered");
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("data/other.txt"), "left alone");
    EXPECT_TRUE(map->needDecode(root + "bin/p/0001"));
    EXPECT_FALSE(map->needDecode(root + "bin/p/0002"));
    EXPECT_FALSE(map->needDecode("/elsewhere/bin/p/0001"));
    // A listed name whose stored file is gone is missing; the logical file is not looked for any more.
    put("data/level.json", "a stray copy");
    FileUtils::getInstance()->removeFile(root + "bin/p/0001");
    FileUtils::getInstance()->purgeCachedEntries();
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename("data/level.json"), "");
}

TEST_F(PackedBundle, OnlyPathsUnderTheBundlesRootAreRedirected) {
    put("data/x.txt", "stored");
    ASSERT_EQ(runPacker({root, "--key", kPackage, "--rename", "data/x.txt", "bin/p/x"}), 0);
    BigFile* map = BigFile::getInstance();
    struct Case {
        std::string dir, file, expectDir, expectFile;
    };
    const std::vector<Case> cases = {
        {root + "data/", "x.txt", root + "bin/p/", "x"},
        {"/tmp/data/", "x.txt", "/tmp/data/", "x.txt"},  // outside the root, though the tail matches
        {"ab", "c", "ab", "c"},                          // shorter than any root
        {"", "", "", ""},
        {root, "data/x.txt", root + "bin/p/", "x"},
    };
    for (const Case& c : cases) {
        std::string dir = c.dir, file = c.file;
        map->targetFileNameFromDirAndFile(dir, file);
        EXPECT_EQ(dir, c.expectDir) << c.dir << c.file;
        EXPECT_EQ(file, c.expectFile) << c.dir << c.file;
    }
}

TEST_F(PackedBundle, AnEmptyPackageNameTurnsTheMapOff) {
    put("data/x.txt", "stored");
    ASSERT_EQ(runPacker({root, "--key", kPackage, "--pack", "data/x.txt", "bin/p/x"}), 0);
    engine::Application::instance().setPackageName("");
    BigFile* map = BigFile::getInstance();
    EXPECT_FALSE(map->isEnabled());
    std::string bytes = "abc";
    map->rc4_crypt(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
    EXPECT_EQ(bytes, "abc");
    EXPECT_EQ(FileUtils::getInstance()->fullPathForFilename("data/x.txt"), "");
}

TEST_F(PackedBundle, AMapThatDoesNotParseListsNothing) {
    std::string text = "{not json";
    BigFile::crypt(kPackage, reinterpret_cast<uint8_t*>(text.data()), text.size());
    FileUtils::getInstance()->createDirectory(root + "bin/Data");
    put("bin/Data/mainData", text);
    put("data/y.txt", "as is");
    BigFile* map = BigFile::getInstance();
    EXPECT_TRUE(map->isEnabled());
    EXPECT_EQ(FileUtils::getInstance()->getStringFromFile("data/y.txt"), "as is");
}

class PackedPicture : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        previousRoot = FileUtils::getInstance()->getBundleRoot();
        root = dataDir() + "bundle/";
        FileUtils::getInstance()->createDirectory(root + "pics");
        FileUtils::getInstance()->setBundleRoot(root);
        engine::Application::instance().setPackageName(kPackage);
        // Left half red, right half blue: a mirrored or garbled picture cannot pass.
        auto image = makeImage(8, 8, [](int x, int) { return x < 4 ? kRed : kBlue; });
        ASSERT_TRUE(image->saveToFile(root + "pics/plain.png"));
        ASSERT_TRUE(image->saveToFile(root + "pics/secret.png"));
        ASSERT_EQ(runPacker({root, "--key", kPackage, "--pack", "pics/secret.png", "bin/q/7f3a"}), 0);
        BigFile::getInstance();
    }
    void TearDown() override {
        BigFile::destroyInstance();
        FileUtils::getInstance()->setBundleRoot(previousRoot);
        PixelTest::TearDown();
    }
    /// Draws the texture over the whole window and samples both halves.
    void expectDrawsLikeThePlainOne(engine::Texture2D* texture) {
        ASSERT_NE(texture, nullptr);
        auto node = engine::makeRef<engine::Node>();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        sprite->setScale(kSize / 8.0f);
        node->addChild(sprite);
        drawFrame(node);
        EXPECT_TRUE(near(at(10, 32), kRed));
        EXPECT_TRUE(near(at(54, 32), kBlue));
    }
    std::string previousRoot;
    std::string root;
};

TEST_F(PackedPicture, DrawsLikeThePlainOne) {
    auto* cache = engine::TextureCache::getInstance();
    engine::Texture2D* plain = cache->addImage("pics/plain.png");
    engine::Texture2D* secret = cache->addImage("pics/secret.png");
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(secret, nullptr);
    EXPECT_EQ(secret->getPixelsWide(), plain->getPixelsWide());
    expectDrawsLikeThePlainOne(secret);
}

TEST_F(PackedPicture, DrawsLikeThePlainOneWhenLoadedInTheBackground) {
    auto* cache = engine::TextureCache::getInstance();
    engine::RefPtr<engine::Texture2D> loaded;
    int calls = 0;
    cache->addImageAsync("pics/secret.png", [&](engine::Texture2D* t) {
        ++calls;
        loaded = t;
    });
    ASSERT_TRUE(runFramesUntil([&] { return calls > 0; }));
    EXPECT_EQ(calls, 1);
    expectDrawsLikeThePlainOne(loaded.get());
}

}  // namespace
}  // namespace tembril::test
