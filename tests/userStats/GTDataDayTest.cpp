// The day record's positional text, its placement counters, and the day numbers of the local calendar.
#include "userStats/GTDataDay.h"

#include "support/StatsFixture.h"
#include "userStats/GTDayNumbers.h"

namespace tembril::test {
namespace {

using gtuser2::GTDataDay;

class GTDataDayTest : public StatsFixture {};

TEST_F(GTDataDayTest, ALoggedInDayWithoutListsHasFourteenFieldsEndingInThreeNs) {
    GTDataDay* day = GTDataDay::create();
    EXPECT_EQ(day->toJsonString(), "");
    day->loginGame();
    day->playSeconds = 75;
    day->uses = 2;
    EXPECT_EQ(day->toJsonString(), "1,75,2,0,0,0,0,0,0.000,0,0,N,N,N");
}

TEST_F(GTDataDayTest, AWellFormedTextReadsBackToTheSameText) {
    const std::string text = "1,300,3,4,1,2,0,1,1.990,1,7,12*1*40|13*0*0,After*3*2*1*0*0|revive*1*1*1*1*1,-1*0|13*0";
    GTDataDay* day = GTDataDay::create(text);
    EXPECT_TRUE(day->isLoggedIn());
    EXPECT_EQ(day->toJsonString(), text);
    ASSERT_EQ(day->levels.size(), 2u);
    EXPECT_EQ(day->levels[0].seconds, 40);
    EXPECT_EQ(day->placements.at("revive").houseDisplayed, 1);

    // One field fewer is no day at all.
    GTDataDay* broken = GTDataDay::create(text.substr(text.find(',') + 1));
    EXPECT_FALSE(broken->isLoggedIn());
    EXPECT_EQ(broken->toJsonString(), "");
    EXPECT_TRUE(broken->levels.empty());
}

TEST_F(GTDataDayTest, ListItemsWithTooFewPartsAreSkipped) {
    struct Case {
        const char* name;
        const char* text;
        const char* readBack;
    };
    const Case cases[] = {
        {"a level of two parts has 0 seconds", "1,0,0,0,0,0,0,0,0,0,0,12*1,N,N",
         "1,0,0,0,0,0,0,0,0.000,0,0,12*1*0,N,N"},
        {"a level of one part", "1,0,0,0,0,0,0,0,0,0,0,12|13*2*9,N,N", "1,0,0,0,0,0,0,0,0.000,0,0,13*2*9,N,N"},
        {"a short placement", "1,0,0,0,0,0,0,0,0,0,0,N,After*3|B*1*1*1*1*1,N",
         "1,0,0,0,0,0,0,0,0.000,0,0,N,B*1*1*1*1*1,N"},
        {"an interrupted level of one part", "1,0,0,0,0,0,0,0,0,0,0,N,N,5|6*1", "1,0,0,0,0,0,0,0,0.000,0,0,N,N,6*1"},
        {"empty items", "1,0,0,0,0,0,0,0,0,0,0,|4*1*2||,N,N", "1,0,0,0,0,0,0,0,0.000,0,0,4*1*2,N,N"},
        {"the later placement of a name wins", "1,0,0,0,0,0,0,0,0,0,0,N,A*1*1*1*1*1|A*2*2*2*2*2,N",
         "1,0,0,0,0,0,0,0,0.000,0,0,N,A*2*2*2*2*2,N"},
        {"words read as 0", "1,x,y,0,0,0,0,0,z,0,0,N,N,N", "1,0,0,0,0,0,0,0,0.000,0,0,N,N,N"},
        {"a first field other than 1", "2,5,0,0,0,0,0,0,0,0,0,N,N,N", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GTDataDay::create(c.text)->toJsonString(), c.readBack) << c.name;
}

TEST_F(GTDataDayTest, PlacementNamesLoseTheSeparatorsAndCountersNeverGoBelowZero) {
    GTDataDay* day = GTDataDay::create();
    day->shouldDisplayPlacement("ad*pos|1,x");
    day->netShouldDisplayPlacement("adpos1x");
    day->hasDisplayPlacement("adpos1x");
    day->clickPlacement("adpos1x");
    day->vorlundDisplayPlacement("adpos1x");
    day->cancelDisplayPlacement("fresh");
    day->cancelDisplayPlacement("fresh");
    EXPECT_TRUE(day->isLoggedIn());
    EXPECT_EQ(day->_placementMapToString(), "adpos1x*1*1*1*1*1|fresh*0*0*0*0*0");
}

TEST_F(GTDataDayTest, DayNumbersCountFromNineteenHundredOnTheLocalCalendar) {
    struct Case {
        int64_t seconds;
        int day;
    };
    // 1900-01-01, 1901-01-01, 2000-03-01 (2000 is a leap year), 2023-11-14.
    const Case cases[] = {{-2208988800, 0}, {-2177452800, 365}, {951868800, 36584}, {kDay0, 45242}};
    for (const Case& c : cases)
        EXPECT_EQ(gtuser2::localDayTo19000101(c.seconds), c.day) << c.seconds;
    EXPECT_EQ(gtuser2::daysInMonth(1900, 2), 28);
    EXPECT_EQ(gtuser2::daysInMonth(2000, 2), 29);
    EXPECT_EQ(gtuser2::daysInYear(2100), 365);

    // At UTC+8 the day turns at 16:00 UTC, less than a day after a first login at 10:00 UTC.
    engine::Clock::instance().setUtcOffset(8 * 3600);
    EXPECT_EQ(gtuser2::localDayTo19000101(kDay0 + 16 * 3600) - gtuser2::localDayTo19000101(kDay0 + 10 * 3600), 1);
    setNow(kDay0 + 15 * 3600 + 3599);
    EXPECT_EQ(gtuser2::todayTo19000101(), 45242);
}

}  // namespace
}  // namespace tembril::test
