/// The house interstitials, by key: registration, the first requests once the device id is known, and whether a
/// placement has an item ready to show.
#pragma once

#include <map>
#include <memory>
#include <string>

class VorlundInterstitialAd;

class VorlundAdController {
public:
    static VorlundAdController* getInstance();

    /// Stores the device id and requests the items of every registered placement.
    void firstRequestAdMap(std::string deviceId);
    /// Whether the key (or the fallback key "0") has a showable item.
    bool isHasAd(std::string key);
    /// Registers a house interstitial for the placement under the key; a registered key keeps its first one.
    void addAdInit(const std::string& key, const std::string& placementId);
    /// The interstitial of the key, else of the fallback key "0", else null.
    VorlundInterstitialAd* getVorlundInterstitialAd(const std::string& key);

private:
    std::map<std::string, std::unique_ptr<VorlundInterstitialAd>> _interstitials;
};
