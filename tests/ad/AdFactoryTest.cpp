// The unit factory's ownership by key, and the pool record.
#include <gtest/gtest.h>

#include "AdTestSupport.h"
#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdPool.h"
#include "ad/AdPoolPreloader.h"
#include "ad/PreloadStrategy.h"

namespace tembril::test {
namespace {

// Checks that the unit factory keeps one unit for a key and tells the Java layer of it once, and
// that a pool sorts its items and holds its preloader. Strategies are parsed from short JSON texts
// by the helper below. Both tests let time pass before they count references, so that references
// lasting only for a frame are gone and the owner's remains.
engine::RefPtr<ad::PreloadStrategy> strategyOf(const std::string& text) {
    engine::RefPtr<ad::PreloadStrategy> strategy = ad::PreloadStrategy::create();
    strategy->init(pz::Json::parse(text));
    return strategy;
}

using AdFactoryTest = AdJavaTest;

TEST_F(AdFactoryTest, TheFirstPoolThatNamesAKeyDecidesItsUnit) {
    ad::AdAdapterFactory* factory = ad::AdAdapterFactory::getInstance();
    factory->createAllAdaptersFromStrategy(
        strategyOf(R"({"root":"k1","strategy":{"k1":{"platform":"admob"},"k2":{"platform":"nobody"}}})"), 1);
    // Facebook with kind 2 would give code 301, but k1 already has its unit and keeps 100.
    factory->createAllAdaptersFromStrategy(strategyOf(R"({"root":"k1","strategy":{"k1":{"platform":"facebook"}}})"), 2);
    ad::AdAdapter* first = factory->getAdapter("k1");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->adType, 100);
    EXPECT_EQ(first->platform, "admob");
    EXPECT_EQ(factory->getAdapter("k2")->adType, 999) << "an unknown network still gets a plain unit";
    EXPECT_EQ(factory->getAdapter("k3"), nullptr);
    // Two records for three strategy entries: the repeated k1 reaches no second init.
    EXPECT_EQ(javaCalls(), (std::vector<std::string>{R"(init("k1", "k1", 100))", R"(init("k2", "k2", 999))"}));
    // A null strategy must be accepted and change nothing.
    factory->createAllAdaptersFromStrategy(nullptr, 1);
    pass(1);  // past the end of the frame: the factory's reference keeps the units
    EXPECT_EQ(factory->getAdapter("k1"), first);
    EXPECT_EQ(first->getReferenceCount(), 1u);
}

TEST_F(AdFactoryTest, APoolKeepsItsItemsInKeyOrderAndHoldsItsPreloader) {
    engine::RefPtr<ad::AdPool> pool = ad::AdPool::create("admob");
    // Keys arrive unsorted and "b" twice; the duplicate is kept beside its twin, and the null item
    // below is dropped.
    for (const char* key : {"b", "c", "a", "b"})
        pool->addItem(ad::AdPoolItem::create(key, "admob", 1));
    pool->addItem(nullptr);
    std::vector<std::string> keys;
    for (const auto& item : pool->getItems())
        keys.push_back(item->adKey);
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "b", "c"}));
    EXPECT_EQ(pool->getPreloader(), nullptr);
    EXPECT_EQ(pool->getAuctionFailCount(), 0);
    ad::AdPoolPreloader* preloader = ad::AdPoolPreloader::create(strategyOf(R"({"root":"a","strategy":{}})"));
    pool->setPreloader(preloader);
    pass(0.1);
    ASSERT_EQ(pool->getPreloader(), preloader);
    EXPECT_EQ(preloader->getReferenceCount(), 1u);
}

}  // namespace
}  // namespace tembril::test
