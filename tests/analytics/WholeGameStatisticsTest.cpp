// One real game played by touches through the host, with the loopback gateway behind every server: the game is
// sent to the background for a while in the middle, and afterwards the user statistics payload, the level post
// and the level's row in the history agree with one another and with what happened: the post and the history
// span the whole level, spell included, and the payload counts the level's seconds without it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "analytics/AnalyticsSupport.h"
#include "support/LoopbackGateway.h"
#include "support/StatsFixture.h"
#include "support/TestEnvironment.h"
#include "support/WholeGame.h"
#include "util/PzStr.h"

namespace tembril::test {
namespace {

constexpr const char* kScoreOnScreen = "lbCurScoreO";
constexpr const char* kReplay = "btn_resume";
constexpr int kMovesBeforeTheSpell = 3;
constexpr int kSpellSeconds = 150;
// The gateway's clock and the host's: 01:00 UTC on day 0.
constexpr int64_t kStart = kDay0 + 3600;
// Places in the level post's "f" array.
constexpr size_t kPostLevel = 0, kPostKind = 3, kPostElapsed = 5, kPostMoves = 7, kPostScore = 8;
// Places in a day's text of the statistics payload, and of one level in its level list ("level*state*seconds").
constexpr size_t kDayStarted = 3, kDayLevels = 11;
constexpr int kWonInStatistics = 1;
constexpr int kFinishedInHistory = 2;
constexpr int kFinishKind = 2;
constexpr int kStartKind = 1;

/// The level posts of one level and kind, decoded.
std::vector<pz::Json> postsOf(const LoopbackGateway& gateway, int level, int kind) {
    std::vector<pz::Json> found;
    for (const LoopbackGateway::Request& request : gateway.requestsTo(kLevelGatewayPath)) {
        const pz::Json post = levelPostObject(request.body);
        if (post["f"][kPostLevel].int_value() == level && post["f"][kPostKind].int_value() == kind)
            found.push_back(post);
    }
    return found;
}

/// Today's text in the newest statistics payload, split at its commas.
std::vector<std::string> newestDay(const LoopbackGateway& gateway) {
    const std::vector<LoopbackGateway::Request> sent = gateway.requestsTo(kStatsPath);
    if (sent.empty()) return {};
    const pz::Json payload = statsPayload(sent.back());
    return split1(payload["days"]["0"].string_value(), ",");
}

class WholeGameStatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scriptAcceptingServer(gateway, kStart);
        gateway.script(kLevelGatewayPath, {LoopbackGateway::ok("{\"status\":1}")});
    }

    LoopbackGateway gateway;
    const std::string device = dataDir() + "device";
};

TEST_F(WholeGameStatisticsTest, AGameWithASpellInTheBackgroundAgreesInThePayloadThePostAndTheHistory) {
    WholeGame game(
        device, "1",
        {"--set", "host.default=" + gateway.host(), "--set", "ads.fill=none", "--time", std::to_string(kStart)});
    ASSERT_TRUE(game.open());
    ASSERT_NO_FATAL_FAILURE(playTutorial(game));
    std::string shown;
    ASSERT_TRUE(playUntilShowing(game, {kScoreOnScreen}, shown)) << "the first game ends";
    game.host.ask("wait 5");
    // The level of the next game is the count of finished games.
    const int level = game.host.savedGame()["b4"].int_value();
    ASSERT_GT(level, 0) << "the history leaves level 0 out";
    ASSERT_EQ(game.host.ask(std::string("tap ") + kReplay), "ok");
    game.host.ask("wait 3");
    ASSERT_FALSE(showing(game.host, kScoreOnScreen));

    for (int move = 0; move < kMovesBeforeTheSpell; ++move)
        ASSERT_TRUE(game.freeMove());
    ASSERT_EQ(game.host.ask("background"), "ok");
    ASSERT_EQ(game.host.ask("wait " + std::to_string(kSpellSeconds)), "ok");
    ASSERT_EQ(game.host.ask("foreground"), "ok");
    game.host.ask("wait 1");
    ASSERT_TRUE(playUntilShowing(game, {kScoreOnScreen}, shown)) << "the second game ends";
    // The count-up, and the requests' time to arrive.
    game.host.ask("wait 5");
    std::string scoreOnScreen;
    const pz::Json tree = game.host.askJson("tree");
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == kScoreOnScreen) scoreOnScreen = node["text"].string_value();
    game.host.ask("wait 5");
    const int moves = game.host.savedGame()["c7"].int_value();
    EXPECT_EQ(game.host.finish(), 0);

    // The level post: one start and one finish, whose span holds the spell.
    ASSERT_EQ(postsOf(gateway, level, kStartKind).size(), 1u);
    const std::vector<pz::Json> finishes = postsOf(gateway, level, kFinishKind);
    ASSERT_EQ(finishes.size(), 1u);
    const pz::Json& f = finishes[0]["f"];
    const int elapsed = f[kPostElapsed].int_value();
    EXPECT_GT(elapsed, kSpellSeconds);
    EXPECT_GE(moves, kMovesBeforeTheSpell);
    EXPECT_EQ(f[kPostMoves].int_value(), moves) << "the moves of the game";
    EXPECT_EQ(std::to_string(f[kPostScore].int_value()), scoreOnScreen) << "the score the game-over screen shows";

    // The history: one finished row of the level over the same span, which it takes as the play time.
    std::vector<LevelAction> rows;
    for (const LevelAction& row : tableRows(device + "/" + LevelActionStatistics::kDatabaseFile))
        if (row.level_id == level) rows.push_back(row);
    ASSERT_EQ(rows.size(), 1u);
    const LevelAction& row = rows[0];
    EXPECT_EQ(row.end_state, kFinishedInHistory);
    EXPECT_GE(row.start_time, kStart);
    EXPECT_EQ(row.end_time - row.start_time, elapsed);
    EXPECT_EQ(row.play_time, elapsed);

    // The statistics payload: today's levels end with this one, won, in the time played without the spell.
    const std::vector<std::string> day = newestDay(gateway);
    ASSERT_GT(day.size(), kDayLevels) << "no statistics payload with today's record";
    const std::vector<std::string> levels = split1(day[kDayLevels], "|");
    EXPECT_EQ(day[kDayStarted], std::to_string(levels.size())) << day[kDayLevels];
    const std::vector<std::string> last = split1(levels.back(), "*");
    ASSERT_EQ(last.size(), 3u) << levels.back();
    EXPECT_EQ(last[0], std::to_string(level));
    EXPECT_EQ(last[1], std::to_string(kWonInStatistics));
    EXPECT_NEAR(std::atoi(last[2].c_str()), elapsed - kSpellSeconds, 1);
}

}  // namespace
}  // namespace tembril::test
