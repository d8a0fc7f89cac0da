// Shows and worth over selections of the ad-key table: kinds, networks, worth levels and the statistic map.
#include <gtest/gtest.h>

#include <climits>

#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthStatistic.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthStatistic;

/// An "ad" object with the given interstitial pools ({pool: {key: priority}}); banners and videos as given.
pz::Json::object adObject(const pz::Json& interstitialPools, const pz::Json& bannerPools = pz::Json::object{},
                          const pz::Json& videoPools = pz::Json::object{},
                          const pz::Json& bidders = pz::Json::object{}) {
    return pz::Json::object{
        {"interstitials", pz::Json::object{{"pools", interstitialPools}, {"bidders", bidders}}},
        {"banners", pz::Json::object{{"pools", bannerPools}}},
        {"videos", pz::Json::object{{"pools", videoPools}}},
    };
}

// Shows are booked in the AdWorthDataUtils singleton, not in the statistic under test. The
// statistic answers from those totals, so a key shown after its table was handed over still
// counts.
void show(const std::string& key, float ecpm, int times = 1) {
    for (int i = 0; i < times; ++i)
        ad::AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType(key, ecpm);
}

class AdWorthStatisticTest : public AdWorthJavaFixture {};

TEST_F(AdWorthStatisticTest, WorthLevelsSplitTheInterstitialsByPriorityBands) {
    // A single key lands in the middle level, and two keys leave level 2 empty. A list of zeros
    // asks for generated priorities.
    const struct {
        std::vector<int> priorities;
        std::vector<int> perLevel;  // keys in levels 0, 1, 2
    } cases[] = {{{9, 5, 1}, {1, 1, 1}},
                 {{9, 5}, {1, 1, 0}},
                 {{7}, {0, 1, 0}},
                 {std::vector<int>(8, 0), {3, 2, 3}},
                 {std::vector<int>(25, 0), {7, 7, 6}}};
    // The round number becomes part of the key names (r1_00, r2_00), so shows booked in an earlier
    // round cannot count for a key of a later table.
    int round = 0;
    for (const auto& c : cases) {
        ++round;
        AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
        statistic->init();
        pz::Json::object pool;
        for (size_t i = 0; i < c.priorities.size(); ++i) {
            char key[48];
            std::snprintf(key, sizeof key, "r%d_%02zu", round, i);
            // A zero turns into 100 minus the position: the eight keys of round four get 100 down
            // to 93. The priorities stay distinct, so no tie blurs the bands.
            pool[key] = c.priorities[i] != 0 ? c.priorities[i] : static_cast<int>(100 - i);
        }
        statistic->initWithAdJson(adObject(pz::Json::object{{"admob", pool}}));
        // With one show for each key, the shows in a level equal the keys in it. For 25 keys that
        // gives 7 + 7 + 6 = 20, and the other five are counted in no level.
        for (const auto& [key, priority] : pool)
            show(key, 1);
        for (int level = 0; level < 3; ++level)
            EXPECT_EQ(statistic->adInterstitialShowNum(level), c.perLevel[level]) << c.priorities.size() << " keys";
    }
}

TEST_F(AdWorthStatisticTest, TheHighestPriorityKeyIsInLevelTwoAndKeysBeyondTwentyInNone) {
    pz::Json::object pool;
    // Key kN has priority N, so its rank is 35 - N: k34 is 1st, k25 10th, k15 20th and k10 25th.
    for (int i = 0; i < 25; ++i)
        pool["k" + std::to_string(10 + i)] = 10 + i;
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    statistic->initWithAdJson(adObject(pz::Json::object{{"admob", pool}}));
    EXPECT_EQ(statistic->adInterstitialAdWorthLevel("k34"), 2);
    EXPECT_EQ(statistic->adInterstitialAdWorthLevel("k25"), 1);
    EXPECT_EQ(statistic->adInterstitialAdWorthLevel("k15"), 0);
    // Zero is the answer for level 0, for a rank beyond the twentieth and for an unknown key
    // alike. The show counts tell them apart, as the test above does with its 25 keys.
    EXPECT_EQ(statistic->adInterstitialAdWorthLevel("k10"), 0) << "ranked 25th";
    EXPECT_EQ(statistic->adInterstitialAdWorthLevel("absent"), 0);
}

TEST_F(AdWorthStatisticTest, HouseAdsCountAsInterstitialsButBelongToNoLevel) {
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    // The house key has the higher priority, 9 against 3, yet takes no place in the ranking. That
    // leaves adm as a ranking of one key, which puts it in level 1.
    statistic->initWithAdJson(
        adObject(pz::Json::object{{"admob", pz::Json::object{{"adm", 3}}}, {"vorlund", pz::Json::object{{"house", 9}}}},
                 pz::Json::object{{"admob", pz::Json::object{{"ban", 1}}}},
                 pz::Json::object{{"facebook", pz::Json::object{{"vid", 1}}}}));
    show("adm", 2, 2);
    show("house", 0.5f, 3);
    show("ban", 0.25f);
    show("vid", 10);
    EXPECT_EQ(statistic->adShow(1), 5);
    EXPECT_EQ(statistic->adShow(1, "vorlund"), 3);
    EXPECT_EQ(statistic->adShowExceptVorlund(1), 2);
    // Two shows at 2 and three at 0.5 give 5.5. An int argument selects by kind, a string by
    // network.
    EXPECT_FLOAT_EQ(statistic->adWorth(1), 5.5f);
    EXPECT_FLOAT_EQ(statistic->adWorth("facebook"), 10);
    EXPECT_EQ(statistic->adShow_All(), 7);
    EXPECT_EQ(statistic->adInterstitialShowNum(1), 2) << "the one ranked key is the admob one";
    EXPECT_EQ(statistic->adInterstitialAdWorthType("house", false), 1);
    EXPECT_EQ(statistic->adInterstitialAdWorthType("house", true), 999);
    EXPECT_EQ(statistic->adInterstitialAdWorthType("ban", true), 0);
    EXPECT_EQ(statistic->adInterstitialAdWorthType("vid", false), 2);
    EXPECT_EQ(statistic->getAdTypeByAdKey("house"), 206);
    EXPECT_EQ(statistic->getAdTypeByAdKey("absent"), 999);
}

TEST_F(AdWorthStatisticTest, TheMaxQueriesTakeTheFirstKeyOfTheHighestPriority) {
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    statistic->initWithAdJson(
        adObject(pz::Json::object{{"facebook", pz::Json::object{{"fb_b", 4}, {"fb_a", 4}, {"fb_c", 1}}}}));
    show("fb_a", 1, 2);
    show("fb_b", 1, 5);
    // The tie at priority 4 goes to fb_a, although fb_b is written first and has more shows. The
    // answer is the show count of that one key, not a sum.
    EXPECT_EQ(statistic->adShow_Max(1, "facebook"), 2);
    EXPECT_EQ(statistic->adShow_Max(1, "admob"), 0);
}

TEST_F(AdWorthStatisticTest, TheStatisticMapCodesNetworkKindAndPriorityAndClampsWideValues) {
    AdWorthStatistic* statistic = AdWorthStatistic::getInstance();
    statistic->initWithAdJson(adObject(
        pz::Json::object{{"admob", pz::Json::object{{"a_inter", 3}}}, {"other", pz::Json::object{{"huge", INT_MAX}}}},
        pz::Json::object{}, pz::Json::object{{"vorlund", pz::Json::object{{"v_video", 1}}}}));
    show("a_inter", 0.0015f);
    show("v_video", 2, 3);
    show("huge", 3.0e7f);
    const std::map<int, int> counters = statistic->statisticMap();
    // The id reads by digits: 1 for shows or 2 for worth, then the network, the kind plus one, and
    // two digits of priority. An admob interstitial of priority 3 has its shows at 11203 and its
    // worth at 21203.
    EXPECT_EQ(counters.at(11203), 1);
    EXPECT_EQ(counters.at(21203), 1) << "1.5 truncated";
    EXPECT_EQ(counters.at(12301), 3);
    // Worth is kept in thousandths as an int: three shows at 2 give 6000. The huge key would need
    // 30,000,000,000, which is why it clamps.
    EXPECT_EQ(counters.at(22301), 6000);
    // The priority near the int limit and a worth beyond it stay in range instead of wrapping.
    EXPECT_EQ(counters.at(INT_MAX), INT_MAX);
    EXPECT_EQ(counters.size(), 5u) << "both ids of the huge key clamp to the same one";
}

}  // namespace
}  // namespace tembril::test
