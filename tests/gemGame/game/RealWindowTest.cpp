// The real window on an X server of its own, played with the mouse in real time: the start button opens the
// game, and the tutorial's first drag scores as it does on a phone, also in a window resized to another shape. Where
// the start button and the asked block lie is learnt first from a scripted run of the same fresh device. A window of
// any shape shows the whole game: the picture keeps the phone's shape of start-up (9:21 to 3:4), scaled to fit and
// centred between dark bars, and every screen lies inside it.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "support/TestEnvironment.h"
#include "support/WholeGame.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

constexpr const char* kSize = "640x1136";
constexpr int kFirstColumn = 5;
constexpr std::pair<int, int> kFirstScores{8, 8};
// Opened at a phone's 9:16, then resized.
constexpr int kStartWidth = 540;
constexpr int kStartHeight = 960;
// Big enough for every window size below.
constexpr const char* kScreen = "1700x1300x24";
// A box may stick out of the picture by the rounding of its edges.
constexpr double kSlack = 1.5;

/// A child process, killed (or asked to end) when it goes out of scope.
class Child {
public:
    Child(std::vector<std::string> arguments, const std::vector<std::pair<std::string, std::string>>& environment) {
        _pid = fork();
        if (_pid != 0) return;
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    ~Child() { stop(SIGKILL); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    /// Sends the signal and waits; the exit status (-1 when there was no process).
    int stop(int signal) {
        if (_pid <= 0) return -1;
        kill(_pid, signal);
        int status = 0;
        waitpid(_pid, &status, 0);
        _pid = -1;
        return status;
    }

private:
    pid_t _pid = -1;
};

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

int run(const std::string& command) {
    return std::system(command.c_str());
}

void sleepSeconds(double seconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
}

/// An X server of this test's own, and xdotool commands on it. It does not reset when its last client leaves, so
/// that a host that ends cannot take the display away from the next command.
class XServer {
public:
    XServer()
        : display(":" + std::to_string(100 + getpid() % 800)),
          _server({"Xvfb", display, "-screen", "0", kScreen, "-nolisten", "tcp", "-noreset"}, {}) {
        for (int tries = 0; tries < 50 && !ready(); ++tries)
            sleepSeconds(0.1);
    }
    bool ready() const { return xdotool("getdisplaygeometry > /dev/null 2>&1") == 0; }
    int xdotool(const std::string& command) const { return run("DISPLAY=" + display + " xdotool " + command); }
    /// Waits for the game's window and gives it a new size, as a player dragging its corner or maximising it.
    bool resize(int width, int height) const {
        return xdotool("search --sync --name Tembril windowsize %@ " + std::to_string(width) + " " +
                       std::to_string(height) + " > /dev/null") == 0;
    }

    const std::string display;

private:
    Child _server;
};

/// A window box, in window pixels from the top left.
struct Box {
    double left = 0, top = 0, width = 0, height = 0;
    static Box of(const pz::Json& node) {
        const pz::Json& box = node["box"];
        return {box[0].number_value(), box[1].number_value(), box[2].number_value(), box[3].number_value()};
    }
    bool contains(const Box& inner) const {
        return inner.left >= left - kSlack && inner.top >= top - kSlack &&
               inner.left + inner.width <= left + width + kSlack && inner.top + inner.height <= top + height + kSlack;
    }
    bool near(const Box& other) const {
        return std::fabs(left - other.left) <= kSlack && std::fabs(top - other.top) <= kSlack &&
               std::fabs(width - other.width) <= kSlack && std::fabs(height - other.height) <= kSlack;
    }
    std::string text() const {
        char out[96];
        std::snprintf(out, sizeof out, "[%.1f %.1f %.1f %.1f]", left, top, width, height);
        return out;
    }
};

/// Where a window shows the picture of the start-up's 9:16: the largest that fits, centred.
Box pictureIn(int width, int height) {
    const double shape = static_cast<double>(kStartWidth) / kStartHeight;
    if (width > height * shape) return {(width - height * shape) / 2, 0, height * shape, static_cast<double>(height)};
    return {0, (height - width / shape) / 2, static_cast<double>(width), width / shape};
}

Box sceneBox(const pz::Json& tree) {
    for (const pz::Json& node : tree.array_items()) {
        if (node["type"].string_value() == "Scene") return Box::of(node);
    }
    return {};
}

/// Runs frames until the host has taken the window's new size and shows the scene on `picture`.
bool untilShownOn(HostSession& host, const Box& picture) {
    for (int tries = 0; tries < 50; ++tries) {
        if (sceneBox(host.askJson("tree")).near(picture)) return true;
        host.ask("wait 0.1");
    }
    return false;
}

/// Every node the tree lists, each inside the box.
void expectAllInside(const pz::Json& tree, const Box& picture, const std::string& where) {
    ASSERT_FALSE(tree.array_items().empty()) << where;
    for (const pz::Json& node : tree.array_items()) {
        EXPECT_TRUE(picture.contains(Box::of(node)))
            << where << ": " << node.dump() << " sticks out of the picture " << picture.text();
    }
}

/// The screenshot is the whole window as the player sees it: dark bars around the picture, the game on it.
void expectBarsAround(const std::string& png, int width, int height, const Box& picture) {
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> loaded(IMG_Load(png.c_str()), SDL_FreeSurface);
    ASSERT_TRUE(loaded) << png;
    std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)> shot(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0), SDL_FreeSurface);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->w, width);
    ASSERT_EQ(shot->h, height);
    auto brightness = [&](double x, double y) {
        const auto* p =
            static_cast<const Uint8*>(shot->pixels) + static_cast<int>(y) * shot->pitch + static_cast<int>(x) * 4;
        return p[0] + p[1] + p[2];
    };
    // The middle of each bar, when there are bars, is dark; the middle of the picture is not.
    if (picture.left > 2) {
        EXPECT_LT(brightness(picture.left / 2, height / 2.0), 30) << png;
        EXPECT_LT(brightness(width - picture.left / 2, height / 2.0), 30) << png;
    }
    if (picture.top > 2) {
        EXPECT_LT(brightness(width / 2.0, picture.top / 2), 30) << png;
        EXPECT_LT(brightness(width / 2.0, height - picture.top / 2), 30) << png;
    }
    EXPECT_GT(brightness(picture.left + picture.width / 2, picture.top + picture.height / 2), 30) << png;
}

std::string sizeText(int width, int height) {
    return std::to_string(width) + "x" + std::to_string(height);
}

/// Where the taps go, in window pixels: the start button, then the first tutorial drag.
struct Plan {
    float startX = 0, startY = 0;
    float fromX = 0, toX = 0, y = 0;
};

/// Learnt from a scripted run: headless at `size`, or in a real window on the display, opened at `size` and then
/// resized to `resized`.
bool learnPlan(const std::string& device, Plan& plan, const std::string& size = kSize, const XServer* server = nullptr,
               std::pair<int, int> resized = {0, 0}) {
    WholeGame game(device, "1", {"--size", size}, server ? server->display : "");
    if (game.host.ask("until btnStart") != "ok") return false;
    if (server) {
        if (!server->resize(resized.first, resized.second)) return false;
        if (!untilShownOn(game.host, pictureIn(resized.first, resized.second))) return false;
        // The start button's entrance.
        game.host.ask("wait 1");
    }
    const pz::Json tree = game.host.askJson("tree");
    for (const pz::Json& node : tree.array_items()) {
        if (node["name"].string_value() != "btnStart") continue;
        const pz::Json& box = node["box"];
        plan.startX = static_cast<float>(box[0].number_value() + box[2].number_value() / 2);
        plan.startY = static_cast<float>(box[1].number_value() + box[3].number_value() / 2);
    }
    if (game.host.ask("tap btnStart") != "ok" || game.host.ask("until nd_forecast") != "ok") return false;
    game.host.ask("wait 2");
    if (!game.readGeometry()) return false;
    for (const Block& block : game.blocks()) {
        if (block.column == kFirstColumn || kFirstColumn + block.width > kColumns) continue;
        game.drag(block, kFirstColumn);
        if (game.scores() == kFirstScores) {
            const BoardGeometry& g = game.geometry;
            plan.y = g.rowZeroY - g.cell * block.row;
            plan.fromX = g.left + g.cell * (block.column + block.width / 2.0f);
            plan.toX = plan.fromX + g.cell * (kFirstColumn - block.column);
            return true;
        }
    }
    return false;
}

std::pair<int, int> storedScores(const std::string& device) {
    engine::FileUtils::getInstance()->setWritablePath(device + "/");
    engine::UserDefault::destroyInstance();
    const pz::Json saved = pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey("tbril_v1"));
    engine::UserDefault::destroyInstance();
    return {saved["c4"].int_value(), saved["c3"].int_value()};
}

/// The start button and the tutorial's first drag with the real mouse in real time, in a window opened at `size`
/// and, when `resized` is given, resized right after it opens; the saved scores show the drag scored.
void playFirstStepWithTheMouse(const std::string& size, std::pair<int, int> resized) {
    const XServer server;
    ASSERT_TRUE(server.ready());
    const bool resizing = resized.first > 0;
    Plan plan;
    if (resizing) {
        ASSERT_TRUE(learnPlan(dataDir() + "learnt", plan, size, &server, resized));
    } else {
        ASSERT_TRUE(learnPlan(dataDir() + "headless", plan));
    }

    const std::string device = dataDir() + "windowed";
    Child host({buildDir() + "tembril", "--data-dir", device, "--seed", "1", "--size", size},
               {{"DISPLAY", server.display}, {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_EQ(server.xdotool("search --sync --name Tembril > /dev/null"), 0);
    if (resizing) {
        ASSERT_TRUE(server.resize(resized.first, resized.second));
    }
    const std::string window = "$(DISPLAY=" + server.display + " xdotool search --name Tembril | head -n1)";
    auto mouse = [&](float x, float y, const std::string& then) {
        return server.xdotool("mousemove --window " + window + " " + std::to_string(static_cast<int>(x)) + " " +
                              std::to_string(static_cast<int>(y)) + " " + then);
    };
    // Loading, then the start button after its entrance.
    sleepSeconds(6);
    ASSERT_EQ(mouse(plan.startX, plan.startY, "click 1"), 0);
    sleepSeconds(4);
    ASSERT_EQ(mouse(plan.fromX, plan.y, "mousedown 1"), 0);
    constexpr int kSteps = 8;
    for (int step = 1; step <= kSteps; ++step) {
        sleepSeconds(0.05);
        mouse(plan.fromX + (plan.toX - plan.fromX) * step / kSteps, plan.y, "");
    }
    ASSERT_EQ(mouse(plan.toX, plan.y, "mouseup 1"), 0);
    sleepSeconds(4);
    // An ending window goes to the background first, which saves the game.
    const int status = host.stop(SIGTERM);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(storedScores(device), kFirstScores);
}

TEST(RealWindow, TheMouseStartsTheGameAndPlaysTheFirstTutorialStep) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    playFirstStepWithTheMouse(kSize, {0, 0});
}

TEST(RealWindow, TheMousePlaysInAWindowMadeWideAfterItOpened) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    playFirstStepWithTheMouse(sizeText(kStartWidth, kStartHeight), {1200, 700});
}

TEST(RealWindow, AResizedWindowShowsTheWholeGameAndItsStartButtonStillStartsIt) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    const XServer server;
    ASSERT_TRUE(server.ready());
    // Wider than the picture, much wider, and narrower.
    for (const auto& [width, height] : {std::pair(1200, 700), std::pair(1600, 900), std::pair(400, 1200)}) {
        const std::string name = sizeText(width, height);
        SCOPED_TRACE(name);
        WholeGame game(dataDir() + "device-" + name, "1", {"--size", sizeText(kStartWidth, kStartHeight)},
                       server.display);
        ASSERT_EQ(game.host.ask("until btnStart"), "ok");
        const Box started = sceneBox(game.host.askJson("tree"));
        EXPECT_TRUE(started.near(Box{0, 0, kStartWidth, kStartHeight})) << started.text();
        ASSERT_TRUE(server.resize(width, height));
        const Box picture = pictureIn(width, height);
        ASSERT_TRUE(untilShownOn(game.host, picture)) << sceneBox(game.host.askJson("tree")).text();
        game.host.ask("wait 1");

        // The loading screen, title and start button included, lies inside the picture, inside the window.
        const pz::Json loading = game.host.askJson("tree");
        expectAllInside(loading, picture, "loading");
        const std::string loadingShot = dataDir() + "loading-" + name + ".png";
        ASSERT_EQ(game.host.ask("screenshot " + loadingShot), "ok");
        expectBarsAround(loadingShot, width, height, picture);

        // A press on a bar goes nowhere; the start button, where the tree says it is, starts the game.
        const float barX = picture.left > 2 ? static_cast<float>(picture.left / 2) : width / 2.0f;
        const float barY = picture.top > 2 ? static_cast<float>(picture.top / 2) : height / 2.0f;
        ASSERT_EQ(game.host.ask("tap " + std::to_string(barX) + " " + std::to_string(barY)), "ok");
        ASSERT_EQ(game.host.ask("wait 1"), "ok");
        EXPECT_TRUE(showing(game.host, "btnStart"));
        ASSERT_EQ(game.host.ask("tap btnStart"), "ok");
        ASSERT_EQ(game.host.ask("until nd_forecast"), "ok");
        game.host.ask("wait 2");

        // The board, with the tutorial over it, lies inside the picture too, and can be played.
        const pz::Json board = game.host.askJson("tree");
        expectAllInside(board, picture, "board");
        const std::string boardShot = dataDir() + "board-" + name + ".png";
        ASSERT_EQ(game.host.ask("screenshot " + boardShot), "ok");
        expectBarsAround(boardShot, width, height, picture);
        ASSERT_TRUE(game.readGeometry());
        bool scored = false;
        for (const Block& block : game.blocks()) {
            if (block.column == kFirstColumn || kFirstColumn + block.width > kColumns) continue;
            game.drag(block, kFirstColumn);
            if (game.scores() == kFirstScores) {
                scored = true;
                break;
            }
        }
        EXPECT_TRUE(scored);
    }
}

TEST(WideWindow, AHeadlessWideWindowShowsEveryScreenInTheCentredColumnOfATabletsShape) {
    // 1280x720 is wider than 3:4, so the game is laid out for 3:4 and shown 540 pixels wide in the middle.
    const Box column{370, 0, 540, 720};
    WholeGame game(dataDir() + "wide", "1", {"--size", "1280x720"});
    ASSERT_EQ(game.host.ask("until btnStart"), "ok");
    game.host.ask("wait 1");
    auto expectInColumn = [&](const std::string& screen, const std::vector<std::string>& corners) {
        const pz::Json tree = game.host.askJson("tree");
        EXPECT_TRUE(sceneBox(tree).near(column)) << sceneBox(tree).text();
        // The backdrop is cut at the top and the bottom, as on a tablet; nothing reaches the bars.
        for (const pz::Json& node : tree.array_items()) {
            const Box box = Box::of(node);
            EXPECT_TRUE(box.left >= column.left - kSlack && box.left + box.width <= column.left + column.width + kSlack)
                << screen << ": " << node.dump();
        }
        for (const std::string& corner : corners) {
            bool found = false;
            for (const pz::Json& node : tree.array_items()) {
                if (node["name"].string_value() != corner) continue;
                found = true;
                EXPECT_TRUE(column.contains(Box::of(node))) << screen << ": " << node.dump();
            }
            EXPECT_TRUE(found) << screen << ": no " << corner;
        }
        const std::string shot = dataDir() + screen + "-1280x720.png";
        ASSERT_EQ(game.host.ask("screenshot " + shot), "ok");
        expectBarsAround(shot, 1280, 720, column);
    };
    expectInColumn("loading", {"btnPPStatus", "btnPrivacyPolicy"});
    ASSERT_EQ(game.host.ask("tap btnStart"), "ok");
    ASSERT_EQ(game.host.ask("until nd_forecast"), "ok");
    game.host.ask("wait 2");
    expectInColumn("board", {"cbPause", "lbHighScore"});
}

}  // namespace
}  // namespace tembril::test
