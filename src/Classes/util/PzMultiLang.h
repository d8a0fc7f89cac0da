/// The game's user-visible texts: those of the device's language, with the English table as the fallback.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/SafeFormat.h"

class PzMultiLang {
public:
    static constexpr int kFormatBufferSize = 10240;

    /// Adds the texts of prefix + language code + ".plist" and of prefix + "en.plist"; keys already present stay.
    void initWithPlist(const std::string& prefix);
    /// The device language's text, else the English one, else "null".
    std::string getLang(const std::string& key) const;
    /// `getLang` formatted printf-style; conversions without a matching argument are copied as text.
    template <class... Args>
    std::string getFMTLang(const std::string& key, const Args&... args) const {
        return formatText(key, {pz::fmt::Arg(args)...});
    }
    void initWithJson() {}

private:
    std::string formatText(const std::string& key, const std::vector<pz::fmt::Arg>& args) const;

    std::map<std::string, std::string> _currentTexts;
    std::map<std::string, std::string> _englishTexts;
};

extern PzMultiLang* g_lng;
