/// Zip packages: the copy of a packaged zip into the writable folder and the extraction next to it. An archive
/// never writes outside its own folder, and the zip is deleted only when every entry was read whole (its
/// checksum matched) and written out.
#include <string>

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
    if (!archive) {
        AdLog("can not open downloaded zip file %s", fullPath.c_str());
        return false;
    }
    AdLog("start uncompressing");
    const std::string folder = fullPath.substr(0, fullPath.rfind('/'));
    for (const std::string& name : archive->listEntries()) {
        if (!staysInside(name)) {
            AdLog("can not extract %s outside its folder", name.c_str());
            return false;
        }
        const std::string target = folder + "/" + name;
        if (isFolderEntry(name)) {
            if (!files->createDirectory(target)) {
                AdLog("can not create directory %s", target.c_str());
                return false;
            }
            continue;
        }
        engine::Bytes bytes;
        if (!archive->readEntry(name, bytes)) {
            AdLog("can not read zip file %s, error code is %d", name.c_str(), -1);
            AdLog("%s", archive->lastError().c_str());
            return false;
        }
        if (!files->writeDataToFile(bytes, target)) {
            AdLog("can not open destination file %s", target.c_str());
            return false;
        }
    }
    AdLog("end uncompressing");
    if (!files->removeFile(fullPath)) AdLog("can not remove downloaded zip file %s", fullPath.c_str());
    return true;
}
