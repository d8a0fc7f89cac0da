/// The interstitial controller: the show request, its refusals, and the unit's reports.
#include "ad/AdUtilsInterstitial.h"

#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdGlobalData.h"
#include "ad/AdPool.h"
#include "ad/AdPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsShared.h"
#include "adWorth/AdWorthLogSender.h"
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/VorlundAdStatistics.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"
#include "userStats/GTUser.h"

namespace ad {

namespace {

constexpr int kInterstitialAnalyticsType = 2;

// App-open units count as AdMob as well, so their clicks go into the same AdMob totals at click
// and at close.
bool isAdmobInterstitial(AdType type) {
    return type == kAdTypeAdmobInterstitial || type == kAdTypeAdmobAppOpen;
}

}  // namespace

// The returned object is already autoreleased, so a caller that keeps the controller must hold its
// own reference.
AdUtilsInterstitial* AdUtilsInterstitial::create() {
    auto* controller = new AdUtilsInterstitial();
    controller->autorelease();
    return controller;
}

AdUtilsInterstitial::AdUtilsInterstitial() {
    VorlundTool::AdLog("AdUtilsInterstitial");
}

AdUtilsInterstitial::~AdUtilsInterstitial() {
    VorlundTool::AdLog("~AdUtilsInterstitial");
}

void AdUtilsInterstitial::init(const pz::Json& config) {
    // Cleared first because it is a bare pointer to a page owned by _pageMap, and setUpKind is
    // given that map next.
    _currentPage = nullptr;
    setUpKind(kAdShowTypeInterstitial, config,
              {_pageMap, _poolItemList, _poolItems, _poolMap, _bidders, _auction, _preloader});
}

// Looks up with find, so asking for an unknown name adds no entry. The pointer is borrowed from
// _pageMap and must not outlive it.
AdPage* AdUtilsInterstitial::_findPage(const std::string& page) const {
    const auto found = _pageMap.find(page);
    return found == _pageMap.end() ? nullptr : found->second.get();
}

void AdUtilsInterstitial::show(const std::string& page, const Callback& callback) {
    VorlundTool::AdLog("AdUtils[interstitial]::show");
    // A refused request without a callback (the resume ad's) must not wipe the callback of the ad on screen.
    if (callback) _showCallback = callback;
    if (_isAdPageDisabled(page)) {
        VorlundTool::AdLog("AdUtils[interstitial]::AdPage %s is disabled", page.c_str());
        return;
    }
    // The flag shared through AdUtils is tested besides this controller's own, so a full-screen ad
    // recorded there by other code also blocks the request.
    if (_isShowing || AdUtils::shared()->getAdShowing()) {
        VorlundTool::AdLog("AdUtils[interstitial]::目前游戏已经有插屏广告在展示");
        return;
    }
    // Past the refusals the assignment is unconditional: a request without a callback clears one
    // left over, for example, from a request for a disabled page.
    _showCallback = callback;
    AdPage* adPage = _findPage(page);
    // An unknown page fails its check chain like a page whose conditions do not hold.
    if (!adPage || !adPage->isCheckChainOK()) {
        VorlundTool::AdLog("AdUtils[interstitial]::AdPage:%s条件不满足", page.c_str());
        onIntersitialAdShowFailed("不满足展示条件");
        return;
    }
    // Both flags go up before a unit is picked, because a failure can be reported from inside
    // _showInterstitial. Raised afterwards, they would stay set with no ad on screen and block
    // each later request.
    _isShowing = true;
    AdUtils::shared()->setAdShowing(true);
    // Later reports take the page name from here. Closing does not clear it, so the name stays
    // that of the last committed show.
    _currentPage = adPage;
    // These reports count the intent to show, so a request that then finds no ready unit is
    // included.
    gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page);
    AdWorthLogSender::getInstance()->onAdShouldShow_Interstitial();
    kelAnalytics::KelGoogleAnalytics::getInstance()->onAdShouldShow(kInterstitialAnalyticsType, page, 0);
    _showInterstitial(adPage->getMaxPriceBiddable(true));
}

void AdUtilsInterstitial::_showInterstitial(const AdBiddable& biddable) {
    AdAdapter* unit = biddable.adapter;
    if (!unit) {
        VorlundTool::AdLog("AdUtils[interstitial]::展示插屏：无广告可展示，重新开始加载");
        // The failure report lowers the flags and runs the callback before the reload begins, so
        // the caller is not kept waiting for new ads.
        onIntersitialAdShowFailed("no ready adapter");
        if (_preloader) _preloader->preloadAllPool();
        return;
    }
    VorlundTool::AdLog("AdUtils[interstitial]::展示插屏：%s", unit->adId.c_str());
    countPoolShow(_poolMap, biddable);
    // A winning bidder displays its own ad and reports to this listener; returning here keeps
    // unit->show from being called as well.
    if (biddable.isBidder && biddable.bidder) {
        biddable.bidder->showAd(this);
        return;
    }
    if (unit->adType == kAdTypeAdmobAppOpen) {
        if (AdUtilsBanner* banner = AdUtils::shared()->getBannerController()) banner->_setHide();
    }
    unit->show(this);
}

// Does not look at the showing flags, so show can still refuse a page that was reported ready a
// moment before.
bool AdUtilsInterstitial::isReady(const std::string& page) {
    if (_isAdPageDisabled(page)) {
        VorlundTool::AdLog("AdUtils[interstitial]::AdPage %s is disabled", page.c_str());
        return false;
    }
    AdPage* adPage = _findPage(page);
    return adPage && adPage->isReady();
}

// The name need not be a known page. No method removes the entry and init leaves it alone, so the
// page stays disabled for the life of the controller.
void AdUtilsInterstitial::disableAdPage(const std::string& page) {
    _disabledPages[page] = true;
}

bool AdUtilsInterstitial::_isAdPageDisabled(const std::string& page) const {
    const auto found = _disabledPages.find(page);
    return found != _disabledPages.end() && found->second;
}

std::string AdUtilsInterstitial::getCurrentShowingPageName() const {
    return _currentPage ? _currentPage->getName() : "Unknown";
}

void AdUtilsInterstitial::_runCallback() {
    // Taken out first: the callback may start another show, whose callback must survive.
    const Callback callback = std::move(_showCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; this is
    // what limits each callback to one run.
    _showCallback = nullptr;
    if (callback) callback();
}

// Reached from show, from _showInterstitial and from the unit. The flags drop before the callback
// runs, so a callback that calls show again is not refused as already showing.
void AdUtilsInterstitial::onIntersitialAdShowFailed(std::string message) {
    VorlundTool::AdLog("AdUtils[interstitial]::load error: %s", message.c_str());
    _isShowing = false;
    AdUtils::shared()->setAdShowing(false);
    _runCallback();
}

void AdUtilsInterstitial::onIntersitialAdShown(AdAdapter* unit) {
    if (!unit) return;
    const std::string page = getCurrentShowingPageName();
    VorlundTool::AdLog("AdUtils[interstitial]::ad shown: %s", unit->adKey.c_str());
    VorlundAdStatistics::getInstance()->sendAdPositionShow(page);
    // Resets the timer that a click starts, so that a click on an earlier ad is not carried over
    // to this one.
    VorlundTool::getInstance()->resetStartTime(kAdClickedTimer);
    VorlundFile::getInstance()->addTotalAdShowNum();
    gtuser2::GTUser::getInstance()->hasDisplayPlacement(page, unit->adType == kAdTypeVorlund, unit->adKey);
    if (VorlundDelegate* delegate = VorlundSdk::getInstance()->getVorlundDelegate()) {
        delegate->vorlundInterstitialAdOpen();
    }
}

void AdUtilsInterstitial::onIntersitialAdClicked(AdAdapter* unit) {
    if (!unit) return;
    VorlundAdStatistics::getInstance()->sendAdVipUser();
    VorlundFile* file = VorlundFile::getInstance();
    // The network counters are added on top of the total: a Facebook click raises the total and
    // the Facebook count, while a click on any other non-AdMob type raises the total alone.
    file->addTotalInterstitialAdClickNum();
    if (isAdmobInterstitial(unit->adType)) file->addTotalInterstitialAdClickNum_admob();
    if (unit->adType == kAdTypeFacebookInterstitial) file->addTotalInterstitialAdClickNum_facebook();
    countLevelAdClick();
    VorlundTool::getInstance()->setStartTime(kAdClickedTimer);
    gtuser2::GTUser::getInstance()->clickPlacement(getCurrentShowingPageName());
}

// A null unit still ends the show: flags, callback, reload, delegate and closing time are all
// handled, and only the unit's log line and the valid-click counts are left out.
void AdUtilsInterstitial::onIntersitialAdClosed(AdAdapter* unit) {
    VorlundTool::AdLog("AdUtils[interstitial]::ad closed: %s", unit ? unit->adKey.c_str() : "");
    _isShowing = false;
    AdUtils::shared()->setAdShowing(false);
    // Runs ahead of the reload, the delegate call and the last-show time, so code in the callback
    // still sees the time recorded before this ad.
    _runCallback();
    if (unit) {
        VorlundTool::AdLog("AdUtils[interstitial]::Pool[%s][%s]被展示，开始重新全部加载", unit->platform.c_str(),
                           unit->adId.c_str());
    }
    if (_preloader) _preloader->preloadAllPool();
    AdConditionGameResume::shared()->isNativeAdShowing = false;
    // Tested once per close, so an ad adds at most one valid click however often it was tapped.
    if (unit && isValidClick()) {
        VorlundFile* file = VorlundFile::getInstance();
        file->addTotalInterstitialAdValidClickNum();
        if (isAdmobInterstitial(unit->adType)) file->addTotalInterstitialAdValidClickNum_admob();
        if (unit->adType == kAdTypeFacebookInterstitial) file->addTotalInterstitialAdValidClickNum_facebook();
    }
    if (VorlundDelegate* delegate = VorlundSdk::getInstance()->getVorlundDelegate()) {
        delegate->vorlundInterstitialAdClose();
    }
    // Taken at the close rather than at the start, so the time the ad spent on screen is not part
    // of the interval that follows.
    AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
}

}  // namespace ad
