// The engine's particle system: counts over time from a fixed seed, duration and removal, limits, the engine
// switches that concern particles, description files, and the quads of trimmed frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "WidgetStage.h"
#include "engine/core/PropertyList.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"
#include "engine/render/StrataConfig.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/widgets/ParticleSystemQuad.h"
#include "support/GLContext.h"
#include "support/TestEnvironment.h"

namespace engine {
namespace {

// Steps particle emitters in fixed frames of a sixtieth of a second and from a fixed seed, so that
// counts and corner positions can be worked out by hand. A test usually builds a small fountain,
// changes some settings, advances it by calling update directly, and then reads the particle count
// or the quads. The engine switches and the count factor are static and act on all systems, so the
// shared fixture puts them back after each test. Two subclasses reach into the protected particle
// store, and single tests use a running director or a real GL context.
constexpr float kFrame = 1.0f / 60;
constexpr uint32_t kGlSrcAlpha = 0x302, kGlOne = 1;

/// A gravity emitter of 10 particles a second that live one second.
RefPtr<ParticleSystemQuad> makeFountain(int capacity = 100) {
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::createWithTotalParticles(capacity);
    // Seeding before the first update fixes the whole sequence of births, so the expected values
    // repeat from run to run.
    system->setRandomSeed(42);
    system->setEmissionRate(10);
    system->setLife(1);
    system->setSpeed(100);
    system->setSpeedVar(50);
    system->setAngle(90);
    system->setAngleVar(30);
    system->setStartSize(8);
    // This marker keeps a particle at its starting size, so quad sizes do not depend on age.
    system->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
    system->setGravity(Vec2(0, -100));
    return system;
}

// Advances the system by whole frames. Summing 1/60 in floats may end slightly under the target,
// and the 1e-4 tolerance keeps that from adding a frame: 0.5 seconds gives 30 updates, not 31.
void run(ParticleSystem* system, float seconds) {
    for (float t = 0; t < seconds - 1e-4f; t += kFrame)
        system->update(kFrame);
}

/// Restores the switches a test changes.
class ParticleSwitches : public ::testing::Test {
protected:
    void TearDown() override {
        StrataConfig::setParticleVisibleReset(false);
        StrataConfig::setParticleOpacity(false);
        StrataConfig::setSTBParticleUseEmitrate(false);
        StrataConfig::setParticleUpdateOptimize(false);
        // The factor scales the limit of every system, so a 0.5 left behind would halve the
        // capacity in later tests.
        ParticleSystem::setTotalParticleCountFactor(1);
        AutoreleasePool::current().drain();
    }
};

using ParticleCounts = ParticleSwitches;

TEST_F(ParticleCounts, EmitAtTheirRateAndLiveTheirLife) {
    RefPtr<ParticleSystemQuad> system = makeFountain();
    run(system, 0.5f);
    // Ten a second for half a second makes 5, and with a life of one second none has died yet.
    EXPECT_EQ(system->getParticleCount(), 5);
    run(system, 1.0f);
    // Births and deaths balance at rate × life.
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
    run(system, 3.0f);
    EXPECT_NEAR(system->getParticleCount(), 10, 1);
}

TEST_F(ParticleCounts, TheSameSeedGivesTheSameParticles) {
    RefPtr<ParticleSystemQuad> a = makeFountain();
    RefPtr<ParticleSystemQuad> b = makeFountain();
    run(a, 0.7f);
    run(b, 0.7f);
    ASSERT_EQ(a->getParticleCount(), b->getParticleCount());
    for (size_t i = 0; i < static_cast<size_t>(a->getParticleCount()); ++i) {
        // Corners are compared exactly, without tolerance, because equal seeds and equal steps
        // must give identical arithmetic.
        EXPECT_EQ(a->getQuads()[i].tl.vertices, b->getQuads()[i].tl.vertices);
    }
    RefPtr<ParticleSystemQuad> c = makeFountain();
    // Replaces the seed of 42 before any particle is born, so even the first one differs.
    c->setRandomSeed(7);
    run(c, 0.7f);
    EXPECT_FALSE(a->getQuads()[0].tl.vertices == c->getQuads()[0].tl.vertices);
}

TEST_F(ParticleCounts, ADurationStopsEmissionAndAutoRemovalTakesTheSystemAway) {
    RefPtr<Node> parent = Node::create();
    // This reference keeps the system alive once the parent lets go of it, so it can still be
    // questioned after its removal.
    RefPtr<ParticleSystemQuad> system = makeFountain();
    system->setDuration(0.5f);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    // Emission ends at 0.5 seconds, but particles already born live on for up to a second. The
    // count therefore falls in stages, and the system leaves its parent only when the last one is
    // gone.
    run(system, 0.6f);
    EXPECT_FALSE(system->isActive());
    const int left = system->getParticleCount();
    EXPECT_GT(left, 0);
    run(system, 0.5f);
    EXPECT_LT(system->getParticleCount(), left);
    run(system, 1.0f);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getParent(), nullptr);
}

TEST_F(ParticleCounts, TheLimitIsTheTotalTimesTheClassFactor) {
    RefPtr<ParticleSystemQuad> system = makeFountain(101);
    system->setEmissionRate(1000);
    system->setLife(10);
    run(system, 0.5f);
    // Half a second at 1000 a second asks for about 500 births, and a life of 10 seconds lets none
    // die, so only the capacity holds the count at 101.
    EXPECT_EQ(system->getParticleCount(), 101);
    EXPECT_TRUE(system->isFull());
    ParticleSystem::setTotalParticleCountFactor(0.5f);
    // 101 × 0.5 is 50.5, cut to 50. The next update applies the lower limit to particles already
    // alive, not just to new ones.
    system->update(kFrame);
    EXPECT_EQ(system->getParticleCount(), 50);
}

TEST_F(ParticleCounts, ZeroRateNeverEmitsOrEnds) {
    RefPtr<ParticleSystemQuad> system = makeFountain();
    system->setEmissionRate(0);
    system->setDuration(0.1f);
    run(system, 1);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_TRUE(system->isActive());
    // With a rate of zero the clock stands still, so the duration of 0.1 is not reached although a
    // whole second was stepped.
    EXPECT_EQ(system->getElapsed(), 0);
}

TEST_F(ParticleCounts, RadiusModeCirclesTheEmitter) {
    RefPtr<ParticleSystemQuad> system = makeFountain();
    system->setEmitterMode(ParticleSystem::Mode::RADIUS);
    system->setStartRadius(50);
    // Keeps the radius at 50 for the whole life, so the distance can be checked at whatever age
    // the particle has.
    system->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    system->setRotatePerSecond(90);
    // Grouped particles have their quads in the emitter's own space, so the length of the centre
    // vector below is the radius itself.
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    run(system, 0.5f);
    ASSERT_GT(system->getParticleCount(), 0);
    const V3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    // The midpoint of two opposite corners is the quad's centre whatever its size.
    const Vec2 centre((quad.bl.vertices.x + quad.tr.vertices.x) / 2, (quad.bl.vertices.y + quad.tr.vertices.y) / 2);
    EXPECT_NEAR(centre.length(), 50, 0.01);
}

TEST_F(ParticleCounts, OnStageItIsRegisteredAndUpdatedEveryFrame) {
    Director* director = Director::getInstance();
    RefPtr<Scene> scene = Scene::create();
    director->runWithScene(scene);
    // Runs the scene before the system is added, so that addChild puts it straight on stage.
    director->mainLoop(kFrame, false);
    RefPtr<ParticleSystemQuad> system = makeFountain();
    scene->addChild(system);
    // The static list holds systems while they are on stage: it gains this one on adding and loses
    // it on removal, even though the reference here keeps the object alive.
    EXPECT_EQ(ParticleSystem::getAllParticleSystems().size(), 1u);
    for (int i = 0; i < 30; ++i)
        director->mainLoop(kFrame, false);
    // Thirty frames are half a second, the same 5 particles as when update is called by hand.
    EXPECT_EQ(system->getParticleCount(), 5);
    system->removeFromParent();
    EXPECT_TRUE(ParticleSystem::getAllParticleSystems().empty());
    Director::destroyInstance();
}

// ---------------------------------------------------------------------------------------------------------------
// Engine switches.

using ParticleSwitchRules = ParticleSwitches;

TEST_F(ParticleSwitchRules, WithVisibleResetHidingStopsAndShowingStartsOver) {
    StrataConfig::setParticleVisibleReset(true);
    RefPtr<ParticleSystemQuad> system = makeFountain();
    run(system, 0.5f);
    system->setVisible(true);  // no change: no reset
    EXPECT_EQ(system->getParticleCount(), 5);
    system->setVisible(false);
    EXPECT_FALSE(system->isActive());
    // Hiding only stops emission; the five particles stay until showing the system again resets
    // it.
    EXPECT_EQ(system->getParticleCount(), 5);
    system->setVisible(true);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), 0);
    // This setter changes visibility without the stop and reset that the switch ties to
    // setVisible.
    system->setVisibleOnly(false);
    EXPECT_TRUE(system->isActive());

    // The same system now hides without stopping, so the switch is consulted at the call and not
    // fixed at creation.
    StrataConfig::setParticleVisibleReset(false);
    system->setVisible(true);
    run(system, 0.5f);
    system->setVisible(false);
    EXPECT_TRUE(system->isActive());
}

TEST_F(ParticleSwitchRules, WithOpacityTheColoursAndBlendingFollowTheDisplayedOpacity) {
    StrataConfig::setParticleOpacity(true);
    RefPtr<ParticleSystemQuad> system = makeFountain();
    system->setStartColor(Color4F(1, 0.5f, 0, 0.8f));
    const BlendFunc own = system->getBlendFunc();
    // 100 is the lowest opacity that keeps the system's own blending; at 99 it changes to source
    // alpha and one.
    system->updateDisplayedOpacity(100);
    EXPECT_EQ(system->getBlendFunc(), own);
    system->updateDisplayedOpacity(99);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{kGlSrcAlpha, kGlOne}));
    // Red and green are scaled by opacity / 255: 1 becomes 99/255, about 0.388, and 0.5 becomes
    // about 0.194. The alpha of 0.8 is left as it was.
    EXPECT_FLOAT_EQ(system->getStartColor().r, 99 / 255.0f);
    EXPECT_FLOAT_EQ(system->getStartColor().g, 0.5f * 99 / 255.0f);
    EXPECT_FLOAT_EQ(system->getStartColor().a, 0.8f);
    // Later colours give way to the saved ones at the next update.
    system->setStartColor(Color4F(0, 0, 1, 1));
    system->updateDisplayedOpacity(255);
    EXPECT_FLOAT_EQ(system->getStartColor().r, 1);
    // Back at full opacity the blending saved before the change returns along with the colour.
    EXPECT_EQ(system->getBlendFunc(), own);

    StrataConfig::setParticleOpacity(false);
    RefPtr<ParticleSystemQuad> plain = makeFountain();
    plain->updateDisplayedOpacity(10);
    // Both systems come from the same recipe, so the first one's blending also serves as the
    // expected value here.
    EXPECT_EQ(plain->getBlendFunc(), own);
}

TEST_F(ParticleSwitchRules, TheEmitRateSwitchDecidesWhetherANewTotalResetsTheRate) {
    RefPtr<ParticleSystemQuad> system = makeFountain();
    system->setLife(2);
    run(system, 0.5f);
    StrataConfig::setSTBParticleUseEmitrate(true);
    // A new total empties the system and resizes the quads in both cases; with the switch on, the
    // rate of 10 survives.
    system->setTotalParticles(300);
    EXPECT_EQ(system->getEmissionRate(), 10);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_EQ(system->getQuads().size(), 300u);
    StrataConfig::setSTBParticleUseEmitrate(false);
    system->setTotalParticles(60);
    // With the switch off the rate becomes total / life: 60 / 2 = 30.
    EXPECT_EQ(system->getEmissionRate(), 30);
}

TEST_F(ParticleSwitchRules, WithUpdateOptimizeAHiddenSystemIsFrozen) {
    StrataConfig::setParticleUpdateOptimize(true);
    RefPtr<ParticleSystemQuad> system = makeFountain();
    run(system, 0.5f);
    system->setVisible(false);
    run(system, 2);
    // Two seconds are twice the life of a particle. An unchanged 5 shows that neither births nor
    // deaths took place, as an updated system would have moved on to about 10.
    EXPECT_EQ(system->getParticleCount(), 5);
    system->setVisible(true);
    run(system, 2);
    EXPECT_NE(system->getParticleCount(), 5);
}

// ---------------------------------------------------------------------------------------------------------------
// Description files and quads.

ValueMap fountainDescription() {
    ValueMap d;
    d["maxParticles"] = Value(40);
    d["duration"] = Value(-1.0);
    d["particleLifespan"] = Value(2.0);
    d["emitterType"] = Value(0);
    d["gravityy"] = Value(-50.0);
    d["speed"] = Value(80.0);
    d["startParticleSize"] = Value(10.0);
    d["finishParticleSize"] = Value(-1.0);
    d["sourcePositionx"] = Value(30.0);
    // 770 is 0x302, the source alpha factor named above. Together with a destination of 1 it makes
    // the pair that isBlendAdditive recognises.
    d["blendFuncSource"] = Value(770);
    d["blendFuncDestination"] = Value(1);
    return d;
}

TEST_F(ParticleCounts, ADescriptionSetsTheEmitter) {
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create(fountainDescription());
    ASSERT_TRUE(system);
    EXPECT_EQ(system->getTotalParticles(), 40);
    // The description gives no rate, so it is derived as particles / lifespan: 40 / 2 = 20.
    EXPECT_EQ(system->getEmissionRate(), 20);
    EXPECT_EQ(system->getGravity(), Vec2(0, -50));
    // Only the x coordinate is in the description; the missing y reads as 0, as does the missing x
    // of gravity above.
    EXPECT_EQ(system->getPosition(), Vec2(30, 0));
    EXPECT_TRUE(system->isBlendAdditive());

    ValueMap radius = fountainDescription();
    radius["emitterType"] = Value(1);
    radius["configName"] = Value("spark");
    radius["maxRadius"] = Value(10.7);
    system = ParticleSystemQuad::create(radius);
    ASSERT_TRUE(system);
    // In this description, which carries a configName, the radius of 10.7 is cut to the whole
    // number 10.
    EXPECT_EQ(system->getStartRadius(), 10);
    EXPECT_EQ(system->getEndRadiusVar(), 0);

    ValueMap broken = fountainDescription();
    broken["emitterType"] = Value(2);
    // Types 0 and 1 are the gravity and radius modes; another number yields no system at all.
    EXPECT_FALSE(ParticleSystemQuad::create(broken));
}

TEST_F(ParticleCounts, ADescriptionFileFindsItsEmbeddedImage) {
    // A 1x1 PNG, zlib-compressed and in Base64, as particle editors embed it.
    ValueMap d = fountainDescription();
    d["textureFileName"] = Value("dot.png");
    d["textureImageData"] =
        Value("eJzrDPBz5+WS4mJgYOD19HAJAtKMIMzBBiTlRY90AiluTxfHkIo5yT/4WRg4fzP//R2XrQ0UZvB09XNZ55TQBACZgg8D");
    const std::string file = tembril::test::dataDir() + "fountain.plist";
    // The temporary stream closes at the end of this statement, so the file is complete before
    // create reads it.
    std::ofstream(file) << plist::writeMap(d);
    RefPtr<ParticleSystemQuad> system = ParticleSystemQuad::create(file);
    ASSERT_TRUE(system);
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 1);
    // With the fallback picture set, as at start, the missing file must not hide the embedded image.
    const std::vector<uint8_t> grey(4 * 4 * 4, 128);
    // The fallback is 4 pixels wide and the embedded image 1, so the width alone tells which of
    // them was used.
    RefPtr<Image> fallback = makeRef<Image>();
    ASSERT_TRUE(fallback->initWithRawData(grey.data(), 4, 4, false));
    ASSERT_TRUE(fallback->saveToFile(tembril::test::dataDir() + "000.png"));
    StrataConfig::setDefaultEmptyPic(tembril::test::dataDir() + "000.png");
    testing::internal::CaptureStderr();
    RefPtr<ParticleSystemQuad> embedded = ParticleSystemQuad::create(file);
    // The file is only probed for, so its absence is no missing picture.
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("is missing"), std::string::npos);
    ASSERT_TRUE(embedded && embedded->getTexture());
    EXPECT_EQ(embedded->getTexture()->getPixelsWide(), 1);
    StrataConfig::setDefaultEmptyPic("");
    d["textureImageData"] = Value("not base64!");
    std::ofstream(file) << plist::writeMap(d);
    // An image that cannot be decoded fails the whole system rather than leaving it without a
    // texture.
    EXPECT_FALSE(ParticleSystemQuad::create(file));
    EXPECT_FALSE(ParticleSystemQuad::create("missing.plist"));
}

TEST_F(ParticleCounts, ATrimmedFrameShapesEachQuad) {
    RefPtr<ParticleSystemQuad> system = makeFountain();
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    std::vector<uint8_t> white(100 * 20 * 4, 255);
    texture->initWithData(white.data(), 100, 20, true);
    // A picture 60 wide was trimmed to 40 and shifted by 5 from the centre. Its left edge lies at
    // -20 + 5 = -15 and its right edge at 20 + 5 = 25, measured from the middle of the untrimmed
    // picture.
    system->setTextureWithRect(texture, Rect(0, 0, 40, 20), false, Vec2(5, 0), Size(60, 20));
    // Without speed and gravity the particles stay on the emitter, so the corners show the frame's
    // shape alone.
    system->setSpeed(0);
    system->setSpeedVar(0);
    system->setGravity(Vec2());
    system->setPositionType(ParticleSystem::PositionType::GROUPED);
    system->setStartSize(60);
    run(system, 0.2f);
    ASSERT_GT(system->getParticleCount(), 0);
    const V3F_C4B_T2F_Quad& q = system->getQuads()[0];
    // Half side 30: left factor 0.5 and right factor 5/6 of it.
    EXPECT_NEAR(q.bl.vertices.x, -15, 1e-3);
    EXPECT_NEAR(q.br.vertices.x, 25, 1e-3);
    // The height was not trimmed, so the top stays at the full half side.
    EXPECT_NEAR(q.tl.vertices.y, 30, 1e-3);
    // The frame covers 40 of the texture's 100 pixels in width.
    EXPECT_NEAR(q.br.u, 0.4f, 1e-6);
}

TEST_F(ParticleCounts, AllParticlesGoOutInOneDrawCall) {
    // The context is declared outside the inner block, so the renderer, system and texture are
    // released while it still exists.
    tembril::test::GLContext context(64, 64);
    ASSERT_TRUE(context.ok()) << context.error();
    {
        RefPtr<Renderer> renderer = makeRef<Renderer>();
        renderer->setProjection(Renderer::orthographic(Size(64, 64)));
        RefPtr<ParticleSystemQuad> system = makeFountain();
        RefPtr<Texture2D> texture = makeRef<Texture2D>();
        const uint8_t white[4] = {255, 255, 255, 255};
        texture->initWithData(white, 1, 1, true);
        system->setTexture(texture);
        system->setPosition(Vec2(32, 32));
        run(system, 2);
        ASSERT_GT(system->getParticleCount(), 5);
        renderer->clear();
        system->visit(renderer, Mat4(1.0f), 0);
        renderer->render();
        EXPECT_EQ(renderer->getDrawCalls(), 1u);
    }
    // Pooled objects and the caches may still hold GL objects, so they go before the context is
    // destroyed at the end of the test.
    AutoreleasePool::current().drain();
    TextureCache::destroyInstance();
    ProgramCache::destroyInstance();
    Director::destroyInstance();
}

/// The game extends the system through its protected store and virtual steps.
class CountingSystem : public ParticleSystemQuad {
public:
    int emitted = 0;
    void addParticles(int count) override {
        emitted += count;
        // The base runs first, so the loop below also reaches the particles just born and
        // overwrites the size the emitter gave them.
        ParticleSystemQuad::addParticles(count);
        for (int i = 0; i < _particleCount; ++i)
            _particleData.size[i] = 3;
    }
};

TEST_F(ParticleCounts, SubclassesSeeTheStoreAndTheSteps) {
    // The object is made and initialised in two steps, because the inherited create functions
    // would build the base class.
    RefPtr<CountingSystem> system = makeRef<CountingSystem>();
    ASSERT_TRUE(system->initWithTotalParticles(20));
    RefPtr<Texture2D> texture = makeRef<Texture2D>();
    const uint8_t white[4] = {255, 255, 255, 255};
    texture->initWithData(white, 1, 1, true);
    system->setTexture(texture);
    system->setEmissionRate(10);
    system->setLife(5);
    run(system, 1);
    // One second at 10 a second, well under the capacity of 20, so nothing limits the births asked
    // for.
    EXPECT_EQ(system->emitted, 10);
    // The size of 3 written into the store arrives as the quad's width, so the quads are built
    // after the overridden step.
    EXPECT_NEAR(system->getQuads()[0].tr.vertices.x - system->getQuads()[0].tl.vertices.x, 3, 1e-4);
}

/// Plants particles with chosen lives.
class PlantedSystem : public ParticleSystemQuad {
public:
    // Writes lives and count straight into the store, without emission. The list must not be
    // longer than the capacity the system was initialised with; the other particle fields stay as
    // they are.
    void plant(const std::vector<float>& lives) {
        _particleCount = static_cast<int>(lives.size());
        for (size_t i = 0; i < lives.size(); ++i)
            _particleData.timeToLive[i] = lives[i];
    }
    float life(int i) const { return _particleData.timeToLive[i]; }
};

TEST_F(ParticleCounts, RemovalNeverDropsALiveParticle) {
    // The dead stand at the end, everywhere, in between and in front. When a gap is filled from
    // the end, the particle moved in may be dead too, as in the third case, where two dead ones
    // follow the 3.
    const std::vector<std::vector<float>> cases = {{1, 0}, {0, 0}, {2, 0, 3, 0, 0}, {0, 2, 0, 3}};
    for (const auto& lives : cases) {
        RefPtr<PlantedSystem> system = makeRef<PlantedSystem>();
        ASSERT_TRUE(system->initWithTotalParticles(10));
        RefPtr<Node> parent = makeRef<Node>();
        parent->addChild(system);
        system->setAutoRemoveOnFinish(true);
        system->plant(lives);
        // No time passes in this step, so only the particles planted with a life of 0 may go.
        system->update(0);
        const int alive = static_cast<int>(std::count_if(lives.begin(), lives.end(), [](float l) { return l > 0; }));
        EXPECT_EQ(system->getParticleCount(), alive) << lives.size();
        for (int i = 0; i < system->getParticleCount(); ++i)
            EXPECT_GT(system->life(i), 0);
        // Auto removal may detach the system only when nothing is left, which here is the case of
        // two zeros.
        EXPECT_EQ(system->getParent() != nullptr, alive > 0);
    }
}

}  // namespace
}  // namespace engine
