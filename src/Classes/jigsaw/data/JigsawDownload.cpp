/// One online level's package: fetched into the writable folder, unpacked in a staging folder of its own, and
/// only its level folder moved into place, so that a failed or interrupted unpack never leaves a level behind
/// and no entry can reach the saves beside it. Also the profile's package requests.
#include "jigsaw/data/JigsawDownload.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "app/BuildSettings.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "jigsaw/data/CDataCenter.h"
#include "jigsaw/data/CbCfg.h"
#include "jigsaw/data/JigsawLevelCfg.h"
#include "sdk/GatewayClient.h"
#include "sdk/Tool/PackageFolder.h"
#include "sdk/VorlundNet.h"
#include "util/Json.h"
#include "util/PzStr.h"

namespace {

// Brings an online level onto the device: a list index becomes an address and a name, the archive
// is fetched and unpacked, and the level's record is marked. Results come back through a callback,
// which the profile turns into an event for the rest of the program. The callback can run before
// `downloadJigsaw` returns, when the name is refused or the folder is already there, and otherwise
// runs as the download reports. The existence of a level's folder is what counts as having it.
constexpr const char* kZipSuffix = ".zip";
constexpr int kFullPercent = 100;
constexpr int kLookBehind = -1;
constexpr int kLookAhead = 8;

std::string writable() {
    return engine::FileUtils::getInstance()->getWritablePath();
}

}  // namespace

std::string jigsawPackagePassword() {
    return BuildSettings::current().get("jigsaw.password");
}

// The text must begin with the progress prefix, which the caller checks; a shorter text would make
// `substr` throw. After the prefix, "42.9" gives 42, "150" gives 100, and "abc" or "nan" gives 0.
// Limiting the value before the cast matters, because converting a double outside the range of int
// is undefined.
int parseJigsawProgress(const std::string& text) {
    const std::string rest = text.substr(std::string(sdk::kDownloadProgress).size());
    errno = 0;
    char* end = nullptr;
    const double percent = std::strtod(rest.c_str(), &end);
    if (end == rest.c_str() || !std::isfinite(percent)) return 0;
    if (percent <= 0) return 0;
    if (percent >= kFullPercent) return kFullPercent;
    return static_cast<int>(percent);
}

bool unpackJigsawPackage(const std::string& name, const std::string& password) {
    return sdk::unpackPackageFolder("", kJigsawStagingFolder, name + kZipSuffix, name, password);
}

void downloadJigsaw(const std::string& url, const std::string& name, int index,
                    const JigsawDownloadCallback& callback) {
    (void)index;
    // The name becomes part of a path in the writable folder, so it is checked before any path is
    // built from it.
    if (!isSafeJigsawLevelName(name)) {
        engine::log("package name refused");
        if (callback) callback(kJigsawFailed, 0);
        return;
    }
    const std::string folder = writable() + name;
    // A folder is there just when an earlier unpack succeeded, so nothing is fetched again.
    if (engine::FileUtils::getInstance()->isDirectoryExist(folder)) {
        if (callback) callback(kJigsawDone, 0);
        return;
    }
    const std::string password = jigsawPackagePassword();
    VorlundNet::getInstance()->downloadFile(
        url, folder + kZipSuffix,
        [name, password, callback](const std::string& text) {
            if (text == sdk::kDownloadSuccess) {
                // A finished download is not yet a finished level: if the unpack fails, the caller
                // is told of a failure. Texts that match none of the three forms are ignored.
                const bool ok = unpackJigsawPackage(name, password);
                if (callback) callback(ok ? kJigsawDone : kJigsawFailed, 0);
            } else if (text == sdk::kDownloadFail) {
                if (callback) callback(kJigsawFailed, 0);
            } else if (pz::str::startsWith(text, sdk::kDownloadProgress)) {
                if (callback) callback(kJigsawProgress, parseJigsawProgress(text));
            }
        },
        "", sdk::DownloadLane::Player);
}

void CDataCenter::checkDownloadJigsawsByIdx(int index, bool byAuto) {
    if (index < 0 || index >= static_cast<int>(g_levelsCfgArr.size())) return;
    // Neither an index outside the list nor a level already marked sends an event, so a listener
    // must not wait for one in these cases.
    if (g_levelsCfgArr[static_cast<size_t>(index)].downloaded) return;
    const jigsawLevelCfg& level = g_levelsCfgArr[static_cast<size_t>(index)];
    // Copied, because the reference above may dangle once the list is rebuilt, and the callback
    // needs the name to recognise its record.
    const std::string resName = level.resName;
    downloadJigsaw(level.zipUrl, resName, index, [index, byAuto, resName](int status, int progress) {
        // The list may have been rebuilt meanwhile; the record is found again by index and name.
        if (status == kJigsawDone && index < static_cast<int>(g_levelsCfgArr.size()) &&
            g_levelsCfgArr[static_cast<size_t>(index)].resName == resName) {
            jigsawLevelCfg& level = g_levelsCfgArr[static_cast<size_t>(index)];
            level.downloaded = true;
            level.checkAddSearchPath();
        }
        // Sent for every report, including failures and a record that is no longer found. Progress
        // is meaningful with the progress status; the other reports carry 0.
        pz::Json::object event{{"jigsawIdx", index},
                               {"status", status},
                               {"progress", progress},
                               {"method", byAuto ? "by_ai" : "by_manual"}};
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(kJigsawDownloadingEvent,
                                                                                   pz::Json(std::move(event)));
    });
}

void CDataCenter::checkDownloadJigsawsWhenUnlock() {
    // Covers the newest opened picture and those ahead: with 5 opened, indexes 4 to 13. Near
    // either end of the list the window is cut off, so a count of 0 skips -1.
    for (int k = kLookBehind; k <= kLookAhead; ++k) {
        const int index = _openedJigsawCnt + k;
        if (index >= 0 && index < (g_bCfg ? g_bCfg->lvlsCnt : 0)) checkDownloadJigsawsByIdx(index, true);
    }
}

bool CDataCenter::hasDownloaded(int index) const {
    // An index outside the list counts as not downloaded, so callers may ask about pictures beyond
    // its end.
    if (index < 0 || index >= static_cast<int>(g_levelsCfgArr.size())) return false;
    return g_levelsCfgArr[static_cast<size_t>(index)].downloaded;
}
