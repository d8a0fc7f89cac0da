/// The pool walk along its load strategy.
#include "ad/AdPoolPreloader.h"

#include <string>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/PreloadStrategy.h"
#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "sdk/Tool/VorlundTool.h"

namespace ad {

AdPoolPreloader* AdPoolPreloader::create(PreloadStrategy* strategy) {
    auto* preloader = new AdPoolPreloader();
    preloader->init(strategy);
    preloader->autorelease();
    return preloader;
}

// The delayed finish captures this, so a pending one must be cancelled before the object goes
// away, or the scheduler would call into freed memory.
AdPoolPreloader::~AdPoolPreloader() {
    engine::Director::getInstance()->getScheduler()->unscheduleAllForTarget(this);
}

bool AdPoolPreloader::init(PreloadStrategy* strategy) {
    _finishCallback = nullptr;
    _successCallback = nullptr;
    _isRunning = false;
    _strategy = strategy;
    return true;
}

void AdPoolPreloader::start(const FinishCallback& onFinish, const SuccessCallback& onEachSuccess) {
    VorlundTool::AdLog("AdPoolPreloader::start");
    // Replaced even when a walk is already running. A second caller then receives the remaining
    // successes of that walk, while its finish callback is dropped by the return below.
    _successCallback = onEachSuccess;
    if (_isRunning) {
        VorlundTool::AdLog("AdPoolPreloader::上次请求尚未结束，不可执行");
        return;
    }
    // Must be set before the first step: a unit that is already ready reports back inside
    // _preloadCurrentAd, and _isCurrentUnit rejects reports while this is false.
    _isRunning = true;
    _finishCallback = onFinish;
    _loadedAdapters.clear();
    _visited.clear();
    if (_strategy) _strategy->start();
    _preloadCurrentAd();
}

// Records the current key and answers true if this walk has already seen it. If the strategy
// yields A, B, A, the second A ends the walk, which also bounds the recursion of a strategy that
// loops.
bool AdPoolPreloader::_isRevisit() {
    const std::string key = _strategy->getCurrentAdKey();
    if (_visited.insert(key).second) return false;
    VorlundTool::AdLog("AdPoolPreloader::%s 本次已请求过，结束本次请求", key.c_str());
    return true;
}

void AdPoolPreloader::_preloadCurrentAd() {
    // The order matters: _isRevisit uses the strategy without a null check and marks the key as
    // visited, so it may run only once there is a current entry.
    if (!_strategy || !_strategy->hasCurrent || _isRevisit()) {
        VorlundTool::AdLog("AdPoolPreloader::本次请求全部结束");
        // The end is reported through the scheduler, not from within start(), even when there is
        // nothing to load. Until it fires _isRunning stays true, so a new start() is refused in
        // that gap.
        const std::string key = "on_pool_preload_finished_" + std::to_string(engine::Clock::instance().nowMillis());
        engine::Director::getInstance()->getScheduler()->scheduleOnce([this](float) { _finish(); }, this,
                                                                      kFinishDelaySeconds, key);
        return;
    }
    AdAdapter* unit = AdAdapterFactory::getInstance()->getAdapter(_strategy->getCurrentAdKey());
    if (!unit) {
        // The strategy names a key that has no unit: step on as after a failure.
        VorlundTool::AdLog("AdPoolPreloader::无广告单元: %s", _strategy->getCurrentAdKey().c_str());
        _strategy->onAdPreloadFailed(_strategy->getCurrentAdKey());
        _preloadCurrentAd();
        return;
    }
    // Tested before readiness, so a unit that may not load counts as a failure for this walk even
    // if it is ready.
    if (!unit->isCanLoad()) {
        onLoadFail(unit);
        return;
    }
    if (unit->isReady()) {
        VorlundTool::AdLog("AdPoolPreloader::广告本就加载成功直接回调:%s", unit->adKey.c_str());
        onLoadSuccess(unit);
        return;
    }
    VorlundTool::AdLog("AdPoolPreloader::开始请求广告:%s", unit->adKey.c_str());
    // The walk pauses here; the unit's report to this listener moves it on.
    unit->preload(this);
}

void AdPoolPreloader::onLoadSuccess(AdAdapter* unit) {
    if (_successCallback) _successCallback();
    VorlundTool::AdLog("AdPoolPreloader::广告加载成功: %s", unit->adKey.c_str());
    // Kept before the current-unit test so that late loads count too. If A times out, the walk
    // moves to B, and A then loads, A joins the list while the strategy stays on B.
    _loadedAdapters.emplace_back(unit);
    if (!_isCurrentUnit(unit)) return;
    _strategy->onAdPreloadSuccess(unit->adId);
    _preloadCurrentAd();
}

void AdPoolPreloader::onLoadFail(AdAdapter* unit) {
    VorlundTool::AdLog("AdPoolPreloader::广告加载失败: %s", unit->adKey.c_str());
    if (!_isCurrentUnit(unit)) return;
    _strategy->onAdPreloadFailed(unit->adId);
    _preloadCurrentAd();
}

void AdPoolPreloader::onLoadTimeout(AdAdapter* unit) {
    VorlundTool::AdLog("AdPoolPreloader::广告加载超时: %s", unit->adKey.c_str());
    onLoadFail(unit);
}

// Only the unit being waited for may advance the strategy. Without this test a late report from A
// would be booked as the result of B and skip it. A true result also guarantees a non-null
// strategy, which the callers rely on.
bool AdPoolPreloader::_isCurrentUnit(AdAdapter* unit) const {
    if (_isRunning && _strategy && _strategy->hasCurrent && _strategy->getCurrentAdKey() == unit->adKey) return true;
    VorlundTool::AdLog("AdPoolPreloader::非当前请求的回调，忽略: %s", unit->adKey.c_str());
    return false;
}

void AdPoolPreloader::onLoadDelay(AdAdapter*) {}

// The callback runs even if nothing loaded, and then receives an empty list.
void AdPoolPreloader::_finish() {
    _isRunning = false;
    if (_finishCallback) _finishCallback(_loadedAdapters);
}

}  // namespace ad
