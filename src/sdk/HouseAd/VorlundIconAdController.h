/// The map icon's house ad: one placement and the icon shown last, which rotates over the items with icons.
#pragma once

#include <memory>
#include <string>

#include "sdk/HouseAd/VorlundAd.h"

class VorlundIconAdController {
public:
    static VorlundIconAdController* getInstance();

    /// Creates the placement and requests its items when the device id is known.
    void init(const std::string& placementId);
    /// Stores the device id and requests the icon's items.
    void firstRequestAd(const std::string& deviceId);
    /// The next item with icon files, in rotation; index -1 when there is none.
    IconStbiPathData getNextIconPath();
    pz::Json getAdResData();
    VorlundAd* getVorlundAd() const { return _ad.get(); }
    int getCurShowAdIndex() const { return _iconIndex; }
    void showAd();
    void clickAd();
    void closeAd() {}

private:
    int _iconIndex = -1;
    std::unique_ptr<VorlundAd> _ad;
};
