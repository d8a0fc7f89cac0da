/// Path resolution, whole-file reads and safe writes for the game's files.
#include "engine/io/FileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace engine {
namespace {

// Resolves relative names through an ordered list of folders, and reads, writes, lists and removes
// files with POSIX calls. A read goes through fullPathForFilename, which asks the cache or walks
// the folders with the redirect hook, then readAll, then the read filter. Whole-file writes all
// end in writeBlocksToFile, which fills a temporary file and renames it. One mutex guards the
// settings, hooks and cache. It is not recursive, so the private helpers that need it do not lock
// it themselves, and hooks are copied under it but run after its release, which lets them call
// back into this class.
FileUtils* g_instance = nullptr;

constexpr const char* kDataFolderName = "tembril/";
constexpr mode_t kNewFileMode = 0644;
/// A whole-file write's temporary file, beside its target; the X's become letters and digits.
constexpr const char* kWriteTemporaryMarker = ".tmp-";
// mkostemp needs the name to end in these six X's. isTemporaryName takes the length of the unique
// tail from this string too.
constexpr const char* kUniqueTemplate = "XXXXXX";

// An empty path stays empty; adding a slash would turn it into the file system root.
std::string withSlash(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    return path;
}

// getenv gives null for an unset variable, from which a string must not be built. Unset and empty
// look the same to callers, so both lead to the next fallback.
std::string envValue(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

// On Linux /proc/self/exe links to the running program. When it cannot be read, the working
// directory stands in.
std::string executableFolder() {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return withSlash(std::filesystem::current_path(error).string());
    return withSlash(self.parent_path().string());
}

std::string defaultBundleRoot() {
    if (auto fromEnv = envValue("TEMBRIL_ASSETS"); !fromEnv.empty()) return withSlash(fromEnv);
    return executableFolder() + "assets/";
}

std::string defaultWritablePath() {
    if (auto fromEnv = envValue("TEMBRIL_DATA_DIR"); !fromEnv.empty()) return withSlash(fromEnv);
    if (auto xdg = envValue("XDG_DATA_HOME"); !xdg.empty()) return withSlash(xdg) + kDataFolderName;
    return withSlash(envValue("HOME")) + ".local/share/" + kDataFolderName;
}

// stat follows links, so a link to a regular file counts as a file. Any failure of stat, not only
// a missing entry, gives false.
bool statIs(const std::string& path, mode_t kind) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && (info.st_mode & S_IFMT) == kind;
}

// write may take fewer bytes than asked, so the loop moves on by what was taken and tries again
// after a signal. A size of 0 succeeds without touching `data`.
bool writeAll(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

bool readAll(const std::string& path, Bytes& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat info {};
    // A folder can be opened for reading too, so the kind is checked. fstat asks about the open
    // descriptor, so the file checked is the file read even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    Bytes bytes;
    // The size is only a hint for the reservation; the loop reads until read returns 0, so a file
    // that grows or shrinks meanwhile is still handled.
    bytes.reserve(static_cast<size_t>(info.st_size));
    uint8_t chunk[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) ok = false;
        if (got <= 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    if (ok) out = std::move(bytes);
    return ok;
}

// "a/b.png" gives "a/", and a bare "b.png" gives "./", so the result can always be put in front of
// a file name.
std::string folderOf(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string("./") : path.substr(0, slash + 1);
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!g_instance) g_instance = new FileUtils();
    return g_instance;
}

void FileUtils::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

FileUtils::FileUtils() : _bundleRoot(defaultBundleRoot()), _writablePath(defaultWritablePath()) {}

std::string FileUtils::getBundleRoot() const {
    std::lock_guard lock(_mutex);
    return _bundleRoot;
}

void FileUtils::setBundleRoot(const std::string& path) {
    std::lock_guard lock(_mutex);
    _bundleRoot = withSlash(path);
    // Cached paths were found under the old root and could hide files of the new one.
    _fullPathCache.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard lock(_mutex);
    // Entries are kept as given and resolved at each use, so relative ones follow a later change
    // of the bundle root.
    _searchPaths = paths;
    _fullPathCache.clear();
}

void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard lock(_mutex);
    _searchPaths.insert(front ? _searchPaths.begin() : _searchPaths.end(), path);
    _fullPathCache.clear();
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(_mutex);
    return searchOrder();
}

std::vector<std::string> FileUtils::getSearchPathsAsSet() const {
    std::lock_guard lock(_mutex);
    return _searchPaths;
}

std::string FileUtils::searchFolderFor(const std::string& path) const {
    std::lock_guard lock(_mutex);
    return asFolder(path);
}

void FileUtils::setPopupNotify(bool notify) {
    std::lock_guard lock(_mutex);
    _popupNotify = notify;
}

bool FileUtils::isPopupNotify() const {
    std::lock_guard lock(_mutex);
    return _popupNotify;
}

void FileUtils::purgeCachedEntries() {
    std::lock_guard lock(_mutex);
    _fullPathCache.clear();
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(_mutex);
    return _writablePath;
}

void FileUtils::setWritablePath(const std::string& path) {
    std::lock_guard lock(_mutex);
    _writablePath = withSlash(path);
}

void FileUtils::setPathRedirect(PathRedirect redirect) {
    std::lock_guard lock(_mutex);
    _redirect = std::move(redirect);
    // Cached paths came out of the previous hook, so they are dropped with it.
    _fullPathCache.clear();
}

void FileUtils::setReadFilter(ReadFilter filter) {
    std::lock_guard lock(_mutex);
    _readFilter = std::move(filter);
}

// Needs _mutex held.
std::string FileUtils::asFolder(const std::string& path) const {
    return withSlash(isAbsolutePath(path) ? path : _bundleRoot + path);
}

// Needs _mutex held.
std::vector<std::string> FileUtils::searchOrder() const {
    // Duplicates are compared after resolving, so "ui" and "ui/" count as one folder and the first
    // one keeps its place. The bundle root is appended unless an entry already resolved to it.
    std::vector<std::string> order;
    for (const auto& path : _searchPaths) {
        auto folder = asFolder(path);
        if (std::find(order.begin(), order.end(), folder) == order.end()) order.push_back(std::move(folder));
    }
    if (std::find(order.begin(), order.end(), _bundleRoot) == order.end()) order.push_back(_bundleRoot);
    return order;
}

// Takes a snapshot of the folders and the hook under the lock, then probes the folders without it,
// so slow file checks and the hook do not hold up other threads. The first folder with a matching
// regular file wins.
std::string FileUtils::resolveUnderSearchPaths(const std::string& filename) const {
    std::vector<std::string> folders;
    PathRedirect redirect;
    {
        std::lock_guard lock(_mutex);
        if (auto cached = _fullPathCache.find(filename); cached != _fullPathCache.end()) {
            // A cached file that has gone since is looked for afresh.
            if (statIs(cached->second, S_IFREG)) return cached->second;
            _fullPathCache.erase(cached);
        }
        folders = searchOrder();
        redirect = _redirect;
    }
    // For "ui/icons/a.png" and the folder "/g/", the hook receives "/g/ui/icons/" and "a.png".
    const auto slash = filename.find_last_of('/');
    const std::string namePart = slash == std::string::npos ? filename : filename.substr(slash + 1);
    const std::string folderPart = slash == std::string::npos ? std::string() : filename.substr(0, slash + 1);
    for (const auto& folder : folders) {
        std::string directory = folder + folderPart;
        std::string file = namePart;
        if (redirect) redirect(directory, file);
        std::string candidate = directory + file;
        if (!statIs(candidate, S_IFREG)) continue;
        std::lock_guard lock(_mutex);
        // Only remember the answer if the search paths did not change meanwhile.
        if (searchOrder() == folders) _fullPathCache[filename] = candidate;
        return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return {};
    if (isAbsolutePath(filename)) return filename;
    return resolveUnderSearchPaths(filename);
}

// Absolute names need their own check here, because fullPathForFilename returns them without
// looking at the disk.
bool FileUtils::isFileExist(const std::string& filename) const {
    if (filename.empty()) return false;
    if (isAbsolutePath(filename)) return statIs(filename, S_IFREG);
    return !resolveUnderSearchPaths(filename).empty();
}

// Folders are looked for directly: neither the cache nor the redirect hook takes part.
bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    if (isAbsolutePath(dirPath)) return statIs(dirPath, S_IFDIR);
    std::vector<std::string> folders;
    {
        std::lock_guard lock(_mutex);
        folders = searchOrder();
    }
    return std::any_of(folders.begin(), folders.end(),
                       [&](const std::string& folder) { return statIs(folder + dirPath, S_IFDIR); });
}

// This is the size on disk. A read filter that changes the length makes the bytes from readFile
// differ from it.
long FileUtils::getFileSize(const std::string& filename) const {
    const std::string path = fullPathForFilename(filename);
    struct stat info {};
    if (path.empty() || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
    return static_cast<long>(info.st_size);
}

bool FileUtils::readFile(const std::string& filename, Bytes& out) const {
    const std::string path = fullPathForFilename(filename);
    if (path.empty()) return false;
    Bytes bytes;
    if (!readAll(path, bytes)) return false;
    // The filter is copied so that it runs unlocked, and a concurrent setReadFilter cannot destroy
    // it in mid-call.
    ReadFilter filter;
    {
        std::lock_guard lock(_mutex);
        filter = _readFilter;
    }
    if (filter) filter(path, bytes);
    out = std::move(bytes);
    return true;
}

Bytes FileUtils::getDataFromFile(const std::string& filename) const {
    Bytes bytes;
    // The result can be ignored: a failed readFile leaves `bytes` empty.
    readFile(filename, bytes);
    return bytes;
}

std::string FileUtils::getStringFromFile(const std::string& filename) const {
    return toString(getDataFromFile(filename));
}

bool FileUtils::writeDataToFile(const Bytes& data, const std::string& fullPath) const {
    return writeBlocksToFile(fullPath, [&data](const BlockWriter& write) { return write(data.data(), data.size()); });
}

// Success needs three things: `fill` returns true, every block was written, and the closing and
// renaming worked. Otherwise the temporary file is removed and the target stays as it was.
bool FileUtils::writeBlocksToFile(const std::string& fullPath,
                                  const std::function<bool(const BlockWriter&)>& fill) const {
    if (fullPath.empty() || fullPath.back() == '/') return false;
    // The temporary file sits in the target's own folder because rename cannot move a file between
    // file systems.
    std::string temporary = folderOf(fullPath) + kWriteTemporaryMarker + kUniqueTemplate;
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = true;
    const BlockWriter write = [fd, &written](const uint8_t* block, size_t size) {
        // A failure sticks: later blocks are refused without a write, and the whole write fails
        // even if `fill` ignores the result and returns true.
        written = written && writeAll(fd, block, size);
        return written;
    };
    // mkostemp creates the file for its owner alone, so the usual mode is set before the rename
    // puts it in place.
    bool ok = ::fchmod(fd, kNewFileMode) == 0 && fill(write) && written;
    // close stands first so that the descriptor is released even after a failure. It can also
    // report a write error that surfaced late.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temporary.c_str(), fullPath.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

bool FileUtils::isWriteTemporaryName(const std::string& fileName) {
    return isTemporaryName(fileName, kWriteTemporaryMarker, false);
}

// Works back from the end of the name. With the marker ".tmp-", ".tmp-a1B2c3" has 11 characters,
// so the marker is at 11 - 6 - 5 = 0 and the name matches only when `afterTarget` is false. In
// "save.dat.tmp-a1B2c3" it is at 8, which matches only when `afterTarget` is true.
bool FileUtils::isTemporaryName(const std::string& fileName, const std::string& marker, bool afterTarget) {
    const size_t unique = std::char_traits<char>::length(kUniqueTemplate);
    // Guards the subtraction below, which would wrap around on a shorter name.
    if (fileName.size() < marker.size() + unique) return false;
    const size_t markerAt = fileName.size() - unique - marker.size();
    if ((markerAt > 0) != afterTarget || fileName.compare(markerAt, marker.size(), marker) != 0) return false;
    return std::all_of(fileName.end() - static_cast<std::ptrdiff_t>(unique), fileName.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; });
}

bool FileUtils::writeStringToFile(const std::string& text, const std::string& fullPath) const {
    return writeDataToFile(toBytes(text), fullPath);
}

// Writes straight to the target, creating it if missing. Unlike the whole-file writes, a failure
// partway can leave part of the data appended.
bool FileUtils::appendDataToFile(const Bytes& data, const std::string& fullPath) const {
    const int fd = ::open(fullPath.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, kNewFileMode);
    if (fd < 0) return false;
    const bool ok = writeAll(fd, data.data(), data.size());
    return (::close(fd) == 0) && ok;
}

bool FileUtils::appendStringToFile(const std::string& text, const std::string& fullPath) const {
    return appendDataToFile(toBytes(text), fullPath);
}

// As rename does on POSIX, this replaces an existing file of the new name.
bool FileUtils::renameFile(const std::string& oldFullPath, const std::string& newFullPath) const {
    if (oldFullPath.empty() || newFullPath.empty()) return false;
    return ::rename(oldFullPath.c_str(), newFullPath.c_str()) == 0;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldName, const std::string& name) const {
    return renameFile(withSlash(path) + oldName, withSlash(path) + name);
}

// lstat does not follow links, so a link is removed itself, even one that points to a folder. Real
// folders are refused.
bool FileUtils::removeFile(const std::string& fullPath) const {
    struct stat info {};
    if (fullPath.empty() || ::lstat(fullPath.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    return ::unlink(fullPath.c_str()) == 0;
}

bool FileUtils::createDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    std::error_code error;
    std::filesystem::create_directories(dirPath, error);
    // The answer comes from the disk rather than from `error`, so a folder that was already there
    // counts as success.
    return statIs(dirPath, S_IFDIR);
}

bool FileUtils::removeDirectory(const std::string& dirPath) const {
    if (dirPath.empty()) return false;
    struct stat info {};
    if (::lstat(dirPath.c_str(), &info) != 0) return false;
    // A link to a folder is removed itself; what it points at stays.
    if (!S_ISDIR(info.st_mode)) return S_ISLNK(info.st_mode) && ::unlink(dirPath.c_str()) == 0;
    std::error_code error;
    std::filesystem::remove_all(dirPath, error);
    return !error;
}

std::vector<std::string> FileUtils::listFiles(const std::string& dirPath) const {
    std::vector<std::string> entries;
    std::string folder = dirPath;
    if (!isAbsolutePath(folder)) {
        std::lock_guard lock(_mutex);
        // Only the first search folder that has this directory is listed; contents are not merged
        // across search paths.
        for (const auto& root : searchOrder()) {
            if (statIs(root + dirPath, S_IFDIR)) {
                folder = root + dirPath;
                break;
            }
        }
    }
    folder = withSlash(folder);
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return entries;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        std::string path = folder + name;
        struct stat info {};
        // With lstat a link to a folder gets no trailing slash, so a caller that descends into
        // entries ending in '/' does not follow links.
        if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) path += '/';
        entries.push_back(std::move(path));
    }
    ::closedir(dir);
    // readdir gives no particular order, so sorting makes the result repeatable.
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace engine
