/// The build settings: the table of keys, reading build.ini, overrides and checks.
#include "app/BuildSettings.h"
#include "app/TembrilABTest.h"

// Only UTF-8 text is read, so the wide-character converter is not needed.
#define SI_NO_CONVERSION
// The packaged header keeps its template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>

namespace {

using Kind = BuildSettings::Kind;

// Every key a build can set. A new key is one line here; its section in build.ini is the part before the dot.
const std::vector<BuildSettings::Key> kKeys = {
    {"ab.group", "1", Kind::INTEGER, nullptr, false, "play group"},
    {"ab.jigsaw", "0", Kind::INTEGER, nullptr, false, "jigsaw mode"},
    {"ab.rank", "0", Kind::INTEGER, nullptr, false, "rank stars"},
    {"host.default", "", Kind::TEXT, nullptr, false, "scheme, host and port of any server without its own key"},
    {"host.housead", "", Kind::TEXT, nullptr, false, "house-ad gateway"},
    {"host.tracking", "", Kind::TEXT, nullptr, false, "tracking gateway"},
    {"host.service", "", Kind::TEXT, nullptr, false, "service gateway"},
    {"host.account", "", Kind::TEXT, nullptr, false, "account gateway, which serves the server configuration"},
    {"host.appfloor", "", Kind::TEXT, nullptr, false, "app-floor gateway, which takes the level statistics"},
    {"host.retention", "", Kind::TEXT, nullptr, false, "retention gateway"},
    {"host.statistics", "", Kind::TEXT, nullptr, false, "statistics gateway"},
    {"host.adlog", "", Kind::TEXT, nullptr, false,
     "ad log server, which takes won bids' prices; port 8981 unless given"},
    {"host.adnetwork", "", Kind::TEXT, nullptr, false, "ads network's conversion-event endpoint"},
    {"device.country", "", Kind::TEXT, nullptr, false, "two-letter country; empty takes the locale's"},
    {"device.language", "", Kind::TEXT, nullptr, false, "two-letter language; empty takes the locale's"},
    {"ads.fill", "video", Kind::CHOICE, "none|video|all", false, "which simulated ads fill"},
    {"ads.script", "", Kind::TEXT, nullptr, false,
     "how single simulated ad keys behave, KEY:WORDS;... (words: fill nofill error silence delay=S bid=P click "
     "noreward time=S)"},
    {"host.time", "", Kind::TEXT, nullptr, false, "public time service, which also tells the client's IP"},
    {"host.conversion", "", Kind::TEXT, nullptr, false, "app-conversion endpoint of the install attribution"},
    {"link.appLinkHost", "open.tembril", Kind::TEXT, nullptr, false,
     "host of the app links, which follows \"kelgame://\" in deferred deep links"},
    {"host.score", "", Kind::TEXT, nullptr, false, "score server, which takes the level-score reports"},
    {"link.rating", "", Kind::TEXT, nullptr, false, "address of the app's rating page; empty: rating is logged"},
    {"link.store", "", Kind::TEXT, nullptr, false, "store page address, to which a package name is appended"},
    {"ids.leaderboard", kDefaultLeaderboard, Kind::TEXT, nullptr, false, "leaderboard identifier of the high score"},
    {"host.other", "", Kind::TEXT, nullptr, false, "other-services host, which serves the jigsaw level list"},
    {"jigsaw.folder", "tembril", Kind::TEXT, nullptr, false, "the game's resource folder on the other-services host"},
    {"jigsaw.password", "", Kind::TEXT, nullptr, true, "password of the jigsaw level packages"},
    {"link.moreApps", "", Kind::TEXT, nullptr, false, "more-apps address, to which the developer is appended"},
    {"link.privacy", "https://tembril.example/privacy", Kind::TEXT, nullptr, false,
     "privacy-policy page, opened in the browser and shown by the privacy prompt"},
    {"link.site", "", Kind::TEXT, nullptr, false, "the maker's web site, opened from the house-ad layers' link"},
    {"ids.supportMail", "support@tembril.invalid", Kind::TEXT, nullptr, false, "address of the feedback mail"},
};

// Language and country fall back separately: a locale of "pt" gives "pt" with "US", and "C" gives
// "en" with "US".
constexpr const char* kFallbackLanguage = "en";
constexpr const char* kFallbackCountry = "US";
// Stands in for a secret value both in the error texts of `set` and in `describe`.
constexpr const char* kMasked = "(secret)";

// Accepts text only when strtol consumes all of it and the result fits an int: "-3" and "007"
// pass, while "", "12x" and " 5" do not.
bool isInteger(const std::string& text) {
    if (text.empty()) return false;
    // strtol reports overflow through errno and never clears it, so a value left by an earlier
    // call would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // Where long is wider than int, 3000000000 parses without an error, so the int range is tested
    // as well. strtol skips leading white space by itself, hence the look at the first character.
    return errno == 0 && *end == '\0' && !std::isspace(static_cast<unsigned char>(text[0])) && value >= INT_MIN &&
           value <= INT_MAX;
}

// Compares whole pieces between bars, so "vid" does not match "video". For "none|video|all" the
// pieces start at 0, 5 and 11; the next start, 15, is past the length of 14 and ends the loop.
bool isChoice(const std::string& value, const std::string& choices) {
    size_t start = 0;
    // The bound is inclusive so that an empty last piece is compared too; `compare` accepts a
    // start equal to the length but throws beyond it.
    while (start <= choices.size()) {
        size_t bar = choices.find('|', start);
        if (bar == std::string::npos) bar = choices.size();
        if (choices.compare(start, bar - start, value) == 0) return true;
        start = bar + 1;
    }
    return false;
}

/// The locale the user runs under, as the C library would pick it for messages.
std::string environmentLocale() {
    // The first variable that is set and not empty wins, so LC_ALL overrides the other two.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return "";
}

// The one record behind `current` and `install`, built on first use; until something is installed
// it holds the defaults. Its constructor reads kKeys, so the first call must come after this
// file's globals are initialised.
BuildSettings& installed() {
    static BuildSettings settings;
    return settings;
}

}  // namespace

const std::vector<BuildSettings::Key>& BuildSettings::keys() {
    return kKeys;
}

// The match is exact, case included. The pointer leads into the constant table and stays valid
// while the program runs.
const BuildSettings::Key* BuildSettings::findKey(const std::string& name) {
    for (const Key& key : kKeys) {
        if (name == key.name) return &key;
    }
    return nullptr;
}

std::pair<std::string, std::string> BuildSettings::languageAndCountryOfLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    const std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the codeset and modifier are cut off, so "C.UTF-8" counts as "C" too.
    if (name == "C" || name == "POSIX") return {};
    const size_t underscore = name.find('_');
    std::string language = name.substr(0, underscore);
    // Without the test for npos, adding 1 would wrap to 0 and "fr" would come back as its own
    // country.
    std::string country = underscore == std::string::npos ? "" : name.substr(underscore + 1);
    // Case is normalised, so "DE_at@euro" gives "de" and "AT". The cast to unsigned char is needed
    // because tolower and toupper are undefined for negative values other than EOF.
    for (char& c : language)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (char& c : country)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return {language, country};
}

// Gives every declared key an entry first, then replaces the two device entries, whose table
// defaults are empty.
BuildSettings::BuildSettings() {
    for (const Key& key : kKeys)
        _values[key.name] = key.defaultValue;
    auto [language, country] = languageAndCountryOfLocale(environmentLocale());
    _values["device.language"] = language.empty() ? kFallbackLanguage : language;
    _values["device.country"] = country.empty() ? kFallbackCountry : country;
}

// Checks come before the write, so a refused value leaves the record as it was. `error` is written
// only on failure.
bool BuildSettings::set(const std::string& name, const std::string& value, std::string& error) {
    const Key* key = findKey(name);
    if (!key) {
        error = "unknown setting '" + name + "'";
        return false;
    }
    // The device facts keep the locale's value when a build leaves them empty.
    if (value.empty() && (name == "device.language" || name == "device.country")) return true;
    // Masked once, ahead of the checks, so that no message below can carry a secret value.
    const std::string shown = key->secret ? kMasked : "'" + value + "'";
    // An empty value is no integer, so an INTEGER key cannot be blanked.
    if (key->kind == Kind::INTEGER && !isInteger(value)) {
        error = "setting '" + name + "' needs an integer, not " + shown;
        return false;
    }
    // `choices` is null for the other kinds; testing the kind first keeps that null from being
    // turned into a string.
    if (key->kind == Kind::CHOICE && !isChoice(value, key->choices)) {
        error = "setting '" + name + "' must be one of " + key->choices + ", not " + shown;
        return false;
    }
    _values[name] = value;
    return true;
}

// Works on a local record and stops at the first error, so the caller gets a complete record or
// none.
std::optional<BuildSettings> BuildSettings::load(const std::string& iniText,
                                                 const std::vector<std::pair<std::string, std::string>>& overrides,
                                                 std::string& error) {
    // This variant keeps case apart, as `findKey` does: "Fill" under [ads] is an unknown key.
    CSimpleIniCaseA ini;
    ini.SetUnicode(true);
    // A line without '=' becomes a key of its own, so a typo is reported rather than skipped.
    ini.SetAllowKeyOnly(true);
    // Only negative codes are failures in SimpleIni.
    if (ini.LoadData(iniText) < 0) {
        error = "build.ini cannot be read";
        return std::nullopt;
    }
    BuildSettings settings;
    CSimpleIniCaseA::TNamesDepend sections;
    ini.GetAllSections(sections);
    // Load order makes the reported error the first one met in the order of the text, not of the
    // names.
    sections.sort(CSimpleIniCaseA::Entry::LoadOrder());
    for (const auto& section : sections) {
        CSimpleIniCaseA::TNamesDepend names;
        ini.GetAllKeys(section.pItem, names);
        names.sort(CSimpleIniCaseA::Entry::LoadOrder());
        for (const auto& name : names) {
            // "fill" under [ads] becomes "ads.fill". An entry above the first section header has
            // an empty section name, so it becomes ".fill" and is refused as unknown.
            const std::string key = std::string(section.pItem) + "." + name.pItem;
            const char* value = ini.GetValue(section.pItem, name.pItem, "");
            if (!settings.set(key, value ? value : "", error)) {
                error = "build.ini: " + error;
                return std::nullopt;
            }
        }
    }
    // Applied after the file, so they win over it; when a key is repeated, the later accepted
    // value replaces the earlier.
    for (const auto& [key, value] : overrides) {
        if (!settings.set(key, value, error)) {
            error = "--set: " + error;
            return std::nullopt;
        }
    }
    return settings;
}

bool BuildSettings::splitOverride(const std::string& text, std::pair<std::string, std::string>& out) {
    // Splits at the first '=', so the value may contain more: "ads.script=a:delay=2" gives
    // "ads.script" and "a:delay=2". "KEY=" gives an empty value.
    const size_t equals = text.find('=');
    if (equals == std::string::npos || equals == 0) return false;
    out = {text.substr(0, equals), text.substr(equals + 1)};
    return true;
}

const std::string& BuildSettings::get(const std::string& key) const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string kEmpty;
    const auto found = _values.find(key);
    return found == _values.end() ? kEmpty : found->second;
}

int BuildSettings::getInt(const std::string& key) const {
    const std::string& value = get(key);
    // The check is repeated here because any key may be asked for: text that is no integer, or an
    // undeclared key, gives 0.
    return isInteger(value) ? static_cast<int>(std::strtol(value.c_str(), nullptr, 10)) : 0;
}

std::string BuildSettings::serverAddress(const std::string& server) const {
    const std::string& own = get("host." + server);
    // An undeclared server name reads as empty too, and so also gets `host.default`.
    return own.empty() ? get("host.default") : own;
}

std::string BuildSettings::describe() const {
    std::string text;
    for (const Key& key : kKeys) {
        const std::string& value = get(key.name);
        // An empty secret is printed as empty, so the log still tells whether one was set.
        text += std::string(key.name) + "=" + (key.secret && !value.empty() ? kMasked : value) + "\n";
    }
    return text;
}

const BuildSettings& BuildSettings::current() {
    return installed();
}

// Assigns into the shared object, so references from `current` see the new values, but references
// taken earlier from `get` may no longer be valid. There is no lock: other threads must not be
// reading meanwhile.
void BuildSettings::install(const BuildSettings& settings) {
    installed() = settings;
}
