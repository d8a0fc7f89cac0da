// House-ad placements: the request once the device id arrives, the answer and the package set, an answer of
// many offers, downloads into the house-ad folder, unpacking, descriptions, the offline restart, a gateway that
// names paths it must not reach, and packages whose sizes are hostile.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <utility>

#include "HouseAdFixture.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/net/Downloader.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "support/Frames.h"
#include "support/LoopbackServer.h"
#include "support/ZipWriter.h"
#include "util/Json.h"

namespace tembril::test {
namespace {

namespace fs = std::filesystem;

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

pz::Json storedItems(const std::string& placement) {
    return pz::Json::parse(VorlundFile::getInstance()->getAdDataArrayString(placement));
}

/// Runs the frames of twice the wait before an adopted folder is stored.
void runPastTheSaveWait() {
    runFrames(static_cast<int>(2 * VorlundAd::kSaveDelaySeconds * 60));
}

/// Holds the game's clock while it lives: frames still deliver downloads, but no timer comes due.
struct HeldClock {
    HeldClock() { engine::Director::getInstance()->getScheduler()->setTimeScale(0); }
    ~HeldClock() { engine::Director::getInstance()->getScheduler()->setTimeScale(1); }
};

/// Serves "/pkg/dN.zip" as a complete package of the folder "dN"; `during` runs while each request is held.
void servePackages(
    LoopbackServer& server, std::function<void()> during = [] {}) {
    server.http().Get(R"(/pkg/(d\d+)\.zip)", [during](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        ZipWriter zip;
        zip.add(name + "/", "");
        zip.add(name + "/KelInterstitialAd.stbi", "layout");
        zip.add(name + "/" + name + "_adIcon.stbi", "icon");
        zip.add(name + "/" + name + "_adIcon.plist", "sheet");
        during();
        response.set_content(zip.finishText(), "application/zip");
    });
    server.start();
}

/// One offer for each of `count` packages of `server`, the product i naming "dI".
std::vector<Offer> distinctOffers(const LoopbackServer& server, int count) {
    std::vector<Offer> offers;
    for (int i = 0; i < count; ++i)
        offers.push_back({"com.example.offer" + std::to_string(i), std::to_string(i),
                          server.url("/pkg/d" + std::to_string(i) + ".zip")});
    return offers;
}

/// Whether the packages "d0" to "dN" are all unpacked.
bool allUnpacked(int count) {
    for (int i = 0; i < count; ++i)
        if (!fs::exists(VorlundAd::rootPath() + "d" + std::to_string(i) + "/" + VorlundAd::kFullScreenLayout))
            return false;
    return true;
}

/// Whether the stored list of a placement of `distinctOffers` gives every item its folder.
bool allAdoptedInStore(const std::string& placement, int count) {
    const pz::Json stored = storedItems(placement);
    if (stored.array_items().size() != 2 * static_cast<size_t>(count)) return false;
    for (int index = 0; index < 2 * count; ++index)
        if (stored[index][2] != "d" + std::to_string(index / 2)) return false;
    return true;
}

TEST_F(HouseAdTest, DeviceIdFetchesEachPackageOnceUnpacksItAndSkipsTheInstalledApp) {
    serveOffers({{{"com.example.lumenfall", "11", packageUrl("lumenfall.zip")},
                  {"com.example.orchardia", "12", packageUrl("orchardia.zip")},
                  {kTestPackage, "13", packageUrl("installed.zip")}}});
    VorlundTableViewAdController* controller = VorlundTableViewAdController::getInstance();
    controller->init("221");
    controller->firstRequestAd("device-7");
    VorlundAd* ad = controller->getVorlund();
    ASSERT_TRUE(settle([&] {
        return fs::exists(folderOf("lumenfall") + "/KelInterstitialAd.stbi") &&
               fs::exists(folderOf("orchardia") + "/KelInterstitialAd.stbi") && storedItems("221")[2][2] == "orchardia";
    }));

    const std::vector<std::string> sent = payloads(kPlacementAct);
    ASSERT_EQ(sent.size(), 1u);
    const pz::Json request = pz::Json::parse(sent[0]);
    EXPECT_EQ(request["DeviceID"], "device-7");
    EXPECT_EQ(request["placementId"], "221");
    EXPECT_EQ(request["sdkVersion"], 2);
    EXPECT_EQ(gateway.requestsTo("/pkg/lumenfall.zip").size(), 1u);
    EXPECT_EQ(gateway.requestsTo("/pkg/orchardia.zip").size(), 1u);
    EXPECT_EQ(gateway.requestsTo("/pkg/installed.zip").size(), 0u);
    EXPECT_FALSE(fs::exists(folderOf("lumenfall.zip")));
    EXPECT_FALSE(fs::exists(folderOf("orchardia.zip")));

    // Each product twice in a row; one icon per folder, with its first item.
    ASSERT_EQ(ad->getAdMaxNum(), 4);
    EXPECT_EQ(ad->getAdPlacementIdSavedAll(), ",11,11,12,12");
    ad->updateIconStbiPathArray();
    const std::vector<IconStbiPathData> icons = ad->getIconStbiPathArray();
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0].index, 0);
    EXPECT_EQ(icons[1].index, 2);
    EXPECT_EQ(icons[1].layoutPath, folderOf("orchardia") + "/orchardia_adIcon.stbi");

    const pz::Json description = ad->getAdResData(0);
    ASSERT_TRUE(description.is_array());
    EXPECT_EQ(description[0], folderOf("lumenfall"));
    EXPECT_EQ(description[1], pz::Json(pz::Json::array{"adUi.plist"}));
    EXPECT_EQ(description[2], pz::Json(pz::Json::array{"adBg.jpg"}));
    // Every picture but the "kelAdPng" one; the icon's files stay out of it all.
    std::set<std::string> textures;
    for (const pz::Json& name : description[4].array_items())
        textures.insert(name.string_value());
    EXPECT_EQ(textures, (std::set<std::string>{"adArt.png", "adUi.png"}));

    // The next request names the installed app; after a restart without network the items still show.
    const pz::Json next = pz::Json::parse(VorlundTool::getInstance()->decrypt(ad->getRequestAdUrl("221", "p", "d")));
    EXPECT_EQ(next["adPList"], pz::Json(pz::Json::array{kTestPackage}));
    gateway.stop();
    VorlundAd restarted("221");
    EXPECT_EQ(restarted.getAdMaxNum(), 4);
    EXPECT_FALSE(restarted.getAdResData(3).is_null());
}

TEST_F(HouseAdTest, AFailedExchangeKeepsTheItemsAndAnEmptyAnswerClearsThem) {
    VorlundAd ad("230");
    ad.onRequestAnswer(
        pz::Json(pz::Json::object{{"status", 1},
                                  {"data", VorlundTool::getInstance()->encrypt(
                                               R"([{"productId":"a","adsId":"1","Path":"http://h/"}])")}})
            .dump());
    EXPECT_EQ(ad.getAdMaxNum(), 2);
    for (const char* failure : {"NETWORK_FAIL", R"({"status":0})", R"({"status":"1"})"}) {
        ad.onRequestAnswer(failure);
        EXPECT_EQ(ad.getAdMaxNum(), 2) << failure;
    }
    ad.onRequestAnswer(R"({"status":1,"data":7})");
    EXPECT_EQ(ad.getAdMaxNum(), 0);
    EXPECT_EQ(VorlundFile::getInstance()->getAdDataArrayString("230"), "[]");
    // Out-of-range indexes give the empty values.
    EXPECT_EQ(ad.getAdPlacementIdByMapIndex(-1), "0");
    EXPECT_TRUE(ad.getAdResData(0).is_null());
    EXPECT_EQ(ad.getIconStbiPath(5).index, -1);
    EXPECT_EQ(ad.getAdPlacementIdSavedAll(), "0");
}

// Every product of an answer joins the package set once, installed or not, after the names already recorded;
// the set is read and written once for the whole answer, and not written when nothing is new.
TEST_F(HouseAdTest, AnAnswerAddsItsProductsToThePackageSetInOnePass) {
    VorlundFile::getInstance()->setAdPackageSet(R"(["org.b","org.x"])");
    const std::string nowhere = gateway.host() + "/x/";
    serveOffers({{{"org.a", "1", nowhere},
                  {"org.b", "2", nowhere},
                  {"org.a", "3", nowhere},
                  {kTestPackage, "4", nowhere},
                  {"org.c", "5", nowhere}},
                 {{"org.c", "6", nowhere}, {"org.x", "7", nowhere}}});
    VorlundAd ad("250");
    ad.requestAdArray("device");
    // The request itself reads the set, for the installed apps it names.
    clearJavaCalls();
    ASSERT_TRUE(settle([&] { return ad.getAdMaxNum() == 8; }));
    const std::string expected = std::string(R"(["org.b","org.x","org.a",")") + kTestPackage + R"(","org.c"])";
    EXPECT_EQ(VorlundTool::getInstance()->decrypt(javaStored("VorlundAdPackageSet")), expected);
    EXPECT_EQ(countJavaCalls("getStringForKey(\"VorlundAdPackageSet\""), 1);
    EXPECT_EQ(countJavaCalls("setStringForKey(\"VorlundAdPackageSet\""), 1);

    ad.requestAdArray("device");
    clearJavaCalls();
    ASSERT_TRUE(settle([&] { return ad.getAdMaxNum() == 4; }));
    EXPECT_EQ(countJavaCalls("setStringForKey(\"VorlundAdPackageSet\""), 0);
    EXPECT_EQ(VorlundFile::getInstance()->getAdPackageSet(), expected);
}

// A gateway that offers twenty thousand products: the answer is taken whole and the game goes on drawing.
TEST_F(HouseAdTest, AnAnswerOfTwentyThousandOffersIsTakenAndTheGameGoesOn) {
    constexpr int kOffers = 20000;
    std::vector<Offer> offers;
    for (int i = 0; i < kOffers; ++i)
        offers.push_back({"com.example.offer" + std::to_string(i), std::to_string(i), gateway.host() + "/x/"});
    serveOffers({offers});
    VorlundAd ad("260");
    ad.requestAdArray("device");
    ASSERT_TRUE(settle([&] { return ad.getAdMaxNum() == 2 * kOffers; }));

    const pz::Json packages = pz::Json::parse(VorlundFile::getInstance()->getAdPackageSet());
    ASSERT_EQ(packages.array_items().size(), static_cast<size_t>(kOffers));
    EXPECT_EQ(packages[kOffers - 1], "com.example.offer19999");
    EXPECT_EQ(storedItems("260").array_items().size(), static_cast<size_t>(2 * kOffers));
    const uint64_t frame = currentFrame();
    for (int i = 0; i < 3; ++i)
        engine::Director::getInstance()->mainLoop(1.0f / 60);
    EXPECT_EQ(currentFrame(), frame + 3);
}

// Thousands of offers naming one package: it is fetched once and its result gives every item the folder. A later
// launch that finds the folder under a stored list still naming the package adopts it for all items in one write,
// whether the download pass or the icon list finds it.
TEST_F(HouseAdTest, OffersNamingOnePackageShareItsDownloadAndItsFolder) {
    constexpr int kOffers = 2000;
    const std::string url = packageUrl("lumenfall.zip");
    std::vector<Offer> offers;
    pz::Json::array expected;
    for (int i = 0; i < kOffers; ++i) {
        offers.push_back({"com.example.offer" + std::to_string(i), std::to_string(i), url});
        const pz::Json item = pz::Json::array{offers.back().productId, offers.back().adsId, "lumenfall"};
        expected.insert(expected.end(), {item, item});
    }
    serveOffers({offers});
    VorlundAd ad("270");
    ad.requestAdArray("device");
    ASSERT_TRUE(settle([&] { return storedItems("270") == pz::Json(expected); }));
    EXPECT_EQ(gateway.requestsTo("/pkg/lumenfall.zip").size(), 1u);

    pz::Json::array naming;
    for (int i = 0; i < 100; ++i)
        naming.push_back(pz::Json::array{"com.example.offer" + std::to_string(i / 2), std::to_string(i / 2), url});
    const std::vector<std::pair<const char*, std::function<void(VorlundAd&)>>> finders{
        {"download pass", [](VorlundAd& placement) { placement.startDownloadTask(); }},
        {"icon list", [](VorlundAd& placement) { placement.updateIconStbiPathArray(); }},
    };
    for (const auto& [name, find] : finders) {
        VorlundFile::getInstance()->setAdDataArrayString("271", pz::Json(naming).dump());
        VorlundAd relaunched("271");
        clearJavaCalls();
        find(relaunched);
        runPastTheSaveWait();
        EXPECT_EQ(countJavaCalls("setStringForKey(\"271VorlundAdDataArrayString\""), 1) << name;
        const pz::Json stored = storedItems("271");
        ASSERT_EQ(stored.array_items().size(), naming.size()) << name;
        for (const pz::Json& item : stored.array_items())
            EXPECT_EQ(item[2], "lumenfall") << name;
    }
    EXPECT_EQ(gateway.requestsTo("/pkg/lumenfall.zip").size(), 1u);
}

// Offers naming many packages: the package server never has more of them at once than the downloader's limit,
// and every package arrives, is unpacked and gives its items the folder.
TEST_F(HouseAdTest, ManyPackagesDownloadAFewAtATimeAndAllArrive) {
    constexpr int kPackages = 6 * engine::net::kMaxRunningDownloads;
    std::atomic<int> inFlight{0};
    std::atomic<int> peak{0};
    LoopbackServer packages;
    servePackages(packages, [&] {
        const int now = ++inFlight;
        for (int seen = peak; now > seen && !peak.compare_exchange_weak(seen, now);) {
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        --inFlight;
    });
    serveOffers({distinctOffers(packages, kPackages)});
    VorlundAd ad("280");
    ad.requestAdArray("device");
    ASSERT_TRUE(settle([&] { return allAdoptedInStore("280", kPackages); }));
    EXPECT_LE(peak, engine::net::kMaxRunningDownloads);
    EXPECT_EQ(packages.requestCount(), static_cast<size_t>(kPackages));
    EXPECT_TRUE(allUnpacked(kPackages));
}

// Packages that all arrive within one wait are stored in one write of the list, not one each, when the wait ends
// or when the game goes to the background first; the items take their folders at once.
TEST_F(HouseAdTest, PackagesArrivingTogetherAreStoredInOneWrite) {
    constexpr int kPackages = 40;
    LoopbackServer packages;
    servePackages(packages);
    std::optional<HeldClock> held;
    const std::vector<std::pair<const char*, std::function<void()>>> endings{
        {"the wait ends",
         [&] {
             held.reset();
             runPastTheSaveWait();
         }},
        {"the game goes to the background",
         [] { engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent("appEnterBackground"); }},
    };
    serveOffers({distinctOffers(packages, kPackages)});
    for (const auto& [name, end] : endings) {
        fs::remove_all(VorlundAd::rootPath());
        VorlundFile::getInstance()->setAdDataArrayString("290", "[]");
        held.emplace();
        VorlundAd ad("290");
        ad.requestAdArray("device");
        ASSERT_TRUE(settle([&] { return ad.getAdMaxNum() == 2 * kPackages; })) << name;
        clearJavaCalls();
        ASSERT_TRUE(settle([&] { return allUnpacked(kPackages); })) << name;
        // Every item already shows from its folder.
        for (int index = 0; index < ad.getAdMaxNum(); ++index)
            EXPECT_EQ(ad.getAdResData(index)[0], VorlundAd::rootPath() + "d" + std::to_string(index / 2)) << name;
        end();
        EXPECT_EQ(countJavaCalls("setStringForKey(\"290VorlundAdDataArrayString\""), 1) << name;
        EXPECT_TRUE(allAdoptedInStore("290", kPackages)) << name;
        // The write took the wait with it.
        held.reset();
        runPastTheSaveWait();
        EXPECT_EQ(countJavaCalls("setStringForKey(\"290VorlundAdDataArrayString\""), 1) << name;
    }
}

// A kill while the store waits leaves the list stored before, still naming the packages' URLs. The next launch
// finds their unpacked folders and adopts them all, without downloading again and in one write, whether the
// download pass or the icon list finds them.
TEST_F(HouseAdTest, ARelaunchAfterAKillInTheWaitAdoptsEveryFolder) {
    constexpr int kPackages = 40;
    LoopbackServer packages;
    servePackages(packages);
    serveOffers({distinctOffers(packages, kPackages)});
    std::string left;
    {
        const HeldClock held;
        VorlundAd killed("300");
        killed.requestAdArray("device");
        ASSERT_TRUE(settle([&] { return allUnpacked(kPackages); }));
        left = VorlundFile::getInstance()->getAdDataArrayString("300");
    }
    const pz::Json leftItems = pz::Json::parse(left);
    ASSERT_EQ(leftItems.array_items().size(), 2u * kPackages);
    EXPECT_EQ(leftItems[2 * kPackages - 1][2].string_value(), distinctOffers(packages, kPackages).back().path);

    const std::vector<std::pair<const char*, std::function<void(VorlundAd&)>>> finders{
        {"download pass", [](VorlundAd& placement) { placement.startDownloadTask(); }},
        {"icon list", [](VorlundAd& placement) { placement.updateIconStbiPathArray(); }},
    };
    for (const auto& [name, find] : finders) {
        VorlundFile::getInstance()->setAdDataArrayString("300", left);
        VorlundAd relaunched("300");
        clearJavaCalls();
        find(relaunched);
        runPastTheSaveWait();
        EXPECT_EQ(countJavaCalls("setStringForKey(\"300VorlundAdDataArrayString\""), 1) << name;
        EXPECT_TRUE(allAdoptedInStore("300", kPackages)) << name;
        relaunched.updateIconStbiPathArray();
        EXPECT_EQ(relaunched.getIconStbiPathArray().size(), static_cast<size_t>(kPackages)) << name;
    }
    EXPECT_EQ(packages.requestCount(), static_cast<size_t>(kPackages));
}

// Server paths that name the game's files, folders above, a NUL, a file address or a zip that climbs out of its
// folder: nothing outside the house-ad folder is written or removed, and no item becomes showable.
TEST_F(HouseAdTest, AHostileGatewayReachesNothingOutsideTheHouseAdFolder) {
    const std::string database = writable() + "database.db";
    { std::ofstream(database) << "precious"; }
    fs::create_directories(writable() + "jigsaw");
    { std::ofstream(writable() + "jigsaw/board.json") << "{}"; }
    gateway.script("/x/", {LoopbackGateway::ok(std::string(64, 'z'), "application/zip")});
    const std::string host = gateway.host();
    serveOffers({{{"p1", "1", host + "/x/database.db"},
                  {"p2", "2", host + "/x/jigsaw.zip"},
                  {"p3", "3", host + std::string("/x/..\0x.zip", 11)},
                  {"p4", "4", "file:///etc/hostname.zip"},
                  {"p5", "5", packageUrl("escape.zip")},
                  {"p6", "6", host + "/x/"},
                  {"p7", "7", host + "/x/.."}}});
    VorlundAd ad("240");
    ad.requestAdArray("device");
    ASSERT_TRUE(settle([&] { return !gateway.requestsTo("/pkg/escape.zip").empty(); }));
    settle([] { return false; }, 1.0);

    EXPECT_EQ(readText(database), "precious");
    EXPECT_TRUE(fs::exists(writable() + "jigsaw/board.json"));
    EXPECT_FALSE(fs::exists(writable() + "escaped.txt"));
    EXPECT_FALSE(fs::exists(folderOf("escape")));
    EXPECT_TRUE(gateway.requestsTo("/x/..").empty());
    for (int index = 0; index < ad.getAdMaxNum(); ++index) {
        EXPECT_TRUE(ad.getAdResData(index).is_null()) << index;
        EXPECT_EQ(ad.getIconStbiPath(index).index, -1) << index;
    }
    EXPECT_EQ(readText(database), "precious");
    EXPECT_TRUE(fs::exists(writable() + "jigsaw/board.json"));
}

// Packages whose records lie about their sizes, or that pass the package limits, fail as a download does: the
// item keeps its address, the partly unpacked folder and the archive go, no half-written file stays, and the
// folder stored before keeps its files.
TEST_F(HouseAdTest, PackagesWithHostileSizesFailAndLeaveNothingBehind) {
    const std::string stored = folderOf("orchardia") + "/KelInterstitialAd.stbi";
    fs::create_directories(folderOf("orchardia"));
    { std::ofstream(stored) << "stored before"; }
    const auto serve = [&](const std::string& name, const std::vector<ZipWriter::Entry>& entries) {
        ZipWriter writer;
        writer.add(name + "/", "");
        for (const ZipWriter::Entry& entry : entries)
            writer.add(entry);
        gateway.script("/hostile/" + name + ".zip", {LoopbackGateway::ok(writer.finishText(), "application/zip")});
        return gateway.host() + "/hostile/" + name + ".zip";
    };
    std::vector<ZipWriter::Entry> tooMany;
    for (size_t i = 0; i < VorlundTool::kMaxPackageEntries; ++i)
        tooMany.push_back({"many/" + std::to_string(i) + ".png"});
    const std::vector<Offer> offers{
        {"p1", "1",
         serve("tib", {{"tib/KelInterstitialAd.stbi", "layout"}, {"tib/a.png", "a", "", false, 1ull << 40}})},
        {"p2", "2",
         serve("bomb", {{"bomb/KelInterstitialAd.stbi", "layout"},
                        {"orchardia/KelInterstitialAd.stbi", std::string(1 << 20, 'x'), "", true, 64}})},
        {"p3", "3", serve("many", tooMany)},
    };
    serveOffers({offers});
    VorlundAd ad("250");
    ad.requestAdArray("device");
    ASSERT_TRUE(settle([&] {
        for (const char* name : {"tib", "bomb", "many"})
            if (gateway.requestsTo(std::string("/hostile/") + name + ".zip").empty()) return false;
        return true;
    }));
    settle([] { return false; }, 1.0);

    for (const char* name : {"tib", "bomb", "many"}) {
        EXPECT_FALSE(fs::exists(folderOf(name))) << name;
        EXPECT_FALSE(fs::exists(folderOf(std::string(name) + ".zip"))) << name;
    }
    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(writable() + "houseads"))
        if (!entry.is_directory()) left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{stored});
    EXPECT_EQ(readText(stored), "stored before");
    ASSERT_EQ(ad.getAdMaxNum(), 6);
    for (int index = 0; index < ad.getAdMaxNum(); ++index) {
        EXPECT_EQ(storedItems("250")[index][2], offers[index / 2].path) << index;
        EXPECT_TRUE(ad.getAdResData(index).is_null()) << index;
    }
}

// Packages that do not open as a zip (junk, cut off, empty) and one whose entries lie beside its folder fail as a
// download does: nothing of them stays in the house-ad folder, not even the archive, the folder stored before
// keeps its files, and the next download pass fetches them again.
TEST_F(HouseAdTest, PackagesThatCannotBeUnpackedLeaveNothingAndAreFetchedAgain) {
    const std::string stored = folderOf("orchardia") + "/KelInterstitialAd.stbi";
    fs::create_directories(folderOf("orchardia"));
    { std::ofstream(stored) << "stored before"; }
    ZipWriter whole;
    whole.add("cut/", "");
    whole.add("cut/KelInterstitialAd.stbi", std::string(4096, 'l'));
    const std::string wholeText = whole.finishText();
    ZipWriter beside;
    beside.add("orchardia/KelInterstitialAd.stbi", "overwritten");
    const std::vector<std::pair<std::string, std::string>> packages{
        {"junk", std::string(4096, 'z')},
        {"cut", wholeText.substr(0, wholeText.size() / 2)},
        {"empty", ""},
        {"beside", beside.finishText()},
    };
    std::vector<Offer> offers;
    for (const auto& [name, bytes] : packages) {
        gateway.script("/broken/" + name + ".zip", {LoopbackGateway::ok(bytes, "application/zip")});
        offers.push_back({"p." + name, name, gateway.host() + "/broken/" + name + ".zip"});
    }
    serveOffers({offers});
    VorlundAd ad("255");
    const auto fetched = [&](size_t times) {
        return settle([&] {
            for (const auto& [name, bytes] : packages)
                if (gateway.requestsTo("/broken/" + name + ".zip").size() < times) return false;
            return true;
        });
    };
    ad.requestAdArray("device");
    ASSERT_TRUE(fetched(1));
    settle([] { return false; }, 1.0);

    std::vector<std::string> left;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(writable() + "houseads"))
        if (!entry.is_directory() || entry.path().filename() != "orchardia") left.push_back(entry.path().string());
    EXPECT_EQ(left, std::vector<std::string>{stored});
    EXPECT_EQ(readText(stored), "stored before");
    for (int index = 0; index < ad.getAdMaxNum(); ++index)
        EXPECT_EQ(storedItems("255")[index][2], offers[index / 2].path) << index;

    ad.startDownloadTask();
    EXPECT_TRUE(fetched(2));
    // The placement takes the second results before it goes.
    settle([] { return false; }, 1.0);
}

TEST(HouseAdFolderName, OnlyPlainNamesAreAccepted) {
    for (const std::string& name :
         std::vector<std::string>{"", ".", "..", std::string("..\0x", 4), "a/b", "a\\b", VorlundAd::kStagingFolder})
        EXPECT_FALSE(VorlundAd::isAcceptedFolderName(name)) << name;
    for (const std::string& name : std::vector<std::string>{"lumenfall", "x.y", "..x"})
        EXPECT_TRUE(VorlundAd::isAcceptedFolderName(name));
    EXPECT_EQ(VorlundAd::folderNameForUrl("http://h/p/lumenfall.zip"), "lumenfall");
    EXPECT_EQ(VorlundAd::folderNameForUrl("http://h/p/"), "");
}

TEST_F(HouseAdTest, TheTrackingQueryEncodesEveryValueButTheDeviceId) {
    VorlundAd ad("221");
    const std::string query = ad.getClickAdUrl_s2s("com.a&b=c", "221", "dev", "x#y\nz");
    EXPECT_NE(query.find("&pn=com.a%26b%3Dc&"), std::string::npos) << query;
    EXPECT_NE(query.find("&adsId=x%23y%0Az&"), std::string::npos) << query;
    EXPECT_EQ(query.find('\n'), std::string::npos);
    const size_t end = query.find("&placementId=221&");
    ASSERT_NE(end, std::string::npos);
    EXPECT_EQ(VorlundTool::getInstance()->decrypt(query.substr(3, end - 3)), "dev");
    // Ordinary values stay as they are.
    const std::string plain = ad.getClickAdUrl_s2s("com.example.app", "221", "dev", "42");
    EXPECT_NE(plain.find("&adsId=42&pn=com.example.app&"), std::string::npos) << plain;
}

}  // namespace
}  // namespace tembril::test
