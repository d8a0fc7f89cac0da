/// Zip packages: the copy of a packaged zip into the writable folder and the extraction next to it. An archive
/// never writes outside its own folder, and the zip is deleted when every entry was read whole (its checksum
/// matched) and written out. Entries stream to their files through a temporary file each, so an entry that
/// fails leaves no part of itself and the file it would have replaced stays. A package whose sizes are hostile
/// (more entries or more bytes than the package limits, or an entry whose bytes disagree with its declared
/// size) is refused and deleted, as it can never unpack; so is a file that does not open as a zip at all.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/io/FileUtils.h"
#include "engine/io/ZipFile.h"
#include "sdk/Tool/VorlundTool.h"

namespace {

/// Whether an entry name stays inside the folder it is extracted to: not absolute, no ".." component.
bool staysInside(const std::string& name) {
    if (name.empty() || name.front() == '/') return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

bool isFolderEntry(const std::string& name) {
    return !name.empty() && name.back() == '/';
}

}  // namespace

bool VorlundTool::loadZIP(const std::string& zipName, const std::string& password) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string destination = files->getWritablePath() + zipName;
    if (!files->isFileExist(destination)) {
        const std::string packaged = files->fullPathForFilename(zipName);
        AdLog("strPath:%s", packaged.c_str());
        const engine::Bytes bytes = files->getDataFromFile(packaged);
        AdLog("file:%s, len:%zd", destination.c_str(), static_cast<ssize_t>(bytes.size()));
        if (!bytes.empty() && !files->writeDataToFile(bytes, destination)) AdLog("file not found!");
    }
    return unCompress(destination, password);
}

bool VorlundTool::unCompress(const std::string& zipPath, const std::string& password) {
    if (zipPath.empty()) {
        AdLog("unCompress() - invalid arguments");
        return false;
    }
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string fullPath = files->fullPathForFilename(zipPath);
    const std::unique_ptr<engine::ZipFile> archive = engine::ZipFile::open(fullPath, password);
    const auto removeArchive = [&] {
        if (!files->removeFile(fullPath)) AdLog("can not remove downloaded zip file %s", fullPath.c_str());
    };
    if (!archive) {
        AdLog("can not open downloaded zip file %s", fullPath.c_str());
        // Junk, a cut-off transfer or an empty file: it will never open, and a retry downloads it again.
        if (files->isFileExist(fullPath)) removeArchive();
        return false;
    }
    const auto refuse = [&](const char* why) {
        AdLog("refused zip file %s: %s", fullPath.c_str(), why);
        removeArchive();
        return false;
    };
    const std::vector<std::string> names = archive->listEntries();
    if (names.size() > kMaxPackageEntries) return refuse("too many entries");
    uint64_t total = 0;
    for (const std::string& name : names) {
        if (!staysInside(name)) {
            AdLog("can not extract %s outside its folder", name.c_str());
            return false;
        }
        const int64_t size = archive->entrySize(name);
        if (size < 0) {
            AdLog("can not read file info");
            return false;
        }
        if (static_cast<uint64_t>(size) > kMaxPackageBytes - total) return refuse("too large unpacked");
        total += static_cast<uint64_t>(size);
    }
    AdLog("start uncompressing");
    const std::string folder = fullPath.substr(0, fullPath.rfind('/'));
    for (const std::string& name : names) {
        const std::string target = folder + "/" + name;
        if (isFolderEntry(name)) {
            if (!files->createDirectory(target)) {
                AdLog("can not create directory %s", target.c_str());
                return false;
            }
            continue;
        }
        const bool written = files->writeBlocksToFile(
            target, [&](const engine::FileUtils::BlockWriter& write) { return archive->readEntryBlocks(name, write); });
        if (written) continue;
        switch (archive->lastFailure()) {
            case engine::ZipFile::Failure::WrongSize:
                AdLog("%s", archive->lastError().c_str());
                return refuse("an entry disagrees with its size");
            case engine::ZipFile::Failure::None:
            case engine::ZipFile::Failure::Stopped:
                AdLog("can not open destination file %s", target.c_str());
                return false;
            default:
                AdLog("can not read zip file %s, error code is %d", name.c_str(), -1);
                AdLog("%s", archive->lastError().c_str());
                return false;
        }
    }
    AdLog("end uncompressing");
    removeArchive();
    return true;
}
