/// The binary form of skeleton files: a compact encoding of the same JSON document. Every length is checked
/// against what is left of the input, so a truncated or hostile file fails cleanly.
#include "engine/skeleton/SkeletonBinary.h"

#include <cstdint>
#include <cstring>

namespace engine::skel {
namespace {

enum class Tag : uint8_t { Null = 0, False = 1, True = 2, Number = 3, String = 4, Array = 5, Object = 6 };

// Skeleton documents nest six levels deep; anything far beyond is not a skeleton.
constexpr int kMaxDepth = 32;
// Five groups of 7 bits give 35, enough for any 32-bit length.
constexpr int kMaxVarintBytes = 5;
// Four bytes of magic and one of version.
constexpr size_t kHeaderSize = 5;

// Walks the bytes once from front to back, with `_position` as the shared cursor. `readValue`
// reads a tag and hands over to the reader for that kind, and arrays and objects call it again for
// their contents. `_position` never passes `_size`, because each reader compares its need with
// `remaining()` before it moves on. Strings and containers are built with the document's
// allocator, as they become part of that document.
class BinaryDecoder {
public:
    BinaryDecoder(const std::string& bytes, rapidjson::Document::AllocatorType& allocator)
        : _data(reinterpret_cast<const uint8_t*>(bytes.data())), _size(bytes.size()), _allocator(allocator) {}

    bool decode(rapidjson::Value& out, std::string& error) {
        // Starts behind the header, which `decodeSkeletonBinary` must have checked already.
        _position = kHeaderSize;
        if (!readValue(out, 0)) {
            error = "damaged binary skeleton at byte " + std::to_string(_position) + ": " + _error;
            return false;
        }
        // The root value has to use up the input exactly.
        if (_position != _size) {
            error = "binary skeleton has " + std::to_string(_size - _position) + " bytes after its end";
            return false;
        }
        return true;
    }

private:
    bool fail(const char* message) {
        _error = message;
        return false;
    }
    // Cannot wrap around as long as `_position` stays at or below `_size`.
    size_t remaining() const { return _size - _position; }

    bool readByte(uint8_t& out) {
        if (remaining() < 1) return fail("truncated");
        out = _data[_position++];
        return true;
    }

    // Reads a length stored 7 bits at a time, lowest group first; a set top bit means another byte
    // follows. The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
    bool readVarint(uint32_t& out) {
        out = 0;
        for (int i = 0; i < kMaxVarintBytes; ++i) {
            uint8_t byte = 0;
            if (!readByte(byte)) return false;
            out |= static_cast<uint32_t>(byte & 0x7f) << (7 * i);
            if (!(byte & 0x80)) return true;
        }
        return fail("overlong length");
    }

    bool readString(rapidjson::Value& out) {
        uint32_t length = 0;
        if (!readVarint(length)) return false;
        // Comparing with what is left avoids a sum of position and length that might overflow.
        if (length > remaining()) return fail("string runs past the end");
        // Passing the allocator makes rapidjson copy the characters, so the value does not depend
        // on `bytes` staying alive.
        out.SetString(reinterpret_cast<const char*>(_data + _position), length, _allocator);
        _position += length;
        return true;
    }

    bool readNumber(rapidjson::Value& out) {
        if (remaining() < 4) return fail("truncated number");
        // Four bytes, lowest first, whatever the byte order of the machine: 00 00 80 3F gives
        // 0x3F800000, which is 1.0. The top byte is cast before its shift, since as an int it
        // could run into the sign bit.
        const uint32_t bits = _data[_position] | _data[_position + 1] << 8 | _data[_position + 2] << 16 |
                              static_cast<uint32_t>(_data[_position + 3]) << 24;
        _position += 4;
        float value = 0;
        std::memcpy(&value, &bits, sizeof value);
        out.SetDouble(value);
        return true;
    }

    bool readArray(rapidjson::Value& out, int depth) {
        uint32_t count = 0;
        if (!readVarint(count)) return false;
        // Every element takes at least its tag byte.
        if (count > remaining()) return fail("array runs past the end");
        out.SetArray();
        out.Reserve(count, _allocator);
        for (uint32_t i = 0; i < count; ++i) {
            rapidjson::Value element;
            if (!readValue(element, depth + 1)) return false;
            // PushBack moves the element into the array, so no deep copy is made.
            out.PushBack(element, _allocator);
        }
        return true;
    }

    bool readObject(rapidjson::Value& out, int depth) {
        uint32_t count = 0;
        if (!readVarint(count)) return false;
        // Every member takes at least a key length and a tag byte.
        if (count > remaining() / 2) return fail("object runs past the end");
        out.SetObject();
        for (uint32_t i = 0; i < count; ++i) {
            rapidjson::Value key, value;
            // A key is a bare string without a tag, hence the direct call to `readString`.
            if (!readString(key) || !readValue(value, depth + 1)) return false;
            out.AddMember(key, value, _allocator);
        }
        return true;
    }

    bool readValue(rapidjson::Value& out, int depth) {
        // Bounds the recursion, and so the stack, for crafted input. The root has depth 0, so
        // depth 32 still passes and 33 fails.
        if (depth > kMaxDepth) return fail("nested too deeply");
        uint8_t tag = 0;
        if (!readByte(tag)) return false;
        switch (static_cast<Tag>(tag)) {
            case Tag::Null: out.SetNull(); return true;
            case Tag::False: out.SetBool(false); return true;
            case Tag::True: out.SetBool(true); return true;
            case Tag::Number: return readNumber(out);
            case Tag::String: return readString(out);
            case Tag::Array: return readArray(out, depth);
            case Tag::Object: return readObject(out, depth);
        }
        // Reached by any tag byte above 6, as the switch has no default.
        return fail("unknown value tag");
    }

    const uint8_t* _data;
    size_t _size;
    size_t _position = 0;
    rapidjson::Document::AllocatorType& _allocator;
    std::string _error;
};

}  // namespace

// The size test comes first because the magic and version bytes are read straight after it. On a
// false return `document` may already hold part of the content, so use it only after true.
bool decodeSkeletonBinary(const std::string& bytes, rapidjson::Document& document, std::string& error) {
    if (bytes.size() < kHeaderSize || bytes.compare(0, 4, kBinaryMagic) != 0) {
        error = "not a binary skeleton";
        return false;
    }
    if (static_cast<uint8_t>(bytes[4]) != kBinaryVersion) {
        // The cast keeps a byte above 127 from being printed as a negative number where char is
        // signed.
        error = "unsupported binary skeleton version " + std::to_string(static_cast<uint8_t>(bytes[4]));
        return false;
    }
    BinaryDecoder decoder(bytes, document.GetAllocator());
    return decoder.decode(document, error);
}

}  // namespace engine::skel
