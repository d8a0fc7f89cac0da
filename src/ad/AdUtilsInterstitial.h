/// Decides whether an interstitial may show for a named page, picks the unit that shows, and turns the unit's
/// show, click and close reports into statistics, the showing flags and the one callback the caller handed over.
#pragma once

#include <functional>
#include <map>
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

class AdUtilsInterstitial : public AdIntersitialShowListener, public engine::Ref {
public:
    using Callback = std::function<void()>;

    static AdUtilsInterstitial* create();
    ~AdUtilsInterstitial() override;

    void init(const pz::Json& config);

    /// The outcome reaches the caller only through `callback`, which runs at the close or at a failure.
    void show(const std::string& page, const Callback& callback);
    bool isReady(const std::string& page);
    void disableAdPage(const std::string& page);
    bool _isAdPageDisabled(const std::string& page) const;

    /// The name of the page of the last committed show, or "Unknown".
    std::string getCurrentShowingPageName() const;
    AdPoolItemRefs getAllPoolMap() const { return _poolItems; }
    const AdPoolMap& getPoolMap() const { return _poolMap; }
    const AdPageMap& getPageMap() const { return _pageMap; }
    AdPreloader* getPreloader() const { return _preloader; }
    AdAuction* getAuction() const { return _auction; }
    bool isShowing() const { return _isShowing; }
    bool hasPendingCallback() const { return static_cast<bool>(_showCallback); }

    void onIntersitialAdShown(AdAdapter* unit) override;
    void onIntersitialAdShowFailed(std::string message) override;
    void onIntersitialAdClosed(AdAdapter* unit) override;
    void onIntersitialAdClicked(AdAdapter* unit) override;

private:
    AdUtilsInterstitial();
    AdPage* _findPage(const std::string& page) const;
    void _showInterstitial(const AdBiddable& biddable);
    void _runCallback();

    AdPageMap _pageMap;
    AdPoolItemList _poolItemList;
    AdPoolItemRefs _poolItems;
    AdPoolMap _poolMap;
    AdBidderList _bidders;
    AdPage* _currentPage = nullptr;
    engine::RefPtr<AdAuction> _auction;
    engine::RefPtr<AdPreloader> _preloader;
    Callback _showCallback;
    std::map<std::string, bool> _disabledPages;
    bool _isShowing = false;
};

}  // namespace ad
