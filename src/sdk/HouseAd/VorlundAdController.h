/// The house interstitials, by key: registration, the first requests once the device id is known, and whether a
/// placement has an item ready to show.
#pragma once

#include <string>

class VorlundAdController {
public:
    static VorlundAdController* getInstance();

    /// Stores the device id and requests the items of every registered placement.
    void firstRequestAdMap(std::string deviceId);
    /// Whether the key (or the fallback key "0") has a showable item.
    bool isHasAd(std::string key);
};
