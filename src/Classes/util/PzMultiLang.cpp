/// The language tables: the device language's texts and the English fallback, from property lists.
#include "util/PzMultiLang.h"

#include "engine/core/Application.h"
#include "util/CDataPlistReader.h"

PzMultiLang* g_lng = nullptr;

namespace {
constexpr size_t kMaxFormatted = PzMultiLang::kFormatBufferSize - 1;
constexpr const char* kMissingText = "null";

/// Adds the string members of a language file; keys already present keep their texts.
void addTexts(const std::string& path, std::map<std::string, std::string>& table) {
    const PlistDictionary dic = CDataPlistReader::dictionaryFromFile(path);
    if (!dic) return;
    for (const auto& [key, value] : *dic) {
        if (value.getType() == engine::Value::Type::STRING) table.emplace(key, value.asString());
    }
}
}  // namespace

void PzMultiLang::initWithPlist(const std::string& prefix) {
    const std::string language = engine::Application::instance().getCurrentLanguageCode();
    addTexts(prefix + language + ".plist", _currentTexts);
    addTexts(prefix + "en.plist", _englishTexts);
}

std::string PzMultiLang::getLang(const std::string& key) const {
    if (const auto found = _currentTexts.find(key); found != _currentTexts.end()) return found->second;
    if (const auto found = _englishTexts.find(key); found != _englishTexts.end()) return found->second;
    return kMissingText;
}

std::string PzMultiLang::formatText(const std::string& key, const std::vector<pz::fmt::Arg>& args) const {
    std::string text = getLang(key);
    if (text.find('%') == std::string::npos) return text;
    return pz::fmt::formatChecked(text, args, kMaxFormatted);
}
