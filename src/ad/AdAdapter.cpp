/// The plain ad unit: creation, requests to the Java ad bridge, readiness, the load gate and the request
/// timers. The Java side's reports are in AdAdapterCallbacks.cpp.
#include "ad/AdAdapter.h"

#include <new>
#include <vector>

#include "ad/AdAdapterBanner.h"
#include "ad/AdAdapterVorlund.h"
#include "ad/AdPlatformUtils.h"
#include "adWorth/AdWorthUtils.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/Tool/VorlundTool.h"

namespace ad {
namespace {

// Carries a unit from creation through loading to showing, with one state field that requests,
// timers and incoming reports all share. A request stores its listener, arms the time-out under
// this unit as target and passes the key to the Java bridge; the state itself moves when a report
// or a timer comes in. Readiness is worked out on demand from that state and the minute of the
// last load. Other code can watch a unit through keyed callbacks, which run apart from the single
// listener of the request.
constexpr const char* kRequestTimeoutTimer = "AdAdapter_requestTimeOutCheck";
constexpr const char* kRequestDelayTimer = "AdAdapter_requestDelayCheck";
constexpr int kSecondsPerMinute = 60;

// Indexed by the state's number, so the order must follow AdAdapterState.
const char* const kStateNames[] = {"Initing",    "Inited",  "Loading", "LoadingDelayed", "LoadSuccessed",
                                   "LoadFailed", "Showing", "Expired", "Closed"};

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

}  // namespace

// The unit comes back autoreleased: a caller that wants to keep it must retain it, as the factory
// does. The result is null when the allocation fails.
AdAdapter* AdAdapter::create(AdType type, const std::string& adKey, const std::string& adId,
                             const std::string& platform) {
    AdAdapter* unit = nullptr;
    if (type == kAdTypeVorlund) {
        unit = new (std::nothrow) AdAdapterVorlund();
    } else if (isAdTypeBannerAd(type)) {
        unit = new (std::nothrow) AdAdapterBanner();
    } else {
        unit = new (std::nothrow) AdAdapter();
    }
    if (unit == nullptr) return nullptr;
    unit->autorelease();
    unit->init(type, adKey, adId, platform);
    return unit;
}

AdAdapter::AdAdapter() {
    VorlundTool::AdLog("AdAdapter");
}

AdAdapter::~AdAdapter() {
    // The timer functions hold a bare pointer to this unit, so a timer left behind would call into
    // a destroyed object.
    scheduler()->unscheduleAllForTarget(this);
}

void AdAdapter::init(AdType type, const std::string& key, const std::string& id, const std::string& network) {
    adType = type;
    adKey = key;
    adId = id;
    platform = network;
    state = Inited;
    // Zero stands for no failure so far; measured against it, the first Facebook load passes the
    // cooldown.
    lastFailSec = 0;
    if (type == kAdTypeVorlund) {
        VorlundAdController::getInstance()->addAdInit(adKey, adId);
    } else {
        AdPlatformUtils::init(adId, adKey, type);
    }
}

std::string AdAdapter::getStateString() {
    // The state is a plain public integer, so the range is checked before it indexes the table.
    if (state < Initing || state > Closed) return "";
    return kStateNames[state];
}

// Kinds that are not gated pass at once. A gated one needs both a non-empty country and an eCPM
// above zero.
bool AdAdapter::isEcmpAndCountryReady() {
    const bool gated = adType == kAdTypeSmaatoBanner || (isAdTypePangleAd(adType) && !isAdBidder(adType));
    if (!gated) return true;
    AdWorthUtils* worth = AdWorthUtils::getInstance();
    const bool ready = !worth->getCountry().empty() && worth->getEcpmForAdKey(adId) > 0;
    VorlundTool::AdLog("AdAdapter[%s]::%s isCanLoad:%s", kindName().c_str(), adKey.c_str(), ready ? "true" : "false");
    return ready;
}

bool AdAdapter::isCanLoad() {
    const bool gate = isEcmpAndCountryReady();
    VorlundTool::AdLog("Checking:失败冷却 %s", adKey.c_str());
    if (!isAdTypeFacebookAd(adType)) return gate;
    const int32_t current = now();
    VorlundTool::AdLog("Facebook失败冷却判断：%s [%d --> %d]", adKey.c_str(), current, lastFailSec);
    // The comparison is strict: after a failure at second 1000, a load is refused at 1060 and goes
    // on to the gate's answer at 1061.
    if (current - lastFailSec > kFacebookFailCooldownSeconds) return gate;
    VorlundTool::AdLog("Facebook失败冷却未完成：%s [%d --> %d]", adKey.c_str(), current - lastFailSec,
                       kFacebookFailCooldownSeconds);
    return false;
}

bool AdAdapter::isCanShow() {
    return true;
}

bool AdAdapter::isReady() {
    VorlundTool::AdLog("AdAdapter[%s]::%s isReady : %s", kindName().c_str(), adKey.c_str(), getStateString().c_str());
    // isExpired must run first, because it may turn LoadSuccessed into Expired. The log line above
    // therefore shows the state as it was before the check.
    return !isExpired() && state == LoadSuccessed;
}

// Asking can change the state. Ages are compared in whole clock minutes, not elapsed seconds: an
// ad loaded at second 659 (minute 10) is stale from second 1800 (minute 30), 1141 seconds later. A
// loadedMinute of zero means that no load has been recorded.
bool AdAdapter::isExpired() {
    if (loadedMinute == 0) return state == Expired;
    if (now() / kSecondsPerMinute - loadedMinute >= kExpireMinutes) {
        state = Expired;
        return true;
    }
    return state == Expired;
}

void AdAdapter::preload() {
    preload(nullptr);
}

void AdAdapter::preload(AdPreloadListener* listener) {
    // A null listener keeps the earlier one, so preload() reports to whoever asked last. The
    // pointer is not owned and stays in use for later reports.
    if (listener != nullptr) preloadListener = listener;
    VorlundTool::AdLog("开启请求超时key:%s", adKey.c_str());
    // Armed before the request goes out, so that a report arriving during the call below finds the
    // timer and can cancel it.
    scheduleRequestTimeoutChecker();
    AdPlatformUtils::preload(adKey);
}

// A plain unit has no banner view, so these five do nothing here; AdAdapterBanner overrides them.
void AdAdapter::showBanner(AdBannerShowListener*) {}
void AdAdapter::visibleShow() {}
void AdAdapter::visibleHide() {}
void AdAdapter::pauseBanner() {}
void AdAdapter::resumeBanner() {}

void AdAdapter::show() {
    show(nullptr);
}

void AdAdapter::show(AdIntersitialShowListener* listener) {
    if (listener != nullptr) interstitialListener = listener;
    AdPlatformUtils::show(adKey);
}

// Both callbacks are replaced, even by empty ones, which are then skipped. The reward report runs
// the first and the close report the second.
void AdAdapter::showVideo(const Callback& onReward, const Callback& onClosed) {
    videoRewardCallback = onReward;
    videoClosedCallback = onClosed;
    AdPlatformUtils::showVideo(adKey);
}

void AdAdapter::showVideo(AdVideoShowListener* listener) {
    if (listener != nullptr) videoListener = listener;
    AdPlatformUtils::showVideo(adKey);
}

void AdAdapter::nativeAdShow() {
    AdPlatformUtils::nativeAdShow(adKey);
}

void AdAdapter::nativeAdClicked() {
    AdPlatformUtils::nativeAdClicked(adKey);
}

void AdAdapter::nativeAdClosed() {
    AdPlatformUtils::nativeAdClosed(adKey);
}

void AdAdapter::nativeAdChoiceClicked() {
    AdPlatformUtils::nativeAdChoiceClicked(adKey);
}

// Called by the time-out check and open to overriding; the plain unit just marks the load as
// failed.
void AdAdapter::nativeAdRequestTimeout() {
    state = LoadFailed;
}

void AdAdapter::scheduleRequestTimeoutChecker() {
    scheduler()->scheduleOnce([this](float elapsed) { requestTimeOutCheckCallback(elapsed); }, this,
                              kRequestTimeoutSeconds, kRequestTimeoutTimer);
}

void AdAdapter::unscheduleRequestTimeoutChecker() {
    scheduler()->unschedule(kRequestTimeoutTimer, this);
}

void AdAdapter::scheduleRequestDelayChecker() {
    scheduler()->scheduleOnce([this](float elapsed) { requestDelayCheckCallback(elapsed); }, this, kRequestDelaySeconds,
                              kRequestDelayTimer);
}

void AdAdapter::unscheduleRequestDelayChecker() {
    scheduler()->unschedule(kRequestDelayTimer, this);
}

// State and failure time are set before anyone is told, so a callback that asks isCanLoad already
// meets the Facebook cooldown. The timer is also cancelled before the listener hears, so a
// listener that preloads again keeps its new time-out.
void AdAdapter::requestTimeOutCheckCallback(float) {
    state = LoadFailed;
    lastFailSec = now();
    unscheduleRequestTimeoutChecker();
    nativeAdRequestTimeout();
    runCallbacks(requestTimeoutCallbacks);
    if (preloadListener != nullptr) preloadListener->onLoadTimeout(this);
}

// A delay is not a failure: lastFailSec and the time-out stay untouched, and a later report still
// moves the state on.
void AdAdapter::requestDelayCheckCallback(float) {
    state = LoadingDelayed;
    runCallbacks(requestDelayedCallbacks);
    if (preloadListener != nullptr) preloadListener->onLoadDelay(this);
}

// To replace a callback, unregister its key first. An empty callback also occupies its key, though
// runCallbacks passes over it.
void AdAdapter::insertCallback(CallbackMap& callbacks, const std::string& key, const Callback& callback) {
    callbacks.emplace(key, callback);  // an entry already under the key stays
}

void AdAdapter::registOnAdStartLoad(const std::string& key, const Callback& callback) {
    insertCallback(startLoadCallbacks, key, callback);
}
size_t AdAdapter::unregistOnAdStartLoad(const std::string& key) {
    return startLoadCallbacks.erase(key);
}
void AdAdapter::registOnAdLoaded(const std::string& key, const Callback& callback) {
    insertCallback(loadedCallbacks, key, callback);
}
size_t AdAdapter::unregistOnAdLoaded(const std::string& key) {
    return loadedCallbacks.erase(key);
}
void AdAdapter::registOnAdLoadFailed(const std::string& key, const Callback& callback) {
    insertCallback(loadFailedCallbacks, key, callback);
}
size_t AdAdapter::unregistOnAdLoadFailed(const std::string& key) {
    return loadFailedCallbacks.erase(key);
}
void AdAdapter::registOnRequestTimeout(const std::string& key, const Callback& callback) {
    insertCallback(requestTimeoutCallbacks, key, callback);
}
size_t AdAdapter::unregistOnRequestTimeout(const std::string& key) {
    return requestTimeoutCallbacks.erase(key);
}
void AdAdapter::registOnRequestDelayed(const std::string& key, const Callback& callback) {
    insertCallback(requestDelayedCallbacks, key, callback);
}
size_t AdAdapter::unregistOnRequestDelayed(const std::string& key) {
    return requestDelayedCallbacks.erase(key);
}

std::string AdAdapter::kindName() const {
    return getAdshowTypeStringForAdType(adType);
}

// Since copies run, a callback unregistered by an earlier one in the same pass still runs, and one
// registered meanwhile waits for the next pass.
void AdAdapter::runCallbacks(const CallbackMap& callbacks) {
    // Copies first: a callback may register or unregister entries while the list runs.
    std::vector<Callback> copies;
    // Calling an empty std::function throws, so empty entries are left out.
    for (const auto& [key, callback] : callbacks)
        if (callback) copies.push_back(callback);
    for (const Callback& callback : copies)
        callback();
}

int32_t AdAdapter::now() {
    return VorlundTool::getInstance()->getCurTimeSec();
}

}  // namespace ad
