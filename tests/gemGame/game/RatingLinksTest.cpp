// Through the real host: the rating view's choice opens an address. Five stars open the rating page, fewer a
// feedback mail to the support address with its subject and body encoded; a script keeps them for `opened`.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/TestEnvironment.h"
#include "support/WholeGame.h"

namespace tembril::test {
namespace {

constexpr int kMovesToLose = 80;

/// A device whose next lost game is its eighth, opened with `extra` and played until the rating view shows.
std::unique_ptr<WholeGame> playUntilTheRatingView(const std::vector<std::string>& extra) {
    const std::string device = dataDir() + "device";
    {
        WholeGame first(device);
        if (!first.open()) return nullptr;
        playTutorial(first);
        for (int move = 0; move < 4; ++move)
            if (!first.freeMove()) return nullptr;
        if (first.host.finish() != 0) return nullptr;
    }
    setSavedKey(device, "b4", 8);
    auto game = std::make_unique<WholeGame>(device, "1", extra);
    if (!game->open()) return nullptr;
    for (int move = 0; move < kMovesToLose; ++move) {
        if (showing(game->host, "cl_ok")) return game;
        if (!game->freeMove()) game->host.ask("wait 2");
    }
    return nullptr;
}

/// Taps a star and the rating view's button, and lets the view close.
void rate(WholeGame& game, int stars) {
    ASSERT_EQ(game.host.ask("opened"), "ok []") << "nothing opens before the choice";
    ASSERT_EQ(game.host.ask("tap star" + std::to_string(stars)), "ok");
    ASSERT_EQ(game.host.ask("tap cl_ok"), "ok");
    ASSERT_EQ(game.host.ask("wait 2"), "ok");
}

TEST(WholeGame, FiveStarsOpenTheRatingPage) {
    const std::unique_ptr<WholeGame> game =
        playUntilTheRatingView({"--set", "link.rating=https://store.example/rate?id=com.tembril.game"});
    ASSERT_NE(game, nullptr);
    rate(*game, 5);
    EXPECT_EQ(game->host.ask("opened"), R"(ok ["https://store.example/rate?id=com.tembril.game"])");
}

TEST(WholeGame, OneStarOpensAFeedbackMailWithItsSubjectAndBodyEncoded) {
    const std::unique_ptr<WholeGame> game = playUntilTheRatingView(
        {"--set", "ids.supportMail=help@example.org", "--set", "link.rating=https://store.example/rate"});
    ASSERT_NE(game, nullptr);
    rate(*game, 1);
    EXPECT_EQ(
        game->host.ask("opened"),
        R"(ok ["mailto:help@example.org?subject=Feedback%20for%20Tembril&body=Please%20tell%20us%20what%20you%20didn%27t%20like%3A%0A"])");
}

}  // namespace
}  // namespace tembril::test
