/// The game controller: first-launch facts, the loading scene and its buttons, the SDK and ad start, and what
/// happens when loading ends.
#include "app/WXController.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "ad/AdUtils.h"
#include "ad/GameADController.h"
#include "app/BuildSettings.h"
#include "app/StartGame.h"
#include "app/TembrilABTest.h"
#include "app/WXLoadingView.h"
#include "engine/core/Application.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "gemGame/board/obExplodeNode.h"
#include "gemGame/rules/GameData.h"
#include "kelream/SceneEntry.h"
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/Privacy/VorlundPrivacy.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"

namespace {

constexpr const char* kStartButton = "btnStart";
constexpr const char* kPrivacyStatusButton = "btnPPStatus";
constexpr const char* kPrivacyPolicyButton = "btnPrivacyPolicy";
constexpr const char* kStatusIcon = "icon1";
constexpr const char* kEndSequence = "end";
constexpr const char* kPrivacyLinkSetting = "link.privacy";
constexpr int kReviveVideo = 1;

std::string privacyPolicyAddress() {
    return BuildSettings::current().get(kPrivacyLinkSetting);
}

/// A member button of the loading layer, or null with a log line: the screen then goes on without it.
QCoreLayer* loadingButton(WXLoadingView* view, const char* name) {
    QCoreLayer* button = view->getMember<QCoreLayer>(name);
    if (!button) engine::log("WXController: the loading scene has no button %s", name);
    return button;
}

}  // namespace

// A stored 0 stands for "not recorded yet". Each fact has its own test, so later launches keep the
// first values and a single missing fact can still be filled in.
void WXController::initAdSDK_NoSendDataToSever() {
    VorlundFile* file = VorlundFile::getInstance();
    if (file->getFirstLaunchMin() == 0) file->saveCurTimeToFirstLaunchMin();
    if (file->getFirstLaunchSec() == 0) file->saveCurTimeToFirstLaunchSec();
    if (file->getFirstVersionCode() == 0) file->saveFirstVersionCode();
}

// The loading sheet is registered before the scene file is read, so that its frames are there when
// the nodes are made. The cast gives null both when the file does not load and when its root is
// another type. In either case an empty scene runs and the SDK still starts, but no finish
// callback is set, so `startMainGame` is not reached through loading.
void WXController::startLoadingGame() {
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kLoadingSheet);
    engine::Scene* scene = engine::Scene::create();
    auto* view = dynamic_cast<WXLoadingView*>(pz::stb::loadFromSTB(WXLoadingView::kSceneFile, nullptr));
    if (view) {
        scene->addChild(view);
    } else {
        engine::log("WXController: %s did not load", WXLoadingView::kSceneFile);
    }
    engine::Director::getInstance()->runWithScene(scene);
    _loading = view;
    if (view) wireLoadingView(view);
    initAdSDK();
}

// The resource list and the finish callback must be in place before the layer's `onEnter`, which
// starts loading once and does not read the list again. With an empty list loading would end at
// once.
void WXController::wireLoadingView(WXLoadingView* view) {
    view->setProLoadRes({kGameSheet, kCellSheet});
    // The callback is stored in the view itself, so it holds the view weakly; a strong reference
    // would make the view keep itself alive. The controller is captured as a plain pointer and
    // must outlive the layer.
    engine::WeakPtr<WXLoadingView> weakView(view);
    view->_finishCallback = [this, weakView] {
        // The explosion effects are cached before the launch interstitial is asked for, and the
        // closing animation comes last. The view is looked up again only then, because it may be
        // gone by that time.
        cacheAllBombEfxs();
        startMainGame();
        if (WXLoadingView* loading = weakView.get()) loading->playAnimation(kEndSequence, nullptr, false);
    };
    // The start button is not re-armed: the game opens once, however often it is tapped.
    if (QCoreLayer* start = loadingButton(view, kStartButton)) {
        start->_ownerCallback = [](QCoreLayer*, int) { GoToTembrilGameScene(0); };
    }
    if (QCoreLayer* status = loadingButton(view, kPrivacyStatusButton)) {
        showPrivacyStatus(status);
        status->_ownerCallback = [this](QCoreLayer* button, int) {
            // A tap leaves the button disarmed, so a button meant for repeated use has to allow
            // the next click itself.
            button->_clickAllowed = true;
            GameData* data = GameData::SharedData();
            // Flips between 0 and 1, which holds only while the stored value is one of the two.
            // The change is saved before the icon is redrawn from the same record.
            data->privacyTicked = 1 - data->privacyTicked;
            data->saveFile();
            showPrivacyStatus(button);
        };
    }
    if (QCoreLayer* policy = loadingButton(view, kPrivacyPolicyButton)) {
        policy->_ownerCallback = [](QCoreLayer* button, int) {
            button->_clickAllowed = true;
            engine::Application::instance().openURL(privacyPolicyAddress());
        };
    }
}

void WXController::showPrivacyStatus(QCoreLayer* button) {
    // Only an exact 1 counts as ticked; any other value shows the "off" icon.
    const bool on = GameData::SharedData()->privacyTicked == 1;
    button->setPzSpriteFrame(kStatusIcon, on ? kPrivacyOnIcon : kPrivacyOffIcon);
}

void WXController::initAdSDK() {
    // The controller passes itself as the delegate, so it has to live as long as the SDK may call
    // back. The group must already be set by `initABTest`; before that it would be 0.
    VorlundSdk::getInstance()->init(this, g_TBTest.getGTUserGroup(), g_TBTest.getGTUserGroup());
    ad::AdUtils::shared()->setOnResumePage(g_cst.adBack);
    VorlundTableViewAdController::getInstance()->init(kTableAdPlacement);
    VorlundSdk::getInstance()->requestDeviceId();
    GameADController* ads = GameADController::getInstance();
    ads->preloadLaunch();
    ads->preloadVideo(kReviveVideo);
}

// The privacy module gets its address before the prompt is scheduled, since the delayed call uses
// the same singleton. The delay lets the launch interstitial be requested first. The lambda
// captures nothing, and the controller serves only as the timer's target.
void WXController::startMainGame() {
    GameADController::getInstance()->showLaunch();
    VorlundPrivacy::getInstance()->init(privacyPolicyAddress());
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->scheduleOnce([](float) { VorlundPrivacy::getInstance()->showPrivacy(); }, this, kPrivacyDelay,
                            kPrivacyKey);
}

// The key goes on unchanged to the house-ad layer; the open and close callbacks do nothing.
void WXController::vorlundInterstitialAdCallback(std::string key) {
    KelAdLayerController::getInstance()->openCallbackAdLayer(key);
}

// A console check of the normal distribution: 50 raw samples, then a histogram of 30000 with mean
// 15 and deviation 2.5. The generator has its default seed, so every run of the same build prints
// the same numbers.
void WXController::test1() {
    constexpr int kSamples = 50;
    constexpr int kHistogramSamples = 30000;
    constexpr int kBins = 30;
    constexpr int kSamplesPerStar = 300;
    std::default_random_engine generator;
    std::normal_distribution<double> distribution(15.0, 2.5);
    for (int i = 0; i < kSamples; ++i)
        std::printf("%f\n", distribution(generator));
    std::vector<int> bins(kBins, 0);
    for (int i = 0; i < kHistogramSamples; ++i) {
        const double value = distribution(generator);
        // The range test keeps the index within 0 to 29. A sample of 17.8 goes to bin 17 and one
        // of 30.0 is dropped. Without the lower test, -0.5 would be cut to 0 and counted in the
        // first bin.
        if (value >= 0.0 && value < kBins) ++bins[static_cast<int>(value)];
    }
    for (int bin = 0; bin < kBins; ++bin) {
        // Whole-number division sets the bar's length: 4760 samples give 15 stars, and fewer than
        // 300 give none. The log line below still shows the exact count.
        std::printf("%2d-%2d: %s\n", bin, bin + 1, std::string(bins[bin] / kSamplesPerStar, '*').c_str());
        engine::log("%d", bins[bin]);
    }
}
