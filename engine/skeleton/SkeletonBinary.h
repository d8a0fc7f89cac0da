/// Decoder of the binary form of skeleton files (see SkeletonReader.h) into the JSON document it stands for.
#pragma once

#include <rapidjson/document.h>

#include <string>

namespace engine::skel {

constexpr char kBinaryMagic[] = "TSKB";
constexpr unsigned char kBinaryVersion = 1;

/// Decodes `bytes` into `document`. False and `error` set on a bad magic or version, a truncated or overlong
/// value, nesting deeper than any skeleton needs, or bytes left over.
bool decodeSkeletonBinary(const std::string& bytes, rapidjson::Document& document, std::string& error);

}  // namespace engine::skel
