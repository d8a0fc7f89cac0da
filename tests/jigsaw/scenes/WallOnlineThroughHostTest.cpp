// Online levels through the real host, against a package server on loopback: the last two frames of the wall
// are online levels. Their downloads fail together and give one tip, which closes; a retry shows the download's
// progress, the video gate follows once the files are there, and the next tap opens the level.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "LevelThroughHost.h"
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

namespace tembril::test {
namespace {

constexpr const char* kOnline = "oasis_pieces48";
/// The wall's frames: one to each section of the wall, its start button in the middle of the section.
constexpr float kSectionWidth = 854;
constexpr float kStartButtonY = 530;
/// How the simulated video ads show on the host's screen.
constexpr const char* kVideoAd = "ad.fullscreen";

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

/// The wall moved sideways by a finger that stops before it lifts; the wall then settles on a frame.
void panWall(HostSession& host, float dx) {
    const float y = 600, from = dx < 0 ? 620 : 20;
    host.ask("down 0 " + std::to_string(from) + " " + std::to_string(y));
    const int steps = int(std::fabs(dx) / 20);
    for (int step = 1; step <= steps; ++step)
        host.ask("move 0 " + std::to_string(from + dx * float(step) / float(steps)) + " " + std::to_string(y));
    host.ask("wait 0.3");
    host.ask("up 0 " + std::to_string(from + dx) + " " + std::to_string(y));
    host.ask("wait 1.5");
}

/// Where the start button of frame `index` is on the screen, across: the wall's content lies in the layer
/// right below its table view.
float frameX(HostSession& host, int index) {
    const pz::Json tree = host.askJson("tree");
    const auto& nodes = tree.array_items();
    for (size_t i = 0; i + 1 < nodes.size(); ++i)
        if (nodes[i]["type"].string_value() == "TovTableView")
            return float(nodes[i + 1]["box"][0].number_value()) + kSectionWidth * (float(index) + 0.5f);
    return -1e9f;
}

/// The wall panned until frame `index` is well inside the screen; a tap on its start button then.
void tapFrame(HostSession& host, int index) {
    for (int pan = 0; pan < 20; ++pan) {
        const float x = frameX(host, index);
        if (x > 120 && x < 520) break;
        panWall(host, std::max(-600.0f, std::min(600.0f, 320 - x)));
    }
    const float x = frameX(host, index);
    ASSERT_TRUE(x > 120 && x < 520) << "frame " << index << " stays at " << x;
    ASSERT_EQ(host.ask("tap " + std::to_string(x) + " " + std::to_string(kStartButtonY)), "ok");
}

/// How many nodes of that name are shown.
int shownCount(HostSession& host, const std::string& name) {
    const pz::Json tree = host.askJson("tree");
    int count = 0;
    for (const pz::Json& node : tree.array_items())
        if (node["name"].string_value() == name) ++count;
    return count;
}

/// A package server whose requests fail, held until two have come, so that they fail together; once serving,
/// it sends the online level's package slowly enough for its progress to show, and fails any other.
struct PackageServer {
    PackageServer() {
        server.http().Get(R"(/pk/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::unique_lock lock(mutex);
            ++requests;
            arrived.notify_all();
            if (!serving) {
                arrived.wait_for(lock, std::chrono::seconds(10), [this] { return requests >= 2; });
                response.status = 404;
                return;
            }
            if (request.matches[1] != std::string(kOnline) + ".zip") {
                response.status = 404;
                return;
            }
            response.set_content_provider(package.size(), "application/zip",
                                          [this](size_t offset, size_t length, httplib::DataSink& sink) {
                                              std::this_thread::sleep_for(std::chrono::milliseconds(40));
                                              sink.write(package.data() + offset, std::min<size_t>(length, 16384));
                                              return true;
                                          });
        });
        server.start();
    }
    int requestCount() {
        std::lock_guard lock(mutex);
        return requests;
    }
    void serve() {
        std::lock_guard lock(mutex);
        serving = true;
    }

    std::string package = fileText(assetsDir() + "jigsaw_online/" + kOnline + ".zip");
    std::mutex mutex;
    std::condition_variable arrived;
    int requests = 0;
    bool serving = false;
    // Last, so that it goes first: its handlers are joined before the state they share.
    LoopbackServer server;
};

TEST(WallOnlineThroughHost, TwoFailuresGiveOneClosableTipThenARetryDownloadsGatesAndOpens) {
    const std::string device = dataDir() + "device/";
    {
        WholeGame game(device, "1", {"--set", "ab.jigsaw=1"});
        openFreshWall(game);
        if (HasFatalFailure()) return;
        EXPECT_EQ(game.host.finish(), 0);
    }
    PackageServer packages;
    ASSERT_FALSE(packages.package.empty());
    // The stored online list, as the list server would have sent it, and every picture open.
    std::ofstream(device + "list-online.json")
        << R"({"version":"1","downloadUrlPrefix":")" + packages.server.url("/pk/") +
               R"(","list":[["oasis","bk.mp3","jigsaw_frame.png"],["dune","bk.mp3","jigsaw_frame.png"]]})";
    ASSERT_TRUE(openPictures(device, 10));
    const std::string password = fileText(assetsDir() + "jigsaw_online/password.txt");
    WholeGame game(device, "1", {"--set", "ab.jigsaw=1", "--set", "jigsaw.password=" + password});
    ASSERT_TRUE(game.open());
    ASSERT_EQ(game.host.ask("tap cb_jigsaw"), "ok");
    game.host.ask("wait 3");
    ASSERT_EQ(game.host.ask("until btnStartJigsaw"), "ok");

    // The last frame, then the one before it: both downloads fail.
    tapFrame(game.host, 9);
    tapFrame(game.host, 8);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(framesUntil(game.host, [&] { return shownCount(game.host, "btnClose") > 0; }));
    game.host.ask("wait 1");
    EXPECT_EQ(packages.requestCount(), 2);
    EXPECT_EQ(shownCount(game.host, "btnClose"), 1);
    screenshot(game.host, "wifi-tip.png");
    ASSERT_EQ(game.host.ask("tap btnClose"), "ok");
    game.host.ask("wait 1");
    EXPECT_EQ(shownCount(game.host, "btnClose"), 0);

    // The retry: the progress shows on the frame, and the video is offered while the files come.
    packages.serve();
    tapFrame(game.host, 8);
    if (HasFatalFailure()) return;
    std::set<std::string> progress;
    bool offered = false;
    EXPECT_TRUE(framesUntil(game.host, [&] {
        const std::string text = shownText(game.host, "lbProgress");
        if (!text.empty() && text != "0%" && text != "100%") progress.insert(text);
        offered = offered || shownCount(game.host, kVideoAd) > 0;
        return std::filesystem::is_directory(device + kOnline) && shownCount(game.host, kVideoAd) == 0;
    }));
    EXPECT_GE(progress.size(), 2u);
    EXPECT_TRUE(offered);
    game.host.ask("wait 1");
    screenshot(game.host, "downloaded.png");

    // The video gate: the frame's own progress and the video, and no level yet.
    tapFrame(game.host, 8);
    if (HasFatalFailure()) return;
    bool gated = false;
    EXPECT_TRUE(framesUntil(game.host, [&] {
        gated = gated || shownCount(game.host, kVideoAd) > 0;
        return gated && shownCount(game.host, kVideoAd) == 0;
    }));
    game.host.ask("wait 3");
    EXPECT_LT(centreOf(game.host, "lnClassicJigsaw").first, 0);

    tapFrame(game.host, 8);
    if (HasFatalFailure()) return;
    ASSERT_EQ(game.host.ask("until lnClassicJigsaw"), "ok");
    game.host.ask("wait 1");
    EXPECT_EQ(shownPicture(game.host), kOnline);
    screenshot(game.host, "online-level.png");
    EXPECT_EQ(game.host.finish(), 0);
}

}  // namespace
}  // namespace tembril::test
