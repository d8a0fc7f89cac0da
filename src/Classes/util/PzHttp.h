/// The game's simple form POST to its own servers ("act=<n>&data=<url-encoded compact JSON>") and the text
/// encodings that go with it: percent-encoding and a packing of text as zlib then Base64.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "util/Json.h"

namespace pz::http {

using TextCallback = std::function<void(const std::string&)>;

/// Exactly one of the callbacks (when set) runs later, on the main thread: `onOk` with the body, `onFail` with
/// the client's error text.
void getStrFromServer(const std::string& url, const Json& document, int act, TextCallback onOk, TextCallback onFail);

std::string UrlEncode(const std::string& text);
std::string UrlDecode(const std::string& text);
char ToHexT(uint8_t value);
uint8_t FromHexT(uint8_t character);

/// The text up to its first zero byte, deflated and Base64-encoded; empty on failure.
std::string zipContentBase64(const std::string& text);
std::string unzipBase64Content(const std::string& text);
bool zipUnzipCheck(const std::string& text);

inline void pzTest() {}

}  // namespace pz::http
