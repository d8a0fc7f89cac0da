/// The form POST and its encodings.
#include "util/PzHttp.h"

#include <cstdio>
#include <cstring>

#include "engine/io/Base64.h"
#include "engine/io/Inflater.h"
#include "engine/net/HttpClient.h"

namespace pz::http {
namespace {
// Sends a JSON document as a form POST and supplies the text encodings around it. The request body
// is the dumped document, percent-encoded, beside a numeric act field; the reply goes as text to
// one of two optional callbacks. The zip pair is separate from that path: it deflates text into
// base64 and reverses it.
constexpr const char* kFormHeader = "Content-Type: application/x-www-form-urlencoded";

// Explicit ASCII ranges keep the result independent of the locale, unlike isalnum.
bool staysAsIs(unsigned char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}
}  // namespace

void getStrFromServer(const std::string& url, const Json& document, int act, TextCallback onOk, TextCallback onFail) {
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::POST);
    request->setUrl(url);
    request->setHeaders({kFormHeader});
    // Encoding keeps any & or = inside the JSON from splitting the form fields: {"a":1} travels as
    // %7B%22a%22%3A1%7D.
    request->setRequestData("act=" + std::to_string(act) + "&data=" + UrlEncode(document.dump()));
    request->setResponseCallback([onOk = std::move(onOk), onFail = std::move(onFail)](
                                     engine::net::HttpClient*, engine::net::HttpResponse* response) {
        // Without a response neither callback runs.
        if (!response) return;
        if (response->isSucceed()) {
            if (onOk) onOk(response->getResponseDataString());
        } else if (onFail) {
            onFail(response->getErrorBuffer());
        }
    });
    engine::net::HttpClient::getInstance()->send(request);
}

// Expects 0 to 15; 11 gives B.
char ToHexT(uint8_t value) {
    return static_cast<char>(value > 9 ? 'A' + (value - 10) : '0' + value);
}

uint8_t FromHexT(uint8_t c) {
    if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
    if (c >= 'a' && c <= 'z') return c - 'a' + 10;
    if (c >= '0' && c <= '9') return c - '0';
    return 0;
}

std::string UrlEncode(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    // Bytes are read as unsigned so that those from 0x80 up shift to a valid digit: 0xC3 becomes
    // %C3.
    for (unsigned char c : text) {
        if (staysAsIs(c)) {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += ToHexT(c >> 4);
            out += ToHexT(c & 15);
        }
    }
    return out;
}

std::string UrlDecode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A digit missing at the end counts as 0, so a final %4 decodes to 0x40, the @ sign.
            const uint8_t high = i + 1 < text.size() ? FromHexT(text[i + 1]) : 0;
            const uint8_t low = i + 2 < text.size() ? FromHexT(text[i + 2]) : 0;
            out += static_cast<char>(static_cast<uint8_t>(high * 16 + low));
            if (i + 2 >= text.size()) break;  // The missing digits end the text.
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string zipContentBase64(const std::string& text) {
    // Only the bytes before the first NUL are packed.
    const size_t length = std::strlen(text.c_str());
    const engine::Bytes packed = engine::inflater::deflate(reinterpret_cast<const uint8_t*>(text.data()), length);
    if (packed.empty()) {
        std::printf("compress failed!\n");
        return "";
    }
    return engine::base64::encode(packed);
}

// Bad base64, empty data and a failed inflate all return an empty string, so a caller cannot tell
// them apart.
std::string unzipBase64Content(const std::string& text) {
    engine::Bytes packed;
    if (!engine::base64::decode(text, packed) || packed.empty()) return "";
    engine::Bytes plain;
    if (!engine::inflater::inflate(packed, plain)) return "";
    return engine::toString(plain);
}

// A text with an embedded NUL gives false, since packing stops there.
bool zipUnzipCheck(const std::string& text) {
    return unzipBase64Content(zipContentBase64(text)) == text;
}

}  // namespace pz::http
