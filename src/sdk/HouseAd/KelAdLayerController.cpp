/// Opening, reporting and closing the house full-screen ad, and the caching of an item's resources.
///
/// An accepted opening owes its asker exactly one ending: a close once the ad was on screen, or a show failure
/// when it never got there. The state below keeps that promise through item switches, displacing requests,
/// unreadable layouts and scenes that take the layer away.
#include "sdk/HouseAd/KelAdLayerController.h"

#include <new>

#include "ad/AdAdapterVorlund.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdListeners.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "analytics/KelGoogleAnalytics.h"
#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundSdk.h"
#include "sdk/layer/KelInterstitialAdLayer.h"

namespace {

// Positions of the resource description.
enum ResourcePosition : size_t { kFolder = 0, kSheets = 1, kPictures = 2, kSounds = 3, kTextures = 4 };

/// Runs `use` on every text of the array at `position`; other types load and release nothing.
template <class Use>
void forEachName(const pz::Json& resources, ResourcePosition position, Use use) {
    const pz::Json& names = resources[position];
    if (!names.is_array()) return;
    for (const pz::Json& name : names.array_items())
        if (name.is_string()) use(name.string_value());
}

engine::TextureCache* textures() {
    return engine::Director::getInstance()->getTextureCache();
}

ad::AdUtilsBanner* banner() {
    return ad::AdUtils::shared()->getBannerController();
}

VorlundDelegate* delegate() {
    return VorlundSdk::getInstance()->getVorlundDelegate();
}

}  // namespace

KelAdLayerController* KelAdLayerController::getInstance() {
    static KelAdLayerController* instance = [] {
        auto* created = new (std::nothrow) KelAdLayerController();
        return created;  // kept for the whole run
    }();
    return instance;
}

void KelAdLayerController::openInterstitialAdLayer(VorlundAdType kind, VorlundAd* ad, int itemIndex,
                                                   ad::AdAdapterVorlund* adapter) {
    if (!ad) return;
    // The unit of an ad that is pending or on screen hears its close before the new request takes its place.
    if (_state != State::Idle && _adapter) {
        KelInterstitialAdLayer::dismissCurrent();
        closeInterstitial();
    }
    _kind = kind;
    _ad = ad;
    _adapter = adapter;
    changeInterstitialAdIndexLayer(itemIndex);
}

void KelAdLayerController::changeInterstitialAdIndexLayer(int itemIndex) {
    _index = itemIndex;
    if (!_resources.is_null()) removeAdRes();
    _resources = _ad ? _ad->getAdResData(itemIndex) : pz::Json();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    if (_resources.is_null()) {
        // A superseded opening that has not shown yet has nothing left to open.
        if (_state == State::Pending) {
            scheduler->unschedule(kOpenTimer, this);
            _state = State::Idle;
        }
        return;
    }
    _productId = _ad->getProductId(itemIndex);
    _adsId = _ad->getAdPlacementIdByMapIndex(itemIndex);
    if (_state == State::Idle) _state = State::Pending;
    scheduler->scheduleOnce(
        [this](float) {
            engine::Director::getInstance()->getScheduler()->unschedule(kOpenTimer, this);
            open();
        },
        this, kOpenDelaySeconds, kOpenTimer);
}

void KelAdLayerController::open() {
    const bool switching = KelInterstitialAdLayer::current() != nullptr;
    cacheAdRes();
    if (KelInterstitialAdLayer::Show()) {
        _state = State::Showing;
        kelAnalytics::KelGoogleAnalytics::getInstance()->onInternalAdInterstitialShow(
            _ad->getAdPlacementId(), _ad->getAdPlacementIdByMapIndex(_index), _index);
        return;
    }
    // The old layer of an item switch is gone already, so the ad as a whole has closed.
    if (switching) {
        closeInterstitial();
    } else {
        failOpening();
    }
}

void KelAdLayerController::failOpening() {
    VorlundTool::AdLog("KelAdLayerController_showFailed:%d", _index);
    engine::Director::getInstance()->getScheduler()->unschedule(kOpenTimer, this);
    _state = State::Idle;
    removeAdRes();
    ad::AdConditionGameResume::shared()->isNativeAdShowing = false;
    if (_adapter && _adapter->interstitialListener)
        _adapter->interstitialListener->onIntersitialAdShowFailed(kShowFailedMessage);
}

void KelAdLayerController::cacheAdRes() {
    if (_resources[kFolder].is_string()) {
        const std::string& folder = _resources[kFolder].string_value();
        VorlundTool::AdLog("KelAdLayerController_addSearchPath:%s", folder.c_str());
        engine::FileUtils::getInstance()->addSearchPath(folder, true);
    }
    forEachName(_resources, kSheets, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_addSpriteFramesWithFile:%s", name.c_str());
        engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(name);
    });
    forEachName(_resources, kPictures, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_addImage:%s", name.c_str());
        textures()->addImage(name);
    });
    forEachName(_resources, kSounds, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_preloadEffect:%s", name.c_str());
        engine::AudioEngine::preload(name);
    });
    forEachName(_resources, kTextures, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_reloadTexture:%s", name.c_str());
        // Every package uses the same names, so a cached picture of another package is replaced.
        textures()->removeTextureForKey(name);
        textures()->addImage(name);
    });
}

void KelAdLayerController::removeAdRes() {
    forEachName(_resources, kSheets, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_removeSpriteFramesFromFile:%s", name.c_str());
        engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(name);
    });
    forEachName(_resources, kPictures, [](const std::string& name) { textures()->removeTextureForKey(name); });
    forEachName(_resources, kSounds, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_unloadEffect:%s", name.c_str());
        engine::AudioEngine::uncache(name);
    });
    forEachName(_resources, kTextures, [](const std::string& name) {
        VorlundTool::AdLog("KelAdLayerController_removeTextureForKey:%s", name.c_str());
        textures()->removeTextureForKey(name);
    });
    if (_resources[kFolder].is_string()) {
        const std::string& folder = _resources[kFolder].string_value();
        engine::FileUtils* files = engine::FileUtils::getInstance();
        // The entries as they were set: setting back the resolved list would pin every relative entry to today's
        // bundle root and put the bundle root itself among them.
        std::vector<std::string> paths = files->getSearchPathsAsSet();
        for (auto path = paths.begin(); path != paths.end(); ++path) {
            if (path->find(folder) == std::string::npos) continue;
            VorlundTool::AdLog("KelAdLayerController_removeSearchPaths:%s", path->c_str());
            paths.erase(path);
            files->setSearchPaths(paths);
            break;
        }
    }
    _resources = pz::Json();
}

void KelAdLayerController::showInterstitial() {
    if (!_ad) return;
    _ad->showAd(_index);
    if (_adapter) {
        _adapter->sdkCallbackOnAdShow();
    } else {
        ad::AdConditionGameResume::shared()->isNativeAdShowing = true;
        if (VorlundDelegate* listener = delegate()) listener->vorlundInterstitialAdOpen();
    }
    if (ad::AdUtilsBanner* bannerController = banner()) bannerController->_setHide();
}

void KelAdLayerController::clickInterstitial() {
    if (!_ad) return;
    _ad->clickAdItem(_productId, _adsId);
    if (_adapter) _adapter->sdkCallbackOnAdClicked();
}

void KelAdLayerController::closeInterstitial() {
    if (_state == State::Idle || !_ad) return;
    engine::Director::getInstance()->getScheduler()->unschedule(kOpenTimer, this);
    _state = State::Idle;
    _ad->closeAd();
    if (_adapter) {
        _adapter->sdkCallbackOnAdClosed();
    } else {
        ad::AdConditionGameResume::shared()->isNativeAdShowing = false;
        if (VorlundDelegate* listener = delegate()) listener->vorlundInterstitialAdClose();
    }
    removeAdRes();
    if (ad::AdUtilsBanner* bannerController = banner()) bannerController->_setShow();
}

void KelAdLayerController::onLayerLost() {
    if (_state == State::Showing) closeInterstitial();
}

void KelAdLayerController::openTableViewAdLayer(int cellIndex) {
    VorlundAd* placement = VorlundTableViewAdController::getInstance()->getVorlund();
    if (!placement) return;
    const std::vector<IconStbiPathData> icons = placement->getIconStbiPathArray();
    if (cellIndex < 0 || cellIndex >= static_cast<int>(icons.size())) return;
    openInterstitialAdLayer(VorlundAdTypeTableView, placement, icons[cellIndex].index, nullptr);
}

void KelAdLayerController::openCallbackAdLayer(const std::string& key) {
    VorlundInterstitialAd* interstitial = VorlundAdController::getInstance()->getVorlundInterstitialAd(key);
    if (!interstitial || interstitial->getValidAdResData().is_null()) return;
    openInterstitialAdLayer(VorlundAdTypeInterstitial, interstitial, interstitial->getCurShowAdIndex(), nullptr);
}

void KelAdLayerController::openIconAdLayer() {
    VorlundIconAdController* icons = VorlundIconAdController::getInstance();
    openInterstitialAdLayer(VorlundAdTypeMapIcon, icons->getVorlundAd(), icons->getCurShowAdIndex(), nullptr);
}
