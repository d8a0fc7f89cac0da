// The jigsaw mode against loopback servers: the online level list (stored when the answer is a good list, kept
// otherwise, read after the built-in list at the next start) and level packages (progress then success for an
// encrypted package; a hostile name, a wrong password, a package without its folder, packages with hostile
// sizes and a kill in mid-unpack leave no level folder, and no entry reaches another stored file), and a level
// opening whose packages start at once however many house-ad packages wait.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Event.h"
#include "engine/io/UserDefault.h"
#include "engine/net/Downloader.h"
#include "engine/net/HttpClient.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawDownload.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawStage.h"
#include "jigsaw/data/JigsawStart.h"
#include "sdk/GatewayClient.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/ZipWriter.h"
#include "util/Json.h"

namespace {

using tembril::test::dataDir;
using tembril::test::LoopbackServer;

constexpr const char* kListPage = "/other/www/wwwroot/gameRes/tembril/checkJigsawList.php";
constexpr const char* kPassword = "Pk7wQ2mZ9rT4xV8bN3cL6d";
constexpr const char* kLevel = "L_pieces48";
constexpr const char* kOnlineList = R"({"version":"2","downloadUrlPrefix":"http://x/","list":[["C","m","f"]]})";

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

void installSettings(const std::string& host, const std::string& password) {
    std::string error;
    const auto settings = BuildSettings::load("", {{"host.other", host}, {"jigsaw.password", password}}, error);
    ASSERT_TRUE(settings) << error;
    BuildSettings::install(*settings);
}

/// A zip of (name, content) entries; names ending in "/" are folders. Enciphered with the classic method when
/// a password is given.
std::string makeZip(const std::vector<std::pair<std::string, std::string>>& entries, const std::string& password) {
    const std::string path = dataDir() + "made.zip";
    int error = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    EXPECT_NE(archive, nullptr);
    for (const auto& [name, content] : entries) {
        if (name.back() == '/') {
            zip_dir_add(archive, name.substr(0, name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* source = zip_source_buffer(archive, content.data(), content.size(), 0);
        const zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_OVERWRITE);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
        if (!password.empty()) {
            const zip_uint16_t method =
                zip_encryption_method_supported(ZIP_EM_TRAD_PKWARE, 1) ? ZIP_EM_TRAD_PKWARE : ZIP_EM_AES_256;
            zip_file_set_encryption(archive, zip_uint64_t(index), method, password.c_str());
        }
    }
    EXPECT_EQ(zip_close(archive), 0);
    std::string bytes = files()->getStringFromFile(path);
    files()->removeFile(path);
    return bytes;
}

std::string noise(size_t size) {
    std::mt19937 random(7);
    std::string text(size, '\0');
    for (char& c : text)
        c = char(random());
    return text;
}

/// Every stored file of the data folder with its content, and the settings entries, to see that nothing changed.
std::map<std::string, std::string> storedFiles() {
    std::map<std::string, std::string> found;
    for (const std::string& path : files()->listFiles(dataDir())) {
        if (files()->isFileExist(path) && !files()->isDirectoryExist(path))
            found[path] = files()->getStringFromFile(path);
    }
    return found;
}

/// House-ad packages "/held/dN.zip", each of the folder "dN", that the server holds until they are released, or
/// until this goes.
class HeldHouseAdPackages {
public:
    HeldHouseAdPackages() {
        _server.http().Get(R"(/held/(d\d+)\.zip)",
                           [this](const httplib::Request& request, httplib::Response& response) {
                               const std::string name = request.matches[1];
                               {
                                   std::unique_lock lock(_mutex);
                                   _released.wait(lock, [this] { return _open; });
                               }
                               tembril::test::ZipWriter zip;
                               zip.add(name + "/", "");
                               zip.add(name + "/" + VorlundAd::kFullScreenLayout, "layout");
                               response.set_content(zip.finishText(), "application/zip");
                           });
        _server.start();
    }
    ~HeldHouseAdPackages() { release(); }

    void release() {
        {
            std::lock_guard lock(_mutex);
            _open = true;
        }
        _released.notify_all();
    }
    /// The gateway's answer offering the packages "d0" to "dN".
    std::string offers(int count) const {
        pz::Json::array list;
        for (int i = 0; i < count; ++i)
            list.push_back(pz::Json::object{{"productId", "com.example.offer" + std::to_string(i)},
                                            {"adsId", std::to_string(i)},
                                            {"Path", _server.url("/held/d" + std::to_string(i) + ".zip")}});
        const std::string data = VorlundTool::getInstance()->encrypt(pz::Json(list).dump());
        return pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump();
    }
    size_t requestCount() const { return _server.requestCount(); }

private:
    // Shared with the handlers, so they go after the server.
    std::mutex _mutex;
    std::condition_variable _released;
    bool _open = false;
    LoopbackServer _server;
};

class JigsawOnlineTest : public tembril::test::JigsawStage {
protected:
    void SetUp() override {
        JigsawStage::SetUp();
        server.http().Post(kListPage, [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            bodies.push_back(request.body);
            response.set_content(reply, "text/plain");
        });
        server.http().Get(R"(/pk/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            const auto found = packages.find(request.matches[1]);
            if (found == packages.end()) {
                response.status = 404;
                return;
            }
            response.set_content(found->second, "application/zip");
        });
        server.start();
        installSettings(server.url(""), kPassword);
        g_bCfg = CbCfg::instance();
        g_data = CDataCenter::instance();
        listener = director->getEventDispatcher()->addCustomEventListener(
            kJigsawDownloadingEvent, [this](engine::EventCustom* event) {
                if (const pz::Json* payload = event->payload<pz::Json>()) events.push_back(*payload);
            });
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(listener);
        server.stop();
        engine::net::HttpClient::destroyInstance();
        JigsawStage::TearDown();
    }

    /// One online level whose package the server has under its name.
    void offerLevel(const std::string& name, const std::string& zip) {
        {
            std::lock_guard lock(mutex);
            packages[name + ".zip"] = zip;
        }
        jigsawLevelCfg level;
        level.resName = name;
        level.zipUrl = server.url("/pk/" + name + ".zip");
        g_levelsCfgArr = {level};
        g_bCfg->lvlsCnt = 1;
    }
    /// Requests the package and waits for its end; the statuses of every event, in order.
    std::vector<int> download() {
        g_data->checkDownloadJigsawsByIdx(0, false);
        EXPECT_TRUE(tembril::test::runFramesUntil(
            [this] { return !events.empty() && events.back()["status"].int_value() != 0; }));
        std::vector<int> statuses;
        for (const pz::Json& event : events)
            statuses.push_back(event["status"].int_value());
        return statuses;
    }
    bool levelFolderExists(const std::string& name = kLevel) { return files()->isDirectoryExist(dataDir() + name); }

    LoopbackServer server;
    std::mutex mutex;
    std::vector<std::string> bodies;
    std::string reply;
    std::map<std::string, std::string> packages;
    engine::EventListenerCustom* listener = nullptr;
    std::vector<pz::Json> events;
};

TEST_F(JigsawOnlineTest, TheOnlineListIsStoredOnceAndFollowsTheBuiltInOneAfterARestart) {
    reply = pz::Json(pz::Json::object{{"status", 1}, {"data", kOnlineList}}).dump();
    updateJigsawOnlineCfg();
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return files()->isFileExist(dataDir() + "list-online.json"); }));
    {
        std::lock_guard lock(mutex);
        ASSERT_EQ(bodies.size(), 1u);
        EXPECT_EQ(bodies[0], "act=1&data=%7B%22curVersion%22%3A%22none%22%7D");
    }
    EXPECT_EQ(files()->getStringFromFile(dataDir() + "list-online.json"), kOnlineList);
    updateJigsawOnlineCfg();  // accepted once in this run: nothing more is sent
    tembril::test::runFrames(5);
    EXPECT_EQ(server.requestCount(), 1u);

    // The next start reads it after the built-in list, which alone counts as built in.
    ASSERT_TRUE(files()->writeStringToFile(R"({"list":[["A","m","f"],["B","m","f"]]})", dataDir() + "list.json"));
    dealLevelsCfgByGroup();
    ASSERT_EQ(g_levelsCfgArr.size(), 3u);
    EXPECT_EQ(g_levelsCfgArr[2].resName, "C_pieces48");
    EXPECT_EQ(g_data->getLocalJigsawCnt(), 2);

    // The stored version goes with the next run's request.
    resetJigsawOnlineCfgOnce();
    reply = R"({"status":0})";
    updateJigsawOnlineCfg();
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return server.requestCount() == 2; }));
    tembril::test::runFramesUntil([] { return false; }, 0.3);  // lets the answer arrive before the client goes
    std::lock_guard lock(mutex);
    EXPECT_EQ(bodies[1], "act=1&data=%7B%22curVersion%22%3A%222%22%7D");
}

TEST_F(JigsawOnlineTest, AnAnswerThatIsNoGoodListKeepsTheOldFile) {
    ASSERT_TRUE(files()->writeStringToFile(kOnlineList, dataDir() + "list-online.json"));
    const std::string bad[] = {
        "garbage",
        R"({"status":0,"data":"{\"list\":[]}"})",
        R"({"status":1,"data":"not json"})",
        R"({"status":1,"data":"{\"list\":7}"})",
        R"({"status":1,"data":"[1,2]"})",
        R"({"status":1,"data":"{\"list\":[[\"../../x\",\"m\",\"f\"]]}"})",
        R"({"status":1,"data":""})",
    };
    for (const std::string& answer : bad) {
        resetJigsawOnlineCfgOnce();
        reply = answer;
        const size_t before = server.requestCount();
        updateJigsawOnlineCfg();
        ASSERT_TRUE(tembril::test::runFramesUntil([&] { return server.requestCount() > before; }));
        tembril::test::runFramesUntil([] { return false; }, 0.3);
        EXPECT_EQ(files()->getStringFromFile(dataDir() + "list-online.json"), kOnlineList) << answer;
    }
}

TEST_F(JigsawOnlineTest, AnEncryptedPackageReportsProgressThenSuccess) {
    ASSERT_TRUE(files()->writeStringToFile(kOnlineList, dataDir() + "list-online.json"));
    const auto before = storedFiles();
    offerLevel(kLevel, makeZip({{std::string(kLevel) + "/", ""},
                                {std::string(kLevel) + "/big.bin", noise(3 << 20)},
                                {std::string(kLevel) + "/L_pieces48.json", R"({"用那个尺寸":2})"}},
                               kPassword));
    const std::vector<int> statuses = download();
    ASSERT_GE(statuses.size(), 2u);
    EXPECT_EQ(statuses.front(), kJigsawProgress);
    EXPECT_EQ(statuses.back(), kJigsawDone);
    for (const pz::Json& event : events) {
        EXPECT_EQ(event["jigsawIdx"].int_value(), 0);
        EXPECT_EQ(event["method"].string_value(), "by_manual");
        EXPECT_GE(event["progress"].int_value(), 0);
        EXPECT_LE(event["progress"].int_value(), 100);
    }
    EXPECT_TRUE(levelFolderExists());
    EXPECT_EQ(files()->getFileSize(dataDir() + kLevel + "/big.bin"), 3 << 20);
    EXPECT_TRUE(g_data->hasDownloaded(0));
    EXPECT_EQ(g_levelsCfgArr[0].sizeType, 2) << "its scene-animation file is read from the new search path";
    EXPECT_FALSE(files()->isFileExist(dataDir() + kLevel + ".zip"));
    EXPECT_FALSE(files()->isDirectoryExist(dataDir() + "jigsaw_staging/" + kLevel));
    EXPECT_EQ(storedFiles(), before);

    // Present now: a second request sends nothing.
    events.clear();
    g_data->checkDownloadJigsawsByIdx(0, true);
    tembril::test::runFrames(3);
    EXPECT_TRUE(events.empty());
}

TEST_F(JigsawOnlineTest, APresentFolderReportsSuccessAtOnce) {
    offerLevel(kLevel, "");
    ASSERT_TRUE(files()->createDirectory(dataDir() + kLevel));
    g_data->checkDownloadJigsawsByIdx(0, true);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["status"].int_value(), kJigsawDone);
    EXPECT_EQ(events[0]["progress"].int_value(), 0);
    EXPECT_EQ(events[0]["method"].string_value(), "by_ai");
    EXPECT_TRUE(g_data->hasDownloaded(0));
    EXPECT_EQ(server.requestCount(), 0u);
}

// Bad packages fail as a download does: no level folder, no archive and no half-written file stay, and the
// level stored before keeps its files. Among them are packages whose records lie about their sizes, and one
// past the package limits.
TEST_F(JigsawOnlineTest, BadPackagesLeaveNoLevelFolderAndNoStrayFile) {
    ASSERT_TRUE(files()->writeStringToFile(kOnlineList, dataDir() + "list-online.json"));
    ASSERT_TRUE(files()->createDirectory(dataDir() + "Old_pieces48"));
    ASSERT_TRUE(files()->writeStringToFile("stored before", dataDir() + "Old_pieces48/a.txt"));
    const std::string folder = std::string(kLevel) + "/";
    const auto handMade = [&](std::vector<tembril::test::ZipWriter::Entry> entries) {
        tembril::test::ZipWriter writer;
        writer.add(folder, "", kPassword);
        for (auto& entry : entries) {
            entry.password = kPassword;
            writer.add(entry);
        }
        return writer.finishText();
    };
    std::vector<tembril::test::ZipWriter::Entry> tooMany;
    for (size_t i = 0; i < VorlundTool::kMaxPackageEntries; ++i)
        tooMany.push_back({folder + std::to_string(i)});
    const struct {
        const char* what;
        std::string zip;
    } cases[] = {
        {"wrong password", makeZip({{folder, ""}, {folder + "a.txt", "a"}}, "another password here")},
        {"no folder of its name", makeZip({{"Other/", ""}, {"Other/a.txt", "a"}}, kPassword)},
        {"damaged", "PK\x03\x04 broken"},
        {"declares 1 TiB", handMade({{folder + "a.txt", "a"}, {folder + "bk.webp", "tiny", "", false, 1ull << 40}})},
        {"holds more than it declares",
         handMade({{folder + "a.txt", "a"}, {folder + "bk.webp", noise(1 << 20), "", true, 64}})},
        {"too many entries", handMade(tooMany)},
    };
    for (const auto& c : cases) {
        events.clear();
        const auto before = storedFiles();
        offerLevel(kLevel, c.zip);
        EXPECT_EQ(download().back(), kJigsawFailed) << c.what;
        EXPECT_FALSE(levelFolderExists()) << c.what;
        EXPECT_FALSE(g_data->hasDownloaded(0));
        EXPECT_EQ(storedFiles(), before) << c.what;
        EXPECT_TRUE(files()->listFiles(dataDir() + "jigsaw_staging").empty()) << c.what;
        EXPECT_EQ(files()->listFiles(dataDir() + "Old_pieces48"),
                  std::vector<std::string>{dataDir() + "Old_pieces48/a.txt"})
            << c.what;
        EXPECT_EQ(files()->getStringFromFile(dataDir() + "Old_pieces48/a.txt"), "stored before") << c.what;
    }

    // A stray entry beside the level's folder goes nowhere, whatever its name.
    events.clear();
    const auto before = storedFiles();
    offerLevel(kLevel, makeZip({{folder, ""}, {folder + "a.txt", "a"}, {"list-online.json", "{}"}}, kPassword));
    EXPECT_EQ(download().back(), kJigsawDone);
    EXPECT_TRUE(levelFolderExists());
    EXPECT_EQ(storedFiles(), before);

    // A hostile name asks for nothing.
    events.clear();
    downloadJigsaw(server.url("/pk/x.zip"), "../evil", 0, [&](int status, int) {
        events.push_back(pz::Json(pz::Json::object{{"status", status}}));
    });
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["status"].int_value(), kJigsawFailed);
}

TEST_F(JigsawOnlineTest, AKillInMidUnpackLeavesNoLevelFolder) {
    const std::string folder = std::string(kLevel) + "/";
    ASSERT_TRUE(files()->writeStringToFile(
        makeZip({{folder, ""}, {folder + "a.txt", "first"}, {folder + "big.bin", noise(1 << 20)}}, ""),
        dataDir() + kLevel + ".zip"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past this size kills the process, in the middle of the big entry.
        const rlimit limit{256 << 10, 256 << 10};
        setrlimit(RLIMIT_FSIZE, &limit);
        unpackJigsawPackage(kLevel, "");
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the unpack ran to its end";
    EXPECT_EQ(WTERMSIG(status), SIGXFSZ);
    EXPECT_FALSE(levelFolderExists());

    // The next request fetches the package again rather than taking a broken folder for a finished one.
    offerLevel(kLevel, makeZip({{folder, ""}, {folder + "a.txt", "again"}}, kPassword));
    EXPECT_EQ(download().back(), kJigsawDone);
    EXPECT_EQ(files()->getStringFromFile(dataDir() + kLevel + "/a.txt"), "again");
    EXPECT_FALSE(files()->isDirectoryExist(dataDir() + "jigsaw_staging/" + kLevel));
}

// Fifty house-ad packages queue behind a server that holds the four it was asked for; a level opened then
// fetches its ten packages at once, side by side, and they arrive. The house-ad packages all arrive once released.
TEST_F(JigsawOnlineTest, ALevelOpenedBehindFiftyHeldHouseAdPackagesFetchesItsTenAtOnce) {
    constexpr int kHouseAds = 50;
    constexpr int kLevels = sdk::GatewayClient::kMaxRunningPlayerDownloads;
    constexpr auto kTogetherWait = std::chrono::seconds(5);
    // Shared with the level server's handlers, so declared before it.
    std::map<std::string, std::string> levelZips;
    std::atomic<int> arrived{0};
    std::atomic<int> together{0};
    LoopbackServer levels;
    // Each package waits until all ten have been asked for, which only ten transfers side by side can do.
    levels.http().new_task_queue = [] { return new httplib::ThreadPool(2 * kLevels); };
    levels.http().Get(R"(/lv/(.*))", [&](const httplib::Request& request, httplib::Response& response) {
        ++arrived;
        const auto deadline = std::chrono::steady_clock::now() + kTogetherWait;
        while (arrived < kLevels && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (arrived >= kLevels) ++together;
        std::lock_guard lock(mutex);
        response.set_content(levelZips.at(request.matches[1]), "application/zip");
    });
    levels.start();
    g_levelsCfgArr.clear();
    for (int i = 0; i <= kLevels; ++i) {
        jigsawLevelCfg level;
        level.resName = "Lane" + std::to_string(i) + "_pieces48";
        level.zipUrl = levels.url("/lv/" + level.resName + ".zip");
        const std::lock_guard lock(mutex);
        levelZips[level.resName + ".zip"] =
            makeZip({{level.resName + "/", ""}, {level.resName + "/a.txt", "a"}}, kPassword);
        g_levelsCfgArr.push_back(level);
    }
    g_bCfg->lvlsCnt = kLevels + 1;

    HeldHouseAdPackages houseAds;
    VorlundAd placement("300");
    placement.onRequestAnswer(houseAds.offers(kHouseAds));
    ASSERT_TRUE(
        tembril::test::runFramesUntil([&] { return houseAds.requestCount() == engine::net::kMaxRunningDownloads; }));

    // Opening the second level asks for the first ten after the first.
    g_data->setOpenedJigsawCnt(2);
    const auto done = [&] {
        int count = 0;
        for (const pz::Json& event : events)
            count += event["status"].int_value() == kJigsawDone;
        return count;
    };
    ASSERT_TRUE(tembril::test::runFramesUntil([&] { return done() == kLevels; }))
        << pz::Json(events).dump() << " arrived " << arrived;
    EXPECT_EQ(together, kLevels) << "the ten packages were not asked for side by side";
    for (int i = 1; i <= kLevels; ++i) {
        EXPECT_TRUE(g_data->hasDownloaded(i)) << i;
        EXPECT_TRUE(levelFolderExists(g_levelsCfgArr[static_cast<size_t>(i)].resName)) << i;
    }
    EXPECT_EQ(houseAds.requestCount(), static_cast<size_t>(engine::net::kMaxRunningDownloads))
        << "the house-ad packages are still held";

    houseAds.release();
    const auto allHouseAdsUnpacked = [&] {
        for (int i = 0; i < kHouseAds; ++i)
            if (!std::filesystem::exists(VorlundAd::rootPath() + "d" + std::to_string(i) + "/" +
                                         VorlundAd::kFullScreenLayout))
                return false;
        return true;
    };
    EXPECT_TRUE(tembril::test::runFramesUntil(allHouseAdsUnpacked, 20));
}

TEST(JigsawProgress, PercentagesAreTruncatedAndClamped) {
    const struct {
        const char* text;
        int progress;
    } cases[] = {{"DOWNLOAD_PROGRESS99.99", 99}, {"DOWNLOAD_PROGRESS0.50", 0}, {"DOWNLOAD_PROGRESS100.00", 100},
                 {"DOWNLOAD_PROGRESS", 0},       {"DOWNLOAD_PROGRESSnan", 0},  {"DOWNLOAD_PROGRESSinf", 0},
                 {"DOWNLOAD_PROGRESS-nan", 0},   {"DOWNLOAD_PROGRESS-4", 0},   {"DOWNLOAD_PROGRESS1e300", 100},
                 {"DOWNLOAD_PROGRESS250", 100},  {"DOWNLOAD_PROGRESSabc", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(parseJigsawProgress(c.text), c.progress) << c.text;
}

TEST(JigsawRequests, IndexesOutsideTheListDoNothing) {
    g_levelsCfgArr.assign(2, jigsawLevelCfg());
    CDataCenter* profile = CDataCenter::instance();
    for (int index : {-1, 2, 1000}) {
        profile->checkDownloadJigsawsByIdx(index, true);
        EXPECT_FALSE(profile->hasDownloaded(index));
    }
}

}  // namespace
