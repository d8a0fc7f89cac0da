/// The shared source of localized format strings, by key, for the current language.
#pragma once

#include <string>

#include "util/CDataPlistReader.h"
#include "util/SafeFormat.h"

class CGString {
public:
    static constexpr int kFormatBufferSize = 10240;

    static CGString* instance();

    /// The text of `key` formatted printf-style with the arguments. A conversion that no supplied argument
    /// matches is copied as text, so a text from a file can never read or write through absent arguments.
    /// "" when no texts are loaded or the key is absent.
    template <class... Args>
    std::string lString(const std::string& key, const Args&... args) const {
        return formatText(key, {pz::fmt::Arg(args)...});
    }
    /// Loads the member of the device's language (else "en") of the file's root dictionary. False when no
    /// dictionary is held afterwards.
    bool setUpLoc(const std::string& path);
    static void pzTest() {}

    /// The language dictionary's text under `key`, "" when none.
    std::string rawText(const std::string& key) const;

private:
    CGString() = default;
    std::string formatText(const std::string& key, const std::vector<pz::fmt::Arg>& args) const;
    PlistDictionary _languageDict;
};

extern CGString* g_str;
