// The pieces a line game awards, through the real host: the game is played to its end by drags, the wall
// opens and the pieces fly to the collecting frame, and a kill -9 while they fly loses none of them: a fresh
// start on the same device holds the bank and the opened frames that a device left alone ends with.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/TestEnvironment.h"
#include "support/WholeGame.h"

namespace tembril::test {
namespace {

constexpr const char* kJigsawOn = "ab.jigsaw=1";
constexpr const char* kProfileKey = "block_gameCfg";
constexpr const char* kWall = "lnWallTableView";
constexpr const char* kFlyingPiece = "puzzle_2.png";
/// Frames watched for the first piece in the air: the pieces set off one after the other within a second.
constexpr int kFramesToWatch = 120;
/// The line game's revive offer, its close button, and the score on its game-over screen.
constexpr const char* kGoOn = "cb_goon";
constexpr const char* kClose = "cb_close";
constexpr const char* kScoreOnScreen = "lbCurScoreO";
constexpr const char* kPiecesOnScreen = "lbPiecesTip";

/// What of the jigsaw profile holds the awarded pieces.
struct PieceState {
    int opened = -1;
    int banked = -1;
    bool operator==(const PieceState& o) const { return opened == o.opened && banked == o.banked; }
};

PieceState storedPieces(HostSession& host) {
    const pz::Json text = host.askJson("stored " + std::string(kProfileKey));
    std::string error;
    const pz::Json profile = pz::Json::parse(text.is_string() ? text.string_value() : "", error);
    return {profile["_openedJigsawCnt"].int_value(), profile["_jigsawPiecesLeft"].int_value()};
}

/// Flying pieces are the unnamed sprites of the piece picture; the waiting pile and the frames' icons have names.
int flyingPieces(HostSession& host) {
    int count = 0;
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items())
        if (node["frame"].string_value() == kFlyingPiece && node["name"].is_null()) ++count;
    return count;
}

/// The texts of the frames' progress labels ("collected/quota") on the wall as it shows now.
std::vector<std::string> progressLabels(HostSession& host) {
    std::vector<std::string> texts;
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == "lbProgress") texts.push_back(node["text"].string_value());
    return texts;
}

using Cells = std::set<std::pair<int, int>>;

/// The row a block of that width at that column comes to rest in, falling from `row` onto what is taken.
int restingRow(const Cells& taken, int column, int width, int row) {
    const auto free = [&](int r) {
        for (int c = column; c < column + width; ++c)
            if (taken.count({c, r})) return false;
        return true;
    };
    while (row > 0 && free(row - 1))
        --row;
    return row;
}

/// A slide that fills a row where the block comes to rest, so that lines clear and the score climbs to where
/// piece blocks come; else any slide. False when nothing can move.
bool clearingMove(WholeGame& game) {
    const std::vector<Block> all = game.blocks();
    Cells taken;
    for (const Block& b : all)
        for (int c = b.column; c < b.column + b.width; ++c)
            taken.insert({c, b.row});
    const Block* fallback = nullptr;
    int fallbackTo = 0;
    for (const Block& b : all) {
        Cells others = taken;
        for (int c = b.column; c < b.column + b.width; ++c)
            others.erase({c, b.row});
        int left = b.column, right = b.column;
        while (left > 0 && !others.count({left - 1, b.row}))
            --left;
        while (right + b.width < kColumns && !others.count({right + b.width, b.row}))
            ++right;
        for (int to = left; to <= right; ++to) {
            if (to == b.column) continue;
            if (!fallback) fallback = &b, fallbackTo = to;
            const int row = restingRow(others, to, b.width, b.row);
            int filled = b.width;
            for (int c = 0; c < kColumns; ++c)
                filled += others.count({c, row}) ? 1 : 0;
            if (filled == kColumns) {
                game.drag(b, to);
                return true;
            }
        }
    }
    if (!fallback) return false;
    game.drag(*fallback, fallbackTo);
    return true;
}

/// The text of the first visible label of that name; empty when none shows.
std::string labelText(HostSession& host, const std::string& name) {
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == name) return node["text"].string_value();
    return "";
}

/// What the line game's end hands to the wall: the pieces its game-over screen shows, and the profile before.
struct Award {
    int pieces = 0;
    PieceState before;
};

/// Tutorial, then slides until the board overflows; the revive's video is watched once, so that the game
/// goes on long enough to bring piece blocks; the game-over screen hands its pieces to the wall.
void playToTheWall(WholeGame& game, Award& award) {
    ASSERT_TRUE(game.open());
    playTutorial(game);
    bool revived = false;
    for (int move = 0; move < 4 * kMovesToLose; ++move) {
        if (showing(game.host, kWall)) return;
        if (showing(game.host, kGoOn)) {
            game.host.ask(std::string("tap ") + (revived ? kClose : kGoOn));
            revived = true;
            game.host.ask("wait 3");
            continue;
        }
        if (showing(game.host, kScoreOnScreen)) {
            const std::string pieces = labelText(game.host, kPiecesOnScreen);
            if (!pieces.empty()) award.pieces = std::stoi(pieces);
            award.before = storedPieces(game.host);
            game.host.ask("wait 0.05");
            continue;
        }
        if (!clearingMove(game)) game.host.ask("wait 2");
    }
    ASSERT_EQ(game.host.ask(std::string("until ") + kWall), "ok");
}

/// A fresh start on the device, and its wall opened from the line game's jigsaw button.
void reopenTheWall(WholeGame& game) {
    ASSERT_TRUE(game.open());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    ASSERT_EQ(game.host.ask(std::string("until ") + kWall), "ok");
    game.host.ask("wait 2");
}

TEST(WallAwardThroughHost, AKillWhileThePiecesFlyLosesNone) {
    const std::string device = dataDir() + "device";
    Award award;
    int quota = 0;
    {
        WholeGame game(device, "1", {"--set", kJigsawOn});
        playToTheWall(game, award);
        ASSERT_GT(award.pieces, 0) << "the game earned no pieces";
        // The collecting frame, centred, shows its quota.
        const std::vector<std::string> labels = progressLabels(game.host);
        ASSERT_EQ(labels.size(), 1u);
        ASSERT_NE(labels[0].find('/'), std::string::npos) << labels[0];
        quota = std::stoi(labels[0].substr(labels[0].find('/') + 1));
        int inTheAir = 0;
        for (int frame = 0; frame < kFramesToWatch && inTheAir == 0; ++frame) {
            game.host.ask("wait 0.02");
            inTheAir = flyingPieces(game.host);
        }
        ASSERT_GT(inTheAir, 0) << "no piece in the air at the kill";
        game.host.kill9();
    }
    // Every piece is in the bank, or spent on the frame it opened with the rest banked.
    const int total = award.before.banked + award.pieces;
    const PieceState expected =
        total < quota ? PieceState{award.before.opened, total} : PieceState{award.before.opened + 1, total - quota};
    WholeGame again(device, "1", {"--set", kJigsawOn});
    reopenTheWall(again);
    const PieceState now = storedPieces(again.host);
    EXPECT_EQ(now.opened, expected.opened);
    EXPECT_EQ(now.banked, expected.banked);
    if (total < quota) {
        // The wall opens on the first frame still to play; the collecting frame lies one screen to the right. The
        // finger rests before it lifts, so that the wall does not glide on.
        again.host.ask("down 0 600 600");
        for (int x = 560; x >= 0; x -= 40)
            again.host.ask("move 0 " + std::to_string(x) + " 600");
        again.host.ask("wait 0.5");
        again.host.ask("up 0 0 600");
        again.host.ask("wait 1");
        EXPECT_EQ(progressLabels(again.host),
                  std::vector<std::string>{std::to_string(total) + "/" + std::to_string(quota)});
    }
    EXPECT_EQ(again.host.finish(), 0);
}

}  // namespace
}  // namespace tembril::test
