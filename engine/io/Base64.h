/// Standard Base64 (RFC 4648 alphabet, with '=' padding) for stored and transmitted bytes.
#pragma once

#include <string>

#include "engine/io/Bytes.h"

namespace engine::base64 {

std::string encode(const uint8_t* data, size_t size);
std::string encode(const Bytes& data);
std::string encode(const std::string& data);

/// Decodes `text`, skipping ASCII white space; missing padding is accepted. Returns false, leaving `out`
/// alone, on any other character or a dangling sextet.
bool decode(const std::string& text, Bytes& out);
/// The decoded bytes, empty when the text is not Base64.
Bytes decode(const std::string& text);

}  // namespace engine::base64
