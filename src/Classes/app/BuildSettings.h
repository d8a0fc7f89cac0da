/// What a publisher supplies and the switches fixed in a shipped build, in one record read from the asset
/// "build.ini" and overridden by the host's `--set KEY=VALUE`. Every key is declared once, in the table in
/// BuildSettings.cpp; a key that is not declared there is an error wherever it appears. Secret values are never
/// written to logs or error messages.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class BuildSettings {
public:
    /// How a key's value is checked.
    enum class Kind { TEXT, INTEGER, CHOICE };

    /// One declared key.
    struct Key {
        const char* name;  ///< "section.name", as in build.ini's [section] name = value.
        const char* defaultValue;
        Kind kind;
        const char* choices;  ///< For CHOICE: the allowed values separated by '|'.
        bool secret;
        const char* meaning;
    };

    /// Every declared key, in table order.
    static const std::vector<Key>& keys();
    static const Key* findKey(const std::string& name);

    /// The defaults alone, with the device facts taken from the locale.
    BuildSettings();

    /// Reads build.ini's text over the defaults, then applies the overrides in order. On a syntax error, an
    /// unknown key or a value of the wrong form returns nothing and sets `error` to one line.
    static std::optional<BuildSettings> load(const std::string& iniText,
                                             const std::vector<std::pair<std::string, std::string>>& overrides,
                                             std::string& error);
    /// Splits "KEY=VALUE" from the command line; false when there is no '=' or no key.
    static bool splitOverride(const std::string& text, std::pair<std::string, std::string>& out);

    /// Sets a declared key after checking its value; false with `error` set otherwise.
    bool set(const std::string& name, const std::string& value, std::string& error);
    /// The value of a declared key; empty for an unknown one.
    const std::string& get(const std::string& key) const;
    /// The value of an INTEGER key, or 0.
    int getInt(const std::string& key) const;

    // The keys the game reads, by name.
    int abGroup() const { return getInt("ab.group"); }
    int abJigsaw() const { return getInt("ab.jigsaw"); }
    int abRank() const { return getInt("ab.rank"); }
    /// "scheme://host:port" of a server: its own `host.<server>` key, else `host.default`; empty when neither is
    /// set, in which case a request must fail without touching the network.
    std::string serverAddress(const std::string& server) const;
    const std::string& deviceCountry() const { return get("device.country"); }
    const std::string& deviceLanguage() const { return get("device.language"); }
    const std::string& adsFill() const { return get("ads.fill"); }

    /// "key=value" lines for logs, with secret values masked.
    std::string describe() const;

    /// The record the running game reads; the host installs it before the game starts.
    static const BuildSettings& current();
    static void install(const BuildSettings& settings);

    /// Language and country from a POSIX locale name such as "pt_BR.UTF-8": {"pt", "BR"}; empty parts when
    /// absent, so "C" and "POSIX" give nothing.
    static std::pair<std::string, std::string> languageAndCountryOfLocale(const std::string& locale);

private:
    std::map<std::string, std::string> _values;
};
