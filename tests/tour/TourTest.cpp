// A tour of the screens of both modes through the real host, headless, with every simulated ad filling: the
// loading scene, the privacy prompt, the line game's tutorial, pause, revive offer, game over and rating in each
// play group, and the jigsaw wall, a level with its tutorial, the tray, pause and back. Whatever a reachable path
// names must exist: the host's log may name no missing file, sprite frame, scene member, timeline, text or Java
// method, and no visible sprite may show the stand-in picture that a scene's unknown frame falls back to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/HostScreen.h"
#include "support/LoopbackGateway.h"
#include "support/TestEnvironment.h"
#include "support/WholeGame.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

/// What a missing thing is, and the wording of every log line that reports one, from the engine and the game.
struct MissingKind {
    const char* what;
    const char* pattern;
};

const MissingKind kMissingKinds[] = {
    {"file",
     "cannot (be )?(read|loaded|decode)|could not be read|did not load|is missing|missing;|: missing$|"
     "file not found|has no (configuration|folder of its name)|no Java layer at|^audio: cannot (play|decode) |"
     "^cannot open |does not parse|Incompatible stbi file version|showFailed|includes itself|"
     "would nest sub-files deeper"},
    {"sprite frame",
     "frame .*missing|no (tile background |board background )?picture |burn frame .* cannot be used|"
     "has no mask or burn frame|has no width|no board background |unsupported sheet format"},
    {"scene member",
     "no member|member .*(missing|of another kind)|button .* is missing|has no button|"
     "the scene has no|has no (board|game) layer|no board container|no corresponding node loader|"
     "Unexpected property|no ad unit for key|no bidder for key|load strategy has no entry"},
    {"timeline or sequence",
     "getAnimaTime .* is -1|Failed to create animation|unsupported property name|"
     "Unknown easing|animation .* (did not load|cannot play)|^skeleton: "},
    {"text, font or program", "no font |no program |does not build|did not build|bad pattern|no text for key "},
    {"Java method",
     "no Java (method|class|VM)|no method [A-Za-z/]+\\.|host has no hook|layer in .* is incomplete|"
     "the Java VM"},
};

/// The stand-in picture that the scene reader shows for a frame it cannot find.
constexpr const char* kStandInFrame = "000.png";

/// The placeholder of a simulated full-screen ad, and how many half seconds one may stay up.
constexpr const char* kFullScreenAd = "ad.fullscreen";
constexpr int kAdWaits = 40;

/// Every ad fills, so the interstitial, banner and video paths all run.
const std::vector<std::string> kAllAds = {"--set", "ads.fill=all"};

std::vector<std::string> withArgs(std::vector<std::string> extra) {
    extra.insert(extra.end(), kAllAds.begin(), kAllAds.end());
    return extra;
}

/// The lines of a host's log that report a missing thing, each with its kind.
std::vector<std::string> missingLines(const std::string& logFile) {
    std::vector<std::pair<const char*, std::regex>> kinds;
    for (const MissingKind& kind : kMissingKinds)
        kinds.emplace_back(kind.what, std::regex(kind.pattern));
    std::vector<std::string> found;
    std::ifstream in(logFile);
    for (std::string line; std::getline(in, line);) {
        for (const auto& [what, pattern] : kinds) {
            if (std::regex_search(line, pattern)) {
                found.push_back(std::string(what) + ": " + line);
                break;
            }
        }
    }
    return found;
}

/// A host run that keeps the names of the nodes it saw and any sprite that shows the stand-in picture.
class TourRun {
public:
    TourRun(const std::string& device, std::vector<std::string> extra)
        : game(device, "1", withArgs(std::move(extra))), _log(device + ".log") {}

    /// Looks at the screen: remembers what is shown, and flags stand-in sprites.
    pz::Json look() {
        const pz::Json tree = game.host.askJson("tree");
        for (const pz::Json& node : tree.array_items()) {
            const std::string name = node["name"].string_value();
            if (!name.empty()) seen[name] = true;
            if (node["frame"].string_value() == kStandInFrame)
                standIns.push_back(name.empty() ? node["type"].string_value() : name);
        }
        return tree;
    }

    bool shows(const std::string& name) {
        const pz::Json tree = look();
        for (const pz::Json& node : tree.array_items())
            if (node["name"].string_value() == name) return true;
        return false;
    }

    /// Waits while a simulated full-screen ad (which takes every touch) is up.
    void settle() {
        for (int step = 0; step < kAdWaits && shows(kFullScreenAd); ++step)
            game.host.ask("wait 0.5");
    }

    /// Lets any full-screen ad close, then opens the line game from the loading scene.
    bool open() {
        if (game.host.ask("until btnStart") != "ok") return false;
        settle();
        return game.open();
    }

    /// Waits up to the host's limit for the node and taps it.
    bool tapWhenShown(const std::string& name) {
        if (game.host.ask("until " + name) != "ok") return false;
        settle();
        return game.host.ask("tap " + name) == "ok";
    }

    /// Ends the run and checks its log and pictures.
    void finishAndCheck() {
        EXPECT_EQ(game.host.finish(), 0);
        for (const std::string& line : missingLines(_log))
            ADD_FAILURE() << line;
        for (const std::string& sprite : standIns)
            ADD_FAILURE() << "sprite frame: " << sprite << " shows the stand-in picture";
    }

    WholeGame game;
    std::map<std::string, bool> seen;
    std::vector<std::string> standIns;

private:
    std::string _log;
};

/// Free moves until one of the names shows, looking at every screen on the way.
bool playUntil(TourRun& run, const std::vector<std::string>& names, std::string& shown) {
    for (int move = 0; move < kMovesToLose; ++move) {
        run.settle();
        for (const std::string& name : names) {
            if (run.shows(name)) {
                shown = name;
                return true;
            }
        }
        if (!run.game.freeMove()) run.game.host.ask("wait 2");
    }
    return false;
}

class LineGameTour : public ::testing::TestWithParam<int> {};

// Loading with the privacy prompt (a listed country), the tutorial, pause, the revive offer taken, game over,
// replay; then the eighth game, which asks for a rating.
TEST_P(LineGameTour, EveryScreenOfThePlayGroupFindsWhatItNames) {
    const std::string device = dataDir() + "device";
    const std::vector<std::string> settings = {"--set", "ab.group=" + std::to_string(GetParam()), "--set",
                                               "device.country=FR"};
    {
        TourRun run(device, settings);
        ASSERT_EQ(run.game.host.ask("until lbPrivacyContent"), "ok");
        run.look();
        ASSERT_TRUE(run.tapWhenShown("btnPrivacyConfirm"));
        run.game.host.ask("wait 1");
        ASSERT_TRUE(run.open());
        playTutorial(run.game);
        ASSERT_TRUE(run.tapWhenShown("cbPause"));
        run.game.host.ask("wait 1");
        run.look();
        ASSERT_TRUE(run.tapWhenShown("cbPause"));
        run.game.host.ask("wait 1");

        std::string shown;
        ASSERT_TRUE(playUntil(run, {"cb_goon", "lbCurScoreO"}, shown));
        EXPECT_EQ(shown, "cb_goon") << "with every ad filling, an overflow offers the revive";
        if (shown == "cb_goon") {
            ASSERT_EQ(run.game.host.ask("tap cb_goon"), "ok");
            run.game.host.ask("wait 8");
            ASSERT_TRUE(playUntil(run, {"lbCurScoreO"}, shown));
        }
        run.game.host.ask("wait 5");
        run.look();
        ASSERT_TRUE(run.tapWhenShown("btn_resume"));
        run.game.host.ask("wait 3");
        run.look();
        run.finishAndCheck();
    }
    setSavedKey(device, "b4", 8);
    TourRun run(device, settings);
    ASSERT_TRUE(run.open());
    std::string shown;
    ASSERT_TRUE(playUntil(run, {"cl_ok", "cb_goon"}, shown));
    EXPECT_EQ(shown, "cl_ok");
    run.game.host.ask("wait 1");
    run.look();
    run.finishAndCheck();
}

INSTANTIATE_TEST_SUITE_P(PlayGroups, LineGameTour, ::testing::Values(1, 2, 3));

/// A file of the asset build, whole.
std::string readAsset(const std::string& name) {
    std::ifstream in(assetsDir() + name, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

/// A loopback gateway that offers both made-up house-ad packages, and a host run that plays until the replay's
/// interstitial, a house ad, is up.
class HouseAdTour : public ::testing::Test {
protected:
    static constexpr const char* kPlacementAct = "/newPush/www/wwwroot/gateway.php?act=106";

    void SetUp() override {
        pz::Json::array offers;
        for (const char* app : kApps) {
            const std::string package = std::string(app) + ".zip";
            gateway.script("/pkg/" + package,
                           {LoopbackGateway::ok(readAsset("housead/" + package), "application/zip")});
            offers.push_back(pz::Json::object{{"productId", std::string("com.example.") + app},
                                              {"adsId", std::string(app) == "lumenfall" ? "11" : "12"},
                                              {"Path", gateway.host() + "/pkg/" + package}});
        }
        const std::string data = VorlundTool::getInstance()->encrypt(pz::Json(offers).dump());
        gateway.script(kPlacementAct,
                       {LoopbackGateway::ok(pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump())});
        run = std::make_unique<TourRun>(
            device, std::vector<std::string>{"--set", "host.default=" + gateway.host(), "--set",
                                             "ads.script=admob_inter_1:nofill;admob_inter_2:nofill;"
                                             "facebook_inter_1:nofill;facebook_inter_bid_1:bid=none;"
                                             "pangle_inter_bid_1:bid=none"});
    }

    /// Plays a game to its end and replays, which brings the house ad up.
    void playUntilTheHouseAdIsUp() {
        ASSERT_TRUE(run->open());
        playTutorial(run->game);
        std::string shown;
        ASSERT_TRUE(playUntil(*run, {"cb_goon", "lbCurScoreO"}, shown));
        if (shown == "cb_goon") {
            ASSERT_TRUE(run->tapWhenShown("cb_close"));
            ASSERT_TRUE(playUntil(*run, {"lbCurScoreO"}, shown));
        }
        run->game.host.ask("wait 5");
        run->look();
        ASSERT_TRUE(run->tapWhenShown("btn_resume"));
        ASSERT_EQ(run->game.host.ask("until btnClose"), "ok");
        run->game.host.ask("wait 1");
    }

    static constexpr const char* kApps[] = {"lumenfall", "orchardia"};
    LoopbackGateway gateway;
    const std::string device = dataDir() + "device";
    std::unique_ptr<TourRun> run;
};

// House ads from a loopback server: both made-up packages download and unpack, the full-screen house ad takes the
// launch's interstitial (the simulated networks have none), and a lost game shows the other apps' icons.
TEST_F(HouseAdTour, TheHouseAdsAndTheirPackagesFindWhatTheyName) {
    ASSERT_NO_FATAL_FAILURE(playUntilTheHouseAdIsUp());
    run->game.host.ask("screenshot " + dataDir() + "housead.png");
    // The house ad that the replay's interstitial brings is closed by its own button.
    ASSERT_EQ(run->game.host.ask("tap btnClose"), "ok");
    run->game.host.ask("wait 3");
    run->look();
    run->finishAndCheck();
    for (const char* app : kApps)
        EXPECT_TRUE(std::filesystem::exists(device + "/houseads/" + app + "/KelInterstitialAd.stbi")) << app;
    EXPECT_FALSE(gateway.requestsTo(kPlacementAct).empty());
}

// Closing the host while a house ad is up used to end the game after the host had let go of the Java layer, so
// the closing ad's banner asked a host that no longer answered.
TEST_F(HouseAdTour, TheHostClosesCleanlyWhileAHouseAdIsUp) {
    ASSERT_NO_FATAL_FAILURE(playUntilTheHouseAdIsUp());
    run->finishAndCheck();
}

/// The centre of a visible node's box, in window pixels, looking at the screen on the way.
std::pair<float, float> centreOf(TourRun& run, const std::string& name) {
    return centreIn(run.look(), name);
}

/// A piece as the tree shows it: its number (from its picture's frame), the centre of its tile in window pixels,
/// and how many pieces its group holds.
struct PieceOnScreen {
    int id = 0;
    float x = 0, y = 0;
    int groupSize = 0;
};

/// The pieces on screen, board and tray, in drawing order.
std::vector<PieceOnScreen> piecesOf(const pz::Json& tree, int& pieceCount) {
    static const std::regex kPieceFrame(R"(_pieces(\d+)_(\d+)\.png$)");
    std::vector<PieceOnScreen> pieces;
    std::vector<size_t> groupStarts;
    bool awaitingFrame = false;
    for (const pz::Json& node : tree.array_items()) {
        const std::string type = node["type"].string_value();
        const pz::Json& box = node["box"];
        if (type == "CPieceContainer") {
            groupStarts.push_back(pieces.size());
        } else if (type == "CPiece") {
            pieces.push_back({0, float(box[0].number_value()), float(box[1].number_value()), 0});
            awaitingFrame = true;
        } else if (awaitingFrame && type == "Sprite") {
            std::smatch match;
            const std::string frame = node["frame"].string_value();
            if (std::regex_search(frame, match, kPieceFrame)) {
                pieceCount = std::stoi(match[1]);
                pieces.back().id = std::stoi(match[2]);
            }
            awaitingFrame = false;
        }
    }
    groupStarts.push_back(pieces.size());
    for (size_t group = 0; group + 1 < groupStarts.size(); ++group)
        for (size_t i = groupStarts[group]; i < groupStarts[group + 1]; ++i)
            pieces[i].groupSize = int(groupStarts[group + 1] - groupStarts[group]);
    return pieces;
}

/// Where the tiles lie: piece 1 is bottom left, numbers run along rows upward, so the top row holds the last.
struct BoardGrid {
    int columns = 0, pieces = 0;
    float left = 0, top = 0, cell = 0;

    std::pair<float, float> home(int id) const {
        const int column = (id - 1) % columns;
        const int rowFromTop = (pieces - id) / columns;
        return {left + cell * float(column), top + cell * float(rowFromTop)};
    }
};

/// Reads the grid from the largest group, which the tutorial has put in place.
bool readGrid(const std::vector<PieceOnScreen>& pieces, int pieceCount, BoardGrid& grid) {
    // The boards are 3:4: 48 pieces in 6 columns, 108 in 9, 192 in 12.
    grid.pieces = pieceCount;
    grid.columns = int(std::lround(std::sqrt(pieceCount * 3.0 / 4.0)));
    int largest = 0;
    for (const PieceOnScreen& piece : pieces)
        largest = std::max(largest, piece.groupSize);
    const PieceOnScreen* first = nullptr;
    for (const PieceOnScreen& piece : pieces) {
        if (piece.groupSize != largest || piece.id == 0) continue;
        if (!first) {
            first = &piece;
            continue;
        }
        const int dc = (piece.id - 1) % grid.columns - (first->id - 1) % grid.columns;
        if (dc == 0) continue;
        grid.cell = (piece.x - first->x) / float(dc);
        grid.left = first->x - grid.cell * float((first->id - 1) % grid.columns);
        grid.top = first->y - grid.cell * float((pieceCount - first->id) / grid.columns);
        return grid.cell > 0;
    }
    return false;
}

/// A piece lifted out of the tray: upward first, so the tray lets go of it, then to the point.
void liftOut(TourRun& run, std::pair<float, float> from, std::pair<float, float> to) {
    const auto at = [](float x, float y) { return std::to_string(x) + " " + std::to_string(y); };
    run.game.host.ask("down 0 " + at(from.first, from.second));
    for (int step = 1; step <= 3; ++step)
        run.game.host.ask("move 0 " + at(from.first, from.second - 20.0f * float(step)));
    const std::pair<float, float> lifted{from.first, from.second - 60};
    for (int step = 1; step <= 8; ++step) {
        const float t = float(step) / 8;
        run.game.host.ask("move 0 " + at(lifted.first + (to.first - lifted.first) * t,
                                         lifted.second + (to.second - lifted.second) * t));
    }
    run.game.host.ask("up 0 " + at(to.first, to.second));
}

/// Puts every piece on its tile, one drag at a time, until the win panel shows; false when it never does.
bool finishPicture(TourRun& run, float trayTop) {
    constexpr float kOnTile = 12;
    constexpr float kTrayLeft = 40, kTrayRight = 600;
    constexpr int kMostDrags = 160;
    for (int drag = 0; drag < kMostDrags; ++drag) {
        const pz::Json tree = run.look();
        if (run.shows("ndWin")) return true;
        int count = 0;
        const std::vector<PieceOnScreen> pieces = piecesOf(tree, count);
        BoardGrid grid;
        if (!readGrid(pieces, count, grid)) return false;
        const PieceOnScreen* chosen = nullptr;
        for (const PieceOnScreen& piece : pieces) {
            const auto [hx, hy] = grid.home(piece.id);
            if (piece.id == 0 || (std::abs(piece.x - hx) < kOnTile && std::abs(piece.y - hy) < kOnTile)) continue;
            if (piece.y > trayTop && (piece.x < kTrayLeft || piece.x > kTrayRight)) continue;
            chosen = &piece;
            if (piece.y < trayTop) break;  // loose pieces on the board first
        }
        if (!chosen) {
            run.game.host.ask("wait 1");
            continue;
        }
        if (chosen->y > trayTop)
            liftOut(run, {chosen->x, chosen->y}, grid.home(chosen->id));
        else
            fingerMove(run.game.host, {chosen->x, chosen->y}, grid.home(chosen->id));
        run.game.host.ask("wait 0.6");
    }
    return run.shows("ndWin");
}

// The wall from the line game, the first frame, its level with the tutorial played by the hand's drags, the tray,
// the preview, sound, hint and pause buttons, the picture finished piece by piece, the win panel, share, Next,
// and back to the wall, which is scrolled through its frames.
TEST(JigsawTour, TheWallALevelWithItsTutorialAndTheTrayFindWhatTheyName) {
    TourRun run(dataDir() + "device", {"--set", "ab.jigsaw=1"});
    ASSERT_TRUE(run.open());
    playTutorial(run.game);
    for (int move = 0; move < 4; ++move)
        ASSERT_TRUE(run.game.freeMove());
    ASSERT_TRUE(run.tapWhenShown("cb_jigsaw"));
    run.game.host.ask("wait 3");
    ASSERT_TRUE(run.tapWhenShown("btnStartJigsaw"));
    ASSERT_EQ(run.game.host.ask("until spFingerDi"), "ok");
    for (int drop = 0; drop < 10 && centreOf(run, "spFingerDi").first >= 0; ++drop) {
        const auto [from, to] = guidedMove(run.game.host, [&run] { return run.look(); });
        ASSERT_GE(to.first, 0);
        fingerMove(run.game.host, from, to);
        run.game.host.ask("wait 1.5");
    }
    EXPECT_GE(centreOf(run, "lnClassicJigsaw").first, 0) << "the tray, once the tutorial has ended";
    run.game.host.ask("screenshot " + dataDir() + "tray.png");
    for (const char* button : {"btnPicture", "btnPicture", "btnEffect", "btnEffect", "btnHint", "btnPause"}) {
        ASSERT_TRUE(run.tapWhenShown(button)) << button;
        run.game.host.ask("wait 1.5");
        run.look();
    }
    ASSERT_TRUE(run.tapWhenShown("btnPauseResume"));
    run.game.host.ask("wait 1");

    ASSERT_TRUE(finishPicture(run, centreOf(run, "lnClassicJigsaw").second - 80));
    run.game.host.ask("wait 3");
    run.game.host.ask("screenshot " + dataDir() + "win.png");
    ASSERT_TRUE(run.tapWhenShown("btnWinShare"));
    run.game.host.ask("wait 3");
    run.game.host.ask("screenshot " + dataDir() + "share.png");
    // Share and save, the picture and then the video, which is made before it is shared or saved.
    for (const char* button : {"btnSharePic", "btnSaveJigsawPic", "btnShareVido", "btnSaveVideo"}) {
        ASSERT_TRUE(run.tapWhenShown(button)) << button;
        run.game.host.ask("wait 6");
        run.look();
    }
    ASSERT_TRUE(run.tapWhenShown("btnShareBack"));
    run.game.host.ask("wait 1");
    ASSERT_TRUE(run.tapWhenShown("btnNextGame"));
    run.game.host.ask("wait 3");
    run.look();
    run.game.host.ask("screenshot " + dataDir() + "next.png");
    // The next picture is still locked on a fresh profile: Next shows the tip, and home leads to the wall.
    ASSERT_TRUE(run.tapWhenShown("btnTipClose"));
    run.game.host.ask("wait 1");
    ASSERT_TRUE(run.tapWhenShown("btnWinHome"));
    // The wall with the first frame done; its frames are paged sideways, to the locked ones and back.
    ASSERT_EQ(run.game.host.ask("until spDone"), "ok");
    run.game.host.ask("wait 2");
    for (const char* drag : {"drag 560 500 80 500", "drag 560 500 80 500", "drag 80 500 560 500"}) {
        run.game.host.ask(drag);
        run.game.host.ask("wait 1");
        run.look();
    }
    run.game.host.ask("screenshot " + dataDir() + "wall.png");
    run.finishAndCheck();
}

}  // namespace
}  // namespace tembril::test
