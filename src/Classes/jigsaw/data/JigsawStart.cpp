/// The jigsaw mode's start-up and the online level list update.
#include "jigsaw/data/JigsawStart.h"

#include <algorithm>

#include "analytics/KelGoogleAnalytics.h"
#include "app/BuildSettings.h"
#include "app/TembrilABTest.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawFileCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "userStats/GTUser.h"
#include "util/CGString.h"
#include "util/Json.h"
#include "util/PzCoreAudio.h"
#include "util/PzHttp.h"

namespace {

constexpr int kJigsawGameType = 16;
constexpr int kListRequestKind = 1;
constexpr int kStatusAccepted = 1;
constexpr const char* kOnlineList = "list-online.json";
// Sent as curVersion when no stored list can be read and parsed.
constexpr const char* kNoVersion = "none";
constexpr const char* kListPagePath = "/other/www/wwwroot/gameRes/";
constexpr const char* kListPage = "/checkJigsawList.php";

// Set only by an accepted reply, so after a failed request the next call to updateJigsawOnlineCfg
// asks again.
bool g_onlineListOnce = false;
gtuser2::GTUser* g_gtUser = nullptr;
kelAnalytics::KelGoogleAnalytics* g_analytics = nullptr;

// Chooses the wall's scene files and measures. The beKBWall test comes first and wins over the
// game type. When neither case fits, the configuration keeps the values it had.
void applyWallLayout(CbCfg* cfg) {
    if (beKBWall()) {
        cfg->buildWall = g_gameType != 15;
        cfg->wallSceneFmt = "jigsawMapWall_dynamic2_%d.kelream";
        cfg->wallSectionWidths = {640};
        cfg->wallFramesPerSection = 1;
        cfg->wallTagModulo = 10;
        cfg->wallClockSections.clear();
    } else if (g_gameType == kJigsawGameType) {
        cfg->buildWall = false;
        cfg->wallTagModulo = 1;
        if (g_TBTest.isOrbelJewelStyle()) {
            cfg->wallSceneFmt = "gem_jigsawMapWall_%d.kelream";
            cfg->wallSectionWidths = {854};
            cfg->wallFramesPerSection = 1;
            cfg->wallClockSections.clear();
        } else {
            cfg->wallSceneFmt = "jigsawMapWall_%d.kelream";
            // This layout has five section widths and five clock entries, while the layouts with
            // one width leave the clock list empty.
            cfg->wallSectionWidths = {3900, 3600, 3924, 3800, 3800};
            cfg->wallFramesPerSection = 6;
            cfg->wallClockSections = {1, 0, 1, 0, 0};
        }
    }
}

// Fills in the sheet names and margins that the cutting later reads from each grid, so it has to
// run before the first picture is cut.
void completeGrids() {
    for (sJigsawPieceCfg& grid : jigsawCfgArr) {
        // Cleared first, so a second start does not list each sheet twice.
        grid.sheetNames.clear();
        for (const std::string& base : jigsawVec)
            grid.sheetNames.push_back(grid.gridPrefix + base);
        // Half of what the tiles leave free, which centres the grid. If the picture were 1000 wide
        // with 8 tiles of 120, the margin would be (1000 - 960) / 2 = 20. Tiles wider than the
        // picture in total give a negative margin.
        grid.pieceOffset.x = (kJigsawPictureWidth - grid.cols * grid.tileSize.width) / 2;
        grid.pieceOffset.y = (kJigsawPictureHeight - grid.rows * grid.tileSize.height) / 2;
    }
}

std::string onlineListPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kOnlineList;
}

/// Stores an accepted list only when it is one the loader would take, so that a bad answer keeps the old levels.
void onListReply(const std::string& path, const std::string& reply) {
    std::string error;
    const pz::Json answer = pz::Json::parse(reply, error);
    // A reply that does not parse or has another status leaves the flag unset, so a later call may
    // ask again.
    if (!error.empty() || !answer["status"].is_number() || answer["status"].int_value() != kStatusAccepted) return;
    // Set before the list is looked at, so an accepted reply ends the requests for this run even
    // if its list is empty, refused or cannot be written.
    g_onlineListOnce = true;
    const std::string& list = answer["data"].string_value();
    if (list.empty()) return;
    if (!isValidJigsawLevelList(list)) {
        engine::log("online level list refused: not a level list with safe names");
        return;
    }
    if (!engine::FileUtils::getInstance()->writeStringToFile(list, path)) {
        engine::log("online level list could not be written");
    }
}

}  // namespace

// The order matters: the game type is set before applyWallLayout reads it, and g_bCfg must point
// to a configuration by the time the wall layout is written.
int startGame() {
    g_gameType = kJigsawGameType;
    g_wjAbTest = 1;
    g_audio = &PzCoreAudio::instance();
    g_const = CGConst::instance();
    g_str = CGString::instance();
    g_gtUser = gtuser2::GTUser::getInstance();
    g_analytics = kelAnalytics::KelGoogleAnalytics::getInstance();
    initStyle();
    applyWallLayout(g_bCfg);
    if (g_release) g_bCfg->finishOnBack = false;
    completeGrids();
    return 0;
}

// The folder setting goes between two parts that bring their own slashes, so it is written without
// any at its ends.
std::string jigsawOnlineListUrl() {
    const BuildSettings& settings = BuildSettings::current();
    const std::string host = settings.serverAddress("other");
    if (host.empty()) return "";
    return host + kListPagePath + settings.get("jigsaw.folder") + kListPage;
}

void resetJigsawOnlineCfgOnce() {
    g_onlineListOnce = false;
}

// Sends the version of the stored list and leaves the answer to onListReply. The flag changes only
// when a reply is accepted, so calls made before that each send a request.
void updateJigsawOnlineCfg() {
    if (g_onlineListOnce) return;
    std::string version = kNoVersion;
    const std::string path = onlineListPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (files->isFileExist(path)) {
        std::string error;
        const pz::Json stored = pz::Json::parse(files->getStringFromFile(path), error);
        // A stored file that does not parse keeps the version at none, as if there were no file.
        if (error.empty()) version = stored["version"].string_value();
    }
    const std::string url = jigsawOnlineListUrl();
    if (url.empty()) {
        engine::log("online level list: no host set");
        return;
    }
    // The path is captured by value because the reply handler may run after this function has
    // returned.
    pz::http::getStrFromServer(
        url, pz::Json::object{{"curVersion", version}}, kListRequestKind,
        [path](const std::string& reply) { onListReply(path, reply); }, nullptr);
}

void removeSearchPath(const std::string& path) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Done before the search, so cached lookups are dropped even when no entry matches.
    files->purgeCachedEntries();
    // The entries as they were set: setting back the resolved list would pin every relative entry to today's
    // bundle root and put the bundle root itself among them, ahead of any path added later.
    std::vector<std::string> paths = files->getSearchPathsAsSet();
    // An entry matches when it stands for the same folder, however either was written (relative or full, with
    // or without the final "/").
    const std::string folder = files->searchFolderFor(path);
    const auto found = std::find_if(paths.begin(), paths.end(), [&](const std::string& entry) {
        // The plain comparison catches an entry written exactly like the argument, and the folder
        // comparison catches other spellings of the same place.
        return entry == path || files->searchFolderFor(entry) == folder;
    });
    // Without a match the search paths are not set again. With several matches only the first
    // entry is removed.
    if (found == paths.end()) return;
    paths.erase(found);
    files->setSearchPaths(paths);
}
