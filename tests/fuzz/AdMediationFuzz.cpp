// Fuzzes the ad layer with what reaches it from outside: the server's "ad" object, then any order of the Java
// side's reports (loads, errors, shows, clicks, closes, rewards, prices), of the game's requests and of time.
// Nothing may crash, and every show request of the game hears at most one outcome. The "ad" object comes as a
// compact tree of tagged values rather than as text, so that the runs spend their time in the ad layer and not
// in the JSON syntax (the text reader has its own tests).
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

/// Reads a value tree: a tag byte (null, integer, bool, text, array, object), then its contents. Texts and
/// containers carry a count byte; integers two little-endian bytes.
struct Reader {
    const uint8_t* data;
    size_t size;
    size_t at = 0;

    static constexpr int kMaxDepth = 8;

    size_t left() const { return size - at; }
    uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text() {
        const size_t length = std::min<size_t>(byte() % 32, left());
        std::string out(reinterpret_cast<const char*>(data + at), length);
        at += length;
        return out;
    }
    pz::Json value(int depth) {
        switch (byte() % 6) {
            case 1: {
                const int low = byte();
                return pz::Json(static_cast<int16_t>(low | (byte() << 8)));
            }
            case 2: return pz::Json((byte() & 1) != 0);
            case 3: return pz::Json(text());
            case 4: {
                pz::Json::array items;
                for (int count = byte() % 8; count > 0 && depth < kMaxDepth && left() > 0; --count) {
                    items.push_back(value(depth + 1));
                }
                return pz::Json(items);
            }
            case 5: {
                pz::Json::object members;
                for (int count = byte() % 16; count > 0 && depth < kMaxDepth && left() > 0; --count) {
                    std::string name = text();
                    members[name] = value(depth + 1);
                }
                return pz::Json(members);
            }
            default: return pz::Json();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Clock::instance().setFixed(kStart);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader reader{data, size};
    const pz::Json adObject = reader.value(0);
    forgetListeners();
    ad::AdUtils::shared()->initAdUitls(pz::Json(pz::Json::object{{"ad", adObject}}));
    const std::vector<std::string> keys = unitKeys();
    while (reader.left() >= 2) {
        const uint8_t op = reader.byte();
        step(op, reader.byte(), keys);
    }
    runFrames(2);
    engine::AutoreleasePool::current().drain();
    return 0;
}
