/// Finding the bundle beside the program and preparing the data folder.
#include "host/desktop/Paths.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

namespace tembril::host {
namespace {

constexpr const char* kProbeName = ".write-probe";

// An empty path stays empty, since adding a slash would turn it into the filesystem root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// An unset variable and one set to nothing both come back as "", so callers need a single test for
// either.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::string assetBundleRoot() {
    if (const std::string chosen = environment("TEMBRIL_ASSETS"); !chosen.empty()) return withSlash(chosen);
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    // Without the link to the running program, the bundle is looked for relative to the working
    // directory.
    if (error) return "assets/";
    return withSlash((program.parent_path() / "assets").string());
}

std::string dataFolder(const std::string& chosen) {
    if (!chosen.empty()) return withSlash(chosen);
    std::string base = environment("XDG_DATA_HOME");
    // With HOME at /home/me this gives /home/me/.local/share/tembril/; with no HOME either,
    // ./tembril/ under the working directory.
    if (base.empty()) base = environment("HOME").empty() ? "." : environment("HOME") + "/.local/share";
    return withSlash(base) + "tembril/";
}

bool prepareDataFolder(const std::string& folder, std::string& error) {
    std::error_code made;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(folder, made);
    if (made) {
        error = "cannot make the data folder " + folder + ": " + made.message();
        return false;
    }
    // Permission bits do not tell the whole story (read-only mounts, root), so write a file.
    const std::string probe = folder + kProbeName;
    // The probe's path is plain concatenation, so `folder` must end in '/', as dataFolder()
    // returns it; "data" would put the probe beside the folder as data.write-probe.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = "the data folder " + folder + " is not writable: " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

bool readFile(const std::string& path, std::string& text) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    // An empty file gives an empty text and true; `text` is left alone only when opening fails.
    return !file.bad();
}

}  // namespace tembril::host
