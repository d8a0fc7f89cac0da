/// Percent-encoding of texts for form bodies and query strings; the same encoding as the form post's.
#include "effects/UrlEncodeHelper.h"

#include "util/PzHttp.h"

// Encoding is handed to the form post's own functions, while decoding walks the text here, turning
// '+' into a space and taking the two characters after '%' as digits through FromHex.
char ToHex(unsigned char value) {
    return pz::http::ToHexT(value);
}

unsigned char FromHex(unsigned char character) {
    // 'A' is 65, so subtracting 55 gives 10.
    if (character >= 'A' && character <= 'Z') return character - 55;
    if (character >= 'a' && character <= 'z') return character - 87;
    if (character >= '0' && character <= '9') return character - 48;
    return 0;
}

std::string UrlEncodeHelper::url_encode(const std::string& text) {
    return pz::http::UrlEncode(text);
}

std::string UrlEncodeHelper::url_decode(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // A digit past the end of the text counts as 0: a final "%4" gives 4 * 16 = 64, the
            // character '@'.
            const unsigned char high = i + 1 < text.size() ? FromHex(text[i + 1]) : 0;
            const unsigned char low = i + 2 < text.size() ? FromHex(text[i + 2]) : 0;
            out += static_cast<char>(static_cast<unsigned char>(high * 16 + low));
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}
