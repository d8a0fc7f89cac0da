/// The language texts of the line game's screens, read from the running language table.
#pragma once

#include <string>

#include "util/PzMultiLang.h"

/// The key's text; the key itself while no language table is set up, so a screen never shows "null" for want
/// of a table.
inline std::string sceneText(const std::string& key) {
    return g_lng ? g_lng->getLang(key) : key;
}

/// The key's text as a printf-style format of the arguments.
template <class... Args>
std::string sceneTextF(const std::string& key, const Args&... args) {
    return g_lng ? g_lng->getFMTLang(key, args...) : key;
}
