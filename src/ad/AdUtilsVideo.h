/// Shows rewarded videos for named pages and tells the caller, through two callbacks, whether the player earned
/// the reward and when the video went away.
#pragma once

#include <functional>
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

class AdUtilsVideo : public AdVideoShowListener, public engine::Ref {
public:
    using Callback = std::function<void()>;

    static AdUtilsVideo* create();
    ~AdUtilsVideo() override;

    void init(const pz::Json& config);

    /// Whether the page's best unit is ready; when not, all pools of the kind are preloaded again.
    bool hasVideo(const std::string& page);
    /// `onReward` runs at the reward, `onClose` at the close, a cancel or a failure; each at most once.
    void showVideo(const std::string& page, const Callback& onReward, const Callback& onClose);

    std::string getCurrentShowingPageName() const;
    AdPoolItemRefs getAllPoolMap() const { return _poolItems; }
    const AdPoolMap& getPoolMap() const { return _poolMap; }
    const AdPageMap& getPageMap() const { return _pageMap; }
    AdPreloader* getPreloader() const { return _preloader; }
    AdAuction* getAuction() const { return _auction; }
    bool isShowing() const { return _isShowing; }

    void onVideoAdShown(AdAdapter* unit) override;
    void onVideoAdRewardGot(AdAdapter* unit) override;
    void onVideoAdRewardCanceled(AdAdapter* unit) override;
    void onVideoAdClosed(AdAdapter* unit) override;
    void onVideoAdClicked(AdAdapter* unit) override;

private:
    AdUtilsVideo();
    AdPage* _findPage(const std::string& page) const;
    void _showVideo(const std::string& page);
    void _endShowing();
    static void _take(Callback& callback);
    void _preloadAll();

    AdPageMap _pageMap;
    AdPoolItemList _poolItemList;
    AdPoolItemRefs _poolItems;
    AdPoolMap _poolMap;
    AdBidderList _bidders;
    AdPage* _currentPage = nullptr;
    engine::RefPtr<AdAuction> _auction;
    engine::RefPtr<AdPreloader> _preloader;
    Callback _rewardCallback;
    Callback _closeCallback;
    bool _isShowing = false;
};

}  // namespace ad
