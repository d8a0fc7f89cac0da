/// The one object that joins the start-up to the SDK, the ads and the first game scene: it records the
/// first-launch facts, shows and wires the loading scene, starts the SDK and the ad preloads while loading runs,
/// and at the end of loading shows the launch interstitial and then the privacy prompt. It is also the game's
/// answer to the SDK's callbacks.
#pragma once

#include <string>

#include "app/WXLoadingView.h"
#include "engine/core/Ref.h"
#include "sdk/VorlundSdk.h"

class QCoreLayer;
class WXLoadingView;

class WXController : public VorlundDelegate {
public:
    /// The resource list the loading scene is given.
    static constexpr const char* kGameSheet = "pGame.plist";
    static constexpr const char* kCellSheet = "wx_cells.plist";
    static constexpr const char* kLoadingSheet = "pLoading.plist";
    /// The scheduler key and delay of the privacy prompt after loading.
    static constexpr const char* kPrivacyKey = "20211109_110208_000001";
    static constexpr float kPrivacyDelay = 0.1f;
    /// The house-ad placement of the game-over icon table.
    static constexpr const char* kTableAdPlacement = "221";
    static constexpr const char* kPrivacyOnIcon = "gem7070_privacyPolicy_on.png";
    static constexpr const char* kPrivacyOffIcon = "gem7070_privacyPolicy_off.png";

    ~WXController() override = default;

    /// Stores the first-launch minute, second and version code where none is stored; sends nothing.
    void initAdSDK_NoSendDataToSever();
    /// Shows the loading scene, wires its buttons and starts the SDK. Once.
    void startLoadingGame();
    /// Starts the SDK and the ad preloads.
    void initAdSDK();
    /// The end of loading: the launch interstitial, the privacy module, and the prompt 0.1 s later.
    void startMainGame();

    void vorlundInterstitialAdCallback(std::string key) override;
    void vorlundInterstitialAdOpen() override {}
    void vorlundInterstitialAdClose() override {}

    void test1();
    void test2() {}
    void setDebugInfo(const std::string&) {}

    /// The loading layer shown by `startLoadingGame`, while it lives.
    WXLoadingView* loadingView() const { return _loading.get(); }

private:
    void wireLoadingView(WXLoadingView* view);
    static void showPrivacyStatus(QCoreLayer* button);

    engine::WeakPtr<WXLoadingView> _loading;
};
