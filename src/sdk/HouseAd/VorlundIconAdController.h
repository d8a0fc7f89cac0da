/// The map icon's house ad.
#pragma once

#include <string>

class VorlundIconAdController {
public:
    static VorlundIconAdController* getInstance();

    /// Stores the device id and requests the icon's items.
    void firstRequestAd(std::string deviceId);
};
