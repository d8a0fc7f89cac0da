/// The auction of one ad kind: every loaded waterfall unit (priced by its eCPM) against every bidder that holds
/// a price. A winning bidder hears the runner-up's price and loads its ad; the other priced bidders hear that
/// they lost. The end of the banner auction tells the banner controller that a banner may be shown.
#pragma once

#include <vector>

#include "ad/AdListeners.h"
#include "ad/AdPage.h"
#include "ad/AdTypes.h"
#include "engine/core/Ref.h"

namespace ad {

class AdAuction : public engine::Ref, public AdPreloadListener {
public:
    static AdAuction* create();

    AdAuction* init(AdShowType kind, const AdPoolMap& pools, const AdBidderList& bidders);

    /// One entry per pool item whose key has a unit, pools in name order and items in pool order; only ready
    /// units when `readyOnly`.
    static std::vector<AdBiddable> poolsToBiddables(const AdPoolMap& pools, bool readyOnly);
    static AdBiddable bidderToBiddable(AdBidder* bidder);
    /// A bidder entry ranks by its converted price, a waterfall entry by its price.
    static float rankOf(const AdBiddable& entry);
    /// Stable, highest rank first.
    static void sortPrice(std::vector<AdBiddable>& list);
    static void updateBiddablesPrice(std::vector<AdBiddable>& list);

    /// The entries that can take part now: ready waterfall units and bidders with a price.
    std::vector<AdBiddable> getAllBiddableVector();
    const std::vector<AdBiddable>& getBiddables() const { return _biddables; }

    void doAuction();
    bool isAuctioning() const { return _isAuctioning; }
    AdShowType getAdShowType() const { return _adShowType; }

    void onAdBidderPreloadFinish() override;

private:
    void _doAuction(std::vector<AdBiddable>& list);
    /// The price booked for a winning Facebook bidder: the eCPM of the closest other entry.
    float _facebookStatisticPrice(const AdBiddable& winner);

    bool _isAuctioning = false;
    AdShowType _adShowType = kAdShowTypeUnknown;
    std::vector<AdBiddable> _biddables;
};

}  // namespace ad
