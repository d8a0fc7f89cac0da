/// The line game's and app shell's ad placements.
#include "ad/GameADController.h"

#include <memory>

#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"

namespace {

ad::AdUtilsInterstitial* interstitials() {
    return ad::AdUtils::shared()->getInterstitialController();
}

ad::AdUtilsVideo* videos() {
    return ad::AdUtils::shared()->getVideoController();
}

}  // namespace

GameADController* GameADController::getInstance() {
    static GameADController* instance = new GameADController();
    return instance;
}

void GameADController::preloadLaunch() {}
void GameADController::preloadVideo(int) {}
void GameADController::preloadGameXer(int) {}

void GameADController::showLaunch() {
    const bool ready = interstitials()->isReady(kPageLaunch);
    interstitials()->show(kPageLaunch, nullptr);
    if (ready) return;
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    // The timer belongs to the scene it is armed on, and it is that scene's timer that the show ends, whichever
    // scene runs by then. The timer goes with its scene, so the scene outlives every tick.
    scene->schedule([scene](float elapsed) { getInstance()->_launchTick(scene, elapsed); }, kLaunchPollSeconds,
                    kLaunchTimerKey);
}

void GameADController::_launchTick(engine::Scene* armedOn, float elapsed) {
    const bool ready = interstitials()->isReady(kPageLaunch);
    _launchWait += elapsed;
    if (_launchWait <= kLaunchWaitLimitSeconds && !ready) return;
    interstitials()->show(kPageLaunch, nullptr);
    armedOn->unschedule(kLaunchTimerKey);
}

bool GameADController::hasVideo(int) {
    return videos()->hasVideo(kPageRevive);
}

void GameADController::showVideo(int, const std::function<void(int)>& callback) {
    // One outcome per show: a reward reported after the close must not revive an ended game.
    auto answered = std::make_shared<bool>(false);
    auto answer = [answered, callback](int outcome) {
        if (*answered) return;
        *answered = true;
        if (callback) callback(outcome);
    };
    videos()->showVideo(
        kPageRevive, [answer]() { answer(1); }, [answer]() { answer(0); });
}

bool GameADController::showGameXer(int kind, const std::function<void()>& callback) {
    const char* page = kind == 1 ? kPageBefore : kPageAfter;
    const bool ready = interstitials()->isReady(page);
    // Handed over as it is: an empty callback must stay empty, so that a refused request keeps the pending one.
    interstitials()->show(page, callback);
    return ready;
}

void GameADController::backToJigsawMap() {
    showGameXer(0, nullptr);
}

void GameADController::timeOver60min(int) {
    videos()->hasVideo(kPageRevive);
}
