// Fuzzes the ad layer with what reaches it from outside: the server's "ad" object, then any order of the Java
// side's reports (loads, errors, shows, clicks, closes, rewards, prices), of the game's requests and of time.
// Nothing may crash, and every show request of the game hears at most one outcome.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "ad/GameADController.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Ref.h"
#include "util/Json.h"

namespace {

constexpr double kStart = 1772366400;
constexpr float kFrame = 1.0f / 60;
const char* const kPages[] = {"Before", "After", "lanuch", "back", "revive", "banner", "nowhere"};

enum Op : uint8_t {
    kLoaded,
    kLoadError,
    kStartLoading,
    kContinue,
    kLoadedToFailed,
    kShow,
    kClick,
    kClose,
    kReward,
    kPriceReady,
    kPriceError,
    kPauseByAd,
    kFrames,
    kBackgroundTrip,
    kShowVideo,
    kShowInterstitial,
    kHasVideo,
    kLevelStart,
    kPreloadAll,
    kOpCount
};

std::vector<std::string> unitKeys() {
    std::vector<std::string> keys;
    for (const auto& [key, unit] : ad::AdAdapterFactory::getInstance()->getAdapters())
        keys.push_back(key);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// A fresh process reads its configuration once; here one process reads many. Units and bidders live on, so
// the listeners of the previous configuration (its pool walks and auctions) are forgotten as a new start would.
void forgetListeners() {
    for (const auto& [key, unit] : ad::AdAdapterFactory::getInstance()->getAdapters()) {
        unit->preloadListener = nullptr;
        if (ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder(key))
            bidder->preloadListener = nullptr;
    }
}

void runFrames(int count) {
    for (int i = 0; i < count; ++i) {
        engine::Director::getInstance()->mainLoop(kFrame, false);
    }
}

struct Outcomes {
    int heard = 0;
};

void expectOnce(const std::shared_ptr<Outcomes>& outcomes) {
    if (++outcomes->heard > 1) {
        std::fprintf(stderr, "a show request heard more than one outcome\n");
        std::abort();
    }
}

void step(uint8_t op, uint8_t argument, const std::vector<std::string>& keys) {
    const std::string key = keys.empty() ? std::string("none") : keys[argument % keys.size()];
    ad::AdAdapter* unit = ad::AdAdapterFactory::getInstance()->getAdapter(key);
    ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder(key);
    const std::string page = kPages[argument % (sizeof kPages / sizeof kPages[0])];
    switch (op % kOpCount) {
        case kLoaded:
            if (unit) unit->sdkCallbackOnAdLoaded();
            break;
        case kLoadError:
            if (unit) unit->sdkCallbackOnAdLoadError(argument & 1, "fuzz");
            break;
        case kStartLoading:
            if (unit) unit->sdkCallbackOnAdStartLoading();
            break;
        case kContinue:
            if (unit) unit->sdkCallbackOnSdkAdContinue();
            break;
        case kLoadedToFailed:
            if (unit) unit->sdkCallbackChangeLoadedState2Failed();
            break;
        case kShow:
            if (unit) unit->sdkCallbackOnAdShow();
            break;
        case kClick:
            if (unit) unit->sdkCallbackOnAdClicked();
            break;
        case kClose:
            if (unit) unit->sdkCallbackOnAdClosed();
            break;
        case kReward:
            if (unit) unit->sdkCallbackOnAdVideoAdRewardGot();
            break;
        case kPriceReady:
            if (bidder) bidder->nativeCallbackOnPriceReady(static_cast<float>(argument) / 16);
            break;
        case kPriceError:
            if (bidder) bidder->nativeCallbackOnPriceError("fuzz");
            break;
        case kPauseByAd: ad::AdConditionGameResume::shared()->resumeBySdk(); break;
        case kFrames:
            engine::Clock::instance().advance(0);
            runFrames(1 + argument % 16 * 30);
            break;
        case kBackgroundTrip:
            ad::AdUtils::shared()->onPause();
            ad::AdUtils::shared()->onResume();
            break;
        case kShowVideo: {
            auto outcomes = std::make_shared<Outcomes>();
            GameADController::showVideo(0, [outcomes](int) { expectOnce(outcomes); });
            break;
        }
        case kShowInterstitial: {
            auto outcomes = std::make_shared<Outcomes>();
            ad::AdUtils::shared()->getInterstitialController()->show(page, [outcomes] { expectOnce(outcomes); });
            break;
        }
        case kHasVideo: (void)ad::AdUtils::shared()->getVideoController()->hasVideo(page); break;
        case kLevelStart:
            ad::AdUtils::shared()->getBannerController()->onLevelStartCheckIsShowOnlyInLevelReady();
            break;
        case kPreloadAll: {
            ad::AdPreloader* preloaders[] = {ad::AdUtils::shared()->getBannerController()->getPreloader(),
                                             ad::AdUtils::shared()->getInterstitialController()->getPreloader(),
                                             ad::AdUtils::shared()->getVideoController()->getPreloader()};
            // The pass itself, without asking the (absent) Java layer about the network.
            if (ad::AdPreloader* preloader = preloaders[argument % 3]) preloader->_preloadAll();
            break;
        }
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Clock::instance().setFixed(kStart);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const size_t jsonLength = std::min<size_t>(size - 2, data[0] | (data[1] << 8));
    const std::string text(reinterpret_cast<const char*>(data + 2), jsonLength);
    const pz::Json adObject = pz::Json::parse(text);
    forgetListeners();
    ad::AdUtils::shared()->initAdUitls(pz::Json(pz::Json::object{{"ad", adObject}}));
    const std::vector<std::string> keys = unitKeys();
    for (size_t at = 2 + jsonLength; at + 1 < size; at += 2)
        step(data[at], data[at + 1], keys);
    runFrames(2);
    engine::AutoreleasePool::current().drain();
    return 0;
}
