// The scene files' emitter: its random law, emission and removal within the store, both motion modes from a
// fixed seed, visibility, opacity and registry rules, description files, capacity changes and its pixels.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "ParticleProbes.h"
#include "engine/core/PropertyList.h"
#include "engine/io/Base64.h"
#include "engine/io/FileUtils.h"
#include "engine/render/PixelFixture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/StrataConfig.h"
#include "support/TestEnvironment.h"

using engine::RefPtr;
using engine::Vec2;
using particles_test::Probe;

namespace {

// The tests build emitters through a probe that opens the particle store, step them by calling
// update directly, and compare the store's arrays or the public getters with values worked out by
// hand. Only the first getParticleCount entries of those arrays are live. Several tests touch
// state shared by the whole process: the std::rand seed, the static particle count factor, the
// StrataConfig switches and the list of systems on stage. A test that changes the factor or a
// switch sets it back at its end, because later tests count on the plain values.
constexpr float kFrame = 1.0f / 60;

using Emitter = Probe<VexSTParticleSystemQuad>;

/// A gravity emitter of 10 particles a second that live one second, flying upward.
RefPtr<Emitter> fountain(int capacity = 100) {
    // Tests start from this setup and override only what they examine. Ten a second with a life of
    // one second settles at ten live particles, far below the default capacity of 100, so the
    // store does not limit emission unless a test raises the rate.
    RefPtr<Emitter> system = Emitter::make(capacity);
    system->setDuration(effects::kUnchanged);
    system->setEmissionRate(10);
    system->setLife(1);
    system->setSpeed(100);
    system->setSpeedVar(50);
    system->setAngle(90);
    system->setAngleVar(30);
    system->setStartSize(8);
    system->setEndSize(effects::kUnchanged);
    system->setStartColor({1, 1, 1, 1});
    system->setEndColor({1, 1, 1, 1});
    return system;
}

void run(engine::Node* system, float seconds) {
    // The margin absorbs the rounding of the summed float: half a second must give exactly 30
    // updates, and a sum just below 0.5 would otherwise add one more.
    for (float t = 0; t < seconds - 1e-4f; t += kFrame)
        system->update(kFrame);
}

std::vector<float> positions(VexSTParticleSystem* system, const engine::ParticleData& d) {
    std::vector<float> out;
    // Slots past the live count may hold leftovers of dead particles, so they stay out of the
    // comparison.
    for (int i = 0; i < system->getParticleCount(); ++i) {
        out.push_back(d.posx[i]);
        out.push_back(d.posy[i]);
    }
    return out;
}

}  // namespace

TEST(ParticleRandom, FollowsTheSeededLaw) {
    // seed 1 -> 134775814, whose low 15 bits are 1030: the float 2 + 1030 / 16384, less 3.
    effects::ParticleRandom random(1);
    // The low 15 bits are 0x0406, so the expected value is about -0.93713.
    EXPECT_FLOAT_EQ(random.next(), 2.0f + 1030.0f / 16384 - 3);
    effects::ParticleRandom wide(12345);
    for (int i = 0; i < 1000; ++i) {
        const float r = wide.next();
        ASSERT_GE(r, -1.0f);
        // One is never reached: the largest 15-bit value, 32767, gives 1 - 1/16384.
        ASSERT_LT(r, 1.0f);
        // Steps of 2 / 32768.
        EXPECT_FLOAT_EQ(std::round((r + 1) * 16384), (r + 1) * 16384);
    }
}

TEST(VexSTParticleSystem, EmitsAtItsRateAndTheSameSeedGivesTheSameParticles) {
    // Seeding std::rand with the same number before each system is built is what makes the two
    // runs comparable; drawing from it in between would break the match.
    std::srand(7);
    auto first = fountain();
    run(first, 0.5f);
    EXPECT_EQ(first->getParticleCount(), 5);
    std::srand(7);
    auto second = fountain();
    run(second, 0.5f);
    auto* a = first.get();
    auto* b = second.get();
    EXPECT_EQ(positions(first, a->store()), positions(second, b->store()));
    // Each particle flies within the angle and speed variances: upward, between 60 and 120 degrees.
    for (int i = 0; i < first->getParticleCount(); ++i) {
        // In gravity mode the stored direction is the velocity itself, so its length is the
        // particle's speed.
        const Vec2 dir(a->store().modeA.dirX[i], a->store().modeA.dirY[i]);
        EXPECT_GT(dir.y, 0);
        // Within 30 degrees of straight up, the sideways part is at most tan 30, about 0.577,
        // times the upward part. The lengths below follow from a speed of 100 give or take 50,
        // with a little room for rounding.
        EXPECT_LE(std::abs(dir.x), dir.y * std::tan(30 * effects::kDegreesToRadians) + 1e-3f);
        EXPECT_LE(dir.length(), 150.01f);
        EXPECT_GE(dir.length(), 49.99f);
    }
    // After 1.5 seconds about fifteen have been emitted, and the first five have outlived their
    // second.
    run(first, 1.0f);
    EXPECT_EQ(first->getParticleCount(), 10);  // a life of one second at ten a second
}

TEST(VexSTParticleSystem, GravityModeAcceleratesEachParticle) {
    auto system = fountain();
    // Without a launch speed, all motion comes from gravity and the expected numbers are exact.
    system->setSpeed(0);
    system->setSpeedVar(0);
    system->setGravity(Vec2(0, -100));
    system->setEmitFirstFrameEnabled(true);  // ten seconds owed: the whole store at once
    system->update(0.1f);
    ASSERT_EQ(system->getParticleCount(), 100);
    auto* probe = system.get();
    // The velocity is updated first, then the position with the new velocity.
    EXPECT_FLOAT_EQ(probe->store().modeA.dirY[0], -10);
    // The velocity is -100 * 0.1 = -10, which moves the particle by -10 * 0.1 = -1. The next step
    // has velocity -20 and moves it by -2, to -3.
    EXPECT_FLOAT_EQ(probe->store().posy[0], -1);
    system->update(0.1f);
    EXPECT_FLOAT_EQ(probe->store().posy[0], -3);
    system->setYCoordFlipped(-1);
    system->update(0.1f);
    // The flip turns the step round but not the velocity: that still grows to -30, and its step of
    // -3 is applied as +3, bringing the particle back to 0.
    EXPECT_FLOAT_EQ(probe->store().posy[0], 0);
}

TEST(VexSTParticleSystem, RadiusModeCirclesTheOriginAtItsRadius) {
    std::srand(3);
    auto system = fountain();
    system->setEmitterMode(effects::kRadiusMode);
    system->setStartRadius(20);
    system->setStartRadiusVar(0);
    // With this value the radius keeps its start, so the particles must stay at 20 for as long as
    // they live.
    system->setEndRadius(effects::kUnchanged);
    system->setRotatePerSecond(90);
    // Spreads the particles round the full circle, which is why the check measures the distance
    // from the origin and not one coordinate.
    system->setAngleVar(180);
    run(system, 0.5f);
    auto* probe = system.get();
    ASSERT_GT(system->getParticleCount(), 0);
    for (int i = 0; i < system->getParticleCount(); ++i)
        EXPECT_NEAR(std::hypot(probe->store().posx[i], probe->store().posy[i]), 20, 1e-3);
    // A shrinking radius reaches half its way at half its life.
    auto shrinking = fountain();
    shrinking->setEmitterMode(effects::kRadiusMode);
    // No emission, so that the one particle added by hand is the only one and its age equals the
    // time run.
    shrinking->setEmissionRate(0);
    shrinking->setStartRadius(20);
    shrinking->setEndRadius(0);
    shrinking->addParticles(1);
    run(shrinking, 0.5f);
    auto* one = shrinking.get();
    // Half of a one-second life takes the radius from 20 towards 0 by half: 10.
    EXPECT_NEAR(one->store().modeB.radius[0], 10, 1e-3);
}

TEST(VexSTParticleSystem, RemovalKeepsEveryLiveParticle) {
    // The planted remaining lives of the particles, and those that must be left after one update.
    // A life of 0 is due for removal at once; the cases put dead particles first, last, side by
    // side and in every slot.
    struct Case {
        std::vector<float> lives;
        std::vector<float> survivors;
    };
    const Case cases[] = {
        {{1, 0}, {1}}, {{0, 1}, {1}}, {{0, 0}, {}}, {{1, 0, 0}, {1}}, {{0, 2, 0, 3}, {3, 2}}, {{2, 0, 3, 0, 0}, {2, 3}},
    };
    for (const Case& c : cases) {
        RefPtr<Probe<VexSTParticleSystemQuad>> system = Probe<VexSTParticleSystemQuad>::make(10);
        RefPtr<engine::Node> parent = engine::makeRef<engine::Node>();
        parent->addChild(system);
        system->setAutoRemoveOnFinish(true);
        system->plant(c.lives);
        // A step of no time removes the expired particles but leaves the other lives as planted,
        // so they can be compared exactly.
        system->update(0);
        std::vector<float> left(system->store().timeToLive.begin(),
                                system->store().timeToLive.begin() + system->getParticleCount());
        // Removal may fill a gap with a particle from another slot, so only the set of survivors
        // counts, not their order.
        std::sort(left.begin(), left.end());
        std::vector<float> expected = c.survivors;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(left, expected) << c.lives.size();
        // Auto-removal waits for the last particle.
        EXPECT_EQ(system->getParent() != nullptr, !expected.empty()) << c.lives.size();
    }
}

TEST(VexSTParticleSystem, EmissionStaysWithinTheStore) {
    struct Case {
        const char* what;
        float rate, factor;
        int total;
    };
    const Case cases[] = {
        {"negative rate", -30, 1, 10}, {"factor above one", 50, 3, 10}, {"total above store", 50, 1, 1000}};
    for (const Case& c : cases) {
        RefPtr<VexSTParticleSystem> system = VexSTParticleSystem::createWithTotalParticles(10);
        system->setLife(5);
        system->setEmissionRate(c.rate);
        // The factor is static and applies to every system, so it goes back to 1 after each case.
        VexSTParticleSystem::setTotalParticleCountFactor(c.factor);
        // The qualified name runs the base class's own version, whatever a derived class
        // overrides.
        system->VexSTParticleSystem::setTotalParticles(c.total);
        for (int i = 0; i < 30; ++i) {
            system->update(0.1f);
            ASSERT_GE(system->getParticleCount(), 0) << c.what;
            ASSERT_LE(system->getParticleCount(), system->getAllocatedParticles()) << c.what;
        }
        VexSTParticleSystem::setTotalParticleCountFactor(1);
    }
    RefPtr<VexSTParticleSystem> system = VexSTParticleSystem::createWithTotalParticles(10);
    system->addParticles(-5);
    EXPECT_EQ(system->getParticleCount(), 0);
    // A huge request is cut to the free room, and a negative one adds nothing.
    system->addParticles(1 << 30);
    EXPECT_EQ(system->getParticleCount(), 10);
}

TEST(VexSTParticleSystem, DurationLimitAndFactorGovernEmission) {
    auto system = fountain(101);
    system->setDuration(0);
    system->setEmissionRate(120);
    // Even with a duration of 0 the first update emits for its whole step, 120 * 0.1 = 12, and
    // only then does the system stop.
    system->update(0.1f);
    EXPECT_EQ(system->getParticleCount(), 12);
    EXPECT_FALSE(system->isActive());  // 0 < elapsed
    auto limited = fountain(101);
    limited->setEmissionRate(1000);
    VexSTParticleSystem::setTotalParticleCountFactor(0.5f);
    run(limited, 0.5f);
    // The limit is 101 * 0.5 = 50.5, cut down to 50, although 500 particles are owed by then.
    EXPECT_EQ(limited->getParticleCount(), 50);
    VexSTParticleSystem::setTotalParticleCountFactor(1);
    auto still = fountain();
    still->setEmissionRate(0);
    run(still, 1);
    EXPECT_EQ(still->getParticleCount(), 0);
    // Without a rate the emitter's clock stands still as well.
    EXPECT_EQ(still->getElapsed(), 0);
}

TEST(VexSTParticleSystem, HidingStopsAndShowingStartsOverAtTheNextUpdate) {
    auto system = fountain();
    run(system, 0.5f);
    const int live = system->getParticleCount();
    ASSERT_GT(live, 0);
    system->setVisible(true);  // already visible: nothing happens
    EXPECT_TRUE(system->isActive());
    system->setVisible(false);
    EXPECT_FALSE(system->isActive());
    system->setVisible(true);
    EXPECT_TRUE(system->isActive());
    EXPECT_EQ(system->getParticleCount(), live);  // a reset lets them end at the next update
    // No time passes, so the old particles go and no new ones are emitted.
    system->update(0);
    EXPECT_EQ(system->getParticleCount(), 0);
    // Changes the visibility alone: unlike setVisible, it does not stop emission.
    system->setVisibleOnly(false);
    EXPECT_TRUE(system->isActive());

    engine::StrataConfig::setParticleUpdateOptimize(true);
    auto frozen = fountain();
    run(frozen, 0.3f);
    const int before = frozen->getParticleCount();
    frozen->setVisibleOnly(false);
    // With the switch on, a hidden system is not updated: nothing dies in these two seconds,
    // although each particle lives only one, and nothing is added.
    run(frozen, 2);
    EXPECT_EQ(frozen->getParticleCount(), before);
    engine::StrataConfig::setParticleUpdateOptimize(false);
}

TEST(VexSTParticleSystem, WithTheOpacitySwitchColoursAndBlendingFollowTheDisplayedOpacity) {
    auto system = fountain();
    system->setStartColor({1, 0.5f, 1, 0.8f});
    system->updateDisplayedOpacity(99);
    EXPECT_FALSE(system->isBlendAdditive());  // the switch is off
    engine::StrataConfig::setParticleOpacity(true);
    const engine::BlendFunc saved = system->getBlendFunc();
    // Additive blending holds at 99 and the saved blend function is back at 100, so the two calls
    // sit on either side of the limit.
    system->updateDisplayedOpacity(99);
    EXPECT_TRUE(system->isBlendAdditive());
    // Opacity scales the colour channels, here 0.5 * 99 / 255 = 0.194, and leaves alpha as it was
    // set.
    EXPECT_NEAR(system->getStartColor().g, 0.5f * 99 / 255, 1e-5);
    EXPECT_FLOAT_EQ(system->getStartColor().a, 0.8f);
    system->setStartColor({0, 0, 0, 0});  // replaced by the saved colours at the next update
    system->updateDisplayedOpacity(100);
    EXPECT_EQ(system->getBlendFunc(), saved);
    // The scale is taken from the saved red of 1, not from the result at 99 nor from the zeros set
    // above; otherwise errors would pile up with each change.
    EXPECT_NEAR(system->getStartColor().r, 100.0f / 255, 1e-5);
    engine::StrataConfig::setParticleOpacity(false);
}

TEST(VexSTParticleSystem, OnStageItIsRegisteredAndNamedSystemsReportTheirExit) {
    auto file = tembril::test::dataDir() + "spark.plist";
    {
        // The inner block closes the stream, so the description is fully written before create
        // reads it.
        std::ofstream out(file);
        out << engine::plist::writeMap(
            engine::ValueMap{{"maxParticles", engine::Value(5)}, {"particleLifespan", engine::Value(1.0f)}});
    }
    RefPtr<VexSTParticleSystemQuad> named = VexSTParticleSystemQuad::create(file);
    ASSERT_TRUE(named);
    RefPtr<Emitter> plain = fountain();
    std::vector<std::string> exits;
    for (VexSTParticleSystem* s :
         {static_cast<VexSTParticleSystem*>(named), static_cast<VexSTParticleSystem*>(plain)}) {
        s->setCbOnExit([&](const std::string& name, VexSTParticleSystem*) { exits.push_back(name); });
        s->onEnter();
    }
    // The list keeps the order in which the systems entered.
    EXPECT_EQ(VexSTParticleSystem::getAllVexSTParticleSystems(),
              (std::vector<VexSTParticleSystem*>{named.get(), plain.get()}));
    named->onExit();
    plain->onExit();
    EXPECT_TRUE(VexSTParticleSystem::getAllVexSTParticleSystems().empty());
    // Both systems have the callback, but only the one made from a file has a name to report, and
    // that name is the path it was created with.
    EXPECT_EQ(exits, std::vector<std::string>{file});
}
