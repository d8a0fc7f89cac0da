/// The page checkers and their chain.
#include "ad/AdCheckChain.h"

#include "ad/AdCommonUtils.h"
#include "ad/AdGlobalData.h"
#include "ad/AdUtils.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"

namespace ad {

bool AdLevelChecker::check() {
    return VorlundFile::getInstance()->getMaxLevel() >= _minLevel;
}

bool AdLaunchDayChecker::check() {
    // The toolbox counts the first 24 hours as day 1.
    return VorlundTool::getInstance()->getIntervalDayForFirstLaunch() >= _minDay;
}

// The gap is inclusive: with a last time of 100000 and a gap of 30000, 129999 fails and 130000
// passes.
bool AdInterstitialShowGapChecker::check() {
    const int64_t lastClose = AdGlobalData::getInstance()->getLastInstersitialAdShowTime();
    return AdCommonUtils::millisecondNow() - lastClose >= _minGapMs;
}

AdCheckChain* AdCheckChain::create() {
    auto* chain = new AdCheckChain();
    chain->autorelease();
    return chain;
}

// Null is ignored, so `check` can call every entry without testing it.
AdCheckChain* AdCheckChain::addChecker(AdChecker* checker) {
    if (checker) _checkers.emplace_back(checker);
    return this;
}

// All checkers must agree and the first refusal stops the walk. An empty chain passes.
bool AdCheckChain::check() {
    for (const auto& checker : _checkers) {
        if (!checker->check()) return false;
    }
    return true;
}

// A missing "level" adds no checker, which means no level limit.
void AdCheckChain::_initLevelChecker(const pz::Json& ctrl) {
    if (ctrl["level"].is_null()) return;
    auto checker = engine::makeRef<AdLevelChecker>();
    checker->init(ctrl["level"].int_value());
    addChecker(checker);
}

void AdCheckChain::_initDayChecker(const pz::Json& ctrl) {
    if (ctrl["d"].is_null()) return;
    auto checker = engine::makeRef<AdLaunchDayChecker>();
    checker->init(ctrl["d"].int_value());
    addChecker(checker);
}

void AdCheckChain::initForBannerPage(const pz::Json& ctrl) {
    _initLevelChecker(ctrl);
    _initDayChecker(ctrl);
}

void AdCheckChain::initForVideoPage(const pz::Json& ctrl) {
    _initLevelChecker(ctrl);
    _initDayChecker(ctrl);
}

// Adds to the chain without clearing it, so a second call would stack further checkers on the
// first ones.
void AdCheckChain::initForIntersitialPage(const pz::Json& ctrl) {
    _initLevelChecker(ctrl);
    _initDayChecker(ctrl);
    auto gap = engine::makeRef<AdInterstitialShowGapChecker>();
    // Unlike level and day, the gap is always checked: without "msg" the general gap is used, read
    // once here, so a later change does not reach this chain.
    gap->init(ctrl["msg"].is_null() ? AdUtils::shared()->getShowGap() : ctrl["msg"].int_value());
    addChecker(gap);
}

}  // namespace ad
