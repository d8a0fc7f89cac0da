// Through the real host: when the games played reach eight, the lost game asks for a rating before anything
// else, and the count of games moves on once.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/TestEnvironment.h"
#include "support/WholeGame.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

constexpr int kMovesToLose = 80;

TEST(WholeGame, TheEighthGameAsksForARatingBeforeTheRevive) {
    const std::string device = dataDir() + "device";
    {
        WholeGame game(device);
        ASSERT_TRUE(game.open());
        playTutorial(game);
        for (int move = 0; move < 4; ++move)
            ASSERT_TRUE(game.freeMove());
        ASSERT_EQ(game.host.finish(), 0);
    }
    setSavedKey(device, "b4", 8);
    WholeGame game(device);
    ASSERT_TRUE(game.open());
    bool rating = false;
    bool revive = false;
    for (int move = 0; move < kMovesToLose && !rating && !revive; ++move) {
        if (!game.freeMove()) game.host.ask("wait 2");
        rating = showing(game.host, "cl_ok");
        revive = showing(game.host, "cb_goon");
    }
    EXPECT_TRUE(rating);
    EXPECT_FALSE(revive);
    EXPECT_EQ(game.host.savedGame()["b4"].int_value(), 8);
}

}  // namespace
}  // namespace tembril::test
