// The value events' counters: the user worth levels, the first-day flag, unsent worth and purchase value, and
// the one-time copy of an older worth key.
#include <gtest/gtest.h>

#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthStatistic.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/AdWorthFixture.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthEventDataUtils;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

class ValueEventCountersTest : public AdWorthJavaFixture {};

/// Interstitials shown in worth levels 2 and 1 (the rest of 19 in level 0), and the user levels then reached.
struct WorthLevelCase {
    int level2Shows;
    int level1Shows;
    // Index 0 holds the answer for user level 1, index 2 the one for user level 3.
    bool levels[3];
};

class WorthLevelTest : public AdWorthJavaFixture, public ::testing::WithParamInterface<WorthLevelCase> {};

TEST_P(WorthLevelTest, TheWorthLevelsAreFixedOnceAtTheNineteenthInterstitial) {
    const WorthLevelCase& c = GetParam();
    // Ten interstitial units: ranks 1-2 are level 2, 3-6 level 1, 7-10 level 0.
    pz::Json::object pool;
    // Priorities fall from u0 to u9, so u0 ranks 1st (level 2), u3 4th (level 1) and u9 10th
    // (level 0).
    for (int i = 0; i < 10; ++i)
        pool["u" + std::to_string(i)] = 100 - i;
    ad::AdWorthStatistic::getInstance()->initWithAdJson(pz::Json::object{
        {"interstitials", pz::Json::object{{"pools", pz::Json::object{{"admob", pool}}}}},
        {"banners", pz::Json::object{{"pools", pz::Json::object{}}}},
        {"videos", pz::Json::object{{"pools", pz::Json::object{}}}},
    });
    auto* totals = ad::AdWorthDataUtils::getInstance();
    const auto show = [totals](const char* key, int times) {
        for (int i = 0; i < times; ++i)
            totals->addUserTotalAdWorthForAdType(key, 1);
    };
    show("u0", c.level2Shows);
    show("u3", c.level1Shows);
    // u9 fills up to 18 shows in each case: with 4 and 6 already shown, 8 more are added.
    show("u9", 18 - c.level2Shows - c.level1Shows);
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    EXPECT_FALSE(counters->isUserWorthEqualTo(1)) << "18 shown";
    // The nineteenth show is a level 0 one, so it triggers the decision without changing the level
    // 2 and level 1 counts given by the case.
    show("u9", 1);
    for (int level = 1; level <= 3; ++level)
        EXPECT_EQ(counters->isUserWorthEqualTo(level), c.levels[level - 1]) << "level " << level;
    show("u0", 1);
    EXPECT_EQ(counters->isUserWorthEqualTo(3), c.levels[2]) << "the 20th changes nothing";
    // Level 0 holds for each case, and a level above 3 for none.
    EXPECT_TRUE(counters->isUserWorthEqualTo(0));
    EXPECT_FALSE(counters->isUserWorthEqualTo(4));
}

INSTANTIATE_TEST_SUITE_P(Shows, WorthLevelTest,
                         ::testing::Values(WorthLevelCase{10, 0, {true, true, true}},
                                           WorthLevelCase{4, 6, {true, true, false}},
                                           WorthLevelCase{4, 5, {true, false, false}}),
                         [](const ::testing::TestParamInfo<WorthLevelCase>& info) {
                             // The names consist of letters and digits because GoogleTest rejects
                             // other characters except the underscore, and they must differ
                             // between cases.
                             return "Level2x" + std::to_string(info.param.level2Shows) + "Level1x" +
                                    std::to_string(info.param.level1Shows);
                         });

TEST_F(ValueEventCountersTest, TheFirstDayFlagNeedsTwentyMinutesWithinTheFirstDay) {
    const int firstLaunch = VorlundFile::getInstance()->getFirstLaunchSec();
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    const auto check = [&](int hour, int played) {
        setNow(firstLaunch + hour * 3600);
        // Adding the difference sets the total to exactly the wanted figure, also downwards: going
        // from 5000 to 1199 adds -3801.
        VorlundFile::getInstance()->addGameTotalTimeSec(played - VorlundFile::getInstance()->getGameTotalTimeSec());
        // The timer restarts at the new time, so the jump of the clock does not count as play.
        VorlundTool::getInstance()->setStartTime("GameTotalTime");
        counters->updateCommonValue();
        counters->checkUserFirstLoginDayPlayTime();
        return counters->firstDayFlag();
    };
    // The 5000 seconds are far above the required 1200, so the hour alone decides here. The failed
    // check does not settle the flag: it can still be set at hour 23.
    EXPECT_EQ(check(24, 5000), 0) << "hour 24 is too late";
    EXPECT_EQ(check(23, 1199), 0);
    EXPECT_EQ(check(23, 1200), 1);
    EXPECT_EQ(store()->getIntegerForKey(AdWorthEventDataUtils::kFirstDayFlagKey), 1);
}

TEST_F(ValueEventCountersTest, EveryShowGrowsEverySetUpWorthKeyAndPurchasesAddUp) {
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    // Index 0 has the key without a number, and index n the one ending in n + 1, so index 1 writes
    // oldTotal2. Both must be set up before the show to receive its worth.
    counters->initialLastRecordWorth(0);
    counters->initialLastRecordWorth(1);
    counters->addUserOldTotalAdWorthNum(2.5f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal"), 2.5f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal2"), 2.5f);
    counters->updatePurchaseIncreaseValue(0.99f);
    counters->updatePurchaseIncreaseValue(-5);
    counters->updatePurchaseIncreaseValue(4.99f);
    // The negative amount is ignored: 0.99 + 4.99 = 5.98.
    EXPECT_FLOAT_EQ(store()->getFloatForKey(AdWorthEventDataUtils::kPurchaseKey), 5.98f);
    counters->updataUnsendWorth(-1, 7);
    // By the numbering above, index -1 would write a key ending in 0; its absence shows that the
    // call was refused.
    EXPECT_FALSE(store()->hasKey("adwdu_213_oldTotal0"));
}

TEST_F(ValueEventCountersTest, TheOldWorthKeyIsCopiedWholeOnceIntoKeySix) {
    // The old value must be stored before the counters are created, as the copy is made then.
    store()->setFloatForKey("adwdu_213_oldTotal", 12.7f);
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    // The fraction is cut off, not rounded: 12.7 becomes 12.
    EXPECT_FLOAT_EQ(counters->unsendWorth(6), 12);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal7"), 12);
    // The stored mark records that the copy was made, which keeps a later start from repeating it.
    EXPECT_EQ(store()->getIntegerForKey("isHaveCopyWorthKey0To6"), 1);
}

}  // namespace
}  // namespace tembril::test
