// Runs the director's frame loop in tests, for work that calls back in a later frame.
#pragma once

#include <functional>

namespace tembril::test {

/// Runs one frame of 1/60 s without drawing.
void runFrame();
/// Runs `count` frames.
void runFrames(int count);
/// Runs frames, pausing briefly between them, until `done` is true or `seconds` of wall time have passed.
/// Returns whether `done` became true.
bool runFramesUntil(const std::function<bool()>& done, double seconds = 10);

}  // namespace tembril::test
