// What the gateway clients' tests share: a loopback gateway behind every host, a fixed clock, and a frame
// driver that lets no game time pass while a request is on the wire, so that the spacing of resends is
// measured in game time alone.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "support/Frames.h"
#include "support/LoopbackGateway.h"

namespace tembril::test {

class GatewayFixture : public ::testing::Test {
protected:
    static constexpr double kStart = 1700000000;
    static constexpr float kFrame = 1.0f / 60;

    /// Everything one request told its caller.
    struct Heard {
        std::vector<std::string> texts;
        std::vector<uint64_t> frames;
        void operator()(const std::string& text) {
            texts.push_back(text);
            frames.push_back(currentFrame());
        }
    };

    void SetUp() override {
        engine::Clock::instance().setFixed(kStart);
        useHosts({{"host.default", gateway.host()}});
    }
    void TearDown() override {
        gateway.stop();
        engine::Director::destroyInstance();
        engine::Clock::instance().reset();
    }

    /// Installs build settings with these keys set.
    static void useHosts(const std::vector<std::pair<std::string, std::string>>& keys) {
        BuildSettings settings;
        std::string error;
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(settings.set(key, value, error)) << error;
        BuildSettings::install(settings);
    }

    /// Runs frames until `done`: frames of no length while a request of `client` is in flight (nothing heard
    /// yet and no resend pending), 1/60 s frames otherwise. Notes the clock when each request arrives.
    bool drive(const void* client, const std::function<bool()>& done, double wallSeconds = 20) {
        auto* scheduler = engine::Director::getInstance()->getScheduler();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            const std::vector<std::string> keys = scheduler->pendingKeys(client);
            resendKeys.insert(keys.begin(), keys.end());
            const bool waiting = keys.empty();
            engine::Director::getInstance()->mainLoop(waiting ? 0 : kFrame, false);
            while (arrivals.size() < gateway.requestCount())
                arrivals.push_back(engine::Clock::instance().now());
            if (waiting) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    LoopbackGateway gateway;
    std::vector<double> arrivals;
    /// The keys of every resend timer seen pending.
    std::set<std::string> resendKeys;
};

}  // namespace tembril::test
