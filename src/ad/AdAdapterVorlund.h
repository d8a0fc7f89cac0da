/// The house-ad unit: the maker's own interstitials are not loaded through any network. The unit asks the
/// house-ad controller whether an interstitial with resources is at hand and shows it with the house
/// full-screen presenter, which reports show, click and close back to the unit as the Java side would.
#pragma once

#include "ad/AdAdapter.h"

namespace ad {

class AdAdapterVorlund : public AdAdapter {
public:
    static constexpr const char* kNoFillMessage = "Vorlund No Fill";
    static constexpr const char* kSwitchedOffMessage = "Vorlund was set not to show";
    /// Said when the house interstitial has gone, or no item of it has resources left, at show time.
    static constexpr const char* kNothingToShowMessage = "Vorlund has nothing to show";

    ~AdAdapterVorlund() override;
    /// The `ready` flag alone; the house ad does not go stale.
    bool isReady() override;
    /// Answers before it returns: loaded when an interstitial with resources is at hand, else "Vorlund No Fill".
    void preload(AdPreloadListener* listener) override;
    using AdAdapter::preload;
    void show(AdIntersitialShowListener* listener) override;
    using AdAdapter::show;
    /// House ads serve no rewarded video: clears `ready` and reports the reward as cancelled at once.
    void showVideo(AdVideoShowListener* listener) override;
    using AdAdapter::showVideo;

    /// House ads are on and the key's interstitial has valid resource data.
    bool isHasAd();

    bool ready = false;

private:
    friend class AdAdapter;
    AdAdapterVorlund() = default;
};

}  // namespace ad
