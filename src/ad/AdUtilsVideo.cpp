/// The rewarded-video controller: the show request and the unit's reports.
#include "ad/AdUtilsVideo.h"

#include "ad/AdAdapter.h"
#include "ad/AdAuction.h"
#include "ad/AdBidder.h"
#include "ad/AdConditionGameResume.h"
#include "ad/AdPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsShared.h"
#include "analytics/KelGoogleAnalytics.h"
#include "analytics/VorlundAdStatistics.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundSdk.h"
#include "userStats/GTUser.h"

namespace ad {

namespace {

// Runs one rewarded video at a time, from the request to the caller's callbacks. showVideo stores
// the callbacks, checks the page and marks the show as running; _showVideo then picks a unit and
// passes this controller along as its listener. The reports come back through the onVideoAd
// methods, where reward, close and cancel clear the mark and hand out a stored callback once.
// Until init has run there are no pages, so a request ends as a cancel.
constexpr int kVideoAnalyticsType = 3;

}  // namespace

AdUtilsVideo* AdUtilsVideo::create() {
    auto* controller = new AdUtilsVideo();
    controller->autorelease();
    return controller;
}

AdUtilsVideo::AdUtilsVideo() {
    VorlundTool::AdLog("AdUtilsVideo");
}

AdUtilsVideo::~AdUtilsVideo() {
    VorlundTool::AdLog("~AdUtilsVideo");
}

void AdUtilsVideo::init(const pz::Json& config) {
    // Dropped before the set-up clears the page map, because this raw pointer does not keep its
    // page alive.
    _currentPage = nullptr;
    setUpKind(kAdShowTypeVideo, config,
              {_pageMap, _poolItemList, _poolItems, _poolMap, _bidders, _auction, _preloader});
}

AdPage* AdUtilsVideo::_findPage(const std::string& page) const {
    const auto found = _pageMap.find(page);
    return found == _pageMap.end() ? nullptr : found->second.get();
}

void AdUtilsVideo::_preloadAll() {
    if (_preloader) _preloader->preloadAllPool();
}

bool AdUtilsVideo::hasVideo(const std::string& page) {
    AdPage* adPage = _findPage(page);
    const bool ready = adPage && adPage->isReady();
    // Asking has a side effect: an unknown or unready page starts a load of the pools, so a later
    // call may answer true.
    if (!ready) _preloadAll();
    return ready;
}

void AdUtilsVideo::showVideo(const std::string& page, const Callback& onReward, const Callback& onClose) {
    VorlundTool::AdLog("AdUtils[video]::展示奖励视频");
    // A refused request returns before the callbacks are stored, so the running show keeps its own
    // and neither new callback runs.
    if (_isShowing) {
        VorlundTool::AdLog("AdUtils[video]::目前游戏已经有插屏广告在展示");
        return;
    }
    // Stored before the page check, because a page that fails it delivers onClose through the
    // cancel handler.
    _rewardCallback = onReward;
    _closeCallback = onClose;
    AdPage* adPage = _findPage(page);
    // An unknown page fails its check chain like a page whose conditions do not hold.
    if (!adPage || !adPage->isCheckChainOK()) {
        VorlundTool::AdLog("AdUtils[video]::AdPage:%s条件不满足", page.c_str());
        onVideoAdRewardCanceled(nullptr);
        return;
    }
    // Marked before a unit is picked: _showVideo may report the close at once, and a mark set
    // after that would stay on and block later shows.
    _isShowing = true;
    AdUtils::shared()->setAdShowingVideo(true);
    // Not reset when the show ends, so a report that arrives after the close still names this
    // page.
    _currentPage = adPage;
    gtuser2::GTUser::getInstance()->shouldDisplayPlacement(page);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onAdShouldShow(kVideoAnalyticsType, page, 0);
    _showVideo(page);
}

void AdUtilsVideo::_showVideo(const std::string& page) {
    AdPage* adPage = _findPage(page);
    const AdBiddable biddable = adPage ? adPage->getMaxPriceBiddable(true) : AdBiddable{};
    AdAdapter* unit = biddable.adapter;
    if (!unit) {
        VorlundTool::AdLog("AdUtils[video]:%s:展示视频：无广告可展示, 重新开始加载", page.c_str());
        // Reported as a close with no unit: the caller's onClose and the delegate still hear it,
        // but the handler returns before its own reload, so the reload follows here.
        onVideoAdClosed(nullptr);
        _preloadAll();
        return;
    }
    VorlundTool::AdLog("AdUtils[video]:%s:展示视频：%s", page.c_str(), unit->adKey.c_str());
    countPoolShow(_poolMap, biddable);
    // A bidder's unit is shown through its bidder; a waterfall unit, or one flagged as a bidder's
    // without a bidder set, is shown by its adapter.
    if (biddable.isBidder && biddable.bidder) {
        biddable.bidder->showVideo(this);
    } else {
        unit->showVideo(this);
    }
}

std::string AdUtilsVideo::getCurrentShowingPageName() const {
    return _currentPage ? _currentPage->getName() : "Unknown";
}

// Runs before the callbacks are taken, so that a callback can start the next show without being
// refused as a second one.
void AdUtilsVideo::_endShowing() {
    _isShowing = false;
    AdUtils::shared()->setAdShowingVideo(false);
}

void AdUtilsVideo::_take(Callback& callback) {
    // Taken out first: the callback may start another show, whose callbacks must survive.
    const Callback taken = std::move(callback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly; a repeated
    // report then finds nothing to run.
    callback = nullptr;
    if (taken) taken();
}

void AdUtilsVideo::onVideoAdShown(AdAdapter* unit) {
    if (!unit) return;
    const std::string page = getCurrentShowingPageName();
    VorlundTool::AdLog("AdUtils[video]::展示奖励视频:%s", unit->adKey.c_str());
    VorlundAdStatistics::getInstance()->sendAdPositionShow(page);
    VorlundTool::getInstance()->resetStartTime(kAdClickedTimer);
    VorlundFile::getInstance()->addTotalAdShowNum();
    gtuser2::GTUser::getInstance()->hasDisplayPlacement(page, unit->adType == kAdTypeVorlund, unit->adKey);
    if (VorlundDelegate* delegate = VorlundSdk::getInstance()->getVorlundDelegate()) {
        delegate->vorlundInterstitialAdOpen();
    }
}

void AdUtilsVideo::onVideoAdRewardGot(AdAdapter* unit) {
    _endShowing();
    // Only the reward callback is taken here; the close callback stays stored for the close report
    // that may follow.
    _take(_rewardCallback);
    if (!unit) return;
    VorlundTool::AdLog("AdUtils[video]::Pool[%s][%s]展示完毕获得奖励，开始重新全部加载", unit->platform.c_str(),
                       unit->adId.c_str());
    _preloadAll();
}

void AdUtilsVideo::onVideoAdClosed(AdAdapter* unit) {
    _endShowing();
    _take(_closeCallback);
    AdConditionGameResume::shared()->isNativeAdShowing = false;
    // Without a unit nothing was shown, so an old click stamp must not count as another valid click.
    if (unit && isValidClick()) VorlundFile::getInstance()->addTotalInterstitialAdValidClickNum();
    if (VorlundDelegate* delegate = VorlundSdk::getInstance()->getVorlundDelegate()) {
        delegate->vorlundInterstitialAdClose();
    }
    if (!unit) return;
    VorlundTool::AdLog("AdUtils[video]::Pool[%s][%s]展示完毕，开始重新全部加载", unit->platform.c_str(),
                       unit->adId.c_str());
    _preloadAll();
}

// Unlike a close, a cancel neither tells the delegate nor reloads the pools. It also serves
// showVideo's rejected pages, which pass no unit.
void AdUtilsVideo::onVideoAdRewardCanceled(AdAdapter* unit) {
    _endShowing();
    _take(_closeCallback);
    VorlundTool::AdLog("AdUtils[video]::奖励视频被取消%s", unit ? unit->adKey.c_str() : "");
}

void AdUtilsVideo::onVideoAdClicked(AdAdapter* unit) {
    VorlundAdStatistics::getInstance()->sendAdVipUser();
    if (unit) VorlundTool::AdLog("AdUtils[video]::奖励视频被点击:%s", unit->adKey.c_str());
    countLevelAdClick();
    // Sets the stamp that onVideoAdClosed tests: a close 5 seconds after the click counts it as
    // valid, one after exactly 4 does not.
    VorlundTool::getInstance()->setStartTime(kAdClickedTimer);
    gtuser2::GTUser::getInstance()->clickPlacement(getCurrentShowingPageName());
}

}  // namespace ad
