/// The configuration reader of the ad layer.
#include "ad/AdUtilsReader.h"

#include <algorithm>

#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/PreloadStrategy.h"
#include "sdk/Tool/VorlundTool.h"

namespace ad {

namespace {

// Members of a kind's object; the reader refuses a kind that lacks one of the first three.
constexpr const char* kPools = "pools";
constexpr const char* kStrategies = "pools_load_strategy";
constexpr const char* kPages = "pages";
// A kind without this member still counts as complete.
constexpr const char* kBidders = "bidders";
constexpr const char* kHouseAdPool = "vorlund";
constexpr const char* kFacebookNetwork = "facebook";

// The order matters to readMapAdIdAdIdInfo: the first record of a key wins, so a key listed under
// both interstitials and banners is recorded as an interstitial.
constexpr AdShowType kTableKinds[] = {kAdShowTypeInterstitial, kAdShowTypeBanner, kAdShowTypeVideo};

}  // namespace

// The unknown kind stands for the whole "ad" object, which has no pools or pages at its top level,
// so it only has to be an object. The JSON is held by value, so the reader does not depend on the
// caller's variable staying alive.
AdUtilsReader::AdUtilsReader(AdShowType kind, const pz::Json& object) : _kind(kind), _object(object) {
    if (kind == kAdShowTypeUnknown) {
        _complete = _object.is_object();
        return;
    }
    _complete = true;
    // The loop goes on after a missing member, so each one gets its own log line.
    for (const char* member : {kPools, kStrategies, kPages}) {
        if (_object[member].is_object()) continue;
        VorlundTool::AdLog("AdUtilsReader[%s]::缺少配置项 %s", getAdshowTypeString(kind).c_str(), member);
        _complete = false;
    }
}

AdUtilsReader* AdUtilsReader::create(AdShowType kind, const pz::Json& kindObject) {
    auto* reader = new AdUtilsReader(kind, kindObject);
    reader->autorelease();
    return reader;
}

AdUtilsReader* AdUtilsReader::create(const pz::Json& adObject) {
    return create(kAdShowTypeUnknown, adObject);
}

std::string AdUtilsReader::getAdTypeKeyString(AdShowType kind) {
    switch (kind) {
        case kAdShowTypeBanner: return "banners";
        case kAdShowTypeInterstitial: return "interstitials";
        case kAdShowTypeVideo: return "videos";
        default: return "";
    }
}

// Must run before the strategy and page readers, which look pools up by name. The two item lists
// are appended to, not cleared, and get the same items in the same order; poolItemList holds bare
// pointers, so poolItems has to live at least as long.
void AdUtilsReader::readPoolInfo(AdPoolItemList& poolItemList, AdPoolItemRefs& poolItems, AdPoolMap& poolMap) {
    if (!_complete) return;
    std::vector<AdPoolItem*> all;
    for (const auto& [poolName, members] : _object[kPools].object_items()) {
        AdPool* pool = AdPool::create(poolName);
        for (const auto& [adKey, priority] : members.object_items()) {
            AdPoolItem* item = AdPoolItem::create(adKey, poolName, priority.int_value());
            pool->addItem(item);
            all.push_back(item);
        }
        poolMap[poolName] = pool;
    }
    // Highest priority first; equal priorities keep pool-name order, then ad-key order.
    std::stable_sort(all.begin(), all.end(),
                     [](const AdPoolItem* a, const AdPoolItem* b) { return a->priority > b->priority; });
    // With pool "a" holding x:5 and y:9 and pool "b" holding z:9, the lists receive y, z, x: y and
    // z tie at 9 and keep their pool order, and x comes last.
    for (AdPoolItem* item : all) {
        poolItemList.push_back(item);
        poolItems.emplace_back(item);
    }
}

// Attaches a preloader to each pool that has a strategy of the same name and creates the ad units
// the strategy calls for. A pool without a strategy gets no preloader here.
void AdUtilsReader::readStrategyInfo(AdPoolMap& poolMap) {
    if (!_complete) return;
    for (const auto& [poolName, object] : _object[kStrategies].object_items()) {
        const auto pool = poolMap.find(poolName);
        if (pool == poolMap.end()) {
            VorlundTool::AdLog("AdUtilsReader[%s]::加载策略%s没有对应的pool，忽略", getAdshowTypeString(_kind).c_str(),
                               poolName.c_str());
            // Skipping also means that no ad units are created for a strategy whose pool does not
            // exist.
            continue;
        }
        PreloadStrategy* strategy = PreloadStrategy::create();
        strategy->init(object);
        pool->second->setPreloader(AdPoolPreloader::create(strategy));
        AdAdapterFactory::getInstance()->createAllAdaptersFromStrategy(strategy, _kind);
    }
}

// Fills a flat list for the whole kind and a list per network, which readPageInfo uses to resolve
// the names on a page. Both hold the same bidder objects, so a setting made on one is seen through
// either list.
void AdUtilsReader::readBiddersInfo(AdBidderList& bidders, AdBiddersByNetwork& biddersByNetwork) {
    if (!_complete) return;
    AdUtilsBanner* banner = AdUtils::shared()->getBannerController();
    // Level-time pricing needs the banner kind, an existing banner controller and its 120-second
    // Facebook refresh switched off. It is decided once per read, so that switch has to be set
    // beforehand.
    const bool levelTimePricing = _kind == kAdShowTypeBanner && banner && !banner->isFacebookRefreshWith120Second();
    for (const auto& [network, members] : _object[kBidders].object_items()) {
        AdBidderList networkBidders;
        for (const auto& [adKey, unused] : members.object_items()) {
            if (adKey.empty()) continue;
            AdBidder* bidder = AdBidderFactory::getInstance()->getOrCreateAdapter(_kind, network, adKey);
            // A key for which the factory gives no bidder is left out, so the lists hold no null
            // entries.
            if (!bidder) continue;
            if (levelTimePricing && network == kFacebookNetwork) bidder->setLevelTimePricing(true);
            bidders.emplace_back(bidder);
            networkBidders.emplace_back(bidder);
        }
        // Stored even when no bidder could be made; a page naming the network then simply gains
        // nothing from it.
        biddersByNetwork[network] = networkBidders;
    }
}

// Banners take the default branch, so a new kind would get the banner conditions until it has a
// case of its own.
AdCheckChain* AdUtilsReader::_createCheckChain(const pz::Json& ctrl) const {
    AdCheckChain* chain = AdCheckChain::create();
    switch (_kind) {
        case kAdShowTypeInterstitial: chain->initForIntersitialPage(ctrl); break;
        case kAdShowTypeVideo: chain->initForVideoPage(ctrl); break;
        default: chain->initForBannerPage(ctrl); break;
    }
    return chain;
}

// Needs the finished results of readPoolInfo and readBiddersInfo, since pages refer to both by
// name. A page that lacks its "ctrl" object or "pools" array is dropped without affecting the
// others.
void AdUtilsReader::readPageInfo(const AdPoolMap& poolMap, const AdBiddersByNetwork& biddersByNetwork,
                                 AdPageMap& pageMap) {
    if (!_complete) return;
    // Read once here, so a later change of the activation state does not alter pages already
    // built.
    const bool skipHouseAds = _kind == kAdShowTypeInterstitial && !AdUtils::shared()->isInterstitialAdActivate();
    for (const auto& [pageName, page] : _object[kPages].object_items()) {
        if (!page["ctrl"].is_object() || !page["pools"].is_array()) {
            VorlundTool::AdLog("AdUtilsReader[%s]::页面%s缺少ctrl或pools，忽略", getAdshowTypeString(_kind).c_str(),
                               pageName.c_str());
            continue;
        }
        AdPoolMap pagePools;
        AdBidderList pageBidders;
        for (const auto& entry : page["pools"].array_items()) {
            const std::string& name = entry.string_value();
            if (skipHouseAds && name == kHouseAdPool) continue;
            // One name may match a pool and a bidder network, and the page then gets both; a name
            // that matches neither is ignored. A repeated name leaves one pool, as the map is
            // keyed by name, but appends the network's bidders again.
            if (const auto pool = poolMap.find(name); pool != poolMap.end()) pagePools[name] = pool->second;
            if (const auto network = biddersByNetwork.find(name); network != biddersByNetwork.end()) {
                pageBidders.insert(pageBidders.end(), network->second.begin(), network->second.end());
            }
        }
        AdPage* adPage = AdPage::create();
        adPage->init(pageName, _createCheckChain(page["ctrl"]), pagePools, pageBidders);
        pageMap[pageName] = adPage;
    }
}

// Since pools are read before bidders within a kind, a key found in both keeps the pool's record
// with its priority.
void AdUtilsReader::_insertKey(AdIdInfoMap& table, const AdIdInfo& info) {
    if (info.adKey.empty()) return;
    table.emplace(info.adKey, info);  // the first record of a key stays
}

// Does not consult the completeness flag: a kind lacking strategies or pages still has its keys
// recorded, while one without pools is skipped together with its bidders.
void AdUtilsReader::readMapAdIdAdIdInfo(AdIdInfoMap& table) {
    for (const AdShowType kind : kTableKinds) {
        const pz::Json& kindObject = _object[getAdTypeKeyString(kind)];
        if (!kindObject[kPools].is_object()) {
            VorlundTool::AdLog("AdUtilsReader::%s没有pools，跳过", getAdTypeKeyString(kind).c_str());
            continue;
        }
        for (const auto& [poolName, members] : kindObject[kPools].object_items()) {
            // The type depends on the kind and the pool name alone, so it is worked out once and
            // shared by the pool's keys. A pool "p" with {"k1": 3} yields a record for k1 with
            // poolName "p" and priority 3.
            const AdType type = AdAdapterFactory::adTypeForPlatform(kind, poolName);
            for (const auto& [adKey, priority] : members.object_items()) {
                _insertKey(table, AdIdInfo{adKey, kind, type, poolName, priority.int_value()});
            }
        }
        // Bidder keys get priority 0, since the values under a network are not read as priorities;
        // the network name takes the place of the pool name.
        for (const auto& [network, value] : kindObject[kBidders].object_items()) {
            const AdType type = AdBidderFactory::adTypeForPlatform(kind, network);
            // The object form names its ad keys as members; a plain text names one key.
            if (value.is_string()) {
                _insertKey(table, AdIdInfo{value.string_value(), kind, type, network, 0});
                continue;
            }
            for (const auto& [adKey, unused] : value.object_items()) {
                _insertKey(table, AdIdInfo{adKey, kind, type, network, 0});
            }
        }
    }
}

}  // namespace ad
