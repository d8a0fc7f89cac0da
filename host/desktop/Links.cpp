/// Which addresses open, and how: checked here, then handed to SDL in a window or only logged and kept.
#include "host/desktop/Links.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "util/Json.h"

namespace tembril::host {
namespace {

/// The address as one quoted, escaped word, so that a log line stays one line whatever the address holds.
std::string quoted(const std::string& address) {
    return pz::Json(address).dump();
}

bool isHexDigit(char c) {
    // The cast keeps bytes above 0x7f from reaching isxdigit as negative numbers, for which its
    // behaviour is undefined.
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
}

/// No blanks or control characters, and every '%' starts an escape of two hex digits.
bool hasCleanCharacters(const std::string& address, std::string& why) {
    for (size_t i = 0; i < address.size(); ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        // Bytes above 0x7f pass, so UTF-8 text in an address is not refused here.
        if (c <= ' ' || c == 0x7f) {
            why = "it holds a blank or a control character";
            return false;
        }
        // The length test comes first, so neither look-ahead reads past the end: in "a%20" the
        // last digit is at 3 of 4 and passes, while "a%2" is refused.
        if (c == '%' && (i + 2 >= address.size() || !isHexDigit(address[i + 1]) || !isHexDigit(address[i + 2]))) {
            why = "it holds a '%' that starts no escape";
            return false;
        }
    }
    return true;
}

/// The scheme in lower case; empty when the address does not start with one (RFC 3986: a letter, then letters,
/// digits, '+', '-' or '.', then ':').
std::string schemeOf(const std::string& address) {
    const size_t colon = address.find(':');
    if (colon == std::string::npos || colon == 0) return {};
    std::string scheme = address.substr(0, colon);
    if (!std::isalpha(static_cast<unsigned char>(scheme[0]))) return {};
    for (char& c : scheme) {
        const auto u = static_cast<unsigned char>(c);
        if (!std::isalnum(u) && c != '+' && c != '-' && c != '.') return {};
        c = static_cast<char>(std::tolower(u));
    }
    return scheme;
}

/// "//" and an authority with a host: "//host", "//host:8080", "//user@host", "//[::1]".
bool hasHost(const std::string& rest, std::string& why) {
    if (rest.rfind("//", 0) != 0) {
        why = "it has no '//' before its host";
        return false;
    }
    // The authority ends at the first '/', '?' or '#', or at the end of the text, where substr
    // clamps the huge count. "//host:8080/a" has its slash at 11, so 9 characters remain:
    // "host:8080".
    std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
    // User information goes before the search for a port, since it may hold a colon itself:
    // "user:pw@host" becomes "host".
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    std::string host = authority;
    std::string port;
    // Brackets are handled before the plain colon search because the address inside them has
    // colons: "[::1]:80" splits into host "[::1]" and port "80". A close at 1 means empty
    // brackets.
    if (!host.empty() && host[0] == '[') {
        const size_t close = host.find(']');
        if (close == std::string::npos || close == 1) {
            why = "its host is a broken bracketed address";
            return false;
        }
        port = host.substr(close + 1);
        host = host.substr(0, close + 1);
        if (!port.empty() && port[0] != ':') {
            why = "it has something after its bracketed host";
            return false;
        }
        if (!port.empty()) port.erase(0, 1);
    } else if (const size_t colon = host.find(':'); colon != std::string::npos) {
        port = host.substr(colon + 1);
        host = host.substr(0, colon);
    }
    if (host.empty()) {
        why = "it has no host";
        return false;
    }
    // An empty port passes, as all_of is true for an empty range, so "//host:" is accepted. A
    // second colon outside brackets lands in the port and fails here.
    if (!std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); })) {
        why = "its port is not a number";
        return false;
    }
    return true;
}

/// A recipient before any '?': "name@domain".
bool hasRecipient(const std::string& rest, std::string& why) {
    const std::string to = rest.substr(0, rest.find('?'));
    const size_t at = to.find('@');
    // Both sides of the '@' must hold something: "a@b?subject=x" is cut to "a@b" and passes, "@b"
    // and "a@" do not.
    if (to.empty() || at == std::string::npos || at == 0 || at + 1 == to.size()) {
        why = "it has no recipient name@domain";
        return false;
    }
    return true;
}

}  // namespace

bool Links::isOpenable(const std::string& address, std::string& why) {
    if (address.empty()) {
        why = "it is empty";
        return false;
    }
    if (!hasCleanCharacters(address, why)) return false;
    const std::string scheme = schemeOf(address);
    if (scheme.empty()) {
        why = "it has no scheme";
        return false;
    }
    // Lower-casing kept the scheme's length, so its size still locates the colon in the original
    // address; the 1 skips that colon.
    const std::string rest = address.substr(scheme.size() + 1);
    if (scheme == "http" || scheme == "https") return hasHost(rest, why);
    if (scheme == "mailto") return hasRecipient(rest, why);
    // "localhost:8080" ends here too, because "localhost" reads as a well-formed scheme.
    why = "only http, https and mailto addresses open";
    return false;
}

bool Links::open(const std::string& address) {
    std::string why;
    if (!isOpenable(address, why)) {
        engine::log("links: %s is not opened: %s", quoted(address).c_str(), why.c_str());
        return false;
    }
    // Having no launcher counts as success, so the address is still recorded below and the game
    // gets true.
    if (!_launcher) {
        engine::log("links: %s would open now; a headless or scripted run starts no program", quoted(address).c_str());
    } else if (!_launcher(address)) {
        // Nothing is logged here; launchOnDesktop has already logged its own failure.
        return false;
    }
    _opened.push_back(address);
    return true;
}

bool Links::launchOnDesktop(const std::string& address) {
    // SDL_OpenURL returns 0 on success, which tells only that the hand-over worked, not that a
    // page was shown.
    if (SDL_OpenURL(address.c_str()) != 0) {
        engine::log("links: %s could not be handed to the desktop: %s", quoted(address).c_str(), SDL_GetError());
        return false;
    }
    engine::log("links: %s opened on the desktop", quoted(address).c_str());
    return true;
}

}  // namespace tembril::host
