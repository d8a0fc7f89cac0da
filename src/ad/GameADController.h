/// The game's side of the ad layer: the line game's and app shell's placements ("lanuch", "Before", "After" and
/// the "revive" rewarded video) and, in GameAdFunctions.h, the jigsaw scenes' free functions.
#pragma once

#include <functional>

namespace engine {
class Scene;
}  // namespace engine

class GameADController {
public:
    /// Page names; "lanuch" is spelled so in every configuration.
    static constexpr const char* kPageAfter = "After";
    static constexpr const char* kPageBefore = "Before";
    static constexpr const char* kPageLaunch = "lanuch";
    static constexpr const char* kPageRevive = "revive";
    /// The launch interstitial waits at most this long over the whole run, polling at the tick below.
    static constexpr float kLaunchWaitLimitSeconds = 15.0f;
    static constexpr float kLaunchPollSeconds = 0.2f;
    static constexpr const char* kLaunchTimerKey = "gameluanchAd";

    /// The controller, created on first use and never destroyed.
    static GameADController* getInstance();

    /// Loading is automatic in the ad layer: the preload calls ask it for nothing.
    static void preloadLaunch();
    static void preloadVideo(int kind);
    static void preloadGameXer(int kind);

    /// Shows the launch interstitial, waiting for it on the running scene for up to 15 s when it is not ready.
    static void showLaunch();
    /// A rewarded video of the "revive" page is ready, whatever the kind; asking starts a preload when none is.
    static bool hasVideo(int kind);
    /// Shows the "revive" video; the callback hears exactly one outcome: 1 for the reward, 0 otherwise.
    static void showVideo(int kind, const std::function<void(int)>& callback);
    /// Page "Before" for kind 1, else "After"; answers the readiness found before the show. The callback runs
    /// when the interstitial closes or fails.
    static bool showGameXer(int kind, const std::function<void()>& callback);
    static void backToJigsawMap();
    /// After an hour of play: asks for the "revive" video, which preloads when none is ready.
    static void timeOver60min(int kind);

    /// Seconds spent waiting for the launch interstitial in this run.
    float getLaunchWait() const { return _launchWait; }

private:
    GameADController() = default;
    void _launchTick(engine::Scene* armedOn, float elapsed);

    float _launchWait = 0;
};
