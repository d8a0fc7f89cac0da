/// File access and problem reports of the skeleton runtime.
#include "engine/skeleton/SkeletonFiles.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

#include <fstream>
#include <sstream>

namespace engine::skel {

std::optional<std::string> readSkeletonFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
    // A relative name is found along the search paths, like every other asset; one that is not found there is
    // still opened as it is.
    if (!FileUtils::isAbsolutePath(path)) {
        FileUtils* files = FileUtils::getInstance();
        Bytes bytes;
        if (!files->fullPathForFilename(path).empty() && files->readFile(path, bytes)) return toString(bytes);
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return content.str();
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void logSkeletonProblem(const std::string& message) {
    engine::log("skeleton: %s", message.c_str());
}

}  // namespace engine::skel
