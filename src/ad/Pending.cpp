/// Bodies of the ad controller until the ad mediation lands: no video or interstitial is ever ready, and a show
/// answers at once without reward.
#include "ad/AdUtils.h"
#include "ad/GameADController.h"

bool GameADController::hasVideo(int) {
    return false;
}
void GameADController::preloadVideo(int) {}
void GameADController::showVideo(int, const std::function<void(int)>& callback) {
    if (callback) callback(0);
}
void GameADController::preloadGameXer(int) {}
bool GameADController::showGameXer(int, const std::function<void()>& callback) {
    if (callback) callback();
    return false;
}
void GameADController::backToJigsawMap() {
    showGameXer(0, nullptr);
}
void GameADController::timeOver60min(int kind) {
    if (!hasVideo(kind)) preloadVideo(kind);
}

GameADController* GameADController::getInstance() {
    static GameADController instance;
    return &instance;
}
void GameADController::preloadLaunch() {}
void GameADController::showLaunch() {}

namespace ad {
AdUtils::AdUtils() = default;
AdUtils::~AdUtils() = default;
AdUtils* AdUtils::shared() {
    // Never destroyed, as the real facade.
    static AdUtils* instance = new AdUtils();
    return instance;
}
}  // namespace ad
