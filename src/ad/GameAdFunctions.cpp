/// The jigsaw scenes' ad placements.
#include "ad/GameAdFunctions.h"

#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "ad/GameADController.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "userStats/GTUser.h"

namespace {

// Passes the jigsaw scenes' requests to the interstitial and video controllers and runs two timed
// shows on the director's scheduler. The launch check polls until an ad is ready or the wait limit
// has passed, while the other timer fires once after its delay. Both timers use the address of
// g_timerTarget as their target and differ by key, so they are not tied to a scene.
constexpr const char* kStatSuffix = "Stat";
constexpr const char* kLaunchTimerKey = "gameLuanch";
constexpr const char* kOverAdTimerKey = "showOverAd";

bool g_gameLaunchChecked = false;
float g_gameLaunchWait = 0;
/// The target of the free functions' timers.
int g_timerTarget = 0;

ad::AdUtilsInterstitial* interstitials() {
    return ad::AdUtils::shared()->getInterstitialController();
}

ad::AdUtilsVideo* videos() {
    return ad::AdUtils::shared()->getVideoController();
}

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

void gameLaunchTick(const std::string& page, float elapsed) {
    g_gameLaunchWait += elapsed;
    // Readiness is tested before the limit, so an ad that becomes ready on the last tick is still
    // shown.
    if (hasInterstitialAd(page)) {
        showInterstitialAd(page, nullptr, true);
    } else if (g_gameLaunchWait > GameADController::kLaunchWaitLimitSeconds) {
        // Giving up shows nothing but still reports the display that was due. With ticks of about
        // 0.2 s, the limit of 15 is passed after some 75 of them.
        gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page);
    } else {
        return;
    }
    // Reached after a show and after giving up; a tick that keeps waiting has returned already.
    scheduler()->unschedule(kLaunchTimerKey, &g_timerTarget);
}

}  // namespace

void preloadInterstitialAd(const std::string&) {}
void preloadVideoAd(const std::string&) {}

bool shouldPreloadBeforeAd() {
    return true;
}

bool hasInterstitialAd(const std::string& page) {
    return interstitials()->isReady(page);
}

void showInterstitialAd(const std::string& page, const std::function<void()>& callback, bool preloadAfter) {
    // Handed over as it is: an empty callback must stay empty, so that a refused request keeps the pending one.
    interstitials()->show(page, callback);
    if (preloadAfter) preloadInterstitialAd(page);
}

bool showAdReturnIsButtonValid(const std::string&) {
    showInterstitialAd(GameADController::kPageAfter, nullptr, false);
    return true;
}

bool hasVideoAd(const std::string& page) {
    gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page + kStatSuffix);
    return videos()->hasVideo(page);
}

void showVideoAd(const std::string& page, const std::function<void()>& onNoVideo, const std::function<void()>& onReward,
                 const std::function<void()>& onClose, bool preloadAfter) {
    // Asks the controller directly, because hasVideoAd would count another due display.
    if (!videos()->hasVideo(page)) {
        if (onNoVideo) onNoVideo();
        return;
    }
    // The lambdas copy the page and the callbacks, since they can run after this call's reference
    // parameters are gone.
    videos()->showVideo(
        page,
        [page, onReward]() {
            gtuser2::GTUser::getInstance()->clickPlacement(page + kStatSuffix);
            if (onReward) onReward();
        },
        [onClose]() {
            if (onClose) onClose();
        });
    if (preloadAfter) preloadVideoAd(page);
}

void checkGameLaunchAd(bool enabled, const std::string& page) {
    // A call that is not enabled leaves the flag unset, so a later enabled call can still arm the
    // poll.
    if (!enabled || g_gameLaunchChecked) return;
    g_gameLaunchChecked = true;
    scheduler()->schedule([page](float elapsed) { gameLaunchTick(page, elapsed); }, &g_timerTarget,
                          GameADController::kLaunchPollSeconds, false, kLaunchTimerKey);
}

void dealShowOverFb(bool enabled, float delay, bool before) {
    if (!enabled) return;
    // Readiness is not checked here; the controller decides when the delay ends. The choice of
    // page is fixed when the timer is armed.
    scheduler()->scheduleOnce(
        [before](float) {
            showInterstitialAd(before ? GameADController::kPageBefore : GameADController::kPageAfter, nullptr, false);
        },
        &g_timerTarget, delay, kOverAdTimerKey);
}
