// The test frame loop: the director's main loop, paced so that background threads get to run.
#include "support/Frames.h"

#include <chrono>
#include <thread>

#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace tembril::test {
namespace {

constexpr float kFrameSeconds = 1.0f / 60;
constexpr auto kPause = std::chrono::milliseconds(2);

}  // namespace

void runFrame() {
    engine::Director::getInstance()->mainLoop(kFrameSeconds, false);
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i)
        runFrame();
}

uint64_t currentFrame() {
    return engine::Director::getInstance()->getTotalFrames();
}

// The lambda captures locals by reference, so it has to run before this function returns; the
// `runFrame` below sees to that. The number is read before `work`, and 0 comes back if the queue
// did not run.
uint64_t runInsideAFrame(const std::function<void()>& work) {
    uint64_t frame = 0;
    engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([&] {
        frame = currentFrame();
        work();
    });
    runFrame();
    return frame;
}

bool runFramesUntil(const std::function<bool()>& done, double seconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The condition is tested ahead of the clock: if it already holds, no frame runs, and after
    // the last pause it gets one more look before the deadline can fail the wait.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        runFrame();
        std::this_thread::sleep_for(kPause);
    }
    return true;
}

}  // namespace tembril::test
