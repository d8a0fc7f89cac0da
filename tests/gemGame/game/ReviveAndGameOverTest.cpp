// Through the real host with its default settings: a board that overflows offers the revive; the video's reward
// takes rows 4 and 5 away once and the game plays on, and the next overflow ends it; a video closed without its
// reward ends the game, and with no video filled none is offered; the game-over screen counts the score up, marks
// the new record, and one replay follows however often it is tapped, with the best score and the count of games
// moved on once; the revive's video is booked in the lifetime ad totals, which a restart on the same device still
// holds.
#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TestEnvironment.h"
#include "support/WholeGame.h"

namespace tembril::test {
namespace {

constexpr int kReviveFirstRow = 4;
constexpr int kReviveRows = 2;
constexpr int kRows = 10;
constexpr const char* kGoOn = "cb_goon";
constexpr const char* kClose = "cb_close";
constexpr const char* kScoreOnScreen = "lbCurScoreO";
constexpr const char* kReplay = "btn_resume";
/// Every rewarded-video key of the ad configuration, scripted to close without its reward.
constexpr const char* kNoRewardScript =
    "ads.script=admob_video_1:noreward;facebook_video_1:noreward;pangle_video_bid_1:noreward";

/// The rewarded-video keys of the ad configuration.
const std::vector<std::string> kVideoKeys = {"admob_video_1", "facebook_video_1", "pangle_video_bid_1"};
// The ad-value totals in the settings store: shows and worth in all, and shows per ad key.
constexpr const char* kTotalShowsKey = "adwdu_213_total_adShow";
constexpr const char* kTotalWorthKey = "adwdu_213_total";
constexpr const char* kShowsByKeyKey = "adwdu_213_adType_adShow";

/// An entry of the settings store as text; empty when missing.
std::string storedText(HostSession& host, const std::string& key) {
    const pz::Json text = host.askJson("stored " + key);
    return text.is_string() ? text.string_value() : "";
}

/// What the store holds of the ad totals.
struct AdTotals {
    int shows = 0;
    double worth = 0;
    int videoShows = 0;
};

AdTotals storedTotals(HostSession& host) {
    AdTotals totals;
    const std::string shows = storedText(host, kTotalShowsKey);
    const std::string worth = storedText(host, kTotalWorthKey);
    if (!shows.empty()) totals.shows = std::stoi(shows);
    if (!worth.empty()) totals.worth = std::stod(worth);
    const pz::Json byKey = pz::Json::parse(storedText(host, kShowsByKeyKey));
    for (const std::string& key : kVideoKeys)
        totals.videoShows += byKey[key].int_value();
    return totals;
}

/// Tutorial and its free moves, then play on until the board overflows and the revive is offered.
void loseTheFirstGame(WholeGame& game) {
    ASSERT_TRUE(game.open());
    playTutorial(game);
    std::string shown;
    ASSERT_TRUE(playUntilShowing(game, {kGoOn, kScoreOnScreen}, shown));
    ASSERT_EQ(shown, kGoOn) << "an overflow with a video ready offers the revive";
}

using Cells = std::map<std::pair<int, int>, int>;

/// Occupied cells (column, row) with their block's colour.
Cells cellsOf(const std::vector<Block>& blocks) {
    Cells cells;
    for (const Block& b : blocks)
        for (int c = b.column; c < b.column + b.width; ++c)
            cells[{c, b.row}] = b.colour;
    return cells;
}

/// The occupied cells as the screen shows them, read from the block sprites' boxes; colours are left out.
std::set<std::pair<int, int>> cellsOnScreen(WholeGame& game) {
    std::set<std::pair<int, int>> cells;
    const BoardGeometry& g = game.geometry;
    const pz::Json tree = game.host.askJson("tree");
    for (const pz::Json& node : tree.array_items()) {
        const std::string frame = node["frame"].string_value();
        if (node["type"].string_value() != "WXSprite" || frame.rfind("cell", 0) != 0 ||
            frame.find("yingzi") != std::string::npos)
            continue;
        const pz::Json& box = node["box"];
        const int column = static_cast<int>(std::lround((box[0].number_value() - g.left) / g.cell));
        const int row = static_cast<int>(std::lround((g.rowZeroY - g.cell / 2 - box[1].number_value()) / g.cell));
        const int width = static_cast<int>(std::lround(box[2].number_value() / g.cell));
        for (int c = column; c < column + width; ++c)
            cells.insert({c, row});
    }
    return cells;
}

/// The text of the first visible label of that name; empty when none shows.
std::string labelText(HostSession& host, const std::string& name) {
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == name) return node["text"].string_value();
    return "";
}

TEST(WholeGame, TheReviveTakesRowsFourAndFiveOnceAndTheNextOverflowEndsTheGame) {
    WholeGame game(dataDir() + "device");
    loseTheFirstGame(game);
    const int gamesBefore = game.host.savedGame()["b4"].int_value();
    // The store keeps the board of the last finished turn; the offer comes while its new line is up.
    const std::set<std::pair<int, int>> before = cellsOnScreen(game);
    const std::pair<int, int> scoresBefore = game.scores();
    size_t revived = 0;
    for (const auto& cell : before)
        revived += cell.second >= kReviveFirstRow && cell.second < kReviveFirstRow + kReviveRows;
    ASSERT_GT(revived, 0u);

    ASSERT_EQ(game.host.ask(std::string("tap ") + kGoOn), "ok");
    game.host.ask("wait 8");
    EXPECT_FALSE(showing(game.host, kGoOn));
    EXPECT_FALSE(showing(game.host, kScoreOnScreen));
    const std::set<std::pair<int, int>> after = cellsOnScreen(game);
    // The rows under the cleared ones stay as they were; nothing above can fill them.
    for (const auto& cell : before) {
        if (cell.second < kReviveFirstRow) {
            EXPECT_TRUE(after.count(cell)) << "column " << cell.first << " row " << cell.second;
        }
    }
    for (const auto& cell : after)
        EXPECT_LT(cell.second, kRows - kReviveRows) << "the rows above fell by two";
    if (game.scores() == scoresBefore) {
        EXPECT_EQ(after.size(), before.size() - revived) << "two rows taken, no more, no less";
    } else {
        EXPECT_LT(after.size(), before.size() - revived);
    }
    EXPECT_EQ(game.host.savedGame()["b4"].int_value(), gamesBefore) << "the revived game is not finished";

    // One revive a game: the next overflow goes to the game-over screen.
    std::string shown;
    ASSERT_TRUE(playUntilShowing(game, {kGoOn, kScoreOnScreen}, shown));
    EXPECT_EQ(shown, kScoreOnScreen);
    game.host.ask("wait 3");
    EXPECT_EQ(game.host.savedGame()["b4"].int_value(), gamesBefore + 1);
}

TEST(WholeGame, TheRevivesVideoIsBookedInTheAdTotalsAndARestartStillHoldsIt) {
    const std::string device = dataDir() + "device";
    AdTotals booked;
    {
        WholeGame game(device);
        ASSERT_NO_FATAL_FAILURE(loseTheFirstGame(game));
        const AdTotals before = storedTotals(game.host);
        EXPECT_EQ(before.videoShows, 0) << "no video has shown before the revive";
        ASSERT_EQ(game.host.ask(std::string("tap ") + kGoOn), "ok");
        game.host.ask("wait 8");
        ASSERT_FALSE(showing(game.host, kScoreOnScreen)) << "the video's reward revived the game";
        booked = storedTotals(game.host);
        EXPECT_EQ(booked.videoShows, 1) << "the revive's video is one show";
        EXPECT_GT(booked.shows, before.shows);
        EXPECT_GE(booked.worth, before.worth);
        EXPECT_EQ(game.host.finish(), 0);
    }
    WholeGame again(device);
    ASSERT_TRUE(again.open());
    // Banners may book more shows once it runs; nothing is lost or counted again from zero.
    again.host.ask("wait 5");
    const AdTotals restored = storedTotals(again.host);
    EXPECT_EQ(restored.videoShows, booked.videoShows);
    EXPECT_GE(restored.shows, booked.shows);
    EXPECT_GE(restored.worth, booked.worth);

    // The next revive's video adds to what the first run booked rather than counting again from zero.
    std::string shown;
    ASSERT_TRUE(playUntilShowing(again, {kGoOn, kScoreOnScreen}, shown));
    if (shown == kScoreOnScreen) {
        // The restored game had its revive already: a new game brings the next offer.
        again.host.ask("wait 5");
        ASSERT_EQ(again.host.ask(std::string("tap ") + kReplay), "ok");
        again.host.ask("wait 3");
        ASSERT_TRUE(playUntilShowing(again, {kGoOn, kScoreOnScreen}, shown));
        ASSERT_EQ(shown, kGoOn);
    }
    ASSERT_EQ(again.host.ask(std::string("tap ") + kGoOn), "ok");
    again.host.ask("wait 8");
    const AdTotals twice = storedTotals(again.host);
    EXPECT_EQ(twice.videoShows, booked.videoShows + 1);
    EXPECT_GT(twice.shows, booked.shows);
    EXPECT_GE(twice.worth, booked.worth);
}

TEST(WholeGame, AVideoClosedWithoutItsRewardEndsTheGame) {
    WholeGame game(dataDir() + "device", "1", {"--set", kNoRewardScript});
    loseTheFirstGame(game);
    const int gamesBefore = game.host.savedGame()["b4"].int_value();
    const Cells before = cellsOf(game.blocks());
    ASSERT_EQ(game.host.ask(std::string("tap ") + kGoOn), "ok");
    ASSERT_EQ(game.host.ask(std::string("until ") + kScoreOnScreen), "ok");
    game.host.ask("wait 3");
    EXPECT_FALSE(showing(game.host, kGoOn));
    EXPECT_EQ(game.host.savedGame()["b4"].int_value(), gamesBefore + 1);
    EXPECT_NE(cellsOf(game.blocks()), before) << "the ended game's board is not kept as the game in progress";
}

TEST(WholeGame, WithNoVideoFilledAnOverflowGoesStraightToTheGameOverScreen) {
    WholeGame game(dataDir() + "device", "1", {"--set", "ads.fill=none"});
    ASSERT_TRUE(game.open());
    playTutorial(game);
    std::string shown;
    ASSERT_TRUE(playUntilShowing(game, {kGoOn, kScoreOnScreen}, shown));
    EXPECT_EQ(shown, kScoreOnScreen) << "no video is ready, so no revive is offered";
    EXPECT_FALSE(showing(game.host, kGoOn));
}

TEST(WholeGame, OverflowExplosionCountUpNewRecordAndOneReplay) {
    WholeGame game(dataDir() + "device");
    loseTheFirstGame(game);
    const pz::Json saved = game.host.savedGame();
    const int gamesBefore = saved["b4"].int_value();
    const int bestBefore = saved["a8"].int_value();
    const int lastSavedScore = game.scores().second;

    ASSERT_EQ(game.host.ask(std::string("tap ") + kClose), "ok");
    // The greying and the explosion come before the screen.
    game.host.ask("wait 1");
    EXPECT_FALSE(showing(game.host, kScoreOnScreen));
    ASSERT_EQ(game.host.ask(std::string("until ") + kScoreOnScreen), "ok");
    const std::string early = labelText(game.host, kScoreOnScreen);
    game.host.ask("wait 5");
    const int score = game.host.savedGame()["a8"].int_value();
    EXPECT_GE(score, lastSavedScore);
    EXPECT_GT(score, bestBefore) << "the first whole game sets a record";
    EXPECT_EQ(early, "0") << "the score counts up";
    EXPECT_EQ(labelText(game.host, kScoreOnScreen), std::to_string(score));
    EXPECT_EQ(labelText(game.host, "lbHighScoreO"), std::to_string(score)) << "the new record is the best";
    EXPECT_EQ(game.host.savedGame()["b4"].int_value(), gamesBefore + 1);

    ASSERT_EQ(game.host.ask(std::string("tap ") + kReplay), "ok");
    game.host.ask(std::string("tap ") + kReplay);
    game.host.ask("wait 3");
    EXPECT_FALSE(showing(game.host, kScoreOnScreen));
    EXPECT_EQ(game.scores(), std::make_pair(0, 0));
    EXPECT_EQ(game.host.savedGame()["a8"].int_value(), score);
    EXPECT_EQ(game.host.savedGame()["b4"].int_value(), gamesBefore + 1);
}

}  // namespace
}  // namespace tembril::test
