/// A header bidder: the price side (request, answer, time-outs, verdict), the ad side (preload after a win,
/// shows) and the relay of its unit's reports. Timers are keyed by name on the bidder; arming one that is
/// still armed keeps its first deadline.
#include "ad/AdBidder.h"

#include "ad/AdAdapter.h"
#include "ad/AdAdapterBanner.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdPlatformUtils.h"
#include "adWorth/AdWorthUtils.h"
#include "analytics/LevelActionStatistics.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"

namespace ad {
namespace {

// Each waiting phase has its own timer name, so cancelling one leaves the others running.
constexpr const char* kPriceTimer = "AdBidder_queryPriceTimeOutCheck";
constexpr const char* kPreloadTimer = "AdBidder_preloadTimeOutCheck";
constexpr const char* kHangUpTimer = "AdBidder_afterHangUp120S";

/// A Facebook banner bid is a price per 120 s of display; banners are ranked per 50 s.
constexpr double kFacebookBannerSeconds = 120;
constexpr float kRankingSeconds = 50;

// Indexed by state minus INIT, so the order must follow the enum. State 3 reads index 2,
// "PRICE_READY".
const char* const kStateNames[] = {
    "INIT",          "REQUETING_PRICE", "PRICE_READY",   "AUCTION_WIN",         "AUCTION_LOSS",
    "PRELOADING_AD", "AD_READY",        "PRELOAD_ERROR", "REQUEST_PRICE_ERROR", "HANG_UP"};

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

AdBidder* AdBidder::create(AdAdapter* adapter) {
    auto* bidder = new AdBidder(adapter);
    bidder->autorelease();
    return bidder;
}

AdBidder::AdBidder(AdAdapter* unit) : adapter(unit) {}

// The timer callbacks hold a bare `this`, so none may outlive the bidder.
AdBidder::~AdBidder() {
    scheduler()->unscheduleAllForTarget(this);
}

// Returns a reference, so the empty key for a missing unit has to be a static and not a temporary.
const std::string& AdBidder::key() const {
    static const std::string kNoKey;
    return adapter != nullptr ? adapter->adId : kNoKey;
}

std::string AdBidder::getStateString() const {
    if (state < INIT || state > HANG_UP) return "";
    return kStateNames[state - INIT];
}

// HANG_UP counts as busy because the late answer may still arrive. REQUETING_PRICE does not: a
// second request then replaces the callback, while the running timer keeps its first deadline.
bool AdBidder::isPreloadingOrReady() const {
    return state == PRICE_READY || state == AUCTION_WIN || state == PRELOADING_AD || state == AD_READY ||
           state == HANG_UP;
}

void AdBidder::requestPrice(const Callback& callback) {
    if (isPreloadingOrReady()) return;  // busy: the callback is dropped
    priceCallback = callback;
    // State, callback and timer are set before the bridge is called, so even an answer given
    // during the call would find them in place.
    state = REQUETING_PRICE;
    schedulePriceTimeout();
    AdPlatformUtils::bidQueryPrice(key());
}

// Sorts the answer into three cases. With a floor of 0.5, an answer of 0 is an error, 0.3 drops
// the price to 0 and returns to INIT, and 0.5 is accepted. A floor of 0 or less switches the floor
// test off.
void AdBidder::nativeCallbackOnPriceReady(float answer) {
    price = answer;
    int32_t next = PRICE_READY;
    if (answer <= 0) {
        price = 0;
        next = REQUEST_PRICE_ERROR;
    } else if (const float floor = AdWorthUtils::getInstance()->getBidderDefaultEcpm(key());
               floor > 0 && answer < floor) {
        price = 0;
        next = INIT;
    }
    const int32_t before = state;
    state = next;
    // The late answer still counts: a good price stays in PRICE_READY for a later auction. The
    // parking timer has to go, or it would wipe that price when it fires.
    if (before == HANG_UP) {
        // Late: the callback already ran at the time-out.
        unscheduleTimer(kHangUpTimer);
        return;
    }
    unscheduleTimer(kPriceTimer);
    // Runs last, so the requester already sees the final state and price. It runs after a rejected
    // price too, since it only tells that the wait is over.
    if (priceCallback) priceCallback();
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): the interface takes the message by value.
void AdBidder::nativeCallbackOnPriceError(std::string) {
    // Must be read before the state is overwritten. A late error ends the parking early but does
    // not run the callback a second time.
    const bool late = state == HANG_UP;
    state = REQUEST_PRICE_ERROR;
    price = 0;
    if (late) {
        unscheduleTimer(kHangUpTimer);
        return;
    }
    unscheduleTimer(kPriceTimer);
    if (priceCallback) priceCallback();
}

void AdBidder::nativeCallbackOnFacebookGotEncryptCPM(std::string text) {
    encryptCPM = std::move(text);
}

// Gives up waiting after 4 s: the bidder is parked and the requester is called back with a price
// of 0, so one silent network cannot hold up the rest.
void AdBidder::queryPriceTimeOutCheckCallback(float) {
    price = 0;
    state = HANG_UP;
    unscheduleTimer(kPriceTimer);
    scheduleHangUp();
    if (priceCallback) priceCallback();
}

// Parks the bidder like the price time-out, but tells the preload listener instead. When that is
// the auction, this call ends it and allows the next one.
void AdBidder::preloadTimeOutCheckCallback(float) {
    state = HANG_UP;
    unscheduleTimer(kPreloadTimer);
    scheduleHangUp();
    if (preloadListener != nullptr) preloadListener->onAdBidderPreloadFinish();
}

// No answer came during the parking, so the bidder is put back to INIT and can be asked for a
// price again.
void AdBidder::afterHangUp120SCallback(float) {
    state = INIT;
    price = 0;
    AdPlatformUtils::destructCallback(key());
    unscheduleTimer(kHangUpTimer);
}

void AdBidder::notifyWin(float reported) {
    if (state != PRICE_READY) return;
    state = AUCTION_WIN;
    AdPlatformUtils::bidNotifyWin(key(), reported);
}

// A price of 0 is not passed on and leaves the state as it was; the auction resets the state
// itself afterwards.
void AdBidder::notifyLoss(float reported) {
    if (reported == 0 || state != PRICE_READY) return;
    state = AUCTION_LOSS;
    AdPlatformUtils::bidNotifyLoss(key(), reported);
}

// Only banner bids are converted, and level pricing goes before the Facebook rule. With level
// pricing, a bid of 2 and an average of 80.6, cut to 80, gives 2 / 80 * 50 = 1.25. Without it, a
// Facebook bid of 2.4 gives 2.4 / 120 * 50 = 1.0. Other banner bids rank as they are.
float AdBidder::getConvertedPrice() {
    if (adapter == nullptr || !isAdTypeBannerAd(adapter->adType)) return price;
    if (levelTimePricing) {
        const float average =
            static_cast<float>(static_cast<int>(LevelActionStatistics::getInstance()->getLastFiveLevelAverageTime()));
        // A zero average would divide by zero; such a level history prices the banner by its plain bid.
        if (average <= 0) return price;
        return price / average * kRankingSeconds;
    }
    if (isAdTypeFacebookAd(adapter->adType)) {
        return static_cast<float>(price / kFacebookBannerSeconds * kRankingSeconds);
    }
    return price;
}

// Only a Facebook bidder answers with the price the auction booked; the others answer with their
// plain bid.
float AdBidder::getStatisticPrice() const {
    if (adapter != nullptr && isAdTypeFacebookAd(adapter->adType)) return statisticPrice;
    return price;
}

// The unit is called last because a unit may report before `preload` returns. A listener stored
// later would miss that report, and a state set later would overwrite AD_READY. Without a unit,
// only the time-out ends the wait.
void AdBidder::preloadAd(AdPreloadListener* listener) {
    state = PRELOADING_AD;
    schedulePreloadTimeout();
    preloadListener = listener;
    if (adapter != nullptr) adapter->preload(this);
}

// The bidder passes itself to the unit, not the caller's listener, so that show reports reset its
// state before they are relayed. The latest listener replaces the one before it.
void AdBidder::showAd(AdIntersitialShowListener* listener) {
    interstitialListener = listener;
    if (adapter != nullptr) adapter->show(this);
}

void AdBidder::showVideo(AdVideoShowListener* listener) {
    videoListener = listener;
    if (adapter != nullptr) adapter->showVideo(this);
}

void AdBidder::showBanner(AdBannerShowListener* listener) {
    bannerListener = listener;
    // The cast fails for a null unit as well as for one that is not a banner unit, so it also
    // serves as the null check.
    if (dynamic_cast<AdAdapterBanner*>(adapter) != nullptr) adapter->showBanner(this);
}

// Common end of a load, good or bad. The new state is kept even when the report is late, so an ad
// that arrives during the parking is still AD_READY; cancelling the parking timer keeps it from
// being reset to INIT.
void AdBidder::handleLoadCallBack(AdAdapter*, int32_t newState) {
    const int32_t before = state;
    state = newState;
    if (before == HANG_UP) {
        // The load ended after the preload time-out, which already told the listener.
        unscheduleTimer(kHangUpTimer);
        return;
    }
    unscheduleTimer(kPreloadTimer);
    if (preloadListener != nullptr) preloadListener->onAdBidderPreloadFinish();
}

void AdBidder::onLoadSuccess(AdAdapter* unit) {
    handleLoadCallBack(unit, AD_READY);
}

void AdBidder::onLoadFail(AdAdapter* unit) {
    handleLoadCallBack(unit, PRELOAD_ERROR);
}

// The bidder's own 6 s time-out decides, not the unit's.
void AdBidder::onLoadDelay(AdAdapter*) {}
void AdBidder::onLoadTimeout(AdAdapter*) {}

// Every show report frees the bidder for the next auction and goes on to the controller that asked.
void AdBidder::onBannerAdShown(AdAdapter* unit) {
    state = INIT;
    if (bannerListener != nullptr) bannerListener->onBannerAdShown(unit);
}

void AdBidder::onBannerAdShowFailed(std::string message) {
    state = INIT;
    if (bannerListener != nullptr) bannerListener->onBannerAdShowFailed(std::move(message));
}

void AdBidder::onBannerAdClicked(AdAdapter* unit) {
    state = INIT;
    if (bannerListener != nullptr) bannerListener->onBannerAdClicked(unit);
}

void AdBidder::onIntersitialAdShown(AdAdapter* unit) {
    state = INIT;
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdShown(unit);
}

void AdBidder::onIntersitialAdShowFailed(std::string message) {
    state = INIT;
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdShowFailed(std::move(message));
}

void AdBidder::onIntersitialAdClosed(AdAdapter* unit) {
    state = INIT;
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdClosed(unit);
}

void AdBidder::onIntersitialAdClicked(AdAdapter* unit) {
    state = INIT;
    if (interstitialListener != nullptr) interstitialListener->onIntersitialAdClicked(unit);
}

void AdBidder::onVideoAdShown(AdAdapter* unit) {
    state = INIT;
    if (videoListener != nullptr) videoListener->onVideoAdShown(unit);
}

void AdBidder::onVideoAdRewardGot(AdAdapter* unit) {
    state = INIT;
    if (videoListener != nullptr) videoListener->onVideoAdRewardGot(unit);
}

void AdBidder::onVideoAdRewardCanceled(AdAdapter* unit) {
    state = INIT;
    if (videoListener != nullptr) videoListener->onVideoAdRewardCanceled(unit);
}

void AdBidder::onVideoAdClosed(AdAdapter* unit) {
    state = INIT;
    if (videoListener != nullptr) videoListener->onVideoAdClosed(unit);
}

void AdBidder::onVideoAdClicked(AdAdapter* unit) {
    state = INIT;
    if (videoListener != nullptr) videoListener->onVideoAdClicked(unit);
}

void AdBidder::schedulePriceTimeout() {
    scheduler()->scheduleOnce([this](float elapsed) { queryPriceTimeOutCheckCallback(elapsed); }, this,
                              kPriceTimeoutSeconds, kPriceTimer);
}

void AdBidder::schedulePreloadTimeout() {
    scheduler()->scheduleOnce([this](float elapsed) { preloadTimeOutCheckCallback(elapsed); }, this,
                              kPreloadTimeoutSeconds, kPreloadTimer);
}

// Both time-outs share this one timer, and `state` alone tells a late report that the bidder was
// parked.
void AdBidder::scheduleHangUp() {
    scheduler()->scheduleOnce([this](float elapsed) { afterHangUp120SCallback(elapsed); }, this, kHangUpSeconds,
                              kHangUpTimer);
}

void AdBidder::unscheduleTimer(const char* name) {
    scheduler()->unschedule(name, this);
}

AdBidderFactory* AdBidderFactory::getInstance() {
    static AdBidderFactory* instance = new AdBidderFactory();  // kept for the whole run
    return instance;
}

// Gives back the reference taken in `getOrCreateAdapter`.
AdBidderFactory::~AdBidderFactory() {
    for (auto& [key, bidder] : bidders)
        bidder->release();
}

// The match is case-sensitive: "facebook" with the video kind gives 309, while "Facebook" gives
// `kAdTypeUnknown`.
AdType AdBidderFactory::adTypeForPlatform(AdShowType kind, const std::string& network) {
    struct Codes {
        const char* network;
        AdType banner, interstitial, video;
    };
    static constexpr Codes kTable[] = {
        {"criteo", 402, 110, 999},
        {"facebook", 403, 109, 309},
        {"pangle", 408, 112, 311},
    };
    for (const Codes& row : kTable) {
        if (network != row.network) continue;
        switch (kind) {
            case kAdShowTypeBanner: return row.banner;
            case kAdShowTypeInterstitial: return row.interstitial;
            case kAdShowTypeVideo: return row.video;
            default: return kAdTypeUnknown;
        }
    }
    return kAdTypeUnknown;
}

AdBidder* AdBidderFactory::getBidder(const std::string& key) const {
    const auto found = bidders.find(key);
    return found == bidders.end() ? nullptr : found->second;
}

// The ad key is passed as both key and ad id, so a unit made here reports to the network under the
// same string the map uses.
AdBidder* AdBidderFactory::getOrCreateAdapter(AdShowType kind, const std::string& network, const std::string& key) {
    if (AdBidder* bidder = getBidder(key)) return bidder;
    AdAdapter* unit =
        AdAdapterFactory::getInstance()->getOrCreateAdapter(adTypeForPlatform(kind, network), key, key, network);
    if (unit == nullptr) return nullptr;
    AdBidder* bidder = AdBidder::create(unit);
    // `create` returns an autoreleased object; without this reference the map would be left with a
    // dangling pointer.
    bidder->retain();
    bidders.emplace(key, bidder);
    return bidder;
}

}  // namespace ad
