// One frame's update of 10,000 live particles in each of the game's particle systems: emission of the ones
// that died, ageing, motion, the life curves of the JSON system and the rebuild of every quad. The bare baseline
// does the same per particle in one plain loop over an array of structs: respawn, age, move, fade, write its quad.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "effects/VexParticleSystem.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace {

// All three benchmarks size their store from this number, so their times stay comparable only
// while they share it.
constexpr int kParticles = 10000;
constexpr float kStep = 1.0f / 60;

// Builds the text "[0,1,2,...,100]", 101 values; the comma goes before each value but the first,
// since JSON allows none before the first or after the last.
std::string linearCurve() {
    std::ostringstream out;
    out << "[";
    for (int k = 0; k <= 100; ++k)
        out << (k ? "," : "") << k;
    out << "]";
    return out.str();
}

/// Lets the system fill its store, so that the measured frames update a full one.
void warmUp(engine::Node* system) {
    // 120 steps of 1/60 make 2 seconds, longer than the longest life asked for below (1 + 0.5), so
    // by then the first particles have died and been replaced.
    for (int i = 0; i < 120; ++i)
        system->update(kStep);
}

/// The plainest update of the same particles: no emitter, no curves, one loop writing four corners each.
void BareParticles(benchmark::State& state) {
    struct Particle {
        float x, y, vx, vy, life, size;
    };
    struct Corner {
        float x, y, u, v;
        uint8_t colour[4];
    };
    // The library may call this function several times while it looks for an iteration count; a
    // fixed seed starts each call from the same particles.
    std::srand(1);
    auto unit = [] { return float(std::rand()) / float(RAND_MAX); };
    std::vector<Particle> particles(kParticles);
    std::vector<Corner> quads(size_t(kParticles) * 4);
    auto spawn = [&](Particle& p) {
        // Any direction, and a speed from 40 to 120. The life below comes out between 0.5 and 1.5
        // seconds.
        const float angle = unit() * 6.2831853f, speed = 80 + 40 * (unit() * 2 - 1);
        p = {0, 0, std::cos(angle) * speed, std::sin(angle) * speed, 1 + 0.5f * (unit() * 2 - 1), 8};
    };
    // Every particle is alive before timing begins, so this loop needs no warm-up.
    for (Particle& p : particles)
        spawn(p);
    for (auto _ : state) {
        for (size_t i = 0; i < particles.size(); ++i) {
            Particle& p = particles[i];
            // Ageing and respawning come first, so life is above 0 when alpha is worked out and
            // the cast to a byte stays in range. A particle reborn here also moves in this same
            // frame.
            p.life -= kStep;
            if (p.life <= 0) spawn(p);
            p.vy -= 50 * kStep;
            p.x += p.vx * kStep, p.y += p.vy * kStep;
            // Closes 1/60 of the gap to 2 at each step: a size of 8 becomes 7.9 after the first,
            // and later steps shrink.
            p.size += (2 - p.size) * kStep;
            const float h = p.size / 2;
            // Fades only over the last second: a life of 1.5 still gives 255, a life of 0.5 gives
            // 127.
            const auto alpha = uint8_t(std::fmin(p.life, 1.0f) * 255);
            Corner* q = &quads[i * 4];
            q[0] = {p.x - h, p.y + h, 0, 0, {255, 128, 51, alpha}};
            q[1] = {p.x - h, p.y - h, 0, 1, {255, 128, 51, alpha}};
            q[2] = {p.x + h, p.y + h, 1, 0, {255, 128, 51, alpha}};
            q[3] = {p.x + h, p.y - h, 1, 1, {255, 128, 51, alpha}};
        }
        // Nothing reads the quads, so without these two calls the compiler would be free to drop
        // the writes being measured.
        benchmark::DoNotOptimize(quads.data());
        benchmark::ClobberMemory();
    }
    state.counters["particles"] = kParticles;
}
BENCHMARK(BareParticles)->Unit(benchmark::kMicrosecond);

void SceneFileEmitter(benchmark::State& state) {
    std::srand(1);
    // The settings mirror the bare loop: life 1 ± 0.5, speed 80 ± 40, gravity -50 and size from 8
    // towards 2. Change them in all three places or the comparison is lost.
    engine::RefPtr<VexSTParticleSystemQuad> system = VexSTParticleSystemQuad::createWithTotalParticles(kParticles);
    system->setDuration(-1);
    system->setLife(1);
    system->setLifeVar(0.5f);
    // 20,000 a second, about 333 a step: the whole store is asked for in 0.5 s, which is also the
    // shortest life.
    system->setEmissionRate(kParticles / 0.5f);
    system->setSpeed(80);
    system->setSpeedVar(40);
    system->setAngleVar(180);
    system->setGravity(engine::Vec2(0, -50));
    system->setStartSize(8);
    system->setEndSize(2);
    system->setStartColor({1, 0.5f, 0.2f, 1});
    system->setEndColor({0.2f, 0.2f, 1, 0});
    auto texture = engine::makeRef<engine::Texture2D>();
    system->setTextureWithRect(texture, engine::Rect(0, 0, 8, 8), false, engine::Vec2(), engine::Size(8, 8));
    warmUp(system);
    for (auto _ : state)
        system->update(kStep);
    // Read after the last frame, so a store that did not stay full shows in the report.
    state.counters["particles"] = system->getParticleCount();
    // Lets go of the system and empties the pool within this call, so that autoreleased objects do
    // not pile up from one call to the next.
    system = nullptr;
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(SceneFileEmitter)->Unit(benchmark::kMicrosecond);

void JsonEmitter(benchmark::State& state) {
    std::srand(1);
    const std::string curve = linearCurve();
    // The same life, speed, gravity and sizes as the scene-file system, with one curve text reused
    // for all five laws.
    const std::string json = "{\"maxParticles\":" + std::to_string(kParticles) +
                             ",\"particleLifespan\":1,\"particleLifespanVariance\":0.5,\"duration\":-1,\"speed\":80,"
                             "\"speedVariance\":40,\"angleVariance\":180,\"gravityy\":-50,\"frameRate\":-1,"
                             "\"startParticleSizeWidth\":8,\"startParticleSizeHeight\":8,"
                             "\"finishParticleSizeWidth\":2,\"finishParticleSizeHeight\":2,\"startColorAlpha\":1,"
                             "\"windCycle\":3,\"maxWindX\":20,\"sizeWidthChangeLaw\":" +
                             curve + ",\"sizeHeightChangeLaw\":" + curve + ",\"colorAChangeLaw\":" + curve +
                             ",\"spinChangeLaw\":" + curve + ",\"windOffset\":" + curve + "}";
    engine::RefPtr<VexParticleSystemQuad> system = VexParticleSystemQuad::createWithJsonString(json);
    auto texture = engine::makeRef<engine::Texture2D>();
    // Hands over the same texture four times, with rectangles side by side starting at x 0, 8, 16
    // and 24.
    for (int f = 0; f < 4; ++f)
        system->setTextureWithRect(texture, engine::Rect(f * 8, 0, 8, 8), false, engine::Vec2(), engine::Size(8, 8));
    // The JSON text carries no rate, so it is set here, and before the warm-up that depends on it.
    system->setEmissionRate(kParticles / 0.5f);
    warmUp(system);
    for (auto _ : state)
        system->update(kStep);
    state.counters["particles"] = system->getParticleCount();
    system = nullptr;
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(JsonEmitter)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
