// Runs the director's frame loop in tests, for work that calls back in a later frame.
#pragma once

#include <cstdint>
#include <functional>

namespace tembril::test {

/// Runs one frame of 1/60 s without drawing.
void runFrame();
/// Runs `count` frames.
void runFrames(int count);
/// Runs `work` inside the next frame (from the main-thread queue) and returns that frame's number, as
/// `Director::getTotalFrames` reads during it. Work that calls back "in a later frame" must see a larger one.
uint64_t runInsideAFrame(const std::function<void()>& work);
/// The number of the frame now running, or of the next one between frames.
uint64_t currentFrame();
/// Runs frames, pausing briefly between them, until `done` is true or `seconds` of wall time have passed.
/// Returns whether `done` became true.
bool runFramesUntil(const std::function<bool()>& done, double seconds = 10);

}  // namespace tembril::test
