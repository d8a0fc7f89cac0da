// Pictures and the caches: decoding, the missing-picture fallbacks of the engine switches, background loads,
// removal, and sheets in the frame cache (formats 2 and 3, stand-in frames, removal by sheet).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "PixelFixture.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "engine/widgets/Sprite.h"

namespace tembril::test {
namespace {

using engine::Color4B;
using engine::StrataConfig;
using engine::TextureCache;

// A 2x2 lossless WebP: red, with a half-transparent green top-right pixel.
const std::vector<uint8_t> kWebp = {0x52, 0x49, 0x46, 0x46, 0x20, 0x00, 0x00, 0x00, 0x57, 0x45, 0x42, 0x50, 0x56, 0x50,
                                    0x38, 0x4c, 0x13, 0x00, 0x00, 0x00, 0x2f, 0x01, 0x40, 0x00, 0x10, 0x0f, 0x30, 0xff,
                                    0xfb, 0x1f, 0x0f, 0xfc, 0x0f, 0x07, 0x23, 0x10, 0xd1, 0xff, 0x08, 0x00};

// Gives each test two picture files on disk and a clean set of switches. The pictures differ in
// size (2x2 white, 3x5 red), so a width alone tells which one was loaded. Their full paths are
// kept because the cache files its textures under them.
class TextureCacheTest : public PixelTest {
protected:
    void SetUp() override {
        PixelTest::SetUp();
        emptyPicture = writePicture("000.png", makeImage(2, 2, [](int, int) { return kWhite; }));
        redPicture = writePicture("red.png", makeImage(3, 5, [](int, int) { return kRed; }));
    }
    // The switches are static and outlive the fixture, so those that the tests here turn on are
    // put back, or the next test would inherit them. The file helper goes last, and with it the
    // search paths and the notice setting that some tests change on that instance.
    void TearDown() override {
        StrataConfig::setDefaultEmptyPic("");
        StrataConfig::setPictureReplaceWebp(false);
        StrataConfig::setAutoAddSingleImage2Cache(false);
        PixelTest::TearDown();
        engine::FileUtils::destroyInstance();
    }
    // Runs one pass of the main loop with a step of a sixtieth of a second. Finished background
    // loads reach their callbacks through such a pass, so the tests call it after waiting for the
    // decoding.
    static void runFrame() { engine::Director::getInstance()->mainLoop(1.0f / 60, false); }

    // Asks for the instance each time instead of keeping a pointer, because some tests destroy the
    // cache midway. A call after that gets a new, empty one.
    TextureCache* cache() { return TextureCache::getInstance(); }
    std::string emptyPicture, redPicture;
};

// Decodes the same bytes twice, once as a plain image and once through the cache, to show that
// premultiplying happens on the way to the texture and not in the decoder.
TEST_F(TextureCacheTest, DecodesWebpAndPremultipliesOnUpload) {
    auto image = engine::makeRef<engine::Image>();
    ASSERT_TRUE(image->initWithImageData(kWebp.data(), kWebp.size()));
    EXPECT_EQ(image->getFileType(), engine::Image::Format::WEBP);
    EXPECT_EQ(image->getWidth(), 2);
    EXPECT_TRUE(image->hasAlpha());
    // Data from memory has no path, so the caller supplies the name the texture is cached under.
    engine::Texture2D* texture = cache()->addImageFromMemory(kWebp.data(), kWebp.size(), "webp-key");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->hasPremultipliedAlpha());
    // Four bytes per pixel, so index 4 + 1 is the green of the second pixel in the top row. That
    // pixel is half transparent, and premultiplied green would be near 128, so 255 shows that the
    // image kept its straight colour.
    EXPECT_EQ(image->getData()[4 + 1], 255);  // the straight green the file holds
    // Only the first ten bytes are offered. The decoder has to respect the size it is given and
    // report failure.
    EXPECT_FALSE(image->initWithImageData(kWebp.data(), 10));
}

// A 2x1 palette PNG with a transparency chunk: opaque red, then green at alpha 128.
const std::vector<uint8_t> kPalettePng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00,
    0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x03, 0x00, 0x00, 0x00, 0xc3, 0xfc, 0x8f, 0xb8, 0x00,
    0x00, 0x00, 0x06, 0x50, 0x4c, 0x54, 0x45, 0xff, 0x00, 0x00, 0x00, 0xff, 0x00, 0xd2, 0x87, 0xef, 0x71,
    0x00, 0x00, 0x00, 0x02, 0x74, 0x52, 0x4e, 0x53, 0xff, 0x80, 0x08, 0x0f, 0xb3, 0x6a, 0x00, 0x00, 0x00,
    0x0b, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0x60, 0x60, 0x04, 0x00, 0x00, 0x04, 0x00, 0x02, 0xbf,
    0x7a, 0x3f, 0x4a, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A 2x1 RGB PNG: (10, 20, 30) and (200, 100, 50).
const std::vector<uint8_t> kRgbPng = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00,
    0x00, 0x02, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00, 0x00, 0x7b, 0x40, 0xe8, 0xdd, 0x00, 0x00, 0x00,
    0x0f, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9c, 0x63, 0xe0, 0x12, 0x91, 0x3b, 0x91, 0x62, 0x04, 0x00, 0x04, 0x71,
    0x01, 0x9b, 0x77, 0x31, 0x51, 0x82, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// Reads a whole file unchanged. Binary mode prevents newline translation, and the stream buffer
// iterator, unlike formatted reading, does not skip whitespace bytes. A file that cannot be opened
// gives an empty vector rather than an error, so a caller sees the failure only when decoding it.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(file), {});
}

// RGBA and RGB PNGs take libpng's direct road, other kinds SDL2_image's; both must give the file's pixels.
TEST_F(TextureCacheTest, PngsOfEveryKindDecodeToTheirPixels) {
    // Colour and alpha vary with the position, so swapped rows, columns or channels would show.
    // Pixel (4, 2), for example, is (200, 160, 7, 240). The column at x = 0 has alpha 0 but still
    // carries colour.
    auto source =
        makeImage(5, 3, [](int x, int y) { return Color4B(uint8_t(x * 50), uint8_t(y * 80), 7, uint8_t(x * 60)); });
    const std::vector<uint8_t> rgbaBytes = fileBytes(writePicture("rgba.png", source));
    engine::Image::Pixels rgba, rgb, palette, cut;
    ASSERT_TRUE(engine::Image::decode(rgbaBytes.data(), rgbaBytes.size(), rgba));
    ASSERT_TRUE(engine::Image::decode(kRgbPng.data(), kRgbPng.size(), rgb));
    ASSERT_TRUE(engine::Image::decode(kPalettePng.data(), kPalettePng.size(), palette));
    EXPECT_EQ(rgba.width, 5);
    EXPECT_EQ(rgba.height, 3);
    EXPECT_TRUE(rgba.hasAlpha);
    // 60 is 5 x 3 pixels of 4 bytes. The comparison is exact, so the decoder may neither round nor
    // premultiply.
    EXPECT_TRUE(std::equal(rgba.rgba.begin(), rgba.rgba.end(), source->getData(), source->getData() + 60));
    // The decoder hands out four channels whatever the file holds: a picture without alpha gets
    // 255 in the fourth byte, and only the hasAlpha flag tells that the file had none.
    const std::vector<uint8_t> rgbPixels = {10, 20, 30, 255, 200, 100, 50, 255};
    EXPECT_EQ(rgb.rgba, rgbPixels);
    EXPECT_FALSE(rgb.hasAlpha);
    // The palette indices are resolved to colours and the transparency chunk supplies the alpha,
    // so the second pixel is green with 128 and the flag is set.
    const std::vector<uint8_t> palettePixels = {255, 0, 0, 255, 0, 255, 0, 128};
    EXPECT_EQ(palette.rgba, palettePixels);
    EXPECT_TRUE(palette.hasAlpha);
    // A file cut short fails whichever way it is read.
    EXPECT_FALSE(engine::Image::decode(rgbaBytes.data(), rgbaBytes.size() - 20, cut));
}

// Follows a texture from its first load to its removal: a second load gives the same object, and
// both the lookup by key and the lookup by texture use the full path.
TEST_F(TextureCacheTest, CachesByFullPathAndRemovesUnused) {
    engine::Texture2D* red = cache()->addImage(redPicture);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getPixelsWide(), 3);
    EXPECT_EQ(cache()->addImage(redPicture), red);
    EXPECT_EQ(cache()->getTextureForKey(redPicture), red);
    EXPECT_EQ(cache()->getTextureFilePath(red), redPicture);
    // The RefPtr adds a reference besides the cache's own, which is what makes this texture count
    // as used. The red one has only a raw pointer, which counts for nothing.
    engine::RefPtr<engine::Texture2D> held = cache()->addImage(emptyPicture);
    // The raw pointer to the red texture must not be used after this call, since the cache gave up
    // the reference that kept it alive.
    cache()->removeUnusedTextures();
    EXPECT_EQ(cache()->getTextureForKey(redPicture), nullptr);
    EXPECT_EQ(cache()->getTextureForKey(emptyPicture), held.get());
    // Unlike the sweep above, removal by texture does not care whether somebody still holds it.
    // The cache is empty afterwards, while the texture itself lives on through the RefPtr.
    cache()->removeTexture(held);
    EXPECT_EQ(cache()->getTextureCount(), 0u);
}

// The Director is checked as the way in to both caches, first for a purge of what is unused and
// then for its own destruction, which takes the texture cache along.
TEST_F(TextureCacheTest, DirectorFindsPurgesAndEmptiesTheCaches) {
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache(), cache());
    engine::RefPtr<engine::Texture2D> held = cache()->addImage(emptyPicture);
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(
        engine::SpriteFrame::createWithTexture(cache()->addImage(redPicture), engine::Rect(0, 0, 1, 1)), "red");
    // The autorelease pool still holds the frame that was just created. Without this drain the
    // frame, and the red texture it uses, would count as used and survive the purge.
    engine::AutoreleasePool::current().drain();
    // The frame uses the red texture, so for both to be gone after a single purge the frames have
    // to be dropped before the textures are swept. The held white texture stays.
    engine::Director::getInstance()->purgeCachedData();
    EXPECT_EQ(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("red"), nullptr);
    EXPECT_EQ(cache()->getTextureForKey(redPicture), nullptr);
    EXPECT_EQ(cache()->getTextureForKey(emptyPicture), held.get());
    engine::Director::destroyInstance();
    // The Director only reports a cache that exists and does not create one, hence null here. The
    // call to cache() on the next line creates it, after which both give the same object.
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache(), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 0u);  // a new, empty cache
    EXPECT_EQ(engine::Director::getInstance()->getTextureCache(), cache());
}

// With the switch set, a missing picture yields the very texture that loading the empty picture
// itself gives. The misses are also written to stderr, so the capture has to start before the
// first load.
TEST_F(TextureCacheTest, MissingPicturesShareTheDefaultEmptyPictureAndAreReported) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache()->addImage(dataDir() + "nothing.png"), nullptr);  // no fallback set
    StrataConfig::setDefaultEmptyPic(emptyPicture);
    engine::Texture2D* first = cache()->addImage(dataDir() + "nothing.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, cache()->addImage(emptyPicture));
    EXPECT_EQ(cache()->addImage(dataDir() + "other.png"), first);
    // This name gets null even though a fallback is now set, and further down the log is checked
    // for its absence.
    EXPECT_EQ(cache()->addImage("(null).tiff"), nullptr);
    EXPECT_EQ(cache()->getTextureCount(), 1u);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("picture " + dataDir() + "nothing.png is missing\n"), std::string::npos) << log;
    EXPECT_NE(log.find("picture " + dataDir() + "other.png is missing; the empty picture stands in"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("(null).tiff"), std::string::npos) << "the name that means no picture is no miss";

    // A loader that only probes for a picture turns the notice off around the probe.
    engine::FileUtils::getInstance()->setPopupNotify(false);
    testing::internal::CaptureStderr();
    EXPECT_EQ(cache()->addImage(dataDir() + "probe.png"), first);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A bare name has to be resolved again on each load. If the cache remembered a texture under
// "pic.png" alone, the second load would return the picture of the first folder.
TEST_F(TextureCacheTest, NamesFollowTheSearchPathsAsTheyChange) {
    auto* files = engine::FileUtils::getInstance();
    // The width of each picture is the number of its folder, so getPixelsWide tells which folder
    // the name was found in.
    for (int width : {1, 2}) {
        const std::string folder = dataDir() + "paths" + std::to_string(width) + "/";
        ASSERT_TRUE(files->createDirectory(folder));
        writePicture("paths" + std::to_string(width) + "/pic.png", makeImage(width, 1, [](int, int) { return kRed; }));
    }
    // The earlier entry wins. The data folder stays second in the list so that the bare name of
    // the empty picture can be found at the end of the test.
    files->setSearchPaths({dataDir() + "paths1/", dataDir()});
    engine::Texture2D* first = cache()->addImage("pic.png");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPixelsWide(), 1);
    files->setSearchPaths({dataDir() + "paths2/", dataDir()});
    engine::Texture2D* second = cache()->addImage("pic.png");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getPixelsWide(), 2);
    // The empty picture is a bare name too, found along the same paths.
    StrataConfig::setDefaultEmptyPic("000.png");
    EXPECT_EQ(cache()->addImage("missing.png"), cache()->addImage(emptyPicture));
}

// The variant's name is formed by replacing the last extension only: "a.b.png" leads to
// "a.b.webp", not "a.webp". A name without an extension, such as "icon", gets one added.
TEST_F(TextureCacheTest, WebpSwitchLooksForTheWebpVariant) {
    for (const char* name : {"a.b.webp", "icon.webp"}) {
        // The stream is a temporary, so it is closed at the end of the statement and the bytes are
        // on disk before the first load looks for them.
        std::ofstream(dataDir() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(kWebp.data()), std::streamsize(kWebp.size()));
    }
    // The switch is still off, so the webp file beside it is ignored. The same name has to succeed
    // two lines later, which means that a failed load must not be remembered.
    EXPECT_EQ(cache()->addImage(dataDir() + "a.b.png"), nullptr);
    StrataConfig::setPictureReplaceWebp(true);
    engine::Texture2D* dotted = cache()->addImage(dataDir() + "a.b.png");
    ASSERT_NE(dotted, nullptr);
    // The texture is filed under the file that was really read, not under the name that was asked
    // for.
    EXPECT_EQ(cache()->getTextureFilePath(dotted), dataDir() + "a.b.webp");
    EXPECT_NE(cache()->addImage(dataDir() + "icon"), nullptr);
}

TEST_F(TextureCacheTest, BackgroundLoadsCallBackOnceInALaterFrame) {
    StrataConfig::setDefaultEmptyPic(emptyPicture);  // background loads have no such fallback
    // Each counter takes 1 for the expected answer and a jump of 100 for the wrong kind where one
    // is possible, so a check for exactly 1 covers both the result and the number of calls.
    int loaded = 0, failed = 0, cached = 0;
    engine::Texture2D* texture = nullptr;
    // Loaded beforehand so that the third request below finds its picture in the cache already.
    // Its callback must wait for a later frame like the others.
    cache()->addImage(emptyPicture);
    cache()->addImageAsync(redPicture, [&](engine::Texture2D* t) {
        ++loaded;
        texture = t;
    });
    cache()->addImageAsync(dataDir() + "nothing.png", [&](engine::Texture2D* t) { failed += t ? 100 : 1; });
    cache()->addImageAsync(emptyPicture, [&](engine::Texture2D* t) { cached += t ? 1 : 100; });
    EXPECT_EQ(loaded + failed + cached, 0);  // never during the request
    // The decoding is waited for first, so the test does not depend on thread timing. The second
    // of the two frames is there to show that no callback runs again.
    cache()->waitForQuit();
    runFrame();
    runFrame();
    EXPECT_EQ(loaded, 1);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(cached, 1);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture, cache()->getTextureForKey(redPicture));
}

// Callbacks have to come in the order of the requests, even though a later and smaller picture may
// be decoded first. Finished loads must therefore wait for those asked before them.
TEST_F(TextureCacheTest, BackgroundLoadsArriveInTheOrderAskedWhateverTheirSize) {
    // A large picture first, then small ones that several decoding threads finish sooner.
    std::vector<std::string> pictures = {writePicture("big.png", makeImage(1024, 1024, [](int x, int y) {
                                                          return Color4B(uint8_t(x), uint8_t(y), uint8_t(x ^ y), 255);
                                                      }))};
    for (int i = 0; i < 6; ++i)
        pictures.push_back(
            writePicture("small" + std::to_string(i) + ".png", makeImage(1, 1 + i, [](int, int) { return kRed; })));
    std::vector<size_t> arrived;
    // The index is captured by value because the loop moves on before any callback runs. A failed
    // load records 100 in its place, so it breaks the comparison instead of going unnoticed.
    for (size_t i = 0; i < pictures.size(); ++i)
        cache()->addImageAsync(pictures[i], [&arrived, i](engine::Texture2D* t) { arrived.push_back(t ? i : 100); });
    cache()->finishBackgroundLoads();
    runFrame();
    const std::vector<size_t> asked = {0, 1, 2, 3, 4, 5, 6};
    EXPECT_EQ(arrived, asked);
}

// Pixels decoded (and premultiplied) off the main thread must draw as a picture loaded on it does: a half-clear
// red over black shows half red, neither doubly darkened nor too bright.
TEST_F(TextureCacheTest, PicturesDecodedInTheBackgroundDrawLikeOnesLoadedDirectly) {
    const std::string translucent =
        writePicture("translucent.png", makeImage(4, 4, [](int, int) { return Color4B(255, 0, 0, 128); }));
    const std::string twin = dataDir() + "twin.png";
    // The same bytes are stored under three names because the cache goes by path. With one name
    // the second and third loads would just return the texture of the first.
    std::filesystem::copy_file(translucent, twin);
    const std::string third = dataDir() + "third.png";
    std::filesystem::copy_file(translucent, third);
    engine::Texture2D* direct = cache()->addImage(translucent);
    engine::Texture2D* loaded = nullptr;
    cache()->addImageAsync(twin, [&](engine::Texture2D* t) { loaded = t; });
    cache()->prefetchImage(third);
    cache()->finishBackgroundLoads();
    runFrame();
    engine::Texture2D* prefetched = cache()->addImage(third);
    std::vector<std::pair<const char*, engine::Texture2D*>> textures = {
        {"direct", direct}, {"background", loaded}, {"prefetched", prefetched}};
    // The three roads to a texture (loaded directly, in the background, after a prefetch) go
    // through the same drawing and the same check, and the label in the message tells which one
    // failed.
    for (const auto& [how, texture] : textures) {
        ASSERT_NE(texture, nullptr) << how;
        EXPECT_TRUE(texture->hasPremultipliedAlpha()) << how;
        engine::RefPtr<engine::Node> root = engine::makeRef<engine::Node>();
        engine::Sprite* sprite = engine::Sprite::createWithTexture(texture);
        sprite->setAnchorPoint(engine::Vec2(0, 0));
        // Four pixels at scale 16 cover 64 units from the origin, so the point (32, 32) lies in
        // the middle, away from the filtered edges.
        sprite->setScale(16);
        root->addChild(sprite);
        drawFrame(root);
        // Half-clear red over black gives 255 x 128 / 255 = 128. Premultiplying twice would give
        // about 64, and leaving it out would give a far brighter red. The tolerance of 3 leaves
        // room for rounding.
        EXPECT_TRUE(near(at(32, 32), Color4B(128, 0, 0, 255), 3)) << how;
    }
}

// A prefetch only prepares pixels; the texture appears with the load that follows. The test then
// goes through a repeated prefetch, one for a picture already cached, and a load after removal.
TEST_F(TextureCacheTest, APrefetchedPictureIsTakenByTheLoadThatFollowsOnce) {
    const std::string picture =
        writePicture("wide.png", makeImage(7, 2, [](int x, int) { return Color4B(uint8_t(x * 30), 0, 0, 90); }));
    cache()->prefetchImage(picture);
    cache()->prefetchImage(picture);                          // asked twice, decoded once
    engine::Texture2D* texture = cache()->addImage(picture);  // waits for the decoding if need be
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 7);
    EXPECT_EQ(cache()->addImage(picture), texture);
    cache()->prefetchImage(picture);  // cached: nothing to do
    // Once the texture is removed, the name must load again from the file, even though its
    // prefetched pixels were used up by the first load.
    cache()->removeTextureForKey(picture);
    EXPECT_NE(cache()->addImage(picture), nullptr);
}

TEST_F(TextureCacheTest, PrefetchesOfBadOrMismatchedPicturesFallBackToTheirOwnLoad) {
    // Straight colour is asked for after a premultiplied prefetch: it is decoded again rather than darkened.
    const std::string picture =
        writePicture("half.png", makeImage(2, 2, [](int, int) { return Color4B(200, 100, 0, 128); }));
    cache()->prefetchImage(picture);
    // The false asks for straight colour. Premultiplying turned (200, 100, 0) at alpha 128 into
    // about (100, 50, 0), and the lost precision cannot be won back, so the prefetched pixels are
    // of no use here.
    engine::Texture2D* straight = cache()->addImage(picture, false);
    ASSERT_NE(straight, nullptr);
    EXPECT_FALSE(straight->hasPremultipliedAlpha());
    // A picture that does not decode fails its load as it would without a prefetch.
    const std::string broken = dataDir() + "broken.png";
    // The text begins like a PNG file but does not continue as one, so the file exists and yet
    // cannot be decoded.
    std::ofstream(broken, std::ios::binary) << "\x89PNG not really";
    cache()->prefetchImage(broken);
    // No default empty picture has been set at this point, so the failed load has to give null.
    EXPECT_EQ(cache()->addImage(broken), nullptr);
    // A missing picture is not prefetched, and its load still gets the empty picture.
    cache()->prefetchImage(dataDir() + "absent.png");
    StrataConfig::setDefaultEmptyPic(emptyPicture);
    EXPECT_EQ(cache()->addImage(dataDir() + "absent.png"), cache()->addImage(emptyPicture));
}

// Unbinding goes by the path given to the request. The load may still finish, as the wait and the
// frame allow it to, but its callback must not run.
TEST_F(TextureCacheTest, UnboundBackgroundLoadsStaySilent) {
    int calls = 0;
    cache()->addImageAsync(redPicture, [&](engine::Texture2D*) { ++calls; });
    cache()->unbindImageAsync(redPicture);
    cache()->waitForQuit();
    runFrame();
    EXPECT_EQ(calls, 0);
}

// A request still open when the cache goes away is answered with null, so that whoever waits for
// it is not left hanging. A texture would add 100. The frames afterwards show that the answer is
// not given a second time by something left over.
TEST_F(TextureCacheTest, DestroyingTheCacheAnswersPendingLoadsOnce) {
    int calls = 0;
    cache()->addImageAsync(redPicture, [&](engine::Texture2D* t) { calls += t ? 100 : 1; });
    TextureCache::destroyInstance();
    runFrame();
    runFrame();
    EXPECT_EQ(calls, 1);
}

// A sheet of the newer format: "b.png" is trimmed and rotated and has an alias.
constexpr const char* kFormat3 = R"(<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>b.png</key><dict>
      <key>aliases</key><array><string>b-alias.png</string></array>
      <key>spriteOffset</key><string>{1,-2}</string>
      <key>spriteSize</key><string>{4,2}</string>
      <key>spriteSourceSize</key><string>{8,6}</string>
      <key>textureRect</key><string>{{1,0},{4,2}}</string>
      <key>textureRotated</key><true/>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>3</integer></dict>
</dict></plist>)";

// The single frame covers the whole of the 3x5 red picture. This format names its keys differently
// from the one above, and here the metadata also names the texture file, which the test that loads
// a sheet by its path relies on.
constexpr const char* kFormat2 = R"(<plist version="1.0"><dict>
  <key>frames</key><dict>
    <key>a.png</key><dict>
      <key>frame</key><string>{{0,0},{3,5}}</string>
      <key>offset</key><string>{0,0}</string>
      <key>rotated</key><false/>
      <key>sourceColorRect</key><string>{{0,0},{3,5}}</string>
      <key>sourceSize</key><string>{3,5}</string>
    </dict>
  </dict>
  <key>metadata</key><dict><key>format</key><integer>2</integer><key>textureFileName</key><string>red.png</string></dict>
</dict></plist>)";

TEST_F(TextureCacheTest, SheetsOfFormatThreeGiveTrimmedRotatedFramesAndAliases) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The texture is handed in because the metadata of this sheet names none.
    ASSERT_TRUE(frames->addSpriteFramesWithFileContent(kFormat3, cache()->addImage(redPicture)));
    engine::SpriteFrame* b = frames->getSpriteFrameByName("b.png");
    ASSERT_NE(b, nullptr);
    // The rectangle keeps the size written in the sheet although the frame is rotated. On the
    // texture the sides are swapped: 2 wide and 4 high from (1, 0), which just fits the 3x5
    // picture.
    EXPECT_EQ(b->getRect(), engine::Rect(1, 0, 4, 2));
    EXPECT_TRUE(b->isRotated());
    EXPECT_EQ(b->getOffset(), engine::Vec2(1, -2));
    EXPECT_EQ(b->getOriginalSize(), engine::Size(8, 6));
    // An alias is a second name for the same frame object, not a copy.
    EXPECT_EQ(frames->getSpriteFrameByName("b-alias.png"), b);
    // Removal reads the frame names from the same text that added them. The pointer b is not used
    // after this, since the cache may have held the last reference.
    frames->removeSpriteFramesFromFileContent(kFormat3);
    EXPECT_EQ(frames->getSpriteFrameByName("b.png"), nullptr);
    // A well-formed sheet without a frames entry is refused, and the return value says so.
    EXPECT_FALSE(frames->addSpriteFramesWithFileContent("<plist><dict></dict></plist>", cache()->addImage(redPicture)));
}

TEST_F(TextureCacheTest, SheetFileFindsItsTextureAndCanBeRemovedAgain) {
    const std::string sheet = dataDir() + "sheet.plist";
    // The temporary stream closes at the end of the statement, so the sheet is complete on disk
    // before it is loaded.
    std::ofstream(sheet) << kFormat2;
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded(sheet));
    engine::SpriteFrame* a = frames->getSpriteFrameByName("a.png");
    ASSERT_NE(a, nullptr);
    // Nobody loaded the red picture before. The sheet names it only as "red.png", and the loader
    // found it beside the sheet and filed it under its full path.
    EXPECT_EQ(a->getTexture(), cache()->getTextureForKey(redPicture));
    frames->removeSpriteFramesFromFile(sheet);
    EXPECT_EQ(frames->getSpriteFrameByName("a.png"), nullptr);
    // The loaded mark has to go together with the frames, or a later attempt to add the sheet
    // could be taken as already done.
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded(sheet));
    EXPECT_FALSE(frames->addSpriteFramesWithFile(dataDir() + "absent.plist"));
}

TEST_F(TextureCacheTest, StandInFrameFromASinglePictureYieldsToALaterSheet) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    const std::string name = dataDir() + "a.png";  // no such picture: the empty one stands in
    // With the switch for single pictures off, an unknown frame name is not tried as a file, so
    // there is no sprite.
    EXPECT_EQ(engine::Sprite::createWithSpriteFrameName(name), nullptr);
    StrataConfig::setAutoAddSingleImage2Cache(true);
    StrataConfig::setDefaultEmptyPic(emptyPicture);
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getTexture(), cache()->getTextureForKey(emptyPicture));
    EXPECT_TRUE(frames->isFallbackSpriteFrame(name));

    // Puts the full path in place of the frame name in the sheet. The 5 is the length of "a.png",
    // and the first match is the key under "frames". Without this the sheet would name a different
    // frame and replace nothing.
    const std::string text = std::string(kFormat2).replace(std::string(kFormat2).find("a.png"), 5, name);
    ASSERT_TRUE(frames->addSpriteFramesWithFileContent(text, cache()->addImage(redPicture)));
    EXPECT_FALSE(frames->isFallbackSpriteFrame(name));
    EXPECT_EQ(frames->getSpriteFrameByName(name)->getTexture(), cache()->getTextureForKey(redPicture));

    // A real frame, by contrast, keeps its place when another sheet names it again.
    ASSERT_TRUE(frames->addSpriteFramesWithFileContent(text, cache()->addImage(emptyPicture)));
    // The sheet was accepted again with another texture, but the frame still shows the red one.
    // Only marked frames give way.
    EXPECT_EQ(frames->getSpriteFrameByName(name)->getTexture(), cache()->getTextureForKey(redPicture));
}

// Setting a frame by a name that the cache does not know must leave the sprite showing what it
// showed before, not clear it.
TEST_F(TextureCacheTest, UnknownFrameNameLeavesASpriteUnchanged) {
    auto* frames = engine::SpriteFrameCache::getInstance();
    ASSERT_TRUE(frames->addSpriteFramesWithFileContent(kFormat2, cache()->addImage(redPicture)));
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName("a.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setSpriteFrame(std::string("unknown.png"));
    sprite->setSpriteFrame(std::string());
    EXPECT_TRUE(sprite->isFrameDisplayed(frames->getSpriteFrameByName("a.png")));
}

}  // namespace
}  // namespace tembril::test

// Works on raw pixels only, so it needs neither the fixture nor its picture files.
TEST(ImagePremultiply, ScalesTranslucentPixelsRoundedAndKeepsOpaqueOnes) {
    // Four pixels in one row, with alpha 255, 0, 128 and 1: the two ends of the range, the middle,
    // and the smallest value that is not clear.
    const uint8_t straight[] = {200, 100, 7, 255, 200, 100, 7, 0, 200, 100, 7, 128, 255, 1, 254, 1};
    auto image = engine::makeRef<engine::Image>();
    ASSERT_TRUE(image->initWithRawData(straight, 4, 1));
    image->premultiplyAlpha();
    // Each channel is c x alpha / 255, rounded to nearest. At alpha 128, 200 gives 100.4 and so
    // 100, while 7 gives 3.5 and so 4, where cutting off would give 3. At alpha 1, 254 rounds up
    // to 1 and 1 rounds down to 0.
    const uint8_t expected[] = {200, 100, 7, 255, 0, 0, 0, 0, 100, 50, 4, 128, 1, 0, 1, 1};
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image->getData()));
    // The image has to remember that it was premultiplied. Scaling again would turn the 100 of the
    // third pixel into 50.
    image->premultiplyAlpha();  // a second call leaves the pixels as they are
    EXPECT_TRUE(std::equal(std::begin(expected), std::end(expected), image->getData()));
}
