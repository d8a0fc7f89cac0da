/// A house-ad placement's packages: downloads into the house-ad folder, unpacking, the adoption of unpacked
/// folders, and the descriptions of an item's full-screen resources and icon files. A package is unpacked in a
/// staging folder and its folder renamed into place only when whole, so a folder under a package's name is the
/// whole package; one that still lacks the full-screen layout is incomplete and is removed when it is looked at.
///
/// Items that name one package URL share its folder: whichever operation finds or unpacks the folder gives it to
/// all of them, and the list is stored once for that, not once per item, so that an answer naming one package
/// many times costs no more than a short one. A finished download or a lookup that finds a folder stores the list
/// a moment later, so that many packages arriving or found one after another share one write; the download pass
/// stores at once, once for the whole pass.
#include <string>

#include "engine/io/FileUtils.h"
#include "sdk/GatewayClient.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/Tool/PackageFolder.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundNet.h"

#include "analytics/KelGoogleAnalytics.h"

namespace {

constexpr const char* kIconMark = "_adIcon";
constexpr const char* kIconLayoutSuffix = "_adIcon.stbi";
constexpr const char* kIconSheetSuffix = "_adIcon.plist";
constexpr const char* kUnlistedPngMark = "kelAdPng";

engine::FileUtils* files() {
    return engine::FileUtils::getInstance();
}

}  // namespace

std::string VorlundAd::resolveFolder(int index) {
    const std::string resource = field(index, kResource);
    if (!VorlundTool::isPath(resource)) return isAcceptedFolderName(resource) ? resource : std::string();
    std::string folder = folderNameForUrl(resource);
    if (!isAcceptedFolderName(folder) || !files()->isDirectoryExist(rootPath() + folder)) return {};
    adoptFolder(resource, folder);
    saveItemsSoon();
    return folder;
}

void VorlundAd::adoptFolder(const std::string& url, const std::string& folder) {
    for (int index = 0; index < getAdMaxNum(); ++index)
        if (field(index, kResource) == url) setResource(index, folder);
}

void VorlundAd::startDownloadTask() {
    VorlundTool::AdLog("VorlundAd_startDownloadTask");
    if (_items.empty()) return;
    files()->createDirectory(rootPath());
    bool adopted = false;
    for (int index = 0; index < getAdMaxNum(); ++index) {
        const std::string url = field(index, kResource);
        if (!VorlundTool::isPath(url)) continue;
        const std::string folder = folderNameForUrl(url);
        if (!isAcceptedFolderName(folder)) continue;
        VorlundTool::AdLog("VorlundAd_startDownloadTask_url:%s", url.c_str());
        VorlundTool::AdLog("VorlundAd_writablePath:%s", rootPath().c_str());
        if (files()->isDirectoryExist(rootPath() + folder)) {
            setResource(index, folder);
            adopted = true;
            continue;
        }
        // The gateway client starts one download per URL; the items after the first that name it get its folder
        // from the first one's result.
        VorlundNet::getInstance()->downloadFile(
            url, rootPath() + VorlundTool::getFileNameForPath(url),
            [this, index](const std::string& result) { onDownloadResult(index, result); }, "");
    }
    if (adopted) saveItems();
}

void VorlundAd::onDownloadResult(int index, const std::string& result) {
    VorlundTool::AdLog("VorlundAd_startDownloadTask_responseStr:%s", result.c_str());
    if (result != sdk::kDownloadSuccess || !isValidIndex(index)) return;
    const std::string url = field(index, kResource);
    if (!VorlundTool::isPath(url)) return;
    const std::string folder = folderNameForUrl(url);
    if (!isAcceptedFolderName(folder)) return;
    const std::string folderPath = rootPath() + folder;
    if (files()->isDirectoryExist(folderPath)) {
        adoptFolder(url, folder);
        saveItemsSoon();
        return;
    }
    if (sdk::unpackPackageFolder(kFolder, kStagingFolder, VorlundTool::getFileNameForPath(url), folder, "")) {
        adoptFolder(url, folder);
        saveItemsSoon();
        kelAnalytics::KelGoogleAnalytics::getInstance()->onDownloadInternalAd(_placementId, field(index, kAdsId));
    } else {
        files()->removeDirectory(folderPath);
    }
}

pz::Json VorlundAd::getAdResData(int index) {
    if (!isValidIndex(index)) return nullptr;
    const std::string folder = resolveFolder(index);
    if (folder.empty()) return nullptr;
    const std::string folderPath = rootPath() + folder;
    pz::Json::array sheets, pictures, sounds, textures;
    bool hasLayout = false;
    for (const std::string& name : VorlundTool::getFilePathVector(folderPath)) {
        if (name.find(kIconMark) != std::string::npos) continue;
        const std::string suffix = VorlundTool::getSuffix(name);
        if (suffix == "plist") {
            sheets.emplace_back(name);
        } else if (suffix == "jpg") {
            pictures.emplace_back(name);
        } else if (suffix == "mp3") {
            sounds.emplace_back(name);
        } else if (name == kFullScreenLayout) {
            hasLayout = true;
        } else if (suffix == "png" && name.find(kUnlistedPngMark) == std::string::npos) {
            textures.emplace_back(name);
        }
    }
    if (!hasLayout) {
        files()->removeDirectory(folderPath);
        return nullptr;
    }
    pz::Json description = pz::Json::array{folderPath, sheets, pictures, sounds, textures};
    VorlundTool::AdLog("VorlundAd_jsonArray:%s", description.dump().c_str());
    return description;
}

IconStbiPathData VorlundAd::getIconStbiPath(int index) {
    IconStbiPathData result;
    if (!isValidIndex(index)) return result;
    const std::string folder = resolveFolder(index);
    if (folder.empty()) return result;
    const std::string base = rootPath() + folder + "/";
    const std::string layout = base + folder + kIconLayoutSuffix;
    const std::string sheet = base + folder + kIconSheetSuffix;
    const std::string full = base + kFullScreenLayout;
    if (files()->isFileExist(layout) && files()->isFileExist(sheet) && files()->isFileExist(full)) {
        return {sheet, layout, index};
    }
    files()->removeDirectory(rootPath() + folder);
    return result;
}

void VorlundAd::updateIconStbiPathArray() {
    _icons.clear();
    for (int index = 0; index < getAdMaxNum(); ++index) {
        IconStbiPathData icon = getIconStbiPath(index);
        if (icon.index == -1) continue;
        bool listed = false;
        for (const IconStbiPathData& entry : _icons)
            listed = listed || entry.layoutPath == icon.layoutPath;
        if (!listed) _icons.push_back(icon);
    }
}
