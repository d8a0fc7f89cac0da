/// Device facts that the host supplies, and opening addresses through it.
#include "engine/core/Application.h"

#include <cctype>

namespace engine {
namespace {

// Indonesian keeps its older code, which the game's language tables are named after.
constexpr const char* kIndonesianNew = "id";
constexpr const char* kIndonesianOld = "in";
constexpr const char* kFallbackLanguage = "en";

}  // namespace

Application& Application::instance() {
    static Application application;
    return application;
}

std::string Application::getCurrentLanguageCode() const {
    // "pt-BR", "zh_Hans" and "EN" all give their two leading letters in lower case.
    std::string code;
    for (char c : _language) {
        if (!std::isalpha(static_cast<unsigned char>(c)) || code.size() == 2) break;
        code += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (code.size() != 2) return kFallbackLanguage;
    if (code == kIndonesianNew) return kIndonesianOld;
    return code;
}

bool Application::openURL(const std::string& url) {
    if (url.empty() || !_openURL) return false;
    return _openURL(url);
}

}  // namespace engine
