// Until the engine's file layer is available these read straight from the file system: names are taken
// relative to the working folder or as absolute paths.
#include "engine/render/ResourceFiles.h"

#include <sys/stat.h>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace engine::resource_files {

std::string fullPath(const std::string& name) {
    struct stat info {};
    if (name.empty() || stat(name.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return {};
    return name;
}

bool read(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

std::string writablePath() {
    const char* data = std::getenv("TEMBRIL_DATA_DIR");
    std::string path = data && *data ? data : ".";
    if (path.back() != '/') path += '/';
    return path;
}

std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace engine::resource_files
