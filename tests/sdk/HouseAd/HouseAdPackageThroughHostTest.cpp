// House-ad packages through the real host, killed while a package of many files unpacks: after the relaunch the
// package is either whole and taken by its items, or downloaded again; the package stored before keeps its files,
// and nothing of the cut-short unpack is left in the house-ad folder.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "support/HostSession.h"
#include "support/LoopbackGateway.h"
#include "support/TestEnvironment.h"
#include "support/ZipWriter.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr const char* kPlacementAct = "/newPush/www/wwwroot/gateway.php?act=106";
constexpr const char* kStored = "kept";
constexpr const char* kBig = "big";
/// Pictures of the big package: enough that its unpack takes a good part of a second.
constexpr int kBigPictures = 3000;
/// The files of a package beside its pictures: the full-screen layout and the icon's layout and sheet.
constexpr int kLayoutFiles = 3;
constexpr auto kPatience = std::chrono::seconds(60);

/// A complete package of the folder `name`, the full-screen layout first: a package cut short after it passed
/// the completeness check as a whole one.
std::string package(const std::string& name, int pictures) {
    ZipWriter zip;
    zip.add(name + "/", "");
    zip.add(name + "/" + VorlundAd::kFullScreenLayout, "layout");
    zip.add(name + "/" + name + "_adIcon.stbi", "icon");
    zip.add(name + "/" + name + "_adIcon.plist", "sheet");
    for (int i = 0; i < pictures; ++i)
        zip.add(name + "/" + name + "_p" + std::to_string(i) + ".png", "picture " + std::to_string(i));
    return zip.finishText();
}

/// The regular files below a folder, relative to it, with their contents.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> found;
    std::error_code error;
    for (fs::recursive_directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file(error)) continue;
        std::ifstream in(it->path(), std::ios::binary);
        found[fs::relative(it->path(), folder).string()] = std::string(std::istreambuf_iterator<char>(in), {});
    }
    return found;
}

/// How many pictures of the big package have been written anywhere below the house-ad folder.
int bigPicturesWritten(const std::string& houseAds) {
    int count = 0;
    std::error_code error;
    for (fs::recursive_directory_iterator it(houseAds, error), end; !error && it != end; it.increment(error))
        if (it->path().filename().string().rfind(std::string(kBig) + "_p", 0) == 0) ++count;
    return count;
}

/// The items of every placement as the Java layer's store keeps them, unscrambled.
std::vector<pz::Json> storedItems(const std::string& device) {
    std::vector<pz::Json> items;
    std::ifstream in(device + "/java/java_store.properties");
    const std::string key = "VorlundAdDataArrayString=";
    for (std::string line; std::getline(in, line);) {
        const size_t at = line.find(key);
        if (at == std::string::npos) continue;
        std::string value;
        // The store writes its values with the escapes of a properties file.
        for (size_t i = at + key.size(); i < line.size(); ++i)
            if (line[i] != '\\') value += line[i];
        const pz::Json list = pz::Json::parse(VorlundTool::getInstance()->decrypt(value));
        items.insert(items.end(), list.array_items().begin(), list.array_items().end());
    }
    return items;
}

class HouseAdPackageThroughHost : public ::testing::Test {
protected:
    void SetUp() override {
        gateway.script("/pkg/kept.zip", {LoopbackGateway::ok(package(kStored, 2), "application/zip")});
        gateway.script("/pkg/big.zip", {LoopbackGateway::ok(package(kBig, kBigPictures), "application/zip")});
    }

    /// The gateway answers every placement with these packages.
    void offer(const std::vector<std::string>& names) {
        pz::Json::array offers;
        for (const std::string& name : names)
            offers.push_back(pz::Json::object{{"productId", "com.example." + name},
                                              {"adsId", std::to_string(offers.size() + 1)},
                                              {"Path", gateway.host() + "/pkg/" + name + ".zip"}});
        const std::string data = VorlundTool::getInstance()->encrypt(pz::Json(offers).dump());
        gateway.script(kPlacementAct,
                       {LoopbackGateway::ok(pz::Json(pz::Json::object{{"status", 1}, {"data", data}}).dump())});
    }

    std::unique_ptr<HostSession> launch() {
        return std::make_unique<HostSession>(device,
                                             std::vector<std::string>{"--set", "host.default=" + gateway.host()});
    }

    /// Lets the host run until `done`, for a minute of wall time at the most.
    static bool runUntil(HostSession& host, const std::function<bool()>& done) {
        for (const auto end = Clock::now() + kPatience; Clock::now() < end;) {
            if (done()) return true;
            if (host.ask("wait 0.2") != "ok") return false;
        }
        return done();
    }

    bool whole(const std::string& name, int pictures) const {
        return filesBelow(houseAds + name).size() == static_cast<size_t>(pictures + kLayoutFiles);
    }

    /// What is left in the house-ad folder besides the packages' folders and archives.
    std::vector<std::string> strays() const {
        std::vector<std::string> left;
        for (const fs::directory_entry& entry : fs::directory_iterator(houseAds)) {
            const std::string name = entry.path().filename().string();
            if (name != kStored && name != kBig) left.push_back(name);
        }
        return left;
    }

    LoopbackGateway gateway;
    const std::string device = dataDir() + "device";
    const std::string houseAds = device + "/" + VorlundAd::kFolder;
};

TEST_F(HouseAdPackageThroughHost, AKillDuringTheUnpackLeavesThePackageWholeOrFetchedAgain) {
    offer({kStored});
    {
        const std::unique_ptr<HostSession> host = launch();
        ASSERT_TRUE(runUntil(*host, [&] { return whole(kStored, 2); }));
        host->ask("wait 1");
        ASSERT_EQ(host->finish(), 0);
    }
    const std::map<std::string, std::string> stored = filesBelow(houseAds + kStored);
    offer({kStored, kBig});

    // Kills after the first pictures, a third, two thirds and all of them are written.
    for (const int written : {1, kBigPictures / 3, 2 * kBigPictures / 3, kBigPictures}) {
        SCOPED_TRACE("killed after " + std::to_string(written) + " pictures");
        fs::remove_all(houseAds + kBig);
        const size_t fetched = gateway.requestsTo("/pkg/big.zip").size();
        {
            const std::unique_ptr<HostSession> host = launch();
            ASSERT_TRUE(host->send("wait 3600"));
            const auto end = Clock::now() + kPatience;
            while (bigPicturesWritten(houseAds) < written && Clock::now() < end) {
            }
            host->kill9();
        }
        ASSERT_GE(bigPicturesWritten(houseAds), written);
        const bool wholeAfterKill = fs::exists(houseAds + kBig);
        // A folder under the package's name is the whole package.
        if (wholeAfterKill) {
            EXPECT_TRUE(whole(kBig, kBigPictures));
        }

        const std::unique_ptr<HostSession> host = launch();
        EXPECT_TRUE(runUntil(*host, [&] { return whole(kBig, kBigPictures); }));
        host->ask("wait 1");
        EXPECT_EQ(host->finish(), 0);
        EXPECT_EQ(filesBelow(houseAds + kStored), stored);
        EXPECT_EQ(strays(), std::vector<std::string>{});
        // Downloaded again only when the kill came before the package was whole in place.
        EXPECT_EQ(gateway.requestsTo("/pkg/big.zip").size(), fetched + (wholeAfterKill ? 1 : 2));
        bool taken = false;
        for (const pz::Json& item : storedItems(device))
            taken = taken || (item[0] == "com.example.big" && item[2] == kBig);
        EXPECT_TRUE(taken);
    }
}

}  // namespace
}  // namespace tembril::test
