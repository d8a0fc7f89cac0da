/// The game-over icon table's house ad.
#pragma once

#include <string>

class VorlundTableViewAdController {
public:
    static VorlundTableViewAdController* getInstance();

    /// Stores the device id and requests the table's items.
    void firstRequestAd(std::string deviceId);
};
