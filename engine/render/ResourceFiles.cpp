// Names resolve along the engine's search paths and reads pass through its read filter, so pictures and sheets
// load like every other engine file (also on the background loader's thread).
#include "engine/render/ResourceFiles.h"

#include "engine/io/FileUtils.h"

namespace engine::resource_files {

std::string fullPath(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    std::string full = files->fullPathForFilename(name);
    // An absolute name comes back as it is, found or not.
    if (!full.empty() && !files->isFileExist(full)) full.clear();
    return full;
}

bool read(const std::string& fullPath, std::vector<uint8_t>& bytes) {
    return FileUtils::getInstance()->readFile(fullPath, bytes);
}

std::string writablePath() {
    return FileUtils::getInstance()->getWritablePath();
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::resource_files
