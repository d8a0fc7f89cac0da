// The engine's older compact scene encoding: bits least significant first, self-delimiting integers, tagged
// floats and length-prefixed strings. Nothing reads files of that format any more, but the primitives stay; they
// never read outside the data: past its end they give zero or empty, and an integer is at most 32 bits long.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "kelream/KELReader.h"

namespace kelream {

namespace {

constexpr int kBitsPerByte = 8;
constexpr int kMaxIntBits = 32;

enum FloatKind : uint8_t { kZero = 0, kOne = 1, kMinusOne = 2, kHalf = 3, kInteger = 4 };

}  // namespace

uint8_t KELReader::readByte() {
    if (!_fileData || _currentByte < 0 || static_cast<size_t>(_currentByte) >= _fileData->size()) return 0;
    return (*_fileData)[_currentByte++];
}

bool KELReader::readBool() {
    return readByte() != 0;
}

bool KELReader::getBit() {
    if (!_fileData || _currentByte < 0 || _currentBit < 0 || static_cast<size_t>(_currentByte) >= _fileData->size())
        return false;
    const bool bit = ((*_fileData)[_currentByte] >> _currentBit) & 1;
    if (++_currentBit >= kBitsPerByte) {
        _currentBit = 0;
        ++_currentByte;
    }
    return bit;
}

void KELReader::alignBits() {
    if (_currentBit <= 0) return;
    _currentBit = 0;
    if (_fileData && _currentByte >= 0 && static_cast<size_t>(_currentByte) < _fileData->size()) ++_currentByte;
}

int KELReader::readInt(bool isSigned) {
    int length = 1;
    while (!getBit()) {
        if (++length > kMaxIntBits) {
            alignBits();
            return 0;
        }
    }
    uint64_t value = 0;
    for (int bit = length - 2; bit >= 0; --bit)
        if (getBit()) value |= uint64_t{1} << bit;
    alignBits();
    value |= uint64_t{1} << (length - 1);

    if (!isSigned) return static_cast<int>(static_cast<int64_t>(value) - 1);
    const int64_t half = static_cast<int64_t>(value / 2);
    return static_cast<int>(value % 2 ? half : -half);
}

float KELReader::readFloat() {
    switch (readByte()) {
        case kZero: return 0.0f;
        case kOne: return 1.0f;
        case kMinusOne: return -1.0f;
        case kHalf: return 0.5f;
        case kInteger: return static_cast<float>(readInt(true));
        default: {
            uint8_t bytes[4];
            for (uint8_t& byte : bytes)
                byte = readByte();
            const uint32_t bits = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<uint32_t>(bytes[3]) << 24;
            float value;
            std::memcpy(&value, &bits, sizeof value);
            return value;
        }
    }
}

std::string KELReader::readUTF8() {
    const int high = readByte();
    const int length = high << 8 | readByte();
    if (!_fileData || _currentByte < 0) return {};
    const size_t start = static_cast<size_t>(_currentByte);
    const size_t available = start < _fileData->size() ? _fileData->size() - start : 0;
    const size_t taken = std::min(static_cast<size_t>(length), available);
    if (taken == 0) return {};
    const char* text = reinterpret_cast<const char*>(_fileData->data()) + start;
    _currentByte += static_cast<int>(taken);
    // The stored text ends at its first zero byte.
    return std::string(text, strnlen(text, taken));
}

bool KELReader::readStringCache() {
    const int count = readInt(false);
    // A count beyond what the data can hold stops at the end of the data.
    for (int i = 0;
         i < count && _fileData && _currentByte >= 0 && static_cast<size_t>(_currentByte) < _fileData->size(); ++i)
        _stringList.push_back(readUTF8());
    return true;
}

}  // namespace kelream
