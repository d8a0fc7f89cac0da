// The per-game statistics store: results by game number, the average of games 8 to 17, and int-array maps.
#include "analytics/STGameStatistics.h"
#include "engine/io/UserDefault.h"
#include "support/SdkTestSupport.h"
#include "support/StatsFixture.h"

namespace tembril::test {
namespace {

// Feeds game results into STGameStatistics and compares its accessors with the JSON text that
// UserDefault holds under kMainDataKey. Game n replaces the entry at index n - 1 when there is one
// and is appended otherwise. A test that needs earlier data stores it before its first
// getInstance() call.
pz::Json storedObject() {
    return pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(STGameStatistics::kMainDataKey));
}

class GameStatisticsTest : public StatsJavaFixture {};

TEST_F(GameStatisticsTest, TheAverageRunsOverGamesEightToSeventeen) {
    STGameStatistics* games = STGameStatistics::getInstance();
    // After 12 games the average covers 10 to 50, giving 30; after 17 it covers 10 to 100, giving
    // 55, and games 18 to 20 change nothing.
    const struct {
        int games;
        int average;
    } cases[] = {{7, 0}, {8, 10}, {12, 30}, {17, 55}, {20, 55}};
    // The count carries over from case to case, so the cases must stay in rising order.
    int recorded = 0;
    for (const auto& c : cases) {
        // Game n's first result is 10 x (n - 7) from game 8 on.
        for (; recorded < c.games; ++recorded)
            games->gameFinish(recorded + 1, recorded < 7 ? 1 : 10 * (recorded - 6), 0, 0, 0);
        EXPECT_EQ(games->averageOfGames8To17(), c.average) << c.games << " games";
    }
    EXPECT_EQ(storedObject()["a0"].array_items().size(), 20u);
    EXPECT_EQ(storedObject()["v"].int_value(), 1);
}

TEST_F(GameStatisticsTest, AGameNumberBeyondTheRecordAppendsAndAnEarlierOneReplaces) {
    STGameStatistics* games = STGameStatistics::getInstance();
    // With nothing recorded, game 3 lands at index 0, which is why game 1 then replaces its 7 with
    // 8.
    games->gameFinish(3, 7, 9, 0, 0);
    EXPECT_EQ(games->firstResults(), std::vector<int>{7});
    games->gameFail(1, 8, 1, 0, 0);
    EXPECT_EQ(games->firstResults(), std::vector<int>{8});
    EXPECT_EQ(games->secondResults(), std::vector<int>{1});
    games->gameFinish(0, 4, 4, 0, 0);
    EXPECT_EQ(games->firstResults(), (std::vector<int>{8, 4}));
}

// A stored second array shorter than the first used to be written past its end.
TEST_F(GameStatisticsTest, AShortStoredSecondArrayIsPaddedAndAHigherVersionStays) {
    engine::UserDefault::getInstance()->setStringForKey(STGameStatistics::kMainDataKey,
                                                        R"({"v":2,"a0":[1,2,3],"a1":[5]})");
    STGameStatistics* games = STGameStatistics::getInstance();
    EXPECT_EQ(games->secondResults(), (std::vector<int>{5, 0, 0}));
    // Game 3 writes index 2, a place that exists only because [5] was padded to the length of the
    // first array.
    games->gameFinish(3, 30, 33, 0, 0);
    EXPECT_EQ(games->secondResults(), (std::vector<int>{5, 0, 33}));
    EXPECT_EQ(storedObject()["v"].int_value(), 2);
}

TEST_F(GameStatisticsTest, IntArrayMapsRoundTripInNameOrder) {
    STGameStatistics* games = STGameStatistics::getInstance();
    // JSON keys are text, so "12" sorts before "5", unlike in the int map.
    games->setMap_Int_IntArrForKey("m", {{5, {1, 2}}, {12, {}}});
    games->flush();
    const std::string stored = storedObject()["m"].dump();
    EXPECT_EQ(stored, R"({"12":[],"5":[1,2]})");
    // An entry already in the caller's map stays: 7 survives the read.
    std::map<int, std::vector<int>> read{{7, {9}}};
    games->getMap_Int_IntArrForKey("m", read);
    EXPECT_EQ(read, (std::map<int, std::vector<int>>{{5, {1, 2}}, {7, {9}}, {12, {}}}));
}

}  // namespace
}  // namespace tembril::test
