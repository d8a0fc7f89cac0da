/*
 * Builds a WAV file in memory, a 44-byte header followed by zero samples, with one helper writing
 * each number low byte first.
 */
#include "support/Sounds.h"

#include <cstdint>

namespace tembril::test {

std::string silentWav(double seconds) {
    // The cast rounds down: 0.0001 s is 2.2 samples and gives 2.
    const uint32_t samples = static_cast<uint32_t>(seconds * kWavSampleRate);
    std::string out;
    const auto put = [&out](uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out += static_cast<char>((value >> (8 * i)) & 0xff);
    };
    out += "RIFF";
    // The RIFF size leaves out the file's first 8 bytes, hence 44 - 8 = 36.
    put(36 + samples * 2, 4);
    out += "WAVEfmt ";
    put(16, 4);
    put(1, 2);  // PCM
    put(1, 2);  // mono
    put(kWavSampleRate, 4);
    put(kWavSampleRate * 2, 4);
    put(2, 2);
    put(16, 2);
    out += "data";
    put(samples * 2, 4);
    out.append(samples * 2, '\0');
    return out;
}

}  // namespace tembril::test
