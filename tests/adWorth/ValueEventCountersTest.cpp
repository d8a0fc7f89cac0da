// The value events' counters: the user worth levels, the first-day flag, unsent worth and purchase value, and
// the one-time copy of an older worth key.
#include <gtest/gtest.h>

#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/AdWorthFixture.h"
#include "adWorth/AdWorthStatistic.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

using ad::AdWorthEventDataUtils;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

class ValueEventCountersTest : public AdWorthJavaFixture {};
class ValueEventCountersLaunchTest : public AdWorthLaunchFixture {};

TEST_F(ValueEventCountersLaunchTest, TheWorthLevelsAreFixedOnceAtTheNineteenthInterstitial) {
    // Ten interstitial units: ranks 1-2 are level 2, 3-6 level 1, 7-10 level 0.
    const struct {
        int level2Shows;
        int level1Shows;
        bool levels[3];
    } cases[] = {{10, 0, {true, true, true}}, {4, 6, {true, true, false}}, {4, 5, {true, false, false}}};
    for (const auto& c : cases) {
        const std::string u = "case" + std::to_string(&c - cases) + "_";
        SCOPED_TRACE(u);
        EXPECT_TRUE(launch([&] {
            // Each case starts as a fresh install: no level reached, none of its keys shown.
            for (const char* key : {AdWorthEventDataUtils::kWorthLevel1Key, AdWorthEventDataUtils::kWorthLevel2Key,
                                    AdWorthEventDataUtils::kWorthLevel3Key})
                store()->deleteValueForKey(key);
            pz::Json::object pool;
            for (int i = 0; i < 10; ++i)
                pool[u + std::to_string(i)] = 100 - i;
            ad::AdWorthStatistic::getInstance()->initWithAdJson(pz::Json::object{
                {"interstitials", pz::Json::object{{"pools", pz::Json::object{{"admob", pool}}}}},
                {"banners", pz::Json::object{{"pools", pz::Json::object{}}}},
                {"videos", pz::Json::object{{"pools", pz::Json::object{}}}},
            });
            const int level0Shows = 19 - c.level2Shows - c.level1Shows;
            auto* totals = ad::AdWorthDataUtils::getInstance();
            for (int i = 0; i < c.level2Shows; ++i)
                totals->addUserTotalAdWorthForAdType(u + "0", 1);
            for (int i = 0; i < c.level1Shows; ++i)
                totals->addUserTotalAdWorthForAdType(u + "3", 1);
            for (int i = 0; i < level0Shows - 1; ++i)
                totals->addUserTotalAdWorthForAdType(u + "9", 1);
            AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
            EXPECT_FALSE(counters->isUserWorthEqualTo(1)) << "18 shown";
            totals->addUserTotalAdWorthForAdType(u + "9", 1);
            for (int level = 1; level <= 3; ++level)
                EXPECT_EQ(counters->isUserWorthEqualTo(level), c.levels[level - 1]);
            totals->addUserTotalAdWorthForAdType(u + "0", 1);
            EXPECT_EQ(counters->isUserWorthEqualTo(3), c.levels[2]) << "the 20th changes nothing";
            EXPECT_TRUE(counters->isUserWorthEqualTo(0));
            EXPECT_FALSE(counters->isUserWorthEqualTo(4));
        }));
    }
}

TEST_F(ValueEventCountersTest, TheFirstDayFlagNeedsTwentyMinutesWithinTheFirstDay) {
    const int firstLaunch = VorlundFile::getInstance()->getFirstLaunchSec();
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    const auto check = [&](int hour, int played) {
        setNow(firstLaunch + hour * 3600);
        VorlundFile::getInstance()->addGameTotalTimeSec(played - VorlundFile::getInstance()->getGameTotalTimeSec());
        VorlundTool::getInstance()->setStartTime("GameTotalTime");
        counters->updateCommonValue();
        counters->checkUserFirstLoginDayPlayTime();
        return counters->firstDayFlag();
    };
    EXPECT_EQ(check(24, 5000), 0) << "hour 24 is too late";
    EXPECT_EQ(check(23, 1199), 0);
    EXPECT_EQ(check(23, 1200), 1);
    EXPECT_EQ(store()->getIntegerForKey(AdWorthEventDataUtils::kFirstDayFlagKey), 1);
}

TEST_F(ValueEventCountersTest, EveryShowGrowsEverySetUpWorthKeyAndPurchasesAddUp) {
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    counters->initialLastRecordWorth(0);
    counters->initialLastRecordWorth(1);
    counters->addUserOldTotalAdWorthNum(2.5f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal"), 2.5f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal2"), 2.5f);
    counters->updatePurchaseIncreaseValue(0.99f);
    counters->updatePurchaseIncreaseValue(-5);
    counters->updatePurchaseIncreaseValue(4.99f);
    EXPECT_FLOAT_EQ(store()->getFloatForKey(AdWorthEventDataUtils::kPurchaseKey), 5.98f);
    counters->updataUnsendWorth(-1, 7);
    EXPECT_FALSE(store()->hasKey("adwdu_213_oldTotal0"));
}

TEST_F(ValueEventCountersTest, TheOldWorthKeyIsCopiedWholeOnceIntoKeySix) {
    store()->setFloatForKey("adwdu_213_oldTotal", 12.7f);
    AdWorthEventDataUtils* counters = AdWorthEventDataUtils::getInstance();
    EXPECT_FLOAT_EQ(counters->unsendWorth(6), 12);
    EXPECT_FLOAT_EQ(store()->getFloatForKey("adwdu_213_oldTotal7"), 12);
    EXPECT_EQ(store()->getIntegerForKey("isHaveCopyWorthKey0To6"), 1);
}

}  // namespace
}  // namespace tembril::test
