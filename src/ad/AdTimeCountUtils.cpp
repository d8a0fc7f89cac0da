/// The in-game clock: stored foreground seconds of earlier stretches plus the current one. Time in the
/// background never enters it, because a pause stores the stretch and a resume starts a new one.
#include "ad/AdTimeCountUtils.h"

#include "analytics/KelGoogleAnalytics.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"

namespace ad {
namespace {

AdTimeCountUtils* g_instance = nullptr;

/// Levels this short or shorter are not measured.
constexpr int kShortestLevelSeconds = 5;

int64_t wallSeconds() {
    return engine::Clock::instance().nowSeconds();
}

}  // namespace

AdTimeCountUtils* AdTimeCountUtils::getInstance() {
    if (g_instance == nullptr) g_instance = new AdTimeCountUtils();
    return g_instance;
}

void AdTimeCountUtils::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

AdTimeCountUtils::AdTimeCountUtils() : _stretchStart(wallSeconds()) {}

void AdTimeCountUtils::setInGameTimeStart() {
    _stretchStart = wallSeconds();
}

int64_t AdTimeCountUtils::getInGameTimeTotal() {
    if (_storedTotal >= 0) return _storedTotal;
    // A negative read stays uncached, so the key is read again next time.
    _storedTotal = engine::UserDefault::getInstance()->getIntegerForKey(kTotalKey, -1);
    return _storedTotal < 0 ? 0 : _storedTotal;
}

int64_t AdTimeCountUtils::getInGameTimeTotalNow() {
    return getInGameTimeTotal() + wallSeconds() - _stretchStart;
}

void AdTimeCountUtils::addInGameTimeTotal(int64_t seconds) {
    _storedTotal = getInGameTimeTotal() + seconds;
    engine::UserDefault::getInstance()->setIntegerForKey(kTotalKey, static_cast<int32_t>(_storedTotal));
}

void AdTimeCountUtils::onAppPause() {
    addInGameTimeTotal(wallSeconds() - _stretchStart);
    _stretchStart = wallSeconds();
    _paused = true;
}

void AdTimeCountUtils::onAppResume() {
    if (!_paused) return;
    _stretchStart = wallSeconds();
    _paused = false;
}

void AdTimeCountUtils::setLevelStartTime() {
    _levelStart = static_cast<int32_t>(getInGameTimeTotalNow());
}

void AdTimeCountUtils::countLevelStartTime() {
    const int32_t duration = static_cast<int32_t>(getInGameTimeTotalNow()) - _levelStart;
    if (duration > kShortestLevelSeconds) {
        _lastLevelTime = duration;
    } else if (duration < 0) {
        kelAnalytics::KelGoogleAnalytics::getInstance()->onFacebookBannerBid(_levelStart, duration);
    }
}

int AdTimeCountUtils::getLastLevelTime() const {
    return _lastLevelTime > 0 ? _lastLevelTime : kDefaultLevelSeconds;
}

void AdTimeCountUtils::setFacebookShowTime(bool on) {
    _bannerStart = on ? static_cast<int32_t>(getInGameTimeTotalNow()) : 0;
    _bannerStamped = on;
}

int64_t AdTimeCountUtils::getFacebookShowTime() {
    return _bannerStamped ? getInGameTimeTotalNow() - _bannerStart : kNoBannerSeconds;
}

}  // namespace ad
