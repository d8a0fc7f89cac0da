// The whole game driven through the real host: the board's place in the window, the saved blocks and scores,
// drags of a block to a column, a free slide, the picture of the board, and the tutorial played by drags.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/HostSession.h"
#include "util/Json.h"

namespace tembril::test {

inline constexpr int kColumns = 8;
/// Free moves within which a game on a rising board ends.
inline constexpr int kMovesToLose = 120;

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
    /// A fixed seed: the same lines and colours in every run.
    explicit WholeGame(const std::string& data, const std::string& seed = "1") : host(data, {"--seed", seed}) {}
    /// The same with more arguments for the host ("--set KEY=VALUE", "--size WxH"), and with an X display, in a real
    /// window on it.
    WholeGame(const std::string& data, const std::string& seed, std::vector<std::string> extra,
              const std::string& display = "")
        : host(data, withSeed(seed, std::move(extra)), display) {}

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

private:
    static std::vector<std::string> withSeed(const std::string& seed, std::vector<std::string> extra) {
        extra.insert(extra.begin(), {"--seed", seed});
        return extra;
    }
};

/// Plays the four tutorial steps by trying each block on the asked column; wrong drops snap back.
inline void playTutorial(WholeGame& game) {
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

/// Rewrites one key of the saved line game in the device's settings store while no host runs.
inline void setSavedKey(const std::string& device, const std::string& key, int value) {
    engine::FileUtils::getInstance()->setWritablePath(device + "/");
    engine::UserDefault::destroyInstance();
    engine::UserDefault* store = engine::UserDefault::getInstance();
    pz::Json::object saved = pz::Json::parse(store->getStringForKey("tbril_v1")).object_items();
    saved[key] = value;
    store->setStringForKey("tbril_v1", pz::Json(saved).dump());
    engine::UserDefault::destroyInstance();
}

/// Whether a visible node of that name is on screen.
inline bool showing(HostSession& host, const std::string& name) {
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items()) {
        if (node["name"].string_value() == name) return true;
    }
    return false;
}

/// Free moves until one of the names shows; false when the moves run out first.
inline bool playUntilShowing(WholeGame& game, const std::vector<std::string>& names, std::string& shown) {
    for (int move = 0; move < kMovesToLose; ++move) {
        for (const std::string& name : names) {
            if (showing(game.host, name)) {
                shown = name;
                return true;
            }
        }
        if (!game.freeMove()) game.host.ask("wait 2");
    }
    return false;
}

}  // namespace tembril::test
