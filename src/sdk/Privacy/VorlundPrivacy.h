/// The consent prompt's policy address, its state across runs and the country test that decides where it shows.
#pragma once

#include <string>

class VorlundPrivacy {
public:
    /// Prompt states kept in the SDK store.
    enum PromptState : int { kNoPrompt = 0, kPromptDue = 1, kAccepted = 2 };

    static VorlundPrivacy* getInstance();

    /// Keeps the address; the first run of an install makes the prompt due and hides the banner, every later run
    /// drops it.
    void init(const std::string& privacyURL);
    /// Shows the prompt when it is due in a listed country; returns whether it did. Otherwise the banner shows.
    bool showPrivacy();
    /// Whether the device's country is one of the listed ones; asked of the platform once per install.
    bool isEUCountry();

    std::string getPrivacyURL() const { return _privacyURL; }
    void setPrivacyPromptState(int state);
    int getPrivacyPromptState();

    /// Shows or hides the ads' banner around the prompt; nothing while the ads have no banner controller.
    static void setBannerShown(bool shown);

private:
    VorlundPrivacy() = default;
    std::string _privacyURL;
};

/// Keeps the address and shows the prompt after a short delay, for the game's own screens.
void checkShowGDPRPrivacy(const std::string& unused, const std::string& privacyURL);
