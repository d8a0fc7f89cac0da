/// The configuration that the maker's server hands to the SDK: the ad mediation's "ad" object, read once at
/// start-up, and the "parameters" switches (sampling rates, update prompts), which a fresh answer replaces at once.
/// The text is stored per app version; a version that has none yet starts from the built-in asset "ad.json".
#pragma once

#include <string>

#include "util/Json.h"

class VorlundServerConfig {
public:
    /// The built-in configuration, read when the store holds none for this app version.
    static constexpr const char* kAssetName = "ad.json";

    /// The process-wide instance; the first call loads the configuration and draws the sampling states.
    static VorlundServerConfig* getInstance();

    /// The configuration this process started with.
    pz::Json getJsonServerConfig() const { return _configuration; }
    std::string getServerConfig();
    void setServerConfig(const std::string& text);

    /// Takes the parameters of a configuration just received and runs the forced-update test.
    void updateJsonParameters(const std::string& text);
    /// A parameter's text, empty when it is missing or not a string.
    std::string getParametersForKey(const std::string& key) const;

    bool isGameUpdatePrompt() const;
    void gameUpdateToStore() const;

private:
    VorlundServerConfig();
    void init();
    void takeParameters(const pz::Json& configuration);
    void forceUpdateIfAsked() const;

    pz::Json _configuration = pz::Json(std::string());
    pz::Json _parameters;
};

namespace sdk {

/// The body of the configuration request. The server reads its keys in this fixed order, so it is written by
/// hand in that order; every value is an escaped JSON string.
std::string serverConfigRequestText(int appVersion, int adVersion, const std::string& packageName,
                                    const std::string& userId);

}  // namespace sdk
