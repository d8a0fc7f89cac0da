/// The banner controller: first show, refresh timer, visibility switches and the in-level banner.
#include "ad/AdUtilsBanner.h"

#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdPreloader.h"
#include "ad/AdTimeCountUtils.h"
#include "ad/AdUtilsShared.h"
#include "adWorth/AdWorthLogSender.h"
#include "analytics/KelGoogleAnalytics.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundSdk.h"

namespace ad {

namespace {

engine::Scheduler* scheduler() {
    return engine::Director::getInstance()->getScheduler();
}

constexpr int kBannerAnalyticsType = 1;

}  // namespace

AdUtilsBanner* AdUtilsBanner::create() {
    auto* banner = new AdUtilsBanner();
    banner->autorelease();
    return banner;
}

AdUtilsBanner::AdUtilsBanner() {
    VorlundTool::AdLog("AdUtilsBanner");
}

AdUtilsBanner::~AdUtilsBanner() {
    VorlundTool::AdLog("~AdUtilsBanner");
    // The refresh timer's callback captures `this` and must not outlive the controller.
    scheduler()->unscheduleAllForTarget(this);
}

void AdUtilsBanner::init(const pz::Json& config, int interval) {
    _refreshTime = interval;
    // A repeated `init` starts from empty containers, so nothing of an earlier configuration mixes
    // with the new one.
    _poolItemList.clear();
    _poolItems.clear();
    _poolMap.clear();
    _bidders.clear();
    AdUtilsReader* reader = AdUtilsReader::create(kAdShowTypeBanner, config);
    AdBiddersByNetwork byNetwork;
    AdPageMap pages;
    // The order of the four reads matters: strategies and pages are read against the pools filled
    // here, and the pages also need `byNetwork`, which the bidder step fills.
    reader->readPoolInfo(_poolItemList, _poolItems, _poolMap);
    reader->readStrategyInfo(_poolMap);
    reader->readBiddersInfo(_bidders, byNetwork);
    reader->readPageInfo(_poolMap, byNetwork, pages);
    const auto page = pages.find(kBannerPage);
    _bannerPage = page == pages.end() ? nullptr : page->second.get();
    if (!_bannerPage) VorlundTool::AdLog("AdUtils[banner]::没有banner页面");
    // Created before the preloader, which is handed the auction to start when its prices are in.
    // Both work on the same pools and bidders.
    _auction = AdAuction::create()->init(kAdShowTypeBanner, _poolMap, _bidders);
    _preloader = AdPreloader::create()->init(_auction, _poolMap, _bidders);
    _preloader->setAdShowType(kAdShowTypeBanner);
    _preloader->firstPreloadAllPool();
}

// Visibility.

void AdUtilsBanner::visibleShow() {
    // There are two switches, outer and inner, and a banner shows only while both are on. Each is
    // stored before any check, so turning one on while the other is off is remembered and takes
    // effect when the other follows.
    _outerVisible = true;
    if (!_bannerPage || !_innerVisible) return;
    VorlundTool::AdLog("AdUtils[banner]::[out]set banner visible show");
    if (_currentBanner) _currentBanner->visibleShow();
}

void AdUtilsBanner::_setShow() {
    _innerVisible = true;
    if (!_bannerPage || !_outerVisible) return;
    VorlundTool::AdLog("AdUtils[banner]::[in]set banner visible show");
    if (_currentBanner) _currentBanner->visibleShow();
}

void AdUtilsBanner::visibleHide() {
    // Either switch alone is enough to hide, so the inner one is not consulted here.
    _outerVisible = false;
    if (!_bannerPage) return;
    VorlundTool::AdLog("AdUtils[banner]::[out]set banner visible hide");
    _hideLastBanner();
}

void AdUtilsBanner::_setHide() {
    _innerVisible = false;
    if (!_bannerPage) return;
    VorlundTool::AdLog("AdUtils[banner]::[in]set banner visible hide");
    _hideLastBanner();
}

// Hides the banner but keeps `_currentBanner`, so turning the switches on again brings the same
// unit back without a new choice.
void AdUtilsBanner::_hideLastBanner() {
    if (!_currentBanner) return;
    _currentBanner->visibleHide();
    VorlundTool::AdLog("AdUtils[banner]::隐藏当前: %s", _currentBanner->adId.c_str());
}

void AdUtilsBanner::setFacebookRefreshWith120Second(bool on) {
    _facebookRefresh120 = on;
    if (!_bannerPage) return;
    for (const auto& bidder : _bidders) {
        AdAdapter* unit = bidder->getAdapter();
        // The sense is inverted: switching the 120-second refresh on turns level-time pricing off
        // for the bidders whose unit's platform is "facebook", and switching it off turns the
        // pricing on.
        if (unit && unit->platform == "facebook") bidder->setLevelTimePricing(!on);
    }
}

// Counts an opportunity, not a show: callers run it before they choose a candidate, so it is
// reported even if no banner turns out to be available.
void AdUtilsBanner::_sendOnAdShouldShow() {
    if (!_bothVisible() || !_bannerPage || !_bannerPage->isCheckChainOK()) return;
    AdWorthLogSender::getInstance()->onAdShouldShow_Banner();
    kelAnalytics::KelGoogleAnalytics::getInstance()->onAdShouldShow(kBannerAnalyticsType, kBannerPage, 0);
}

// Showing.

void AdUtilsBanner::onBannerAdReadyToShow() {
    // The first show stays pending until a candidate is found. If none is there, the flag is left
    // set and the next ready call tries again.
    if (_firstShowPending && _bothVisible() && _bannerPage && _bannerPage->isCheckChainOK()) {
        _sendOnAdShouldShow();
        const AdBiddable candidate = _bannerPage->getMaxPriceBiddable(true);
        if (candidate.adapter) {
            _showBanner(candidate);
            _firstShowPending = false;
            if (VorlundDelegate* delegate = VorlundSdk::getInstance()->getVorlundDelegate()) {
                delegate->bannerFirstShowCallback();
            }
        } else {
            VorlundTool::AdLog("AdUtils[banner]::没有Banner可供展示，展示失败");
        }
    }
    // Runs whether or not a banner was shown, so that the ticks can keep trying. If `_showBanner`
    // has just started a timer with its own period, this call leaves it alone.
    setScheduleAutoRefresh(kRefreshSeconds);
}

void AdUtilsBanner::_showBanner(const AdBiddable& biddable) {
    AdAdapter* unit = biddable.adapter;
    if (!unit) {
        // Forgets the current unit without hiding it. The in-level switches can arrive here with
        // an empty candidate; `_refreshBanner` handles that case itself.
        _currentBanner = nullptr;
        VorlundTool::AdLog("AdUtils[banner]::无可更换banner");
        return;
    }
    countPoolShow(_poolMap, biddable);
    if (VorlundPlatform::getInstance()->isNetworkAvailable()) {
        kelAnalytics::KelGoogleAnalytics::getInstance()->onInternetOKShouldShowAd(kBannerPage);
    }
    VorlundTool::AdLog("AdUtils[banner]::展示Banner: %s", unit->adId.c_str());
    _firstShowPending = false;
    // A unit won through a bidder is shown by way of that bidder, not directly.
    if (biddable.isBidder && biddable.bidder) {
        biddable.bidder->showBanner(this);
    } else {
        unit->showBanner(this);
    }
    // The refresh period follows the network of the unit just shown. During in-level mode the call
    // changes nothing, because the timer is paused.
    resetScheduleAutoRefresh(isAdTypeFacebookAd(unit->adType) ? kFacebookRefreshSeconds : kRefreshSeconds);
    _currentBanner = unit;
}

void AdUtilsBanner::_refreshBanner(const AdBiddable& biddable) {
    VorlundTool::AdLog("AdUtils[banner]::刷新Banner");
    if (!biddable.adapter) {
        VorlundTool::AdLog("AdUtils[banner]::无可更换banner，重新加载");
        // With no replacement the current banner stays on screen and a new pass is started
        // instead.
        _preloadAll();
        return;
    }
    // Hides the old banner only if another unit takes over. When the same unit wins again it is
    // shown anew without being hidden first.
    if (_currentBanner && _currentBanner != biddable.adapter) _hideLastBanner();
    _showBanner(biddable);
}

void AdUtilsBanner::onBannerAdShown(AdAdapter* unit) {
    if (!unit) return;
    VorlundTool::AdLog("AdUtils[banner]::Pool[%s][%s]被展示，开始重新全部加载", unit->platform.c_str(),
                       unit->adId.c_str());
    // Starting a pass as soon as a unit is on screen gives the next refresh something to choose
    // from.
    _preloadAll();
}

void AdUtilsBanner::onBannerAdShowFailed(std::string) {}

void AdUtilsBanner::onBannerAdClicked(AdAdapter*) {}

void AdUtilsBanner::_preloadAll() {
    if (_preloader) _preloader->preloadAllPool();
}

void AdUtilsBanner::_preload(const std::string& page) {
    // The text is passed on as the preloader's pool name; if it names no pool, the preloader goes
    // directly to the prices.
    if (_bannerPage && _bannerPage->isCheckChainOK() && _preloader) _preloader->preload(page);
}

// Refresh timer.

void AdUtilsBanner::_scheduleAutoRefresh(float period) {
    VorlundTool::AdLog("AdUtils[banner]::计时器重置，刷新时间==: %0.2f", period);
    // The old timer is removed first, so the new period replaces it under the same key.
    scheduler()->unschedule(_refreshTimerKey, this);
    scheduler()->schedule([this, period](float) { _onRefreshTick(period); }, this, period, false, _refreshTimerKey);
}

void AdUtilsBanner::setScheduleAutoRefresh(float period) {
    // Keeps a running timer whatever its period, unlike `resetScheduleAutoRefresh`, which replaces
    // it when the period changes.
    if (scheduler()->isScheduled(_refreshTimerKey, this)) return;
    _scheduleAutoRefresh(period);
}

void AdUtilsBanner::resetScheduleAutoRefresh(float period) {
    if (_isPaused()) return;
    // Periods are compared in whole seconds, so 45.2 after 45.9 counts as unchanged and the
    // running timer is not restarted.
    if (static_cast<int>(period) != _lastRefreshPeriod) _scheduleAutoRefresh(period);
    _lastRefreshPeriod = static_cast<int>(period);
}

void AdUtilsBanner::_onRefreshTick(float period) {
    if (!_bannerPage) return;
    VorlundTool::AdLog("AdUtils[banner]::定时器被触发: %0.2f", period);
    // A tick while hidden does nothing but leaves the timer running, so refreshing picks up by
    // itself once both switches are on.
    if (!_bothVisible() || !_bannerPage->isCheckChainOK()) return;
    _sendOnAdShouldShow();
    _refreshBanner(_bannerPage->getMaxPriceBiddable(true));
}

// The scheduler's pause state doubles as the mark of in-level mode: `scheduleChangeToLevel` sets
// it and `levelChangeToSchedule` lifts it. Pausing this target for another purpose would be taken
// for a level.
bool AdUtilsBanner::_isPaused() const {
    return scheduler()->isTargetPaused(this);
}

// In-level banner.

void AdUtilsBanner::onLevelStartCheckIsShowOnlyInLevelReady() {
    if (!_bothVisible() || !_bannerPage || !_bannerPage->isCheckChainOK()) return;
    if (_bannerPage->isReadyToShowOnlyPlayWithinLevelAd()) {
        scheduleChangeToLevel();
    } else if (_isPaused()) {
        levelChangeToSchedule();
    }
}

// Expects a non-null `_bannerPage`, which `onLevelStartCheckIsShowOnlyInLevelReady` checks before
// calling.
void AdUtilsBanner::scheduleChangeToLevel() {
    AdTimeCountUtils* clock = AdTimeCountUtils::getInstance();
    // Spaces in-level banners apart by in-game time. While none is stamped the clock answers
    // 9999999.
    if (clock->getFacebookShowTime() <= kInLevelMinSeconds) return;
    _sendOnAdShouldShow();
    // Passes false where the first show and the timer pass true.
    const AdBiddable candidate = _bannerPage->getMaxPriceBiddable(false);
    clock->setFacebookShowTime(true);
    if (!_isPaused()) {
        VorlundTool::AdLog("AdUtils[banner]::暂停计时器");
        // Pausing comes before the show, so `resetScheduleAutoRefresh` inside `_showBanner`
        // returns early and the refresh period survives the level.
        scheduler()->pauseTarget(this);
        // Has to precede `_showBanner`, which overwrites `_currentBanner`: this step saves the
        // unit that is to return after the level.
        _pauseBanner();
        _showBanner(candidate);
    } else {
        // Already in in-level mode: only the in-level banner is exchanged, and the one set aside
        // earlier stays set aside.
        _refreshBanner(candidate);
    }
}

void AdUtilsBanner::levelChangeToSchedule() {
    VorlundTool::AdLog("AdUtils[banner]::恢复计时器");
    // Resumed before any banner is shown, because `_showBanner` can adjust the refresh period only
    // while the timer is not paused.
    scheduler()->resumeTarget(this);
    // Drops the stamp, so the next level is not held back by the age of this in-level banner.
    AdTimeCountUtils::getInstance()->setFacebookShowTime(false);
    // The banner set aside returns if it has not expired. An expired one is replaced after a new
    // pass is started; if none was set aside, a replacement is chosen without that pass.
    if (_pausedBanner && !_pausedBanner->isExpired()) {
        _resumeBanner();
    } else {
        if (_pausedBanner) {
            VorlundTool::AdLog("AdUtils[banner]::%s已超时，展示失败", _pausedBanner->adId.c_str());
            _preloadAll();
        }
        // The in-level banner goes before another takes its place; otherwise it would stay on screen.
        _hideLastBanner();
        if (_bannerPage) _showBanner(_bannerPage->getMaxPriceBiddable(true));
    }
    // Needed for the expired case, since `_resumeBanner` clears the pointer itself. A leftover
    // would be taken for a banner to bring back after the next level.
    _pausedBanner = nullptr;
    scheduler()->resumeTarget(this);
}

void AdUtilsBanner::_pauseBanner() {
    // With nothing on screen there is nothing to set aside, and `_pausedBanner` keeps its value.
    if (!_currentBanner) return;
    VorlundTool::AdLog("AdUtils[banner]::暂停当前banner: %s", _currentBanner->adId.c_str());
    _currentBanner->pauseBanner();
    _pausedBanner = _currentBanner;
}

void AdUtilsBanner::_resumeBanner() {
    // Hides the in-level banner while `_currentBanner` still points to it; after the assignment
    // below it could no longer be reached from here.
    if (_currentBanner) _hideLastBanner();
    if (!_pausedBanner) return;
    VorlundTool::AdLog("AdUtils[banner]::恢复banner: %s", _pausedBanner->adId.c_str());
    _currentBanner = _pausedBanner;
    _pausedBanner = nullptr;
    _currentBanner->resumeBanner();
}

}  // namespace ad
