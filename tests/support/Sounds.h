// Sounds made on the fly for audio tests: the mixer knows a sound by its bytes, so a length tells twins apart.
#pragma once

#include <string>

namespace tembril::test {

constexpr int kWavSampleRate = 22050;

/// A mono 16-bit WAV file of silence lasting `seconds`.
std::string silentWav(double seconds);

}  // namespace tembril::test
