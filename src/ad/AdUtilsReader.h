/// Turns one ad kind's object of the server's "ad" configuration into the objects its controller works with:
/// pools and their items, one load strategy and preloader per pool (creating the ad units), the header
/// bidders, and the pages with their check chains. Over the whole "ad" object it builds the ad-key table.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ad/AdPage.h"
#include "ad/AdTypes.h"
#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdPoolItem;

/// One record of the ad-key table.
struct AdIdInfo {
    std::string adKey;
    AdShowType showType = kAdShowTypeUnknown;
    AdType adType = kAdTypeUnknown;
    /// The pool or bidder network the key was found in.
    std::string poolName;
    int32_t priority = 0;
};

using AdIdInfoMap = std::map<std::string, AdIdInfo>;
using AdPageMap = std::map<std::string, engine::RefPtr<AdPage>>;
using AdBiddersByNetwork = std::map<std::string, AdBidderList>;
using AdPoolItemList = std::vector<AdPoolItem*>;
using AdPoolItemRefs = std::vector<engine::RefPtr<AdPoolItem>>;

class AdUtilsReader : public engine::Ref {
public:
    /// A reader of one kind's object.
    static AdUtilsReader* create(AdShowType kind, const pz::Json& kindObject);
    /// A reader over the whole "ad" object (kind 999), for the ad-key table.
    static AdUtilsReader* create(const pz::Json& adObject);

    /// "banners", "interstitials", "videos", or empty.
    static std::string getAdTypeKeyString(AdShowType kind);

    /// The kind's object has "pools", "pools_load_strategy" and "pages"; without one of them the kind gets
    /// no pools and no pages (logged once, at creation).
    bool isComplete() const { return _complete; }

    void readPoolInfo(AdPoolItemList& poolItemList, AdPoolItemRefs& poolItems, AdPoolMap& poolMap);
    void readStrategyInfo(AdPoolMap& poolMap);
    void readBiddersInfo(AdBidderList& bidders, AdBiddersByNetwork& biddersByNetwork);
    void readPageInfo(const AdPoolMap& poolMap, const AdBiddersByNetwork& biddersByNetwork, AdPageMap& pageMap);
    void readMapAdIdAdIdInfo(AdIdInfoMap& table);

private:
    AdUtilsReader(AdShowType kind, const pz::Json& object);
    AdCheckChain* _createCheckChain(const pz::Json& ctrl) const;
    static void _insertKey(AdIdInfoMap& table, const AdIdInfo& info);

    AdShowType _kind;
    pz::Json _object;
    bool _complete = false;
};

}  // namespace ad
