// Test views of the game's particle systems: their stores opened up, so a test can plant particles with chosen
// lives and read back what the update made of them.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "effects/VexParticleSystem.h"
#include "effects/VexSTParticleSystem.h"
#include "engine/core/Ref.h"

namespace particles_test {

template <class System>
class Probe : public System {
public:
    static Probe* make(int capacity) {
        auto* probe = new Probe();
        if (!probe->initWithTotalParticles(capacity)) {
            delete probe;
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }

    engine::ParticleData& store() { return this->_particleData; }
    int& count() { return this->_particleCount; }

    /// Plants live particles with these remaining lives, all at the origin and fully opaque white.
    void plant(const std::vector<float>& lives) {
        this->_particleCount = static_cast<int>(lives.size());
        for (size_t i = 0; i < lives.size(); ++i) {
            this->_particleData.timeToLive[i] = lives[i];
            this->_particleData.colorR[i] = this->_particleData.colorG[i] = this->_particleData.colorB[i] = 1;
            this->_particleData.colorA[i] = 1;
        }
    }
};

/// The JSON system's probe also opens its extra store.
class JsonProbe : public VexParticleSystemQuad {
public:
    static JsonProbe* fromJson(const std::string& text) {
        auto* probe = new JsonProbe();
        if (!probe->initWithJsonString(text)) {
            delete probe;
            return nullptr;
        }
        probe->autorelease();
        return probe;
    }
    engine::ParticleData& store() { return _particleData; }
    VexParticleDataExpansion& extra() { return _extra; }
    int& count() { return _particleCount; }
};

}  // namespace particles_test

namespace particles_test {

/// Created objects wait in the autorelease pool until a frame ends; tests have no frames, so the pool is drained
/// once every test of the program has run.
class DrainPool : public ::testing::Environment {
public:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

inline const bool kPoolDrained = (::testing::AddGlobalTestEnvironment(new DrainPool), true);

}  // namespace particles_test
