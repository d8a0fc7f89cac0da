/// The house interstitials, by key: registration, the first requests once the device id is known, and whether a
/// placement has an item ready to show.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "util/Json.h"

class VorlundInterstitialAd;

class VorlundAdController {
public:
    static VorlundAdController* getInstance();

    /// Registers one house interstitial per entry, as `addAdInit` does.
    void init(const std::map<std::string, std::string>& placements);
    /// Stores the device id and requests the items of every registered placement.
    void firstRequestAdMap(const std::string& deviceId);
    /// Requests every registered placement with the stored device id.
    void requestAdMap();
    /// Whether the key (or the fallback key "0") has a showable item.
    bool isHasAd(const std::string& key);
    /// Registers a house interstitial for the placement under the key; a registered key keeps its first one.
    void addAdInit(const std::string& key, const std::string& placementId);
    /// The interstitial of the key, else of the fallback key "0", else null.
    VorlundInterstitialAd* getVorlundInterstitialAd(const std::string& key);
    /// The resources of the key's interstitial, null JSON when there is none.
    pz::Json getValidAdResData(const std::string& key);
    void showAdForPosition(const std::string& key);
    void clickAdForPosition(const std::string& key);
    void closeAdForPosition(const std::string& key);
    /// The advertised packages that are installed on the device.
    std::vector<std::string> getInstalledAdArray();

private:
    std::map<std::string, std::unique_ptr<VorlundInterstitialAd>> _interstitials;
};
