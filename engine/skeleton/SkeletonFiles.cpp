/// File access and problem reports of the skeleton runtime.
#include "engine/skeleton/SkeletonFiles.h"

#include "engine/core/Log.h"

#include <fstream>
#include <sstream>

namespace engine::skel {

std::optional<std::string> readSkeletonFile(const std::string& path) {
    if (path.empty()) return std::nullopt;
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
