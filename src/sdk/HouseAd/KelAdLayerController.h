/// The one place that opens, reports and closes the house full-screen ad.
#pragma once

#include <string>

namespace ad {
class AdAdapterVorlund;
}
class VorlundAd;

/// The kind of a house full-screen ad.
enum VorlundAdType : int {
    VorlundAdTypeInterstitial = 0,
    VorlundAdTypeMapIcon = 1,
    VorlundAdTypeTableView = 2,
};

class KelAdLayerController {
public:
    static KelAdLayerController* getInstance();

    /// Opens an item of the placement; the adapter, when given, hears of show, click and close.
    void openInterstitialAdLayer(VorlundAdType kind, VorlundAd* ad, int itemIndex, ad::AdAdapterVorlund* adapter);
    /// Opens the house interstitial registered under the key when it has a showable item.
    void openCallbackAdLayer(const std::string& key);
};
