/// A house interstitial: a placement whose current item rotates each time the full-screen ad closes.
#pragma once

#include <string>

#include "sdk/HouseAd/VorlundAd.h"

class VorlundInterstitialAd : public VorlundAd {
public:
    explicit VorlundInterstitialAd(std::string placementId);

    /// The resources of the first showable item from the current one on, which becomes current; null JSON when
    /// no item has any.
    pz::Json getValidAdResData();
    int getCurShowAdIndex() const { return _curShowAdIndex; }
    void showAd() { VorlundAd::showAd(_curShowAdIndex); }
    void clickAd() { VorlundAd::clickAd(_curShowAdIndex); }
    void closeAd() override;

private:
    void advance();

    int _curShowAdIndex = 0;
};
