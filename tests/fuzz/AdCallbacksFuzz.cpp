// Fuzzes the ad layer with what comes from outside it: the server's "ad" object and the Java side's reports in
// any order and at any time. An input is the object's JSON text, a NUL byte, then one byte per step: a report
// of a unit or bidder (the Java side's natives, in any order), time passing, or a request of the game. Each
// request's callback must run at most once: a revive hears one outcome, and a reward never follows its end.
#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdUtils.h"
#include "ad/GameADController.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Scene.h"
#include "util/Json.h"

namespace {

constexpr double kStart = 1798545600;
constexpr float kFrameSeconds = 1.0f / 60;
/// After the steps, long enough for every time-out and parking to end.
constexpr float kSettleSeconds = 200;
constexpr size_t kMaxSteps = 512;

/// An "ad" object the fuzzer starts from when the text part is no object.
const char* const kFallbackAd = R"({"platform_ids":[{"p":0,"aid":"a"}],"global":{"showGap":0,"bci":30},
 "banners":{"pools":{"admob":{"b1":1}},"pools_load_strategy":{"admob":{"root":"b1","strategy":{"b1":{"platform":"admob"}}}},
  "bidders":{"facebook":{"fbb":0}},"pages":{"banner":{"ctrl":{},"pools":["admob","facebook"]}}},
 "interstitials":{"pools":{"admob":{"i1":1,"i2":2}},"pools_load_strategy":{"admob":{"root":"i1","strategy":{
   "i1":{"platform":"admob","fail":1,"fail_next":"i2","suc":1,"suc_next":"i2"},"i2":{"platform":"admob","fail":1,"fail_next":"i1"}}}},
  "bidders":{"pangle":{"pgi":0}},"pages":{"Before":{"ctrl":{},"pools":["admob","pangle"]},"After":{"ctrl":{},"pools":["admob"]}}},
 "videos":{"pools":{"admob":{"v1":1}},"pools_load_strategy":{"admob":{"root":"v1","strategy":{"v1":{"platform":"admob"}}}},
  "bidders":{"pangle":{"pgv":0}},"pages":{"revive":{"ctrl":{},"pools":["admob","pangle"]}}}})";

void fail(const char* what) {
    std::fprintf(stderr, "ad fuzz: %s\n", what);
    std::abort();
}

void runFor(float seconds) {
    for (float left = seconds; left > 0; left -= 0.5f)
        engine::Director::getInstance()->mainLoop(left < 0.5f ? left : 0.5f, false);
}

/// Counts the outcomes of requests in a ring of slots, without allocating (the fuzzer counts allocations left
/// at the end of an input as leaks). A callback that outlives its input finds its slot by slot and generation; a
/// slot reused since cannot be checked any more.
struct Outcomes {
    uint64_t generation = 0;
    int calls = 0;
};
constexpr size_t kSlots = 4096;
Outcomes gSlots[kSlots];
uint64_t gNextRequest = 0;

/// Starts counting a request; the returned function counts one outcome and stops the run at a second.
auto newRequest(const char* what) {
    const uint64_t request = ++gNextRequest;
    Outcomes& slot = gSlots[request % kSlots];
    slot.generation = request;
    slot.calls = 0;
    return [request, what] {
        Outcomes& mine = gSlots[request % kSlots];
        if (mine.generation == request && ++mine.calls > 1) fail(what);
    };
}

void report(ad::AdAdapter* unit, int kind, uint8_t argument) {
    switch (kind) {
        case 0: unit->sdkCallbackOnAdStartLoading(); break;
        case 1: unit->sdkCallbackOnAdLoaded(); break;
        case 2: unit->sdkCallbackOnAdLoadError((argument & 1) != 0, "fuzz"); break;
        case 3: unit->sdkCallbackOnSdkAdContinue(); break;
        case 4: unit->sdkCallbackOnAdShow(); break;
        case 5: unit->sdkCallbackOnAdClicked(); break;
        case 6: unit->sdkCallbackOnAdClosed(); break;
        case 7: unit->sdkCallbackOnAdVideoAdRewardGot(); break;
        default: unit->sdkCallbackChangeLoadedState2Failed(); break;
    }
}

void price(ad::AdBidder* bidder, int kind, uint8_t argument) {
    switch (kind) {
        case 0: bidder->nativeCallbackOnPriceReady(static_cast<float>(argument) / 16 - 1); break;
        case 1: bidder->nativeCallbackOnPriceError("fuzz"); break;
        default: bidder->nativeCallbackOnFacebookGotEncryptCPM("fuzz"); break;
    }
}

void request(int kind) {
    switch (kind) {
        case 0: {
            auto count = newRequest("a revive heard two outcomes");
            GameADController::showVideo(0, [count](int) { count(); });
            break;
        }
        case 1:
        case 2: GameADController::showGameXer(kind - 1, newRequest("an interstitial's callback ran twice")); break;
        case 3: (void)GameADController::hasVideo(0); break;
        case 4: ad::AdUtils::shared()->onPause(); break;
        case 5: ad::AdUtils::shared()->onResume(); break;
        default: break;
    }
}

/// A run configures the ad layer once, and units and bidders keep their listeners for the whole run. Between
/// inputs the layer is configured again, so every unit and bidder first forgets the listeners, callbacks and
/// timers of the last configuration, whose pools and auctions then go; a fresh process would have none.
void forgetLastConfiguration() {
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    for (const auto& [key, unit] : ad::AdAdapterFactory::getInstance()->getAdapters()) {
        unit->preloadListener = nullptr;
        unit->interstitialListener = nullptr;
        unit->videoListener = nullptr;
        if (auto* banner = dynamic_cast<ad::AdAdapterBanner*>(unit)) banner->bannerListener = nullptr;
        scheduler->unscheduleAllForTarget(unit);
        if (ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder(key)) {
            bidder->preloadListener = nullptr;
            bidder->bannerListener = nullptr;
            bidder->interstitialListener = nullptr;
            bidder->videoListener = nullptr;
            bidder->priceCallback = nullptr;
            bidder->state = ad::INIT;
            scheduler->unscheduleAllForTarget(bidder);
        }
    }
}

std::vector<std::string> keysOf(const std::unordered_map<std::string, ad::AdAdapter*>& units) {
    std::vector<std::string> keys;
    for (const auto& [key, unit] : units)
        keys.push_back(key);
    return keys;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    char folder[] = "/tmp/tembril-ad-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) fail("no data folder");
    setenv("TEMBRIL_DATA_DIR", folder, 1);
    engine::FileUtils::getInstance()->setWritablePath(folder);
    engine::Clock::instance().setFixed(kStart);
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::Director::getInstance()->mainLoop(kFrameSeconds, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const size_t split = input.find('\0');
    const std::string text = input.substr(0, split);
    const std::string steps = split == std::string::npos ? std::string() : input.substr(split + 1);

    std::string error;
    pz::Json adObject = pz::Json::parse(text, error);
    if (!adObject.is_object()) adObject = pz::Json::parse(kFallbackAd);
    forgetLastConfiguration();
    ad::AdUtils::shared()->initAdUitls(pz::Json(pz::Json::object{{"ad", adObject}}));

    const std::vector<std::string> keys = keysOf(ad::AdAdapterFactory::getInstance()->getAdapters());
    for (size_t i = 0; i + 1 < steps.size() && i / 2 < kMaxSteps; i += 2) {
        const uint8_t step = static_cast<uint8_t>(steps[i]);
        const uint8_t argument = static_cast<uint8_t>(steps[i + 1]);
        const int action = step >> 4;
        const int kind = step & 0x0f;
        if (action < 9 && !keys.empty()) {
            // Reports for keys the configuration named; the bidder of a key, where there is one, hears prices.
            const std::string& key = keys[argument % keys.size()];
            if (action < 8) {
                report(ad::AdAdapterFactory::getInstance()->getAdapter(key), kind, argument);
            } else if (ad::AdBidder* bidder = ad::AdBidderFactory::getInstance()->getBidder(key)) {
                price(bidder, kind, argument);
            }
        } else if (action < 13) {
            runFor(static_cast<float>(argument) / 8);
        } else {
            request(kind);
        }
    }
    runFor(kSettleSeconds);
    return 0;
}
