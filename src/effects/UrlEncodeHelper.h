/// Percent-encoding of texts put behind "data=" in form bodies and query strings: letters, digits and "-._~"
/// stay, a space becomes '+', every other byte "%XX" in upper case.
#pragma once

#include <string>

class UrlEncodeHelper {
public:
    static std::string url_encode(const std::string& text);
    static std::string url_decode(const std::string& text);
};

char ToHex(unsigned char value);
/// Letters beyond F are accepted and give 16 and more.
unsigned char FromHex(unsigned char character);
