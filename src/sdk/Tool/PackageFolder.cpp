/// Unpacking a package in a staging folder and renaming its folder into place; removing stray temporaries.
#include "sdk/Tool/PackageFolder.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/net/DownloadPart.h"
#include "sdk/Tool/VorlundTool.h"

namespace sdk {

bool unpackPackageFolder(const std::string& parent, const std::string& staging, const std::string& archiveName,
                         const std::string& folderName, const std::string& password) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string writable = files->getWritablePath();
    const std::string stagingName = parent + staging;
    const std::string stagingPath = writable + stagingName;
    // What an earlier unpack left, had it been cut short.
    files->removeDirectory(stagingPath);
    // Each step runs only if the one before it succeeded. With the archive moved in first,
    // removing the staging folder removes it too. For parent "packs/", staging "tmp" and archive
    // "a.zip", loadZIP gets "packs/tmp/a.zip", relative to the writable path, while the file calls
    // get full paths.
    bool ok = files->createDirectory(stagingPath) &&
              files->renameFile(writable + parent + archiveName, stagingPath + "/" + archiveName) &&
              VorlundTool::getInstance()->loadZIP(stagingName + "/" + archiveName, password);
    if (ok && !files->isDirectoryExist(stagingPath + "/" + folderName)) {
        engine::log("package %s has no folder of its name", folderName.c_str());
        ok = false;
    }
    // Comes last, so that a folder under the package's name appears in `parent` only after the
    // whole unpack has succeeded.
    if (ok) ok = files->renameFile(stagingPath + "/" + folderName, writable + parent + folderName);
    files->removeDirectory(stagingPath);
    return ok;
}

// Must not run during a download or an unpack, whose parts and staging folder it would take away.
void removeStrayTemporaries(const std::string& parent, const std::string& staging) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string folder = files->getWritablePath() + parent;
    int removed = 0;
    for (const std::string& path : files->listFiles(folder)) {
        if (path.back() == '/') continue;
        const std::string name = path.substr(path.rfind('/') + 1);
        // The name is tested before the removal, and only a file that was really removed is
        // counted.
        if ((engine::FileUtils::isWriteTemporaryName(name) || engine::net::isDownloadPartName(name)) &&
            files->removeFile(path))
            ++removed;
    }
    if (files->isDirectoryExist(folder + staging)) {
        files->removeDirectory(folder + staging);
        ++removed;
    }
    if (removed > 0) engine::log("removed %d stray temporaries in %s", removed, folder.c_str());
}

}  // namespace sdk
