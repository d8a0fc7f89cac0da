/// The jigsaw scenes' ad placements: interstitials at named pages, the picture wall's rewarded video, the
/// once-per-run launch interstitial and the delayed interstitial after a finished jigsaw.
#pragma once

#include <functional>
#include <string>

/// Loading is automatic in the ad layer: these ask it for nothing.
void preloadInterstitialAd(const std::string& page);
void preloadVideoAd(const std::string& page);
/// Always true.
bool shouldPreloadBeforeAd();

bool hasInterstitialAd(const std::string& page);
/// The callback runs when the interstitial closes or fails; `preloadAfter` only reaches the no-op preload.
void showInterstitialAd(const std::string& page, const std::function<void()>& callback, bool preloadAfter);
/// An interstitial at "After" without callback; always true.
bool showAdReturnIsButtonValid(const std::string& text);

/// Counts a due display for page + "Stat", then answers whether a video is ready.
bool hasVideoAd(const std::string& page);
/// With a ready video: shows it, counting a success for page + "Stat" at the reward. Without: only onNoVideo.
void showVideoAd(const std::string& page, const std::function<void()>& onNoVideo, const std::function<void()>& onReward,
                 const std::function<void()>& onClose, bool preloadAfter);

/// A launch interstitial for the page, once per run, polled every 0.2 s for up to 15 s.
void checkGameLaunchAd(bool enabled, const std::string& page);
/// After `delay` seconds, an interstitial at "Before" when `before`, else at "After"; nothing when not enabled.
void dealShowOverFb(bool enabled, float delay, bool before);
