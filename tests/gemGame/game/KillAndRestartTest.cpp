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

#include "HostSession.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

constexpr int kColumns = 8;

struct Block {
    int colour, column, row, width;
};

/// Where the board lies in the window, read from the forecast strip under it and the lowest block.
struct BoardGeometry {
    float left = 0;
    float cell = 0;
    float rowZeroY = 0;
};

class WholeGame {
public:
    explicit WholeGame(const std::string& data) : host(data) {}

    /// Loading, the start button, and the board settled.
    bool open() {
        if (host.ask("until btnStart") != "ok") return false;
        if (host.ask("tap btnStart") != "ok") return false;
        if (host.ask("until nd_forecast") != "ok") return false;
        host.ask("wait 2");
        return readGeometry();
    }

    bool readGeometry() {
        const pz::Json tree = host.askJson("tree");
        float lowestTop = -1;
        for (const pz::Json& node : tree.array_items()) {
            const pz::Json& box = node["box"];
            if (node["name"].string_value() == "nd_forecast") {
                geometry.left = static_cast<float>(box[0].number_value());
                geometry.cell = static_cast<float>(box[2].number_value()) / kColumns;
            }
            if (node["type"].string_value() == "WXSprite" && node["frame"].string_value().rfind("cell", 0) == 0 &&
                node["frame"].string_value().find("yingzi") == std::string::npos)
                lowestTop = std::max(lowestTop, static_cast<float>(box[1].number_value()));
        }
        geometry.rowZeroY = lowestTop + geometry.cell / 2;
        return geometry.cell > 0 && lowestTop > 0;
    }

    std::vector<Block> blocks() {
        std::vector<Block> out;
        const pz::Json saved = host.savedGame();
        for (const pz::Json& b : saved["b3"].array_items())
            out.push_back({b[0].int_value(), b[1].int_value(), b[2].int_value(), b[3].int_value()});
        return out;
    }

    std::pair<int, int> scores() {
        const pz::Json saved = host.savedGame();
        return {saved["c4"].int_value(), saved["c3"].int_value()};
    }

    /// Drags the block by its middle to the column, then lets the turn play out.
    void drag(const Block& block, int column) {
        const float y = geometry.rowZeroY - geometry.cell * block.row;
        const float x = geometry.left + geometry.cell * (block.column + block.width / 2.0f);
        const float to = x + geometry.cell * (column - block.column);
        host.ask("drag " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(to) + " " +
                 std::to_string(y));
        host.ask("wait 4");
    }

    /// One slide of one cell for some block; false when none can move.
    bool freeMove() {
        const std::vector<Block> all = blocks();
        std::set<std::pair<int, int>> taken;
        for (const Block& b : all)
            for (int c = b.column; c < b.column + b.width; ++c)
                taken.insert({c, b.row});
        for (const Block& b : all) {
            if (b.column > 0 && !taken.count({b.column - 1, b.row})) {
                drag(b, b.column - 1);
                return true;
            }
            if (b.column + b.width < kColumns && !taken.count({b.column + b.width, b.row})) {
                drag(b, b.column + 1);
                return true;
            }
        }
        return false;
    }

    /// The sprites of the blocks and the texts of the labels, which a restored game must show again.
    std::vector<std::string> picture() {
        std::vector<std::string> seen;
        const pz::Json tree = host.askJson("tree");
        for (const pz::Json& node : tree.array_items()) {
            const std::string frame = node["frame"].string_value();
            if (frame.rfind("cell", 0) == 0 || frame.rfind("tishi_", 0) == 0 || node["type"].string_value() == "Label")
                seen.push_back(node["type"].dump() + frame + node["text"].dump() + node["box"].dump());
        }
        std::sort(seen.begin(), seen.end());
        return seen;
    }

    HostSession host;
    BoardGeometry geometry;
};

/// Plays the four tutorial steps by trying each block on the asked column; wrong drops snap back.
void playTutorial(WholeGame& game) {
    const int columns[] = {5, 2, 3, 5};
    const std::pair<int, int> expected[] = {{8, 8}, {16, 16}, {72, 64}, {80, 72}};
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        const std::pair<int, int> before = game.scores();
        bool scored = false;
        for (const Block& block : game.blocks()) {
            if (block.column == columns[step] || columns[step] + block.width > kColumns) continue;
            game.drag(block, columns[step]);
            if (game.scores() != before) {
                scored = true;
                break;
            }
        }
        ASSERT_TRUE(scored);
        EXPECT_EQ(game.scores(), expected[step]);
    }
}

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
        game.host.ask("wait 2");
        game.host.kill9();
    }
    WholeGame again(device);
    ASSERT_TRUE(again.open());
    EXPECT_EQ(again.scores(), std::make_pair(0, 0));
    EXPECT_EQ(again.host.savedGame()["b1"].int_value(), 0);
}

}  // namespace
}  // namespace tembril::test
