/// The records the mediation passes around: a pool's item, the pool with its preloader, and one entry of an
/// auction list.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace ad {

class AdAdapter;
class AdBidder;
class AdPoolPreloader;

/// One waterfall unit of a pool.
class AdPoolItem : public engine::Ref {
public:
    static AdPoolItem* create(const std::string& adKey, const std::string& poolName, int priority);

    std::string adKey;
    std::string poolName;
    int32_t priority = 0;

private:
    AdPoolItem() = default;
};

/// A kind's waterfall units of one network, in ascending ad-key order, with the preloader of its strategy.
class AdPool : public engine::Ref {
public:
    static AdPool* create(const std::string& name);

    const std::string& getName() const { return _name; }
    const std::vector<engine::RefPtr<AdPoolItem>>& getItems() const { return _items; }
    /// Keeps the items in ascending ad-key order.
    void addItem(AdPoolItem* item);

    /// Absent when the load strategy has no entry for the pool.
    AdPoolPreloader* getPreloader() const;
    void setPreloader(AdPoolPreloader* preloader);

    int32_t getAuctionFailCount() const { return _auctionFailCount; }
    void setAuctionFailCount(int32_t count) { _auctionFailCount = count; }

private:
    explicit AdPool(std::string name);
    ~AdPool() override;

    std::string _name;
    std::vector<engine::RefPtr<AdPoolItem>> _items;
    engine::RefPtr<AdPoolPreloader> _preloader;
    int32_t _auctionFailCount = 0;
};

/// One entry of an auction list, copied by value. The empty entry is {0, null, false, null}.
struct AdBiddable {
    /// A waterfall unit's eCPM, or a bidder's unconverted bid price.
    float price = 0;
    /// The unit; for a bidder, the bidder's unit.
    AdAdapter* adapter = nullptr;
    bool isBidder = false;
    AdBidder* bidder = nullptr;
};

}  // namespace ad
