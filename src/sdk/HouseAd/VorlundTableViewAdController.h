/// The game-over icon table's house ad.
#pragma once

#include <string>

class VorlundTableViewAdController {
public:
    static VorlundTableViewAdController* getInstance();

    /// Creates the icon table for the placement and requests its items when a device id is stored.
    void init(const std::string& placement);

    /// Stores the device id and requests the table's items.
    void firstRequestAd(std::string deviceId);
};
