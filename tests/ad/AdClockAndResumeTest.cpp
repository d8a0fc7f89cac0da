// The in-game clock kept in the settings store, and the resume condition.
#include <gtest/gtest.h>

#include "ad/AdConditionGameResume.h"
#include "ad/AdTimeCountUtils.h"
#include "engine/core/Clock.h"
#include "engine/io/UserDefault.h"

namespace ad {
namespace {

// Checks the in-game clock, whose total lives in the settings store, and the flags that decide
// whether a resume may show an ad. The clock tests move a fixed engine clock by hand and destroy
// the singleton before and after themselves, so what a new counter knows of earlier play comes
// from the store. The last test uses only the shared resume condition.
constexpr double kStart = 1798545600;

class AdTimeCountTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Clock::instance().setFixed(kStart);
        AdTimeCountUtils::destroyInstance();
    }
    void TearDown() override { AdTimeCountUtils::destroyInstance(); }
    static void after(double seconds) { engine::Clock::instance().jump(seconds); }
    static int stored() {
        return engine::UserDefault::getInstance()->getIntegerForKey(AdTimeCountUtils::kTotalKey, -1);
    }
};

TEST_F(AdTimeCountTest, ForegroundSecondsAreStoredAtThePauseAndTheNextRunGoesOnFromThem) {
    AdTimeCountUtils* clock = AdTimeCountUtils::getInstance();
    EXPECT_EQ(clock->getInGameTimeTotal(), 0);
    after(100);
    clock->onAppPause();
    EXPECT_EQ(stored(), 100);
    // These 500 seconds fall between pause and resume and must not count: 100 stored plus 10 after
    // the resume gives 110.
    after(500);  // in the background
    clock->onAppResume();
    after(10);
    EXPECT_EQ(clock->getInGameTimeTotalNow(), 110);
    // The last 10 seconds never reached a pause, so they go with the object and the next one reads
    // 100.
    AdTimeCountUtils::destroyInstance();
    EXPECT_EQ(AdTimeCountUtils::getInstance()->getInGameTimeTotalNow(), 100) << "a new run starts where it paused";
}

TEST_F(AdTimeCountTest, AResumeWithoutACountedPauseLeavesTheStretchAlone) {
    AdTimeCountUtils* clock = AdTimeCountUtils::getInstance();
    after(20);
    // Restarting the stretch here would lose the 20 seconds already played.
    clock->onAppResume();
    EXPECT_EQ(clock->getInGameTimeTotalNow(), 20);
}

TEST_F(AdTimeCountTest, OnlyLevelsLongerThanFiveSecondsAreMeasured) {
    AdTimeCountUtils* clock = AdTimeCountUtils::getInstance();
    clock->setLevelStartTime();
    // Exactly five seconds is not longer than five, so the default stays.
    after(5);
    clock->countLevelStartTime();
    EXPECT_EQ(clock->getLastLevelTime(), AdTimeCountUtils::kDefaultLevelSeconds);
    clock->setLevelStartTime();
    after(42);
    clock->countLevelStartTime();
    EXPECT_EQ(clock->getLastLevelTime(), 42);
    clock->setLevelStartTime();
    // The measured length is negative here, so the earlier 42 survives.
    after(-100);  // the wall clock moved back
    clock->countLevelStartTime();
    EXPECT_EQ(clock->getLastLevelTime(), 42);
}

TEST_F(AdTimeCountTest, TheBannerAgeCountsFromItsStamp) {
    AdTimeCountUtils* clock = AdTimeCountUtils::getInstance();
    EXPECT_EQ(clock->getFacebookShowTime(), AdTimeCountUtils::kNoBannerSeconds);
    clock->setFacebookShowTime(true);
    after(31);
    EXPECT_EQ(clock->getFacebookShowTime(), 31);
    clock->setFacebookShowTime(false);
    EXPECT_EQ(clock->getFacebookShowTime(), AdTimeCountUtils::kNoBannerSeconds);
}

TEST(AdConditionGameResume, AnSdkTripSuppressesExactlyTheNextResumeAndAHouseAdAnyResume) {
    AdConditionGameResume* condition = AdConditionGameResume::shared();
    EXPECT_TRUE(condition->isResumeCanShow());
    condition->resumeBySdk();
    EXPECT_FALSE(condition->isResumeCanShow());
    condition->onResume();
    EXPECT_TRUE(condition->isResumeCanShow());
    condition->isNativeAdShowing = true;
    EXPECT_FALSE(condition->isResumeCanShow());
    // A resume uses up the SDK mark but leaves the house ad flag set.
    condition->onResume();
    EXPECT_FALSE(condition->isResumeCanShow());
    EXPECT_FALSE(condition->getOnPauseState());
}

}  // namespace
}  // namespace ad
