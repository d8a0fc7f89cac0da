/// Decides whether a return from the background deserves the resume ad: not when an SDK screen or an ad sent
/// the app away, and not while a house full-screen ad is up.
#pragma once

#include "engine/core/Ref.h"

namespace ad {

class AdConditionGameResume : public engine::Ref {
public:
    /// Created on first use, never destroyed.
    static AdConditionGameResume* shared();

    void setOnPauseState(bool paused) { _pauseState = paused; }
    bool getOnPauseState() const { return _pauseState; }

    /// The coming trip to the background is the SDK's doing: its return shows no resume ad.
    void resumeBySdk();
    /// Back in the foreground: the next trip counts as the player's again.
    void onResume();
    /// The player left by themselves and no house full-screen ad is up.
    bool isResumeCanShow() const;

    /// Set while a house full-screen ad is up; its users set and clear it directly.
    bool isNativeAdShowing = false;

private:
    AdConditionGameResume();

    bool _userLeft = true;
    bool _pauseState = false;
};

}  // namespace ad
