// The first jigsaw level of a fresh profile played through the real host, as a player meets it: the line game's
// tutorial, the picture wall, the first frame, the level's tutorial by drags that follow the hand, and back.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "gemGame/game/WholeGame.h"
#include "support/TestEnvironment.h"

// The host driver lives with the line game's whole-game tests; this program builds it as well.
#include "gemGame/game/HostSession.cpp"

namespace tembril::test {
namespace {

/// The centre of a visible node's box, in window pixels; (-1, -1) when none of that name is shown.
std::pair<float, float> centreOf(HostSession& host, const std::string& name) {
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items()) {
        if (node["name"].string_value() != name) continue;
        const pz::Json& box = node["box"];
        return {float(box[0].number_value() + box[2].number_value() / 2),
                float(box[1].number_value() + box[3].number_value() / 2)};
    }
    return {-1, -1};
}

/// Where the tutorial's ring of light rests longest during one loop of the hand: the start and the target.
std::pair<std::pair<float, float>, std::pair<float, float>> guidedMove(HostSession& host) {
    std::map<std::pair<int, int>, int> rests;
    for (int sample = 0; sample < 44; ++sample) {
        const auto [x, y] = centreOf(host, "spFingerDi");
        if (x >= 0) ++rests[{int(std::lround(x)), int(std::lround(y))}];
        host.ask("wait 0.05");
    }
    std::pair<int, int> first{-1, -1}, second{-1, -1};
    int firstCount = 0, secondCount = 0;
    for (const auto& [point, count] : rests) {
        if (count > firstCount) {
            second = first, secondCount = firstCount;
            first = point, firstCount = count;
        } else if (count > secondCount) {
            second = point, secondCount = count;
        }
    }
    // The ring rests longer at the target (until it fades there) than at the start.
    return {{float(second.first), float(second.second)}, {float(first.first), float(first.second)}};
}

/// One finger down at one point, moved over twelve frames to the other, and lifted.
void fingerMove(HostSession& host, std::pair<float, float> from, std::pair<float, float> to) {
    const auto at = [](std::pair<float, float> p) { return std::to_string(p.first) + " " + std::to_string(p.second); };
    host.ask("down 0 " + at(from));
    for (int step = 1; step <= 12; ++step) {
        const float t = float(step) / 12;
        host.ask("move 0 " +
                 at({from.first + (to.first - from.first) * t, from.second + (to.second - from.second) * t}));
    }
    host.ask("up 0 " + at(to));
}

TEST(LevelThroughHost, AFreshProfilePlaysTheFirstLevelsTutorialFromTheWall) {
    WholeGame game(dataDir() + "device", "1", {"--set", "ab.jigsaw=1"});
    ASSERT_TRUE(game.open());
    playTutorial(game);
    // The line game's tutorial ends with four free moves; until then its jigsaw button stays shut.
    for (int move = 0; move < 4; ++move)
        ASSERT_TRUE(game.freeMove());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    game.host.ask("wait 3");
    ASSERT_EQ(game.host.ask("until btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("tap btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("until spFingerDi"), "ok");

    // A guided piece put down in the wrong place goes back: the hand shows the same move again.
    const auto firstMove = guidedMove(game.host);
    fingerMove(game.host, firstMove.first, {firstMove.first.first, firstMove.first.second + 200});
    game.host.ask("wait 1.5");
    EXPECT_EQ(guidedMove(game.host), firstMove);

    int drops = 0;
    while (drops < 10 && centreOf(game.host, "spFingerDi").first >= 0) {
        const auto [from, to] = guidedMove(game.host);
        ASSERT_GE(to.first, 0);
        fingerMove(game.host, from, to);
        game.host.ask("wait 1.5");
        ++drops;
    }
    EXPECT_EQ(drops, 7);
    EXPECT_GE(centreOf(game.host, "lnClassicJigsaw").first, 0);  // the tray, once the tutorial has ended

    // A restart runs the tutorial again over the tray that served the old board; the guided piece dropped on
    // the tray stays in the tutorial.
    ASSERT_EQ(game.host.ask("tap btnPause"), "ok");
    game.host.ask("wait 0.5");
    ASSERT_EQ(game.host.ask("tap btnPauseRestart"), "ok");
    ASSERT_EQ(game.host.ask("until spFingerDi"), "ok");
    const auto again = guidedMove(game.host);
    const auto tray = centreOf(game.host, "lnClassicJigsaw");
    fingerMove(game.host, again.first, {320, 1136 - 150});
    game.host.ask("wait 1.5");
    EXPECT_GE(tray.first, 0);
    EXPECT_EQ(guidedMove(game.host), again);

    ASSERT_EQ(game.host.ask("tap btnBack"), "ok");
    EXPECT_EQ(game.host.ask("until btnStartJigsaw"), "ok");
    EXPECT_EQ(game.host.finish(), 0);
}

}  // namespace
}  // namespace tembril::test
