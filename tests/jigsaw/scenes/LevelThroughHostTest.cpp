// The first jigsaw levels played through the real host, as a player meets them: the line game's tutorial, the
// picture wall, the first frame, the level's tutorial by drags that follow the hand, and back; then the second
// level, whose board and tray outlive a kill.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LevelThroughHost.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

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
    openLevelFromWall(game);
    if (HasFatalFailure()) return;
    EXPECT_EQ(boardPieces(game.host), board);
    EXPECT_EQ(trayPieces(game.host), order);
    EXPECT_EQ(game.host.finish(), 0);
}

/// The tray order stored in a level's saved state replaced by another, as a damaged file would hold it.
void storeTrayOrder(const std::string& folder, const std::string& picture, const std::vector<int>& order) {
    pz::Json::object saved = readSaved(folder, picture).object_items();
    ASSERT_FALSE(saved.empty());
    saved["_piecesAllInBottomOrder"] = pz::Json(pz::Json::array(order.begin(), order.end()));
    std::ofstream(savedPath(folder, picture), std::ios::trunc) << pz::Json(saved).dump();
}

// The second level on a profile whose first level was won by play and whose second picture is open: five pieces
// put down, one put back, the tray scrolled, the background and a kill. The restarted game shows the same board
// and the tray in the saved order, the piece put back last; a stored order that repeats a piece, names one on the
// board or one that does not exist still gives a tray with every piece left exactly once, and a level that can
// be won.
TEST(LevelThroughHost, TheSecondLevelsBoardAndTrayOutliveAKillAndADamagedOrder) {
    const std::string device = dataDir() + "device/";
    std::pair<float, float> origin{-1, -1};
    {
        WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
        winFirstLevel(game, &origin);
        if (HasFatalFailure()) return;
        EXPECT_EQ(game.host.finish(), 0);
    }
    const std::string firstRecord = savedPath(device);
    EXPECT_EQ(storedProfile(device)["_finishedJigsawDic"]["1"].int_value(), 1);
    ASSERT_TRUE(openPictures(device, 2));

    std::string picture;
    std::map<int, std::pair<float, float>> board;
    std::vector<int> order;
    int putBack = -1;
    {
        WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
        openLevelFromWall(game);
        if (HasFatalFailure()) return;
        picture = shownPicture(game.host);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(firstRecord.find(picture), std::string::npos) << "the wall opened the first level again";
        const std::vector<int> before = trayPieces(game.host);
        ASSERT_EQ(before.size(), 48u);
        // Five pieces onto the board, two tiles or more apart so that none joins another.
        const std::pair<float, float> spots[] = {{150, 820}, {320, 650}, {490, 820}, {150, 420}, {490, 420}};
        for (int i = 0; i < 5; ++i) {
            trayLift(game.host, pieceCentre(game.host, before[size_t(i)]), spots[i]);
            game.host.ask("wait 0.1");
        }
        game.host.ask("wait 1");
        for (int i = 0; i < 5; ++i) {
            const auto [x, y] = pieceCentre(game.host, before[size_t(i)]);
            EXPECT_LE(std::max(std::fabs(x - spots[i].first), std::fabs(y - spots[i].second)), kTilePixels / 2)
                << "piece " << before[size_t(i)];
        }
        ASSERT_EQ(trayPieces(game.host).size(), 43u);
        // The third one goes back into the tray, between its first two cells.
        putBack = before[2];
        const auto [firstX, trayY] = pieceCentre(game.host, trayPieces(game.host)[0]);
        fingerMove(game.host, pieceCentre(game.host, putBack), {firstX + 50, trayY});
        game.host.ask("wait 1");
        ASSERT_EQ(trayPieces(game.host).size(), 44u);
        fingerMove(game.host, {520, trayY}, {200, trayY});
        game.host.ask("wait 1.5");

        ASSERT_EQ(game.host.ask("background"), "ok");
        board = boardPieces(game.host);
        const pz::Json saved = readSaved(device, picture);
        for (const pz::Json& id : saved["_piecesAllInBottomOrder"].array_items())
            order.push_back(id.int_value());
        game.host.kill9();
    }
    ASSERT_EQ(board.size(), 4u);
    ASSERT_EQ(order.size(), 44u);
    EXPECT_EQ(order.back(), putBack);
    EXPECT_EQ(board.count(putBack), 0u);
    {
        WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
        openLevelFromWall(game);
        if (HasFatalFailure()) return;
        EXPECT_EQ(boardPieces(game.host), board);
        EXPECT_EQ(trayPieces(game.host), order);
        screenshot(game.host, "level2-restored.png");
        EXPECT_EQ(game.host.finish(), 0);
    }

    std::vector<int> left = order;
    std::sort(left.begin(), left.end());
    const int onBoard = board.begin()->first;
    std::vector<int> repeated = order, placed = order, outOfRange = order;
    repeated[1] = repeated[0];
    placed[0] = onBoard;
    outOfRange.front() = 0;
    outOfRange.back() = 49;
    const std::pair<const char*, std::vector<int>> damaged[] = {
        {"a piece twice", repeated}, {"a piece on the board", placed}, {"ids out of range", outOfRange}};
    for (const auto& [what, stored] : damaged) {
        SCOPED_TRACE(what);
        const bool last = &stored == &std::end(damaged)[-1].second;
        storeTrayOrder(device, picture, stored);
        WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
        openLevelFromWall(game);
        if (HasFatalFailure()) return;
        EXPECT_EQ(boardPieces(game.host), board);
        std::vector<int> tray = trayPieces(game.host);
        std::sort(tray.begin(), tray.end());
        EXPECT_EQ(tray, left);
        if (last) {
            // The last of them played to the end: the level can be won.
            EXPECT_TRUE(putEveryPieceHome(game.host, origin));
            EXPECT_EQ(game.host.ask("until btnNextGame"), "ok");
            game.host.ask("wait 6");  // the completion flash over
            screenshot(game.host, "level2-won.png");
        }
        EXPECT_EQ(game.host.finish(), 0);
    }
}

/// The animated pictures that the Java layer wrote into the data folder's video folder.
std::vector<std::string> writtenVideos(const std::string& folder) {
    std::vector<std::string> videos;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::ifstream in(entry.path(), std::ios::binary);
        char magic[4] = {};
        in.read(magic, 3);
        if (entry.path().extension() == ".gif" && std::string(magic) == "GIF") videos.push_back(entry.path());
    }
    return videos;
}

/// The share screen's video asked for and followed to its end: whether the ring went from below "100%" to
/// "100%", and whether the screen said that the video is ready. The ring must go away in the end, either way.
std::pair<bool, bool> shareVideo(HostSession& host) {
    bool under = false, full = false, ready = false;
    if (host.ask("tap btnShareVido") != "ok" || host.ask("until ndShareProgress") != "ok") return {false, false};
    const bool ended = framesUntil(host, [&] {
        const std::string text = shownText(host, "lbShareVMPercent");
        under = under || (!text.empty() && text != "100%");
        full = full || (under && text == "100%");
        ready = ready || centreOf(host, "lbShareSaved").first >= 0;
        return centreOf(host, "ndShareProgress").first < 0;
    });
    EXPECT_TRUE(ended) << "the ring stayed on the share screen";
    return {full, ready};
}

// The first level won, Next pressed while the second is still shut: the tip opens over the win panel and closes
// to it. The share screen's video, made from the pieces that the win panel still holds, is written into the data
// folder; with the video folder blocked by a file the writer fails, and the screen goes back to how it opened
// without a word of success, its buttons ready for another try.
TEST(LevelThroughHost, NextWhileTheNextLevelIsShutKeepsTheWinPanelWhoseVideoIsWritten) {
    const std::string device = dataDir() + "device/";
    WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
    winFirstLevel(game);
    if (HasFatalFailure()) return;
    screenshot(game.host, "win.png");

    ASSERT_EQ(game.host.ask("tap btnNextGame"), "ok");
    ASSERT_EQ(game.host.ask("until btnTipClose"), "ok");
    game.host.ask("wait 1");
    screenshot(game.host, "next-tip.png");
    ASSERT_EQ(game.host.ask("tap btnTipClose"), "ok");
    game.host.ask("wait 1");
    EXPECT_LT(centreOf(game.host, "btnTipClose").first, 0);
    EXPECT_GE(centreOf(game.host, "btnNextGame").first, 0);
    EXPECT_FALSE(shownPicture(game.host).empty()) << "the finished picture left the win panel";

    ASSERT_EQ(game.host.ask("tap btnWinShare"), "ok");
    ASSERT_EQ(game.host.ask("until btnShareVido"), "ok");
    game.host.ask("wait 1");
    screenshot(game.host, "share.png");
    const std::string videos = device + "Videos";
    EXPECT_EQ(shareVideo(game.host), std::make_pair(true, true));
    EXPECT_EQ(writtenVideos(videos).size(), 1u);

    std::filesystem::remove_all(videos);
    std::ofstream(videos) << "in the way";
    EXPECT_EQ(shareVideo(game.host), std::make_pair(false, false));
    game.host.ask("wait 0.5");
    screenshot(game.host, "share-failed.png");
    // The buttons are back: another try starts the ring again.
    ASSERT_EQ(game.host.ask("tap btnShareVido"), "ok");
    game.host.ask("wait 0.1");
    EXPECT_GE(centreOf(game.host, "ndShareProgress").first, 0);
    EXPECT_EQ(game.host.finish(), 0);
}

}  // namespace
}  // namespace tembril::test
