/// Localized format strings of the current language, loaded from one property list of all languages.
#include "util/CGString.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"

CGString* g_str = nullptr;

namespace {
// Formatted output is cut one byte short of the buffer, as before.
constexpr size_t kMaxFormatted = CGString::kFormatBufferSize - 1;

PlistDictionary memberDictionary(const PlistDictionary& root, const std::string& name) {
    if (!root) return nullptr;
    const auto found = root->find(name);
    if (found == root->end() || found->second.getType() != engine::Value::Type::MAP) return nullptr;
    return std::make_shared<const engine::ValueMap>(found->second.asValueMap());
}
}  // namespace

CGString* CGString::instance() {
    static CGString shared;
    return &shared;
}

std::string CGString::rawText(const std::string& key) const {
    // Until texts are loaded every key is empty by design; once they are, an absent key is a fault of the file.
    if (!_languageDict) return "";
    const auto found = _languageDict->find(key);
    if (found == _languageDict->end() || found->second.getType() != engine::Value::Type::STRING) {
        engine::log("CGString: no text for key %s", key.c_str());
        return "";
    }
    return found->second.asString();
}

std::string CGString::formatText(const std::string& key, const std::vector<pz::fmt::Arg>& args) const {
    std::string text = rawText(key);
    if (text.find('%') == std::string::npos) return text;
    return pz::fmt::formatChecked(text, args, kMaxFormatted);
}

bool CGString::setUpLoc(const std::string& path) {
    const std::string language = engine::Application::instance().getCurrentLanguageCode();
    CDataPlistReader reader(path);
    _languageDict = nullptr;
    _languageDict = memberDictionary(reader.getDic(), language);
    if (!_languageDict) _languageDict = memberDictionary(reader.getDic(), "en");
    return _languageDict != nullptr;
}
