/// The one place that opens, reports and closes the house full-screen ad: it loads an item's resources, has the
/// full-screen layer built over the running scene, reports show and click, tells whoever asked for the ad, and
/// releases the resources and brings the banner back when the ad closes.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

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

class KelAdLayerController : public engine::Ref {
public:
    /// The key of the pending opening's timer.
    static constexpr const char* kOpenTimer = "openInterstitialAdLayer";
    static constexpr float kOpenDelaySeconds = 0.1f;
    /// Told to a mediation unit whose ad could not be put on screen.
    static constexpr const char* kShowFailedMessage = "Vorlund layer could not be shown";

    static KelAdLayerController* getInstance();

    /// Opens an item of the placement; the adapter, when given, hears of show, click and close.
    void openInterstitialAdLayer(VorlundAdType kind, VorlundAd* ad, int itemIndex, ad::AdAdapterVorlund* adapter);
    /// Switches the current request to another item of the same placement.
    void changeInterstitialAdIndexLayer(int itemIndex);
    void open();
    void cacheAdRes();
    void removeAdRes();
    void showInterstitial();
    void clickInterstitial();
    void closeInterstitial();
    /// Opens the item of an icon of the game-over icon list.
    void openTableViewAdLayer(int cellIndex);
    /// Opens the house interstitial registered under the key, when it has a showable item.
    void openCallbackAdLayer(const std::string& key);
    void openIconAdLayer();

    VorlundAd* getVorlundAd() const { return _ad; }
    int getCurAdIndex() const { return _index; }
    VorlundAdType getKind() const { return _kind; }
    /// Whether an accepted opening is waiting for its timer or on screen.
    bool isBusy() const { return _state != State::Idle; }
    /// The layer went away with its scene, not by its own close nor by an item switch.
    void onLayerLost();

private:
    enum class State { Idle, Pending, Showing };

    KelAdLayerController() = default;
    void failOpening();

    pz::Json _resources;
    VorlundAdType _kind = VorlundAdTypeInterstitial;
    VorlundAd* _ad = nullptr;
    ad::AdAdapterVorlund* _adapter = nullptr;
    int _index = 0;
    // The ids of the item as it was opened; the list may change while the ad is on screen.
    std::string _productId;
    std::string _adsId;
    State _state = State::Idle;
};
