/// The game-over icon table's house ad.
#pragma once

#include <memory>
#include <string>

#include "sdk/HouseAd/VorlundAd.h"

class VorlundTableViewAdController {
public:
    static VorlundTableViewAdController* getInstance();

    /// Creates the placement and requests its items when the device id is known.
    void init(const std::string& placementId);
    /// Stores the device id and requests the table's items.
    void firstRequestAd(const std::string& deviceId);
    VorlundAd* getVorlund() const { return _ad.get(); }

private:
    std::unique_ptr<VorlundAd> _ad;
};
