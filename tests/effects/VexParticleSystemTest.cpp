// The JSON particle system: reading its document, its curves over life, wind, frame animation, removal and
// bounds shared with the scene-file emitter, capacity changes that keep the frames, and the pixels it draws.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "ParticleProbes.h"
#include "engine/render/PixelFixture.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/StrataConfig.h"
#include "support/TestEnvironment.h"

using engine::RefPtr;
using engine::Vec2;
using particles_test::JsonProbe;
using particles_test::Probe;
using tembril::test::PixelTest;

namespace {

/// A curve of 101 entries from a function of the whole percent.
template <class Entry>
std::string curve(Entry entry, int size = VexParticleSystem::kCurveSize) {
    // Entry k belongs to k percent of life, so the default size covers 0 to 100 with both ends.
    // The comma goes in front of every entry but the first, which keeps the text a valid JSON
    // array.
    std::ostringstream out;
    out << "[";
    for (int k = 0; k < size; ++k)
        out << (k ? "," : "") << entry(k);
    out << "]";
    return out.str();
}

/// A still, opaque white emitter of particles that live two seconds; `extra` adds or overrides members.
std::string document(const std::string& extra = "") {
    // The literal stays open until `extra` is added, so `extra` must start with a comma. A key
    // repeated there stands later in the text, and the tests count on the later one winning: the
    // finish width is -1 here and 30 in the curve tests. A finish size or end rotation of -1
    // leaves the birth value as it is.
    return R"({"maxParticles":100,"particleLifespan":2,"duration":-1,"startColorAlpha":1,"startColorRed":1,
        "startColorGreen":1,"startColorBlue":1,"finishColorAlpha":1,"finishColorRed":1,"finishColorGreen":1,
        "finishColorBlue":1,"startParticleSizeWidth":10,"startParticleSizeHeight":4,
        "finishParticleSizeWidth":-1,"finishParticleSizeHeight":-1,"rotationEnd":-1,"frameRate":-1,
        "blendFuncSource":770,"blendFuncDestination":771)" +
           extra + "}";
}

// The probe arrives autoreleased; the RefPtr adds a reference of its own. Text that fails to load
// gives a null pointer, which a test has to check before use.
RefPtr<JsonProbe> fromJson(const std::string& extra = "") {
    return RefPtr<JsonProbe>(JsonProbe::fromJson(document(extra)));
}

}  // namespace

TEST(VexParticleSystem, ReadsItsDocumentAndRefusesBadText) {
    // Text cut short, text after the closing brace, an absent file and a negative count each give
    // null instead of a half-read system.
    EXPECT_FALSE(VexParticleSystemQuad::createWithJsonString("{\"maxParticles\":"));
    EXPECT_FALSE(VexParticleSystemQuad::createWithJsonString("{\"maxParticles\":5} trailing"));
    EXPECT_FALSE(VexParticleSystemQuad::createWithJsonFile(tembril::test::dataDir() + "absent.json"));
    EXPECT_FALSE(VexParticleSystemQuad::createWithJsonString("{\"maxParticles\":-3}"));

    auto system = fromJson(R"(,"positionType":3,"rotationIsDir":1,"bb_spriteFrameName":"spark",
        "bb_minIndex":2,"bb_maxIndex":5,"frameRate":12.7,"windCycle":2)");
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getPositionType(), engine::ParticleSystem::PositionType::FREE);
    EXPECT_FALSE(system->getRotationIsDir());  // 1 is no JSON boolean
    // 100 particles over a life of 2 seconds would be 50 a second; the expected rate is 0.85 of
    // that.
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 42.5f);
    EXPECT_EQ(system->getSpriteFrameName(), "spark");
    EXPECT_EQ(system->getMinIndex(), 2);
    EXPECT_EQ(system->getMaxIndex(), 5);
    // The rate is kept as a whole number, so 12.7 is cut to 12.
    EXPECT_FLOAT_EQ(system->getFrameRate(), 12);
    // The wind takes 100 steps in a cycle of 2 seconds, which is 50 a second.
    EXPECT_FLOAT_EQ(system->getWindStep(), 50);
    EXPECT_EQ(system->getTotalParticles(), 100);

    // A document without a life emits nothing instead of at an endless rate.
    RefPtr<VexParticleSystemQuad> lifeless = VexParticleSystemQuad::createWithJsonString("{\"maxParticles\":5}");
    ASSERT_TRUE(lifeless);
    EXPECT_FLOAT_EQ(lifeless->getEmissionRate(), 0);
    lifeless->update(0.1f);
    EXPECT_EQ(lifeless->getParticleCount(), 0);

    const std::string path = tembril::test::dataDir() + "spark.json";
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next line reads it.
    std::ofstream(path) << document(R"(,"positionType":2)");
    RefPtr<VexParticleSystemQuad> file = VexParticleSystemQuad::createWithJsonFile(path);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->getPositionType(), engine::ParticleSystem::PositionType::GROUPED);
}

TEST(VexParticleSystem, TheSameSeedGivesTheSameParticlesWithinTheirVariances) {
    const std::string spread = R"(,"speed":50,"speedVariance":20,"angleVariance":180,"sourcePositionVariancez":3,
        "startParticleSizeWidthVariance":4,"maxSpeendZOffset":2)";
    std::vector<float> runs[2];
    for (auto& out : runs) {
        // The generator is shared by the whole program, so each run seeds it again before anything
        // is created; both then draw the same numbers in the same order.
        std::srand(11);
        auto system = fromJson(spread);
        for (int i = 0; i < 30; ++i)
            system->update(0.05f);
        // 30 steps of 0.05 are 1.5 seconds, less than the life of 2, so no particle has died yet.
        // The check also keeps the loop below from passing on an empty system.
        ASSERT_GT(system->getParticleCount(), 20);
        for (int i = 0; i < system->getParticleCount(); ++i) {
            out.push_back(system->store().posx[i]);
            out.push_back(system->extra().z[i]);
            const float width = system->extra().birthWidth[i];
            // A width of 10 with a variance of 4 runs from 6 up to but not including 14.
            EXPECT_GE(width, 6);
            EXPECT_LT(width, 14);
            EXPECT_LE(std::abs(system->extra().zSpeed[i]), 2);
        }
    }
    EXPECT_EQ(runs[0], runs[1]);
}

TEST(VexParticleSystem, CurvesMoveSizeSpinAndAlphaOverLife) {
    const std::string laws =
        ",\"finishParticleSizeWidth\":30,\"sizeWidthChangeLaw\":" + curve([](int k) { return k; }) +
        ",\"sizeHeightChangeLaw\":" + curve([](int k) { return std::min(k, 50); }) +
        ",\"finishParticleSizeHeight\":14" +
        ",\"finishColorAlpha\":0,\"colorAChangeLaw\":" + curve([](int k) { return k; }) +
        ",\"rotationEnd\":90,\"spinChangeLaw\":" + curve([](int) { return 100; });
    // A curve entry is the percentage of the way from the birth value to the finish value. At 50
    // percent, width is 10 + 20 * 0.5 = 20, height 4 + 10 * 0.5 = 9 and alpha 0.5. The spin curve
    // is 100 throughout, so the full 90 degrees apply at once.
    auto system = fromJson(laws);
    // Adds the particle by hand, so it sits at index 0. Those emitted by the updates line up
    // behind it, and the checks can keep reading index 0.
    system->addParticles(1);
    system->update(1.0f);  // half its life: progress 50
    const auto& x = system->extra();
    EXPECT_FLOAT_EQ(x.progress[0], 50);
    EXPECT_FLOAT_EQ(x.width[0], 20);
    EXPECT_FLOAT_EQ(x.height[0], 9);
    EXPECT_FLOAT_EQ(system->store().colorA[0], 0.5f);
    EXPECT_FLOAT_EQ(system->store().rotation[0], 90);
    // Stops at 1.99 of 2 seconds so that the particle is still alive to be read.
    system->update(0.99f);
    // Progress is 99.5 and entry 99 is read, without blending towards 100: 10 + 20 * 0.99 = 29.8.
    EXPECT_NEAR(x.width[0], 29.8f, 1e-4);
    EXPECT_FLOAT_EQ(x.height[0], 9);  // a curve ending at 50 ends halfway

    // A finish width of -1 with no variance: the width stays at its birth value.
    auto steady = fromJson(",\"sizeWidthChangeLaw\":" + curve([](int k) { return k; }));
    steady->addParticles(1);
    steady->update(1.5f);
    EXPECT_FLOAT_EQ(steady->extra().width[0], 10);
}

TEST(VexParticleSystem, ShortOrMissingCurvesReadZero) {
    auto system = fromJson(R"(,"finishParticleSizeWidth":30,"sizeWidthChangeLaw":[100,100,100],
        "speedXOffset":[5],"windOffset":[1,1],"maxWindX":10)");
    system->addParticles(1);
    // 0.02 of 2 seconds is 1 percent. Entry 1 is 100, so the width is already the finish width.
    system->update(0.02f);  // progress 1: inside the short curve
    EXPECT_FLOAT_EQ(system->extra().width[0], 30);
    // Progress is now 51, while the curve ends at entry 2. A missing entry counts as 0 percent,
    // which is the birth width, and must not be read from beyond the array.
    system->update(1.0f);  // beyond it: no change from birth
    EXPECT_FLOAT_EQ(system->extra().width[0], 10);
    // No windCycle: the phase stands still and the wind reads its first entry.
    EXPECT_FLOAT_EQ(system->getWindStep(), 0);
    EXPECT_FLOAT_EQ(system->getWindPhase(), 0);
}

TEST(VexParticleSystem, TheWindWalksItsCurveOnceACycle) {
    // The curve is 0 except for entry 100, so a push on the particle shows exactly when that entry
    // is in use.
    auto system =
        fromJson(",\"windCycle\":2,\"maxWindX\":100,\"windOffset\":" + curve([](int k) { return k == 100 ? 1 : 0; }));
    // One particle in 1000 seconds: the updates below bring no company for the one added by hand.
    system->setEmissionRate(0.001f);
    system->addParticles(1);
    // The phase runs 50 steps a second: entry 100 is reached after 2 seconds and left after 2.02.
    for (int i = 0; i < 199; ++i)
        system->update(0.01f);
    // The loop left the phase at 99.5. Clearing the speed makes the readings below count from
    // here, and the longer life carries the particle past its 2 seconds, which end within these
    // steps.
    system->store().modeA.dirX[0] = 0;
    system->store().timeToLive[0] = 10;
    system->update(0.01f);  // phase 100
    // One step at entry 100 adds wind strength * entry * time = 100 * 1 * 0.01 = 1.
    EXPECT_NEAR(system->store().modeA.dirX[0], 1, 1e-4);
    system->update(0.01f);  // phase 100.5, still entry 100
    system->update(0.01f);  // phase 101 wraps to entry 0
    // Phases 100 and 100.5 added 1 each, and entry 0 added nothing. Without the wrap the third
    // step would read past the last entry.
    EXPECT_NEAR(system->store().modeA.dirX[0], 2, 1e-4);
    // The phase itself still reads 101 here; it is the index into the curve that has gone back to
    // 0.
    EXPECT_NEAR(system->getWindPhase(), 101, 1e-2);
}

TEST(VexParticleSystem, FramesAnimateOverLifeOrAtTheirRate) {
    auto system = fromJson();
    // An empty texture will do, since the test reads frame numbers and draws nothing.
    auto texture = engine::makeRef<engine::Texture2D>();
    // Each call adds a frame to the list and does not replace the one before.
    for (int f = 0; f < 4; ++f)
        system->setTextureWithRect(texture, engine::Rect(f * 8, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    ASSERT_EQ(system->getFrameCount(), 4);
    system->addParticles(1);
    // Set after addParticles, which gives the new particle its own birth values and would
    // overwrite an earlier one.
    system->extra().birthFrameIndex[0] = 2;
    const struct {
        float progress;
        // Four frames make three steps over life, one each 33.3 percent, counted from the birth
        // frame and wrapped at 4. At 34 percent it is 2 + 1 = 3, at 67 it is 2 + 2 = 4, which
        // wraps to 0, and at 100 it is 2 + 3 = 5, which wraps to 1.
        int frame;
    } steps[] = {{0, 2}, {33, 2}, {34, 3}, {66, 3}, {67, 0}, {99, 0}, {100, 1}};
    for (const auto& step : steps) {
        system->extra().progress[0] = step.progress;
        // With no progress rate and no time passing, the planted progress stays put and the update
        // does no more than pick the frame.
        system->extra().progressRate[0] = 0;
        system->update(0);
        EXPECT_EQ(system->extra().frameIndex[0], step.frame) << step.progress;
    }
    auto timed = fromJson(",\"frameRate\":10");
    for (int f = 0; f < 4; ++f)
        timed->setTextureWithRect(texture, engine::Rect(0, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    timed->addParticles(1);
    timed->extra().birthFrameIndex[0] = 1;
    // 0.25 seconds at 10 frames a second are 2 whole frames: 1 + 2 = 3. At 0.35 seconds it is 3
    // frames, and 1 + 3 = 4 wraps to 0.
    timed->update(0.25f);  // two and a half frames of age
    EXPECT_EQ(timed->extra().frameIndex[0], 3);
    timed->update(0.1f);
    EXPECT_EQ(timed->extra().frameIndex[0], 0);
}

TEST(VexParticleSystem, WithoutFramesParticlesRunAndNothingIsPicked) {
    // With a frame rate and no frames, wrapping the index would divide by zero, so the index has
    // to stay 0.
    auto system = fromJson(",\"frameRate\":10");
    system->setEmitFirstFrameEnabled(true);
    for (int i = 0; i < 10; ++i)
        system->update(0.1f);
    EXPECT_GT(system->getParticleCount(), 0);
    EXPECT_EQ(system->extra().frameIndex[0], 0);
}

TEST(VexParticleSystem, RemovalAndEmissionStayWithinBothStores) {
    // The cases cover a dead particle in the last place, no survivor at all, and dead ones between
    // live ones. If a gap is filled from the end, the particle moved in may be dead as well and
    // has to be looked at again.
    const std::vector<std::vector<float>> lives = {{1, 0}, {0, 0}, {0, 2, 0, 3}};
    for (const auto& planted : lives) {
        RefPtr<Probe<VexParticleSystemQuad>> system = Probe<VexParticleSystemQuad>::make(10);
        system->plant(planted);
        // No time passes, so the planted lives stay as they are; a remaining life of exactly 0
        // counts as dead.
        system->update(0);
        const int alive =
            static_cast<int>(std::count_if(planted.begin(), planted.end(), [](float l) { return l > 0; }));
        EXPECT_EQ(system->getParticleCount(), alive);
        for (int i = 0; i < system->getParticleCount(); ++i)
            EXPECT_GT(system->store().timeToLive[i], 0);
    }
    // The engine's total setter on a system that has no JSON curves, a factor above one, a negative rate.
    RefPtr<VexParticleSystemQuad> system = VexParticleSystemQuad::createWithTotalParticles(10);
    system->setLife(5);
    system->setEmissionRate(100);
    // The factor is static and so applies to all systems; it goes back to 1 below so that other
    // tests do not inherit it. The rate asks for about 10 particles a step and the life of 5
    // outlasts the second, so the limit of 10 is what holds the count.
    engine::ParticleSystem::setTotalParticleCountFactor(3);
    for (int i = 0; i < 10; ++i)
        system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 10);
    engine::ParticleSystem::setTotalParticleCountFactor(1);
    system->setEmissionRate(-50);
    system->update(0.1f);
    EXPECT_GE(system->getParticleCount(), 0);
    // Taking away more than there are must stop at 0, because the count is used as an index bound
    // for both stores.
    system->addParticles(-100);
    EXPECT_EQ(system->getParticleCount(), 0);
}

TEST(VexParticleSystem, GrowingKeepsTheFramesAndGrowsBothStores) {
    auto system = fromJson();
    auto texture = engine::makeRef<engine::Texture2D>();
    system->setTextureWithRect(texture, engine::Rect(0, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    // Grows from 100 to 300. One index addresses a particle in both stores, so their capacities
    // have to change together; if one lagged behind, emission would write past its end.
    system->setTotalParticles(300);
    EXPECT_EQ(system->getFrameCount(), 1);
    EXPECT_EQ(system->extra().capacity, 300);
    EXPECT_EQ(system->getParticleData().maxCount, 300);
    system->setEmitFirstFrameEnabled(true);
    system->setEmissionRate(1000);
    // 1000 a second for half a second asks for 500 particles; the new capacity stops it at 300.
    system->update(0.5f);
    EXPECT_EQ(system->getParticleCount(), 300);
    // A negative total is refused and the old one stays.
    system->setTotalParticles(-1);
    EXPECT_EQ(system->getTotalParticles(), 300);
    // A 101st frame is ignored.
    for (int f = 0; f < 120; ++f)
        system->setTextureWithRect(texture, engine::Rect(0, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    EXPECT_EQ(system->getFrameCount(), VexParticleSystemQuad::kMaxFrames);
}

// Runs on the pixel fixture, whose renderer counts draw calls and whose `at` reads a drawn pixel
// back.
class VexParticlePixels : public PixelTest {};

TEST_F(VexParticlePixels, EachParticleDrawsItsFrameAtItsWidthAndHeight) {
    // Left half red, right half blue; the second frame is the blue half.
    auto image =
        tembril::test::makeImage(16, 8, [](int x, int) { return x < 8 ? tembril::test::kRed : tembril::test::kBlue; });
    auto texture = engine::makeRef<engine::Texture2D>();
    texture->initWithImage(image);
    RefPtr<JsonProbe> system(JsonProbe::fromJson(document(R"(,"positionType":2,"startParticleSizeWidth":20,
        "startParticleSizeHeight":8)")));
    ASSERT_TRUE(system);
    system->setPosition(Vec2(32, 32));
    system->setTextureWithRect(texture, engine::Rect(0, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    system->setTextureWithRect(texture, engine::Rect(8, 0, 8, 8), false, Vec2(), engine::Size(8, 8));
    system->addParticles(1);
    // Picks the blue half. This has to come after addParticles and before the update, which turns
    // the birth frame into the frame that is drawn.
    system->extra().birthFrameIndex[0] = 1;
    system->extra().progressRate[0] = 0;
    system->update(0);
    drawFrame(system);
    EXPECT_EQ(renderer->getDrawCalls(), 1u);
    EXPECT_TRUE(tembril::test::near(at(32, 32), tembril::test::kBlue));
    // Around (32, 32) the quad covers x from 22 to 42 and y from 28 to 36. With width and height
    // swapped, this point would be black and the next one blue.
    EXPECT_TRUE(tembril::test::near(at(23, 33), tembril::test::kBlue));   // 20 wide
    EXPECT_TRUE(tembril::test::near(at(32, 37), tembril::test::kBlack));  // 8 high
    EXPECT_TRUE(tembril::test::near(at(20, 32), tembril::test::kBlack));

    RefPtr<JsonProbe> bare(JsonProbe::fromJson(document()));
    bare->addParticles(3);
    bare->update(0);
    renderer->clear();
    // Visits by hand after a clear, so the draw calls counted are those of the system without
    // frames.
    bare->visit(renderer, engine::Mat4(1.0f), 0);
    renderer->render();
    EXPECT_EQ(renderer->getDrawCalls(), 0u);  // no frames, nothing drawn
}

TEST_F(VexParticlePixels, NamedFramesComeFromTheCacheOrWithTheSwitchFromAPicture) {
    const std::string path =
        writePicture("dot.png", tembril::test::makeImage(4, 4, [](int, int) { return tembril::test::kGreen; }));
    auto system = fromJson();
    // The name is a path the cache does not know, and with the switch off the picture file is not
    // tried, so no frame is added. With the switch on it is loaded and cached under its path.
    system->addSpriteFrame(path);
    EXPECT_EQ(system->getFrameCount(), 0);
    engine::StrataConfig::setAutoAddSingleImage2Cache(true);
    system->addSpriteFrame(path);
    EXPECT_EQ(system->getFrameCount(), 1);
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(path));
    system->addSpriteFrame("");
    EXPECT_EQ(system->getFrameCount(), 1);
    // The switch is global, so it is put back. The checks above are all EXPECTs, which do not
    // leave the test early, so this line is reached even when one fails.
    engine::StrataConfig::setAutoAddSingleImage2Cache(false);
}

TEST(VexParticleSystem, RadiusModeCirclesWithoutWindOrOffsets) {
    std::srand(5);
    // Strong wind and speed offsets that would push particles off the circle if radius mode
    // applied them.
    auto system = fromJson(R"(,"maxWindX":500,"windCycle":1,"windOffset":[1,1,1],"speedXOffset":[100,100])");
    system->setEmitterMode(engine::ParticleSystem::Mode::RADIUS);
    system->setStartRadius(15);
    // Keeps the start radius for the whole life, so the distance from the emitter at the origin
    // has to stay 15 while the angle turns.
    system->setEndRadius(effects::kUnchanged);
    system->setRotatePerSecond(180);
    system->setAngleVar(180);
    for (int i = 0; i < 30; ++i)
        system->update(0.02f);
    ASSERT_GT(system->getParticleCount(), 0);
    for (int i = 0; i < system->getParticleCount(); ++i)
        EXPECT_NEAR(std::hypot(system->store().posx[i], system->store().posy[i]), 15, 1e-3);
}
