// A jigsaw level played through the real host by the tests of this folder: where the pieces show, drags out of the
// tray and over the board, the saved level and profile in the device's data folder, and a level won by putting
// every piece home.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/HostScreen.h"
#include "support/WholeGame.h"

namespace tembril::test {

/// The start of the name of a jigsaw level's saved-state file in the data folder.
inline constexpr const char* kLevelRecordPrefix = "block_gamesave_jigsaw_level_";
/// The side of a tile of the first level's board in the window at zoom 1.
inline constexpr float kTilePixels = 90;

/// The id of a piece picture's frame ("<picture>_pieces48_<id>.png"); -1 for any other frame.
inline int pieceIdOf(const std::string& frame) {
    const std::string mark = "_pieces48_";
    const size_t at = frame.find(mark);
    if (at == std::string::npos || frame.size() < 4 || frame.compare(frame.size() - 4, 4, ".png") != 0) return -1;
    return std::atoi(frame.c_str() + at + mark.size());
}

/// The pieces shown, each at the centre of its picture, in window pixels; those of the tray or of the board.
inline std::map<int, std::pair<float, float>> shownPieces(HostSession& host, bool inTray) {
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
inline std::map<int, std::pair<float, float>> boardPieces(HostSession& host) {
    return shownPieces(host, false);
}
/// The tray's pieces from left to right.
inline std::vector<int> trayPieces(HostSession& host) {
    std::vector<std::pair<float, int>> byX;
    for (const auto& [id, centre] : shownPieces(host, true))
        byX.emplace_back(centre.first, id);
    std::sort(byX.begin(), byX.end());
    std::vector<int> ids;
    for (const auto& [x, id] : byX)
        ids.push_back(id);
    return ids;
}
inline std::pair<float, float> pieceCentre(HostSession& host, int id) {
    for (bool inTray : {true, false}) {
        const auto pieces = shownPieces(host, inTray);
        const auto found = pieces.find(id);
        if (found != pieces.end()) return found->second;
    }
    return {-1, -1};
}

/// A piece lifted out of the tray (straight up first, as the tray tells a lift from a scroll) and put down.
inline void trayLift(HostSession& host, std::pair<float, float> from, std::pair<float, float> to) {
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

/// The saved-state file of the jigsaw level whose picture's name holds `picture` (any level when empty).
inline std::string savedPath(const std::string& folder, const std::string& picture = "") {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kLevelRecordPrefix, 0) == 0 && name.find(picture) != std::string::npos)
            return entry.path().string();
    }
    return "";
}
/// That level's saved state; null when there is none.
inline pz::Json readSaved(const std::string& folder, const std::string& picture = "") {
    const std::string path = savedPath(folder, picture);
    if (path.empty()) return pz::Json();
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    std::string error;
    return pz::Json::parse(text.str(), error);
}

/// A fresh profile's way to the picture wall: the line game's tutorial and four free moves (until then its
/// jigsaw button stays shut), and the wall.
inline void openFreshWall(WholeGame& game) {
    ASSERT_TRUE(game.open());
    playTutorial(game);
    for (int move = 0; move < 4; ++move)
        ASSERT_TRUE(game.freeMove());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    game.host.ask("wait 3");
    ASSERT_EQ(game.host.ask("until btnStartJigsaw"), "ok");
}

/// A fresh profile's way to the first jigsaw level: the wall, and the first frame.
inline void openFirstLevel(WholeGame& game) {
    openFreshWall(game);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(game.host.ask("tap btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("until spFingerDi"), "ok");
}

/// Follows the hand until the tutorial ends; the number of drops.
inline int playGuidedDrops(HostSession& host) {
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

/// The columns and rows of a 48-piece board; piece 1's home is the bottom left tile, ids run along the rows.
inline constexpr int kBoardColumns = 6;
inline constexpr int kBoardRows = 8;

/// The name of the picture that the shown pieces are cut from ("<picture>_pieces48"); empty when none shows.
inline std::string shownPicture(HostSession& host) {
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items()) {
        const std::string frame = node["frame"].string_value();
        if (pieceIdOf(frame) >= 0) return frame.substr(0, frame.find("_pieces48_") + 9);
    }
    return "";
}

/// Where piece 1's tile's centre would be if the top left tile's centre were at (0, 0), in window pixels.
inline std::pair<float, float> tileOffset(int id) {
    return {kTilePixels * float((id - 1) % kBoardColumns),
            kTilePixels * float(kBoardRows - 1 - (id - 1) / kBoardColumns)};
}

/// The centre of the board's top left tile, found from the pieces on the board: the place that most of them
/// agree on. Pieces that the tutorial put home agree; (-1, -1) when the board has no piece.
inline std::pair<float, float> boardOrigin(HostSession& host) {
    std::map<std::pair<int, int>, int> votes;
    for (const auto& [id, centre] : boardPieces(host)) {
        const auto [dx, dy] = tileOffset(id);
        ++votes[{int(std::lround(centre.first - dx)), int(std::lround(centre.second - dy))}];
    }
    if (votes.empty()) return {-1, -1};
    const auto best =
        std::max_element(votes.begin(), votes.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    return {float(best->first.first), float(best->first.second)};
}

/// Puts every piece on its home tile by drags, so that the picture is finished: first the pieces on the board
/// that lie away from home, so that no tray piece is dropped onto one of them, then the tray's from its left end.
inline bool putEveryPieceHome(HostSession& host, std::pair<float, float> origin) {
    if (origin.first < 0) return false;
    const auto home = [&](int id) {
        const auto [dx, dy] = tileOffset(id);
        return std::pair<float, float>{origin.first + dx, origin.second + dy};
    };
    for (int move = 0; move < 2 * kBoardColumns * kBoardRows; ++move) {
        const auto board = boardPieces(host);
        const auto away = std::find_if(board.begin(), board.end(), [&](const auto& piece) {
            const auto [x, y] = home(piece.first);
            return std::fabs(piece.second.first - x) + std::fabs(piece.second.second - y) > 2;
        });
        const std::vector<int> tray = trayPieces(host);
        if (away != board.end()) {
            fingerMove(host, away->second, home(away->first));
        } else if (!tray.empty()) {
            trayLift(host, pieceCentre(host, tray.front()), home(tray.front()));
        } else {
            return true;
        }
        host.ask("wait 0.4");
    }
    return false;
}

/// A fresh profile's first level won by play: the tutorial by the hand, then every piece home; the win panel.
/// Every level's board lies where the first one's does, so the centre of its top left tile can be kept.
inline void winFirstLevel(WholeGame& game, std::pair<float, float>* origin = nullptr) {
    openFirstLevel(game);
    if (::testing::Test::HasFatalFailure()) return;
    ASSERT_EQ(playGuidedDrops(game.host), 7);
    game.host.ask("wait 1");
    const std::pair<float, float> found = boardOrigin(game.host);
    if (origin) *origin = found;
    ASSERT_TRUE(putEveryPieceHome(game.host, found));
    ASSERT_EQ(game.host.ask("until btnNextGame"), "ok");
    game.host.ask("wait 1");
}

/// The line game, then the wall, then the level that the wall's start button opens.
inline void openLevelFromWall(WholeGame& game) {
    ASSERT_TRUE(game.open());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    game.host.ask("wait 3");
    ASSERT_EQ(game.host.ask("until btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("tap btnStartJigsaw"), "ok");
    ASSERT_EQ(game.host.ask("until lnClassicJigsaw"), "ok");
    game.host.ask("wait 1");
}

/// A value of the device's settings store, read while no host runs; empty when missing.
inline std::string storedValue(const std::string& folder, const std::string& key) {
    sqlite3* db = nullptr;
    std::string value;
    if (sqlite3_open((folder + "/UserDefault.sqlite").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* select = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?", -1, &select, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(select, 1, key.c_str(), -1, SQLITE_TRANSIENT);
            if (sqlite3_step(select) == SQLITE_ROW)
                value.assign(static_cast<const char*>(sqlite3_column_blob(select, 0)),
                             size_t(sqlite3_column_bytes(select, 0)));
        }
        sqlite3_finalize(select);
    }
    sqlite3_close(db);
    return value;
}
/// Replaces a value of the device's settings store, while no host runs.
inline bool store(const std::string& folder, const std::string& key, const std::string& value) {
    sqlite3* db = nullptr;
    bool done = false;
    if (sqlite3_open((folder + "/UserDefault.sqlite").c_str(), &db) == SQLITE_OK) {
        sqlite3_stmt* update = nullptr;
        if (sqlite3_prepare_v2(db, "UPDATE entries SET value = ? WHERE key = ?", -1, &update, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(update, 1, value.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(update, 2, key.c_str(), -1, SQLITE_TRANSIENT);
            done = sqlite3_step(update) == SQLITE_DONE && sqlite3_changes(db) == 1;
        }
        sqlite3_finalize(update);
    }
    sqlite3_close(db);
    return done;
}

/// The jigsaw profile as the game stored it.
inline constexpr const char* kJigsawProfileKey = "block_gameCfg";
inline pz::Json storedProfile(const std::string& folder) {
    std::string error;
    return pz::Json::parse(storedValue(folder, kJigsawProfileKey), error);
}
/// The stored profile with more pictures opened, as pieces won in the line game open them.
inline bool openPictures(const std::string& folder, int count) {
    pz::Json::object profile = storedProfile(folder).object_items();
    if (profile.empty()) return false;
    profile["_openedJigsawCnt"] = count;
    return store(folder, kJigsawProfileKey, pz::Json(profile).dump());
}

/// The text of the visible label of that name; empty when none is shown.
inline std::string shownText(HostSession& host, const std::string& name) {
    const pz::Json tree = host.askJson("tree");
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == name) return node["text"].string_value();
    return "";
}

/// Frames until `done` holds, for at most a minute of this machine's time: the Java layer works beside the
/// host's frames, at its own pace.
template <typename Done>
bool framesUntil(HostSession& host, const Done& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        host.ask("wait 0.05");
    }
    return true;
}

/// With TEMBRIL_SCREENSHOTS set to a folder, the host saves its screen there under the name, to be looked at.
inline void screenshot(HostSession& host, const std::string& name) {
    if (const char* folder = std::getenv("TEMBRIL_SCREENSHOTS"))
        host.ask("screenshot " + std::string(folder) + "/" + name);
}

}  // namespace tembril::test
