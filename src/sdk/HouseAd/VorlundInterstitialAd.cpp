/// The rotation of a house interstitial's current item.
#include "sdk/HouseAd/VorlundInterstitialAd.h"

#include <utility>

VorlundInterstitialAd::VorlundInterstitialAd(std::string placementId) : VorlundAd(std::move(placementId)) {}

void VorlundInterstitialAd::advance() {
    ++_curShowAdIndex;
    if (_curShowAdIndex >= getAdMaxNum()) _curShowAdIndex = 0;
}

pz::Json VorlundInterstitialAd::getValidAdResData() {
    for (int tries = 0;;) {
        pz::Json resources = getAdResData(_curShowAdIndex);
        if (!resources.is_null()) return resources;
        if (++tries >= getAdMaxNum()) return nullptr;
        advance();
    }
}

void VorlundInterstitialAd::closeAd() {
    advance();
}
