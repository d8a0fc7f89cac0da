/// A pool's items in ad-key order and the preloader of its strategy.
#include "ad/AdPool.h"

#include <algorithm>
#include <utility>

#include "ad/AdPoolPreloader.h"

namespace ad {

// The item is returned autoreleased, so a caller that wants to keep it must take its own
// reference, as addItem does with a RefPtr.
AdPoolItem* AdPoolItem::create(const std::string& adKey, const std::string& poolName, int priority) {
    auto* item = new AdPoolItem();
    item->adKey = adKey;
    item->poolName = poolName;
    item->priority = priority;
    item->autorelease();
    return item;
}

AdPool* AdPool::create(const std::string& name) {
    auto* pool = new AdPool(name);
    pool->autorelease();
    return pool;
}

AdPool::AdPool(std::string name) : _name(std::move(name)) {}

// Defined here, where AdPoolPreloader is a complete type; the header only declares it forward, and
// destroying the RefPtr member has to release it.
AdPool::~AdPool() = default;

void AdPool::addItem(AdPoolItem* item) {
    if (item == nullptr) return;
    // Keys compare as text, so "10" comes before "9". An equal key is placed after those already
    // present: duplicates are kept, in order of insertion.
    const auto place = std::upper_bound(
        _items.begin(), _items.end(), item->adKey,
        [](const std::string& key, const engine::RefPtr<AdPoolItem>& other) { return key < other->adKey; });
    _items.insert(place, engine::RefPtr<AdPoolItem>(item));
}

AdPoolPreloader* AdPool::getPreloader() const {
    return _preloader.get();
}

void AdPool::setPreloader(AdPoolPreloader* preloader) {
    _preloader = preloader;
}

}  // namespace ad
