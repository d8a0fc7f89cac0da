/// The byte buffer that file reads, archives, codecs and the network hand around.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

using Bytes = std::vector<uint8_t>;

inline std::string toString(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}
inline Bytes toBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

}  // namespace engine
