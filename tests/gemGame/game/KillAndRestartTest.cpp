// The whole game through the real host, as a player's device meets it: the tutorial played by drags, free
// moves, a kill -9 between turns and a fresh start that finds the same game, and a restart that survives a kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "support/TestEnvironment.h"
#include "support/WholeGame.h"

namespace tembril::test {
namespace {

TEST(WholeGame, TheTutorialByDragsThenFreeMovesEndIt) {
    WholeGame game(dataDir() + "device");
    ASSERT_TRUE(game.open());
    EXPECT_EQ(game.host.savedGame()["a7"].int_value(), 1);
    playTutorial(game);
    for (int move = 0; move < 4; ++move)
        ASSERT_TRUE(game.freeMove());
    EXPECT_EQ(game.host.savedGame()["a7"].int_value(), 0);
    EXPECT_EQ(game.host.finish(), 0);
}

TEST(WholeGame, AKillBetweenTurnsComesBackAsTheSameGame) {
    const std::string device = dataDir() + "device";
    std::vector<std::string> shown;
    pz::Json saved;
    {
        WholeGame game(device);
        ASSERT_TRUE(game.open());
        playTutorial(game);
        for (int move = 0; move < 4; ++move)
            ASSERT_TRUE(game.freeMove());
        game.host.ask("wait 3");
        saved = game.host.savedGame();
        shown = game.picture();
        game.host.kill9();
    }
    WholeGame again(device);
    ASSERT_TRUE(again.open());
    const pz::Json restored = again.host.savedGame();
    for (const char* key : {"b3", "b6", "c3", "c4", "b1", "a8"})
        EXPECT_EQ(restored[key].dump(), saved[key].dump()) << key;
    const std::vector<std::string> now = again.picture();
    std::vector<std::string> lost, gained;
    std::set_difference(shown.begin(), shown.end(), now.begin(), now.end(), std::back_inserter(lost));
    std::set_difference(now.begin(), now.end(), shown.begin(), shown.end(), std::back_inserter(gained));
    EXPECT_TRUE(lost.empty() && gained.empty())
        << ::testing::PrintToString(lost) << " became " << ::testing::PrintToString(gained);
}

TEST(WholeGame, ARestartSurvivesAKillWithScoreZero) {
    const std::string device = dataDir() + "device";
    {
        WholeGame game(device);
        ASSERT_TRUE(game.open());
        playTutorial(game);
        for (int move = 0; move < 4; ++move)
            ASSERT_TRUE(game.freeMove());
        ASSERT_GT(game.scores().first, 0);
        ASSERT_EQ(game.host.ask("tap cbPause"), "ok");
        game.host.ask("wait 1");
        ASSERT_EQ(game.host.ask("tap cbRestart"), "ok");
        // The kill comes as soon as the new game has begun, before any of its lines could clear a row.
        game.host.ask("wait 0.1");
        game.host.kill9();
    }
    WholeGame again(device);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.scores(), std::make_pair(0, 0));
    EXPECT_EQ(again.host.savedGame()["b1"].int_value(), 0);
}

}  // namespace
}  // namespace tembril::test
