/// The SDK's start-up and life cycle, and the game's callback interface for what the SDK's ads and the Java
/// side report.
#pragma once

#include <string>

/// What the game implements to hear of the house-ad message from the Java side, of full-screen ads opening and
/// closing, and of the first banner shown. Every operation does nothing unless overridden.
class VorlundDelegate {
public:
    virtual ~VorlundDelegate() = default;
    virtual void vorlundInterstitialAdCallback(std::string message) { (void)message; }
    virtual void vorlundInterstitialAdOpen() {}
    virtual void vorlundInterstitialAdClose() {}
    virtual void bannerFirstShowCallback() {}
};

class VorlundSdk {
public:
    static VorlundSdk* getInstance();

    /// Starts the SDK's services in their fixed order with the game's delegate, level type and user group.
    void init(VorlundDelegate* delegate, int levelType, int userGroup);
    /// The delegate given to init; null before.
    VorlundDelegate* getVorlundDelegate();
};
