// The first jigsaw level of a fresh profile played through the real host, as a player meets it: the line game's
// tutorial, the picture wall, the first frame, the level's tutorial by drags that follow the hand, and back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gemGame/game/WholeGame.h"
#include "support/TestEnvironment.h"

// The host driver lives with the line game's whole-game tests; this program builds it as well.

namespace tembril::test {
namespace {

/// The start of the name of a jigsaw level's saved-state file in the data folder.
constexpr const char* kLevelRecordPrefix = "block_gamesave_jigsaw_level_";
/// The side of a tile of the first level's board in the window at zoom 1.
constexpr float kTilePixels = 90;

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

/// The id of a piece picture's frame ("<picture>_pieces48_<id>.png"); -1 for any other frame.
int pieceIdOf(const std::string& frame) {
    const std::string mark = "_pieces48_";
    const size_t at = frame.find(mark);
    if (at == std::string::npos || frame.size() < 4 || frame.compare(frame.size() - 4, 4, ".png") != 0) return -1;
    return std::atoi(frame.c_str() + at + mark.size());
}

/// The pieces shown, each at the centre of its picture, in window pixels; those of the tray or of the board.
std::map<int, std::pair<float, float>> shownPieces(HostSession& host, bool inTray) {
    const pz::Json tree = host.askJson("tree");
    float trayTop = 1e9f;
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == "lnClassicJigsaw") trayTop = float(node["box"][1].number_value());
    std::map<int, std::pair<float, float>> pieces;
    for (const pz::Json& node : tree.array_items()) {
        const int id = pieceIdOf(node["frame"].string_value());
        if (id < 0) continue;
        const pz::Json& box = node["box"];
        const float x = float(box[0].number_value() + box[2].number_value() / 2);
        const float y = float(box[1].number_value() + box[3].number_value() / 2);
        if ((y > trayTop) == inTray) pieces[id] = {std::round(x), std::round(y)};
    }
    return pieces;
}
std::map<int, std::pair<float, float>> boardPieces(HostSession& host) {
    return shownPieces(host, false);
}
/// The tray's pieces from left to right.
std::vector<int> trayPieces(HostSession& host) {
    std::vector<std::pair<float, int>> byX;
    for (const auto& [id, centre] : shownPieces(host, true))
        byX.emplace_back(centre.first, id);
    std::sort(byX.begin(), byX.end());
    std::vector<int> ids;
    for (const auto& [x, id] : byX)
        ids.push_back(id);
    return ids;
}
std::pair<float, float> pieceCentre(HostSession& host, int id) {
    for (bool inTray : {true, false}) {
        const auto pieces = shownPieces(host, inTray);
        const auto found = pieces.find(id);
        if (found != pieces.end()) return found->second;
    }
    return {-1, -1};
}

/// A piece lifted out of the tray (straight up first, as the tray tells a lift from a scroll) and put down.
void trayLift(HostSession& host, std::pair<float, float> from, std::pair<float, float> to) {
    const auto at = [](std::pair<float, float> p) { return std::to_string(p.first) + " " + std::to_string(p.second); };
    host.ask("down 0 " + at(from));
    for (int step = 1; step <= 3; ++step)
        host.ask("move 0 " + at({from.first, from.second - 20.0f * float(step)}));
    const std::pair<float, float> lifted{from.first, from.second - 60};
    for (int step = 1; step <= 8; ++step) {
        const float t = float(step) / 8;
        host.ask("move 0 " +
                 at({lifted.first + (to.first - lifted.first) * t, lifted.second + (to.second - lifted.second) * t}));
    }
    host.ask("up 0 " + at(to));
}

/// The saved state of the one jigsaw level that the data folder holds a record of.
pz::Json readSaved(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename().string().rfind(kLevelRecordPrefix, 0) != 0) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        return pz::Json::parse(text.str(), error);
    }
    return pz::Json();
}

/// A fresh profile's way to the first jigsaw level: the line game's tutorial and four free moves (until then
/// its jigsaw button stays shut), the wall, and the first frame.
void openFirstLevel(WholeGame& game) {
    ASSERT_TRUE(game.open());
    playTutorial(game);
    for (int move = 0; move < 4; ++move)
        ASSERT_TRUE(game.freeMove());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    game.host.ask("wait 3");
    ASSERT_EQ(game.host.ask("until btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("tap btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("until spFingerDi"), "ok");
}

/// Follows the hand until the tutorial ends; the number of drops.
int playGuidedDrops(HostSession& host) {
    int drops = 0;
    while (drops < 10 && centreOf(host, "spFingerDi").first >= 0) {
        const auto [from, to] = guidedMove(host);
        if (to.first < 0) break;
        fingerMove(host, from, to);
        host.ask("wait 1.5");
        ++drops;
    }
    return drops;
}

TEST(LevelThroughHost, AFreshProfilePlaysTheFirstLevelsTutorialFromTheWall) {
    WholeGame game(dataDir() + "device", "1", {"--set", "ab.jigsaw=1"});
    openFirstLevel(game);
    if (HasFatalFailure()) return;

    // A guided piece put down in the wrong place goes back: the hand shows the same move again.
    const auto firstMove = guidedMove(game.host);
    fingerMove(game.host, firstMove.first, {firstMove.first.first, firstMove.first.second + 200});
    game.host.ask("wait 1.5");
    EXPECT_EQ(guidedMove(game.host), firstMove);

    EXPECT_EQ(playGuidedDrops(game.host), 7);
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

// After its tutorial the first level is a tray level like any other: pieces put on the board, one put back, the
// tray scrolled, the background and a kill. The restarted game shows the same board, and the tray in the saved
// order, where the piece put back comes last.
TEST(LevelThroughHost, AKillAfterTheBackgroundBringsBackTheBoardAndTheTray) {
    const std::string device = dataDir() + "device/";
    std::map<int, std::pair<float, float>> board;
    std::vector<int> order;
    int putBack = -1;
    {
        WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
        openFirstLevel(game);
        if (HasFatalFailure()) return;
        ASSERT_EQ(playGuidedDrops(game.host), 7);
        game.host.ask("wait 1");
        const std::vector<int> before = trayPieces(game.host);
        ASSERT_GE(before.size(), 4u);
        // Three pieces onto the free lower part of the board, apart from one another.
        const std::pair<float, float> spots[] = {{150, 820}, {320, 650}, {490, 820}};
        for (int i = 0; i < 3; ++i) {
            // Each lift right after the drop before it, while the row still closes its gap.
            trayLift(game.host, pieceCentre(game.host, before[size_t(i)]), spots[i]);
            game.host.ask("wait 0.1");
        }
        game.host.ask("wait 1");
        for (int i = 0; i < 3; ++i) {
            const auto [x, y] = pieceCentre(game.host, before[size_t(i)]);
            // On the tile under the finger: within half a tile of the drop point either way.
            EXPECT_LE(std::max(std::fabs(x - spots[i].first), std::fabs(y - spots[i].second)), kTilePixels / 2)
                << "piece " << before[size_t(i)];
        }
        EXPECT_EQ(trayPieces(game.host).size(), before.size() - 3);
        // The middle one goes back into the tray, between the first two cells.
        putBack = before[1];
        const auto [firstX, trayY] = pieceCentre(game.host, trayPieces(game.host)[0]);
        fingerMove(game.host, pieceCentre(game.host, putBack), {firstX + 50, trayY});
        game.host.ask("wait 1");
        ASSERT_EQ(trayPieces(game.host).size(), before.size() - 2);
        fingerMove(game.host, {520, trayY}, {200, trayY});
        game.host.ask("wait 1.5");

        ASSERT_EQ(game.host.ask("background"), "ok");
        board = boardPieces(game.host);
        const pz::Json saved = readSaved(device);
        for (const pz::Json& id : saved["_piecesAllInBottomOrder"].array_items())
            order.push_back(id.int_value());
        game.host.kill9();
    }
    ASSERT_EQ(order.size(), size_t(48 - int(board.size())));
    EXPECT_EQ(order.back(), putBack);
    EXPECT_EQ(board.count(putBack), 0u);

    WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
    ASSERT_TRUE(game.open());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    game.host.ask("wait 3");
    ASSERT_EQ(game.host.ask("until btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("tap btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("until lnClassicJigsaw"), "ok");
    game.host.ask("wait 1");
    EXPECT_EQ(boardPieces(game.host), board);
    EXPECT_EQ(trayPieces(game.host), order);
    EXPECT_EQ(game.host.finish(), 0);
}

}  // namespace
}  // namespace tembril::test
