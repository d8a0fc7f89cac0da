// The real window on an X server of its own, played with the mouse in real time: the start button opens the
// game, and the tutorial's first drag scores as it does on a phone. Where the start button and the asked block
// lie is learnt first from a headless run of the same fresh device.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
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

/// Where the taps go, in window pixels: the start button, then the first tutorial drag.
struct Plan {
    float startX = 0, startY = 0;
    float fromX = 0, toX = 0, y = 0;
};

bool learnPlan(const std::string& device, Plan& plan) {
    WholeGame game(device, "1", {"--size", kSize});
    if (game.host.ask("until btnStart") != "ok") return false;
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

TEST(RealWindow, TheMouseStartsTheGameAndPlaysTheFirstTutorialStep) {
    if (!onPath("Xvfb") || !onPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
    Plan plan;
    ASSERT_TRUE(learnPlan(dataDir() + "headless", plan));

    const std::string display = ":" + std::to_string(100 + getpid() % 800);
    Child server({"Xvfb", display, "-screen", "0", "800x1300x24", "-nolisten", "tcp"}, {});
    sleepSeconds(1.5);
    const std::string device = dataDir() + "windowed";
    const std::string size = kSize;
    Child host({buildDir() + "tembril", "--data-dir", device, "--seed", "1", "--size", size},
               {{"DISPLAY", display}, {"SDL_VIDEODRIVER", "x11"}});
    const std::string xdotool = "DISPLAY=" + display + " xdotool ";
    ASSERT_EQ(run(xdotool + "search --sync --name Tembril > /dev/null"), 0);
    const std::string window = "$(" + xdotool + "search --name Tembril | head -n1)";
    auto mouse = [&](float x, float y, const std::string& then) {
        return run(xdotool + "mousemove --window " + window + " " + std::to_string(static_cast<int>(x)) + " " +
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

}  // namespace
}  // namespace tembril::test
