/// The consent prompt's three texts in the device's language, chosen once.
#pragma once

#include <string>

class VorlundLanguage {
public:
    static VorlundLanguage* getInstance();

    static std::string _privacyDes;
    static std::string _privacyLink;
    static std::string _privacyButton;

private:
    VorlundLanguage();
};
