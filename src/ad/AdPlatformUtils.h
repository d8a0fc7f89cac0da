/// The calls into the Java ad bridge, whose static methods initialise the networks and load, show and bid on ad
/// units by key. The bridge keeps no state; a Java method that cannot be found is logged by the engine's JNI
/// helper and the call does nothing (false and empty texts for the answers).
#pragma once

#include <string>

namespace ad {

class AdPlatformUtils {
public:
    /// The Java class of the ad bridge.
    static constexpr const char* kJavaClass = "com/facebook/appevents/a/AdUtils";

    static void init(const std::string& adId, const std::string& adKey, int adType);
    static void initPlatformAdpters(int platform, const std::string& appId);
    static void initPlatformAdpters(int platform, const std::string& appId, const std::string& extra);
    static void preInit_vungle(const std::string& first, const std::string& second);
    static void preload(const std::string& adKey);
    static bool isReady(const std::string& adKey);
    static void show(const std::string& adKey);
    /// No Java method of its own: the same "show" as interstitials.
    static void showVideo(const std::string& adKey);
    /// Asks Java "show", like interstitials and videos do.
    static void showBanner(const std::string& adKey);
    static void showWithAlpha(const std::string& adKey, float alpha);
    /// Make an already shown banner view visible or hidden (Java "showBanner" and "hideBanner").
    static void visibleShowBanner(const std::string& adKey);
    static void visibleHideBanner(const std::string& adKey);
    static void nativeAdShow(const std::string& adKey);
    static void nativeAdClicked(const std::string& adKey);
    static void nativeAdClosed(const std::string& adKey);
    static void nativeAdChoiceClicked(const std::string& adKey);
    static std::string getNativeAdContent(const std::string& adKey);
    static std::string getFacebookAdCacheDir();
    static void bidQueryPrice(const std::string& key);
    static void bidNotifyWin(const std::string& key, float price);
    static void bidNotifyLoss(const std::string& key, float price);
    static void destructCallback(const std::string& key);
    /// On the engine's native-view class rather than the ad bridge.
    static void setNativeMediaViewFrame(int a, int b, int c, int d);
};

}  // namespace ad
