// The scene-file emitter's description files and renderer: keys and modes, where the image is looked for,
// embedded images, capacity changes, trimmed frames, colours and the pixels one draw gives.
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>

#include "ParticleProbes.h"
#include "engine/core/PropertyList.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PixelFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "support/TestEnvironment.h"

using engine::RefPtr;
using engine::Value;
using engine::ValueMap;
using engine::Vec2;
using particles_test::Probe;
using tembril::test::PixelTest;

namespace {

// The smallest description the tests start from: gravity mode and no image keys. Tests copy it and
// change single keys. 20 particles over 2 seconds give the rate of 10 checked below.
ValueMap gravityDescription() {
    return {{"maxParticles", Value(20)},        {"particleLifespan", Value(2.0f)},
            {"emitterType", Value(0)},          {"speed", Value(40.0f)},
            {"gravityy", Value(-9.0f)},         {"angle", Value(90.0f)},
            {"startParticleSize", Value(6.0f)}, {"finishParticleSize", Value(-1.0f)}};
}

std::string writeDescription(const std::string& name, const ValueMap& map) {
    const std::string path = tembril::test::dataDir() + name;
    // The stream closes at the end of the statement, so the file is complete when the path is
    // returned. It does not create folders; a name with a folder needs that folder to exist first.
    std::ofstream(path) << engine::plist::writeMap(map);
    return path;
}

/// Base64 of the zlib-compressed bytes of a PNG file.
std::string embeddedPng(const std::string& pngPath) {
    const engine::Bytes png = engine::FileUtils::getInstance()->getDataFromFile(pngPath);
    // The bound is the worst case. compress then stores the real length in `size`, which is why
    // the encoding below uses `size` and not the length of the vector.
    uLongf size = compressBound(png.size());
    std::vector<uint8_t> packed(size);
    // An ASSERT would not compile here, because it returns without a value and this function
    // returns a string.
    EXPECT_EQ(compress(packed.data(), &size, png.data(), png.size()), Z_OK);
    return engine::base64::encode(packed.data(), size);
}

}  // namespace

TEST(VexSTParticleFile, ReadsTheKeysOfItsMode) {
    RefPtr<VexSTParticleSystemQuad> system = VexSTParticleSystemQuad::create(gravityDescription());
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 20);
    EXPECT_FLOAT_EQ(system->getSpeed(), 40);
    EXPECT_FLOAT_EQ(system->getGravity().y, -9);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 10);  // total / life
    EXPECT_EQ(system->getEmitterMode(), effects::kGravityMode);

    ValueMap radius = gravityDescription();
    // Switches the same description to radius mode; its speed and gravity keys stay in the map,
    // which lets the test show that they are ignored.
    radius["emitterType"] = Value(1);
    radius["configName"] = Value("ring");
    radius["maxRadius"] = Value(10.7f);
    radius["minRadius"] = Value(3.0f);
    system = VexSTParticleSystemQuad::create(radius);
    ASSERT_TRUE(system);
    EXPECT_FLOAT_EQ(system->getStartRadius(), 10);  // a named configuration stores whole numbers
    EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 0);  // absent variance
    EXPECT_FLOAT_EQ(system->getSpeed(), 0);         // gravity keys are not read in radius mode

    ValueMap bad = gravityDescription();
    bad["emitterType"] = Value(2);
    // An unknown mode is refused, while a description without the key, tried next, still loads.
    EXPECT_FALSE(VexSTParticleSystemQuad::create(bad));
    ValueMap none = gravityDescription();
    none.erase("emitterType");
    ASSERT_TRUE(VexSTParticleSystemQuad::create(none));
    EXPECT_FALSE(VexSTParticleSystemQuad::create(tembril::test::dataDir() + "absent.plist"));
}

class VexSTParticlePixels : public PixelTest {
protected:
    /// A grouped emitter at (32, 32) with `count` particles of side 16, standing still.
    RefPtr<Probe<VexSTParticleSystemQuad>> still(engine::Texture2D* texture, int count = 1) {
        // The settings come before addParticles because a particle takes its life, size and
        // colours from them at birth. The update of 0 seconds then fills the quads without moving
        // anything.
        RefPtr<Probe<VexSTParticleSystemQuad>> system = Probe<VexSTParticleSystemQuad>::make(100);
        system->setPositionType(effects::kGroupedPosition);
        system->setPosition(Vec2(32, 32));
        system->setLife(10);
        system->setStartSize(16);
        system->setEndSize(effects::kUnchanged);
        system->setStartColor({1, 1, 1, 1});
        system->setEndColor({1, 1, 1, 1});
        // A null texture is skipped, which leaves the system without one for the tests that need
        // that.
        if (texture) system->setTexture(texture);
        system->addParticles(count);
        system->update(0);
        return system;
    }
};

TEST_F(VexSTParticlePixels, AllParticlesGoOutInOneDrawAndCoverTheirSquare) {
    auto texture = solidTexture(tembril::test::kRed);
    // All 40 lie on the same spot, so the pixels match those of one particle and the draw count
    // shows the batching.
    auto system = still(texture, 40);
    drawFrame(system);
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    EXPECT_TRUE(tembril::test::near(at(32, 32), tembril::test::kRed));
    // Side 16 around (32, 32) spans 24 to 40: (25, 39) is just inside a corner, and the two points
    // below are outside.
    EXPECT_TRUE(tembril::test::near(at(25, 39), tembril::test::kRed));
    EXPECT_TRUE(tembril::test::near(at(22, 32), tembril::test::kBlack));
    EXPECT_TRUE(tembril::test::near(at(32, 42), tembril::test::kBlack));
}

TEST_F(VexSTParticlePixels, HalfOpacityDrawsAtHalfAlpha) {
    auto texture = solidTexture(tembril::test::kWhite);
    auto system = still(texture);
    system->setOpacity(128);
    // The quads hold finished colours, so a new opacity shows after the next update and not
    // before.
    system->update(0);
    const engine::Color4B colour = system->getQuads()[0].bl.colors;
    EXPECT_NEAR(colour.a, 128, 1);
    // A premultiplied texture sets opacityModifyRGB, which scales the colour by the alpha too.
    EXPECT_EQ(system->isOpacityModifyRGB(), texture->hasPremultipliedAlpha());
    drawFrame(system);
    // White at 128 of 255 over black gives about 128, whether the colour was scaled beforehand or
    // by the blending.
    EXPECT_NEAR(at(32, 32).r, 128, 3);
}

TEST_F(VexSTParticlePixels, WithoutATextureNothingIsDrawn) {
    auto system = still(nullptr);
    // Makes sure a live particle exists; otherwise zero draw calls would say nothing about the
    // missing texture.
    ASSERT_EQ(system->getParticleCount(), 1);
    drawFrame(system);
    EXPECT_EQ(renderer->getDrawCalls(), 0u);
    EXPECT_TRUE(tembril::test::near(at(32, 32), tembril::test::kBlack));
}

TEST_F(VexSTParticlePixels, ColoursOutsideTheRangeAreClampedNotWrapped) {
    auto system = still(solidTexture(tembril::test::kWhite));
    // Written straight into the store to get values out of range. Cast to a byte, 2.0 * 255 = 510
    // would wrap to 254 and -255 to 1, so a bright colour could turn into a wrong one.
    system->store().colorR[0] = 2.0f;
    system->store().colorG[0] = -1.0f;
    system->store().colorA[0] = 1.5f;
    // Keeps the alpha out of red and green, so those checks see the clamping alone.
    system->setOpacityModifyRGB(false);
    system->update(0);
    const engine::Color4B colour = system->getQuads()[0].tl.colors;
    EXPECT_EQ(colour.r, 255);
    EXPECT_EQ(colour.g, 0);
    EXPECT_EQ(colour.a, 255);
}

TEST_F(VexSTParticlePixels, ATrimmedFrameShapesTheQuadAndGrowingKeepsIt) {
    auto texture = solidTexture(tembril::test::kGreen, 64, 32);
    auto system = still(nullptr);
    // The frame keeps 40 of an original 60 units of width, its centre moved 5 to the right. The
    // edges are measured from the original centre in half widths of 30: left is (20 - 5) / 30 =
    // 0.5 and right (20 + 5) / 30 = 0.8333. The height is untrimmed, hence 1 both ways.
    system->setTextureWithRect(texture, engine::Rect(0, 0, 40, 20), false, Vec2(5, 0), engine::Size(60, 20));
    const effects::ParticleFrame frame = system->getFrame();
    EXPECT_FLOAT_EQ(frame.left, 0.5f);
    EXPECT_NEAR(frame.right, 0.8333f, 1e-4);
    EXPECT_FLOAT_EQ(frame.bottom, 1);
    EXPECT_FLOAT_EQ(frame.top, 1);
    EXPECT_FLOAT_EQ(frame.trU, 40.0f / 64);
    // Growing replaces the buffers but must carry the frame over; a reset to the whole texture
    // would make trU 1.
    system->setTotalParticles(500);
    EXPECT_FLOAT_EQ(system->getFrame().trU, 40.0f / 64);  // the whole texture is not shown
    EXPECT_FLOAT_EQ(system->getFrame().left, 0.5f);
    EXPECT_EQ(system->getAllocatedParticles(), 500);
}

TEST_F(VexSTParticlePixels, TotalCountChangesAreCheckedAndFollowTheRateSwitch) {
    auto system = still(solidTexture(tembril::test::kWhite), 5);
    system->setEmissionRate(3);
    system->setLife(2);
    system->setTotalParticles(-4);
    EXPECT_EQ(system->getTotalParticles(), 100);  // refused
    // With the switch on, a new total leaves the emission rate alone. With it off, the rate is
    // worked out again as total / life, here 50 / 2 = 25. The switch is global and ends the test
    // off.
    engine::StrataConfig::setSTBParticleUseEmitrate(true);
    system->setTotalParticles(200);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 3);
    engine::StrataConfig::setSTBParticleUseEmitrate(false);
    system->setTotalParticles(50);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 25);
    // The setter cuts too large a total down to the limit, while the create function below refuses
    // one.
    system->setTotalParticles(100000);
    EXPECT_EQ(system->getTotalParticles(), effects::kMaxQuads);
    EXPECT_FALSE(VexSTParticleSystemQuad::createWithTotalParticles(-1));
    EXPECT_FALSE(VexSTParticleSystemQuad::createWithTotalParticles(effects::kMaxQuads + 1));
    // Every change starts over: the live particles end at the next update.
    system->update(0);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Asks for 10 more than the limit; emission has to stop at the capacity of the buffers.
    system->addParticles(effects::kMaxQuads + 10);
    system->update(0);
    drawFrame(system);
    EXPECT_EQ(system->getParticleCount(), effects::kMaxQuads);
}

TEST_F(VexSTParticlePixels, ImagesAreFoundBesideTheFileOrEmbedded) {
    const std::string folder = tembril::test::dataDir() + "effects/";
    // Needed before the picture and the description are written into the folder.
    engine::FileUtils::getInstance()->createDirectory(folder);
    const std::string png =
        writePicture("effects/fire.png", tembril::test::makeImage(2, 2, [](int, int) { return tembril::test::kBlue; }));
    ValueMap description = gravityDescription();
    // No img folder is made: the picture lies next to the description, so it is found by its file
    // name without the folder part.
    description["textureFileName"] = Value("img/fire.png");
    auto beside = VexSTParticleSystemQuad::create(writeDescription("effects/fire.plist", description));
    ASSERT_TRUE(beside);
    ASSERT_TRUE(beside->getTexture());
    // The pictures differ in width, so the width tells which one was loaded: 2 for the intended
    // image and 8 for the fallback.
    EXPECT_EQ(beside->getTexture()->getPixelsWide(), 2);

    // With the fallback picture set, as at start, a missing file must not hide the embedded image.
    writePicture("000.png", tembril::test::makeImage(8, 8, [](int, int) { return tembril::test::kRed; }));
    engine::StrataConfig::setDefaultEmptyPic(tembril::test::dataDir() + "000.png");
    ValueMap embedded = gravityDescription();
    embedded["textureFileName"] = Value("missing.png");
    embedded["textureImageData"] = Value(embeddedPng(png));
    // Collects the error output of the load until GetCapturedStderr ends the capture; the two
    // calls must come in pairs.
    testing::internal::CaptureStderr();
    auto inside = VexSTParticleSystemQuad::create(writeDescription("embedded.plist", embedded));
    // The file is only probed for, so its absence is no missing picture.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("is missing"), std::string::npos);
    // The load has to leave the missing-file notice switched on for later callers.
    EXPECT_TRUE(engine::FileUtils::getInstance()->isPopupNotify());
    ASSERT_TRUE(inside);
    ASSERT_TRUE(inside->getTexture());
    EXPECT_EQ(inside->getTexture()->getPixelsWide(), 2);
    // Without embedded data the fallback still stands in.
    embedded.erase("textureImageData");
    auto fallback = VexSTParticleSystemQuad::create(writeDescription("fallback.plist", embedded));
    ASSERT_TRUE(fallback && fallback->getTexture());
    EXPECT_EQ(fallback->getTexture()->getPixelsWide(), 8);
    engine::StrataConfig::setDefaultEmptyPic("");
    // Damaged embedded data fails the load.
    embedded["textureImageData"] = Value("not base64 at all!");
    // The image file is missing too, so nothing valid remains to show and create returns null.
    EXPECT_FALSE(VexSTParticleSystemQuad::create(writeDescription("broken.plist", embedded)));
}

TEST_F(VexSTParticlePixels, PositionTypesDecideWhatFollowsTheEmitter) {
    struct Case {
        int type;
        float shiftWhenEmitterMoves, shiftWhenParentMoves;
    };
    // Free particles stay in the world; relative ones follow the parent but not the emitter; grouped ones follow both.
    const Case cases[] = {
        {effects::kFreePosition, -10, -5}, {effects::kRelativePosition, -10, 0}, {effects::kGroupedPosition, 0, 0}};
    for (const Case& c : cases) {
        RefPtr<engine::Node> parent = engine::makeRef<engine::Node>();
        // Starts with no particles, because `still` sets the grouped type and the type under test
        // has to be in place before the first one is born.
        auto system = still(solidTexture(tembril::test::kWhite), 0);
        parent->addChild(system);
        system->setPositionType(c.type);
        system->addParticles(1);
        system->update(0);
        // Quad vertices are relative to the emitter. When the emitter moves 10 to the right, a
        // particle that stays behind shifts by -10 and one that travels along shifts by 0.
        const float x0 = system->getQuads()[0].bl.vertices.x;
        system->setPosition(Vec2(42, 32));
        system->update(0);
        const float x1 = system->getQuads()[0].bl.vertices.x;
        EXPECT_NEAR(x1 - x0, c.shiftWhenEmitterMoves, 1e-3) << c.type;
        // Measured from x1, so the emitter's own move is left out. Moving the parent by 5 shifts
        // the free particle by -5, while the other two types move with the parent.
        parent->setPosition(Vec2(5, 0));
        system->update(0);
        EXPECT_NEAR(system->getQuads()[0].bl.vertices.x - x1, c.shiftWhenParentMoves, 1e-3) << c.type;
    }
}
