// One frame's update of 10,000 live particles in each of the game's particle systems: emission of the ones
// that died, ageing, motion, the life curves of the JSON system and the rebuild of every quad.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

#include "effects/VexParticleSystem.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/core/Ref.h"
#include "engine/render/Texture2D.h"

namespace {

constexpr int kParticles = 10000;
constexpr float kStep = 1.0f / 60;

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
    for (int i = 0; i < 120; ++i)
        system->update(kStep);
}

void SceneFileEmitter(benchmark::State& state) {
    std::srand(1);
    engine::RefPtr<VexSTParticleSystemQuad> system = VexSTParticleSystemQuad::createWithTotalParticles(kParticles);
    system->setDuration(-1);
    system->setLife(1);
    system->setLifeVar(0.5f);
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
    state.counters["particles"] = system->getParticleCount();
    system = nullptr;
    engine::AutoreleasePool::current().drain();
}
BENCHMARK(SceneFileEmitter)->Unit(benchmark::kMicrosecond);

void JsonEmitter(benchmark::State& state) {
    std::srand(1);
    const std::string curve = linearCurve();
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
    for (int f = 0; f < 4; ++f)
        system->setTextureWithRect(texture, engine::Rect(f * 8, 0, 8, 8), false, engine::Vec2(), engine::Size(8, 8));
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
