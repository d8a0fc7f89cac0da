// Reading a pool's load order and walking it, including orders that a damaged or hostile configuration gives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ad/PreloadStrategy.h"
#include "engine/core/Ref.h"

namespace ad {
namespace {

engine::RefPtr<PreloadStrategy> strategyOf(const std::string& text) {
    engine::RefPtr<PreloadStrategy> strategy = PreloadStrategy::create();
    strategy->init(pz::Json::parse(text));
    return strategy;
}

/// Walks with the given load results ('s' success, 'f' failure) and lists the keys visited.
std::vector<std::string> walk(PreloadStrategy& strategy, const std::string& results) {
    std::vector<std::string> visited;
    strategy.start();
    for (char result : results) {
        if (!strategy.hasCurrent) break;
        visited.push_back(strategy.getCurrentAdKey());
        if (result == 's') {
            strategy.onAdPreloadSuccess(strategy.getCurrentAdKey());
        } else {
            strategy.onAdPreloadFailed(strategy.getCurrentAdKey());
        }
    }
    if (strategy.hasCurrent) visited.push_back("(" + strategy.getCurrentAdKey() + ")");
    return visited;
}

/// Strategies are autoreleased; without a frame loop the pool is drained here.
class PreloadStrategyTest : public ::testing::Test {
protected:
    void TearDown() override { engine::AutoreleasePool::current().drain(); }
};

const char* const kChain = R"({"root":"A","strategy":{
    "A":{"platform":"admob","fail":1,"fail_next":"B"},
    "B":{"platform":"facebook"}}})";

TEST_F(PreloadStrategyTest, AFailureFollowsFailNextAndAnEntryWithoutEdgesEndsTheWalk) {
    auto strategy = strategyOf(kChain);
    EXPECT_EQ(walk(*strategy, "ff"), (std::vector<std::string>{"A", "B"}));
    EXPECT_FALSE(strategy->hasCurrent);
    EXPECT_EQ(walk(*strategy, "s"), (std::vector<std::string>{"A"}));
    EXPECT_FALSE(strategy->hasCurrent);
}

TEST_F(PreloadStrategyTest, ReadsEveryEntryWithItsNetworkAndEdges) {
    auto strategy = strategyOf(R"({"root":"A","strategy":{
        "A":{"platform":"admob","suc":1,"suc_next":"B","fail":0,"fail_next":"B"},
        "B":{"platform":"pangle","suc_next":"A"},
        "C":{"platform":7,"suc":true,"suc_next":"A"}}})");
    ASSERT_EQ(strategy->items.size(), 3u);
    const Preload_Strategy_Item& a = strategy->items.at("A");
    EXPECT_EQ(a.adKey, "A");
    EXPECT_EQ(a.adId, "A");
    EXPECT_EQ(a.platform, "admob");
    EXPECT_TRUE(a.suc);
    EXPECT_EQ(a.sucNext, "B");
    EXPECT_FALSE(a.fail);
    EXPECT_EQ(a.failNext, "B");
    // "suc_next" counts only beside "suc".
    EXPECT_FALSE(strategy->items.at("B").suc);
    EXPECT_EQ(strategy->items.at("B").sucNext, "");
    // Only the number 1 switches an edge on; a platform that is no text reads as empty.
    EXPECT_FALSE(strategy->items.at("C").suc);
    EXPECT_EQ(strategy->items.at("C").platform, "");
    EXPECT_EQ(walk(*strategy, "ss"), (std::vector<std::string>{"A", "B"}));
}

TEST_F(PreloadStrategyTest, TheSuffixGoesOnKeysOnly) {
    engine::RefPtr<PreloadStrategy> strategy = PreloadStrategy::create();
    strategy->init(pz::Json::parse(kChain), "_x");
    EXPECT_EQ(strategy->items.at("A").adKey, "A_x");
    EXPECT_EQ(strategy->items.at("A").adId, "A");
    EXPECT_EQ(strategy->items.at("A").failNext, "B");
    EXPECT_EQ(walk(*strategy, "ff"), (std::vector<std::string>{"A_x", "B_x"}));
}

TEST_F(PreloadStrategyTest, AStrategyMissingPartsEndsItsWalkInsteadOfInventingEntries) {
    const struct {
        const char* text;
        std::vector<std::string> visited;
    } cases[] = {
        {R"({"strategy":{"A":{"platform":"admob"}}})", {}},                      // no root
        {R"({"root":"A"})", {}},                                                 // no strategy
        {R"({"root":"A","strategy":[1,2]})", {}},                                // strategy of the wrong type
        {R"({"root":"Z","strategy":{"A":{"platform":"admob"}}})", {}},           // root names no entry
        {R"({"root":"A","strategy":{"A":{"fail":1,"fail_next":"Z"}}})", {"A"}},  // next names no entry
        {R"({"root":"A","strategy":{"A":{"fail":1}}})", {"A"}},                  // next missing
        {"[]", {}},
        {"null", {}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.text);
        auto strategy = strategyOf(test.text);
        EXPECT_EQ(walk(*strategy, "ff"), test.visited);
        EXPECT_FALSE(strategy->hasCurrent);
    }
}

TEST_F(PreloadStrategyTest, ACycleIsWalkedForAsLongAsTheLoadsFollowIt) {
    auto strategy = strategyOf(R"({"root":"A","strategy":{
        "A":{"platform":"admob","fail":1,"fail_next":"B"},
        "B":{"platform":"admob","fail":1,"fail_next":"A"}}})");
    EXPECT_EQ(walk(*strategy, "fff"), (std::vector<std::string>{"A", "B", "A", "(B)"}));
}

}  // namespace
}  // namespace ad
