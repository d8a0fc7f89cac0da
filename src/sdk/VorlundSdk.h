/// The SDK's start-up and life cycle, and the game's callback interface for what the SDK's ads and the Java
/// side report. The game's controller starts it once; the application's background and foreground handlers and
/// the level statistics call its hooks, which fan out to the SDK store, the ads and the statistics.
#pragma once

#include <sstream>
#include <string>

/// What the game implements to hear of the house-ad message from the Java side, of full-screen ads opening and
/// closing, and of the first banner shown. Every operation does nothing unless overridden.
class VorlundDelegate {
public:
    virtual ~VorlundDelegate() = default;
    // NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes the message by value.
    virtual void vorlundInterstitialAdCallback(std::string message) { (void)message; }
    virtual void vorlundInterstitialAdOpen() {}
    virtual void vorlundInterstitialAdClose() {}
    virtual void bannerFirstShowCallback() {}
};

class VorlundSdk {
public:
    /// Named play-time timers of the toolbox.
    static constexpr const char* kGameTotalTime = "GameTotalTime";
    static constexpr const char* kLevelTotalTime = "LevelTotalTime";
    /// The longest stretch of play credited at once: ten hours.
    static constexpr int kMaxCreditedSeconds = 36000;

    static VorlundSdk* getInstance();

    /// Starts the SDK's services in their fixed order with the game's delegate, level type and user group.
    void init(VorlundDelegate* delegate, int levelType, int userGroup);
    /// The delegate given to init; null before.
    VorlundDelegate* getVorlundDelegate();
    /// The user group given to init; 0 before.
    int getUserGroup() const { return _userGroup; }

    /// Asks the Java side for the device id while none is stored; it arrives later through the SDK's natives.
    void requestDeviceId();

    void setLogMode(bool on);
    bool isLogMode();
    void setIsUserBehaviorData(bool on) { _userBehaviorData = on; }
    bool isUserBehaviorData() const { return _userBehaviorData; }

    void applicationDidEnterBackground();
    void applicationWillEnterForeground();
    void levelStart(int level);
    /// `result`: 1 won, 2 failed, 3 quit. The level number is not used.
    void levelEnd(int level, int result);

    /// Asks the maker's gateway for a fresh server configuration; its parameters apply when it arrives.
    void requestConfigDataFromServer();
    /// The request's answer; public so that the answer rules can be exercised without a gateway.
    void onConfigDataAnswer(const std::string& answer);

private:
    VorlundSdk() = default;
    void sendSessionEvent();

    bool _userBehaviorData = false;
    VorlundDelegate* _delegate = nullptr;
    int _userGroup = 0;
    bool _wentToBackground = false;
};

/// The decimal text of a number as a default-formatted string stream writes it. The ads network's events build
/// their parameters with it; this is its one definition.
template <typename Number>
std::string to_string_unityonly(Number value) {
    std::ostringstream out;
    out << value;
    return out.str();
}
