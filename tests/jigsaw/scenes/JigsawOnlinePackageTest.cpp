// The shipped online test level on loopback: the stored online list puts it after the built-in levels, its
// encrypted package downloads with the password from the settings, unpacks into its folder, and the level then
// finds its pictures and cuts into its 48 pieces; with another password the package stays shut.
#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <vector>

#include "app/BuildSettings.h"
#include "engine/core/Event.h"
#include "engine/net/HttpClient.h"
#include "engine/render/SpriteFrameCache.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawDownload.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "jigsaw/data/JigsawSplit.h"
#include "jigsaw/data/JigsawStage.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"

namespace {

using tembril::test::assetsDir;
using tembril::test::dataDir;

constexpr const char* kLevel = "oasis_pieces48";
constexpr int kPieces = 48;

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

class JigsawOnlinePackageTest : public tembril::test::JigsawStage {
protected:
    void SetUp() override {
        JigsawStage::SetUp();
        package = files()->getStringFromFile(assetsDir() + "jigsaw_online/" + kLevel + ".zip");
        password = files()->getStringFromFile(assetsDir() + "jigsaw_online/password.txt");
        ASSERT_FALSE(package.empty());
        ASSERT_FALSE(password.empty());
        server.http().Get(R"(/pk/(.*))", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard lock(mutex);
            if (request.matches[1] != std::string(kLevel) + ".zip") {
                response.status = 404;
                return;
            }
            response.set_content(package, "application/zip");
        });
        server.start();
        g_bCfg = CbCfg::instance();
        g_data = CDataCenter::instance();
        listener = director->getEventDispatcher()->addCustomEventListener(
            kJigsawDownloadingEvent, [this](engine::EventCustom* event) {
                if (const pz::Json* payload = event->payload<pz::Json>())
                    statuses.push_back((*payload)["status"].int_value());
            });
    }
    void TearDown() override {
        director->getEventDispatcher()->removeEventListener(listener);
        server.stop();
        engine::net::HttpClient::destroyInstance();
        JigsawStage::TearDown();
    }

    void install(const std::string& packagePassword) {
        std::string error;
        const auto settings =
            BuildSettings::load("", {{"host.other", server.url("")}, {"jigsaw.password", packagePassword}}, error);
        ASSERT_TRUE(settings) << error;
        BuildSettings::install(*settings);
    }
    /// The level lists as the start-up reads them, with the stored online list naming the test level.
    void loadLists() {
        const std::string list = R"({"version":"1","downloadUrlPrefix":")" + server.url("/pk/") +
                                 R"(","list":[["oasis","bk.mp3","jigsaw_frame.png"]]})";
        ASSERT_TRUE(files()->writeStringToFile(list, dataDir() + "list-online.json"));
        g_bCfg->useOnlineList = 1;
        dealLevelsCfgByGroup();
        g_bCfg->lvlsCnt = static_cast<int>(g_levelsCfgArr.size());
    }
    int onlineIndex() const { return static_cast<int>(g_levelsCfgArr.size()) - 1; }
    /// Requests the package and waits for its end; the last status.
    int download() {
        g_data->checkDownloadJigsawsByIdx(onlineIndex(), false);
        EXPECT_TRUE(tembril::test::runFramesUntil([this] { return !statuses.empty() && statuses.back() != 0; }));
        return statuses.empty() ? -1 : statuses.back();
    }

    tembril::test::LoopbackServer server;
    std::mutex mutex;
    std::string package;
    std::string password;
    engine::EventListenerCustom* listener = nullptr;
    std::vector<int> statuses;
};

TEST_F(JigsawOnlinePackageTest, TheEncryptedPackageDownloadsUnpacksAndItsLevelCuts) {
    install(password);
    loadLists();
    ASSERT_GE(g_levelsCfgArr.size(), 9u);
    jigsawLevelCfg& level = g_levelsCfgArr.back();
    ASSERT_EQ(level.resName, kLevel);
    EXPECT_TRUE(level.isOnline());
    EXPECT_FALSE(g_data->hasDownloaded(onlineIndex()));
    EXPECT_FALSE(files()->isFileExist(level.picLogo.lockImage)) << "the wall shows the placeholder until then";

    EXPECT_EQ(download(), kJigsawDone);
    EXPECT_TRUE(g_data->hasDownloaded(onlineIndex()));
    EXPECT_FALSE(files()->isFileExist(dataDir() + kLevel + ".zip"));
    for (const std::string& name : {level.pictureImage, level.picLogo.lockImage, level.picLogo.unlockImage}) {
        const std::string path = files()->fullPathForFilename(name);
        EXPECT_EQ(path.rfind(dataDir() + kLevel + "/", 0), 0u) << name << " at " << path;
    }

    jigsawLevelCfg cut = level;
    ASSERT_TRUE(dealSplitJigsawPieces(cut, nullptr));
    for (int n = 1; n <= kPieces; ++n)
        EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(cut.pieceFramePrefix +
                                                                                std::to_string(n) + ".png"),
                  nullptr)
            << n;
}

TEST_F(JigsawOnlinePackageTest, WithAnotherPasswordThePackageStaysShut) {
    install("Wr0ngPassw0rdWr0ngPass");
    loadLists();
    EXPECT_EQ(download(), kJigsawFailed);
    EXPECT_FALSE(g_data->hasDownloaded(onlineIndex()));
    EXPECT_FALSE(files()->isDirectoryExist(dataDir() + kLevel));
    EXPECT_TRUE(files()->fullPathForFilename(g_levelsCfgArr.back().pictureImage).empty());
}

}  // namespace
