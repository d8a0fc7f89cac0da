/// Keeps one banner on screen: shows the best unit of the page "banner" when the first banner auction ends,
/// replaces it on a refresh timer, hides and shows it around full-screen layers, and switches to the in-level
/// banner (a Facebook bidder priced by the level time) while a level is played.
#pragma once

#include <string>

#include "ad/AdListeners.h"
#include "ad/AdPage.h"
#include "ad/AdUtilsReader.h"
#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdAdapter;
class AdAuction;
class AdPreloader;

class AdUtilsBanner : public engine::Ref, public AdBannerShowListener {
public:
    static constexpr const char* kRefreshTimerKey = "adutils_banner_auto_check_refresh";
    static constexpr const char* kBannerPage = "banner";
    static constexpr int kRefreshSeconds = 50;
    static constexpr int kFacebookRefreshSeconds = 120;
    /// An in-level banner is replaced at a level start only once it has been up longer than this.
    static constexpr int kInLevelMinSeconds = 29;

    static AdUtilsBanner* create();
    ~AdUtilsBanner() override;

    virtual bool getBiddingIsReady() { return false; }
    void onBannerAdReadyToShow() override;
    void onBannerAdShown(AdAdapter* unit) override;
    void onBannerAdShowFailed(std::string message) override;
    void onBannerAdClicked(AdAdapter* unit) override;

    void init(const pz::Json& config, int interval);
    int getBannerRefreshTime() const { return _refreshTime; }

    void visibleShow();
    void visibleHide();
    void _setShow();
    void _setHide();
    bool isOuterVisible() const { return _outerVisible; }
    bool isInnerVisible() const { return _innerVisible; }

    void setFacebookRefreshWith120Second(bool on);
    bool isFacebookRefreshWith120Second() const { return _facebookRefresh120; }

    void onLevelStartCheckIsShowOnlyInLevelReady();
    void scheduleChangeToLevel();
    void levelChangeToSchedule();
    void _preload(const std::string& page);

    /// A new list holding a reference on each pool item of the kind.
    AdPoolItemRefs getAllPoolMap() const { return _poolItems; }
    const AdPoolMap& getPoolMap() const { return _poolMap; }

    AdPage* getBannerPage() const { return _bannerPage; }
    AdPreloader* getPreloader() const { return _preloader; }
    AdAuction* getAuction() const { return _auction; }
    AdAdapter* getCurrentBanner() const { return _currentBanner; }
    AdAdapter* getPausedBanner() const { return _pausedBanner; }
    bool isFirstShowPending() const { return _firstShowPending; }
    int getLastRefreshPeriod() const { return _lastRefreshPeriod; }

    void _scheduleAutoRefresh(float period);
    void setScheduleAutoRefresh(float period);
    void resetScheduleAutoRefresh(float period);
    void _showBanner(const AdBiddable& biddable);
    void _refreshBanner(const AdBiddable& biddable);
    void _pauseBanner();
    void _resumeBanner();
    void _hideLastBanner();
    void _sendOnAdShouldShow();

private:
    AdUtilsBanner();
    bool _bothVisible() const { return _outerVisible && _innerVisible; }
    bool _isPaused() const;
    void _onRefreshTick(float period);
    void _preloadAll();

    std::string _refreshTimerKey = kRefreshTimerKey;
    engine::RefPtr<AdPage> _bannerPage;
    engine::RefPtr<AdPreloader> _preloader;
    engine::RefPtr<AdAuction> _auction;
    AdAdapter* _currentBanner = nullptr;
    AdAdapter* _pausedBanner = nullptr;
    AdPoolItemList _poolItemList;
    AdPoolItemRefs _poolItems;
    AdPoolMap _poolMap;
    AdBidderList _bidders;
    bool _outerVisible = true;
    bool _firstShowPending = true;
    bool _innerVisible = true;
    int _lastRefreshPeriod = -1;
    int _refreshTime = kRefreshSeconds;
    bool _facebookRefresh120 = false;
};

}  // namespace ad
