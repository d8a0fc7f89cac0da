/// The game-facing ad controller: the "revive" rewarded video and the "Before"/"After" interstitials.
#pragma once

#include <functional>

class GameADController {
public:
    static GameADController* getInstance();
    /// The launch interstitial needs no preload of its own.
    void preloadLaunch();
    /// Shows the "lanuch" interstitial page when it is ready, else tries again shortly.
    void showLaunch();

    /// A rewarded video of the "revive" page is ready; kind does not change the page.
    static bool hasVideo(int kind);
    /// Records that the "revive" page wants a preload.
    static void preloadVideo(int kind);
    static void showVideo(int kind, const std::function<void(int)>& callback);
    /// Preload request for "Before" when kind is 1, else "After".
    static void preloadGameXer(int kind);
    static bool showGameXer(int kind, const std::function<void()>& callback);
    static void backToJigsawMap();
    /// After an hour of play: asks for a fresh "revive" preload when no video is ready.
    static void timeOver60min(int kind);
};
