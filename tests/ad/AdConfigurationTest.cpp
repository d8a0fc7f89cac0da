// The configuration reader, the pages' check chains and the facade's reading of the "ad" object.
#include <string>

#include "MediationFixture.h"
#include "ad/AdAdapter.h"
#include "ad/AdBidder.h"
#include "ad/AdCheckChain.h"
#include "ad/AdGlobalData.h"
#include "ad/AdPool.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsBanner.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsReader.h"
#include "ad/AdUtilsVideo.h"
#include "engine/core/Clock.h"
#include "sdk/VorlundFile.h"

namespace tembril::test::mediation {
namespace {

using ConfigurationTest = MediationTest;

// Feeds ad configurations written as JSON to the reader and the facade, and checks the pools,
// pages, bidders, timings and check chains that come of them. Most tests pass a whole "ad" object
// through configure() and then look into the controllers of the shared facade; two hand their JSON
// straight to a reader that fills the caller's containers. Variants start from standardAdObject()
// with single members replaced or erased, so a changed result can be traced to that member.
ad::AdUtilsInterstitial* interstitials() {
    return ad::AdUtils::shared()->getInterstitialController();
}

TEST_F(ConfigurationTest, PoolItemsRankByPriorityThenPoolThenKey) {
    // The fraction of 3.9 is cut off, so a1 ranks with 3. A higher number comes first; a2 and f1
    // tie at 2, and there "admob" goes before "facebook".
    const pz::Json kind = parse(R"({
      "pools": {"facebook": {"f1": 2, "f0": 5}, "admob": {"a2": 2, "a1": 3.9}},
      "pools_load_strategy": {}, "pages": {}})");
    ad::AdPoolItemList items;
    ad::AdPoolItemRefs refs;
    ad::AdPoolMap pools;
    ad::AdUtilsReader::create(ad::kAdShowTypeInterstitial, kind)->readPoolInfo(items, refs, pools);
    std::vector<std::string> order;
    for (const ad::AdPoolItem* item : items)
        order.push_back(item->adKey + ":" + std::to_string(item->priority));
    EXPECT_EQ(order, (std::vector<std::string>{"f0:5", "a1:3", "a2:2", "f1:2"}));
    // One reference for each item of both pools, two and two.
    EXPECT_EQ(refs.size(), 4u);
    EXPECT_EQ(pools.at("admob")->getItems().front()->adKey, "a1");
}

TEST_F(ConfigurationTest, PagesTakePoolsAndBidderNetworksByName) {
    configure(standardAdObject());
    const auto& pages = interstitials()->getPageMap();
    ASSERT_EQ(pages.count("Before"), 1u);
    const ad::AdPage* before = pages.at("Before");
    EXPECT_EQ(before->getPools().count("admob"), 1u);
    EXPECT_EQ(before->getPools().count("vorlund"), 1u);
    // A page lists pools and bidder networks under the same names, but they end up in separate
    // containers. The bidder here is the very object that a lookup by key finds, so its state is
    // shared with the page.
    ASSERT_EQ(before->getBidders().size(), 1u);
    EXPECT_EQ(before->getBidders().front(), bidder("pgi1"));
    // A Facebook banner bidder is priced by the level time while the 120-second refresh is off.
    EXPECT_TRUE(bidder("fbb1")->levelTimePricing);
    EXPECT_FALSE(bidder("pgb1")->levelTimePricing);
}

TEST_F(ConfigurationTest, InterstitialPagesLeaveHouseAdsOutWhileTheyAreSwitchedOff) {
    // Switched off ahead of configure(), so the pages are built in that state. The house ads are
    // the "vorlund" pool, and only that one is dropped from the page.
    ad::AdUtils::shared()->setInterstitialAdActivate(false);
    configure(standardAdObject());
    EXPECT_EQ(interstitials()->getPageMap().at("After")->getPools().count("vorlund"), 0u);
    EXPECT_EQ(interstitials()->getPageMap().at("After")->getPools().count("admob"), 1u);
}

// A kind without one of its required members has no pools and no pages; a strategy naming no pool is skipped.
TEST_F(ConfigurationTest, IncompleteKindIsLeftWithoutPoolsOrPages) {
    pz::Json::object adObject = standardAdObject().object_items();
    // "pools_load_strategy" is missing, which empties the whole kind although the pool and the
    // page "After" are well formed.
    adObject["interstitials"] =
        parse(R"({"pools": {"admob": {"ai1": 1}}, "pages": {"After": {"ctrl": {}, "pools": []}}})");
    // All three members are present, so this kind is read and only its bad entries drop out:
    // "stray" has a strategy but no pool, so sv1 gets no unit, and "broken" has no "ctrl", so it
    // is no page.
    adObject["videos"] = parse(R"({
      "pools": {"admob": {"av1": 1}},
      "pools_load_strategy": {"admob": {"root": "av1", "strategy": {"av1": {"platform": "admob"}}},
                              "stray": {"root": "sv1", "strategy": {"sv1": {"platform": "admob"}}}},
      "pages": {"revive": {"ctrl": {}, "pools": ["admob"]}, "broken": {"pools": ["admob"]}}})");
    configure(pz::Json(adObject));
    EXPECT_TRUE(interstitials()->getPoolMap().empty());
    EXPECT_TRUE(interstitials()->getPageMap().empty());
    EXPECT_EQ(unit("sv1"), nullptr);
    ad::AdUtilsVideo* videos = ad::AdUtils::shared()->getVideoController();
    EXPECT_EQ(videos->getPageMap().count("revive"), 1u);
    EXPECT_EQ(videos->getPageMap().count("broken"), 0u);
    // Requests then fail the ordinary way.
    int closes = 0;
    // The page does not exist, yet the close callback must run exactly once and before show()
    // returns, as a caller that goes on from it would otherwise wait for good.
    interstitials()->show("After", [&] { ++closes; });
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(ad::AdUtils::shared()->getAdShowing());
}

TEST_F(ConfigurationTest, AdKeyTableKeepsTheFirstRecordAndReadsBidderMembers) {
    // "shared" stands under two kinds; the interstitial record wins, with code 100 and priority 4
    // instead of 400 and 1. The bidders of a network may be an object whose member names are the
    // keys or a plain text that is itself the key, as "fbtext" is. An empty key is skipped.
    const pz::Json adObject = parse(R"({
      "interstitials": {"pools": {"admob": {"shared": 4}}, "bidders": {"pangle": {"pi": 0}}},
      "banners": {"pools": {"admob": {"shared": 1, "b1": 2}}, "bidders": {"facebook": "fbtext", "x": {"": 0}}},
      "videos": {"bidders": {"pangle": {"pv": 0}}}})");
    ad::AdIdInfoMap table;
    ad::AdUtilsReader::create(adObject)->readMapAdIdAdIdInfo(table);
    ASSERT_EQ(table.count("shared"), 1u);
    EXPECT_EQ(table.at("shared").showType, ad::kAdShowTypeInterstitial);
    EXPECT_EQ(table.at("shared").adType, 100);
    EXPECT_EQ(table.at("shared").priority, 4);
    EXPECT_EQ(table.at("pi").adType, 112);
    EXPECT_EQ(table.at("b1").adType, 400);
    EXPECT_EQ(table.at("fbtext").adType, 403);
    EXPECT_EQ(table.count(""), 0u);
    EXPECT_EQ(table.count("pv"), 0u) << "a kind without pools adds nothing";
}

TEST_F(ConfigurationTest, FacadeNeedsEveryRequiredMember) {
    struct Case {
        const char* remove;
        const char* fromGlobal;
    };
    // One of the two names is set in each case: a member to erase from the "ad" object itself, or
    // one to erase from its "global" object.
    for (const Case& c : {Case{"platform_ids", nullptr}, Case{"global", nullptr}, Case{"videos", nullptr},
                          Case{nullptr, "showGap"}, Case{nullptr, "bci"}}) {
        pz::Json::object adObject = standardAdObject().object_items();
        if (c.remove) adObject.erase(c.remove);
        if (c.fromGlobal) {
            pz::Json::object global = adObject["global"].object_items();
            global.erase(c.fromGlobal);
            adObject["global"] = pz::Json(global);
        }
        configure(pz::Json(adObject));
        EXPECT_FALSE(ad::AdUtils::shared()->isConfigured()) << (c.remove ? c.remove : c.fromGlobal);
    }
    // The refused objects before this must not keep a complete one from being accepted.
    configure(standardAdObject());
    EXPECT_TRUE(ad::AdUtils::shared()->isConfigured());
}

TEST_F(ConfigurationTest, GlobalTimingsAndVersion) {
    pz::Json::object adObject = standardAdObject().object_items();
    // A "bci" of 10 comes out as a refresh of 30, while the 45 further down is taken as given.
    // Without "request_time_out" the timeout is 45.
    adObject["global"] = parse(R"({"showGap": 12, "bci": 10})");
    configure(pz::Json(adObject));
    EXPECT_EQ(ad::AdUtils::shared()->getShowGap(), 12);
    EXPECT_EQ(ad::AdUtils::shared()->getBannerRefresh(), 30);
    EXPECT_EQ(ad::AdUtils::shared()->getRequestTimeOut(), 45);
    EXPECT_EQ(ad::AdUtils::shared()->getBannerController()->getBannerRefreshTime(), 30);
    EXPECT_EQ(ad::AdUtils::shared()->getConfigVersion(), "7.2.0");
    adObject["global"] = parse(R"({"showGap": 12, "bci": 45, "request_time_out": 20})");
    configure(pz::Json(adObject), "8.1.0");
    EXPECT_EQ(ad::AdUtils::shared()->getBannerRefresh(), 45);
    EXPECT_EQ(ad::AdUtils::shared()->getRequestTimeOut(), 20);
    EXPECT_EQ(ad::AdUtils::shared()->getConfigVersion(), "8.1.0");
}

TEST(AdVersionTest, ComparesWithSixTwoZeroPartByPart) {
    const std::pair<const char*, bool> cases[] = {{"6.2.1", true},  {"7.0", true},  {"6.10.0", true},
                                                  {"6.2.0", false}, {"6.0", false}, {"5.9.9", false},
                                                  {"6.1.5", false}, {"", false},    {"6.2.0.9", false}};
    for (const auto& [version, above] : cases)
        EXPECT_EQ(ad::AdUtils::_CompareWithMinVersion(version), above) << version;
}

TEST_F(ConfigurationTest, CheckChainsFollowCtrl) {
    configure(standardAdObject());
    // With a highest level of 3, a "level" of 3 passes and 4 fails, so the bound is inclusive.
    VorlundFile::getInstance()->setMaxLevel(3);
    VorlundFile::getInstance()->saveCurTimeToFirstLaunchMin();
    struct Case {
        const char* ctrl;
        bool passes;
    };
    for (const Case& c : {Case{R"({})", true}, Case{R"({"level": 3, "d": 1})", true}, Case{R"({"level": 4})", false},
                          Case{R"({"d": 2})", false}}) {
        ad::AdCheckChain* chain = ad::AdCheckChain::create();
        chain->initForVideoPage(parse(c.ctrl));
        EXPECT_EQ(chain->check(), c.passes) << c.ctrl;
    }
}

// The gap limit was a 32-bit product, so a large "msg" wrapped around and let every request through.
TEST_F(ConfigurationTest, ShowGapCountsFromTheLastCloseInSixtyFourBits) {
    configure(standardAdObject());
    ad::AdCheckChain* standard = ad::AdCheckChain::create();
    standard->initForIntersitialPage(parse("{}"));
    ASSERT_EQ(standard->size(), 1u) << "an interstitial page always gets a gap checker";
    EXPECT_TRUE(standard->check()) << "no interstitial closed yet";
    // The stamp takes the present time, so the gap starts at zero and the request is refused.
    // After exactly 30 seconds it passes: the limit itself is enough.
    ad::AdGlobalData::getInstance()->updateLastInstersitialAdShowTime();
    EXPECT_FALSE(standard->check());
    engine::Clock::instance().advance(30);
    EXPECT_TRUE(standard->check()) << "the global show gap is 30 s";

    auto huge = engine::makeRef<ad::AdInterstitialShowGapChecker>();
    // 3000000 s are 3,000,000,000 ms, above the 32-bit limit of 2,147,483,647. Wrapped, that would
    // be -1,294,967,296, which any gap exceeds; in 64 bits the 30 seconds since the close are far
    // too few.
    huge->init(3000000);
    EXPECT_EQ(huge->getMinGapMs(), int64_t{3000000} * 1000);
    EXPECT_FALSE(huge->check());
}

}  // namespace
}  // namespace tembril::test::mediation
