/// Files as the game sees them: the bundle's asset root, the search paths that relative names resolve through,
/// the writable data folder, and whole-file reads and writes. Search paths may change at any time; cached
/// look-ups go with them and misses are never cached, so a file that appears later is found.
///
/// Two hooks let the game put its packed-asset map between names and bytes:
///  - the path redirect rewrites a (directory, file) pair while a relative name is resolved, before the file's
///    existence is checked there;
///  - the read filter sees the bytes of every successful whole-file read and may transform them in place.
/// Both run on whatever thread asks (the background texture loader too), so they must only read shared state.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/io/Bytes.h"

namespace engine {

class FileUtils {
public:
    /// Rewrites one candidate location of a relative name. `directory` is a full folder path ending in '/'
    /// (a search path plus the name's own folder part), `file` is the name's last component. The hook may
    /// change both; the file is then looked for at `directory + file`.
    using PathRedirect = std::function<void(std::string& directory, std::string& file)>;
    /// Sees the bytes of a whole-file read of `fullPath` and may change them in place (for example decipher
    /// them). Runs after every successful read through getDataFromFile or getStringFromFile.
    using ReadFilter = std::function<void(const std::string& fullPath, Bytes& bytes)>;

    static FileUtils* getInstance();
    static void destroyInstance();

    // The bundle.
    /// The asset root, ending in '/': TEMBRIL_ASSETS, else `<executable dir>/assets/`.
    std::string getBundleRoot() const;
    void setBundleRoot(const std::string& path);

    // Search paths.
    /// Relative entries resolve under the bundle root; the bundle root itself is always searched last.
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    /// The search paths as full folder paths ending in '/', in search order.
    std::vector<std::string> getSearchPaths() const;
    /// The search paths as they were set and added, relative entries unresolved, without the bundle root.
    std::vector<std::string> getSearchPathsAsSet() const;
    /// The full folder that a search path entry stands for, ending in '/'.
    std::string searchFolderFor(const std::string& path) const;
    /// Drops every cached look-up.
    void purgeCachedEntries();

    // The writable folder.
    /// Ends in '/': TEMBRIL_DATA_DIR, else $XDG_DATA_HOME/tembril/, else ~/.local/share/tembril/.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& path);

    /// Whether a picture that cannot be found is reported in the log; on by default. A loader that only probes
    /// for a file turns it off around the probe and restores it.
    void setPopupNotify(bool notify);
    bool isPopupNotify() const;

    // Hooks for the packed-asset map; an empty function removes the hook.
    void setPathRedirect(PathRedirect redirect);
    void setReadFilter(ReadFilter filter);

    // Look-ups. Relative names go through the search paths; absolute ones are taken as they are.
    /// The full path of an existing file, "" when none is found. An absolute name is returned unchanged.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;
    static bool isAbsolutePath(const std::string& path) { return !path.empty() && path[0] == '/'; }
    /// Size in bytes, -1 when the file does not exist.
    long getFileSize(const std::string& filename) const;

    // Whole-file reads; empty on failure. Both pass through the read filter.
    Bytes getDataFromFile(const std::string& filename) const;
    std::string getStringFromFile(const std::string& filename) const;
    /// Like getDataFromFile, but tells a failed read from an empty file.
    bool readFile(const std::string& filename, Bytes& out) const;

    // Writes. Whole-file writes go to a temporary file beside the target and are renamed over it, so the
    // target holds either the old or the new contents; each reports whether it succeeded.
    bool writeDataToFile(const Bytes& data, const std::string& fullPath) const;
    /// Hands one block of a file being written to its end; false when the block could not be written.
    using BlockWriter = std::function<bool(const uint8_t* data, size_t size)>;
    /// Writes a file block by block, as `fill` hands the blocks to the writer it is given, through the same
    /// temporary file: the target changes only when `fill` returns true and every block was written, so a
    /// refused or failed write leaves neither a part of the file nor a change to the old one.
    bool writeBlocksToFile(const std::string& fullPath, const std::function<bool(const BlockWriter&)>& fill) const;
    /// Whether a file name is that of the temporary file of a whole-file write: ".tmp-" and six letters or digits.
    /// One that outlives its write was left by a kill and holds nothing anyone reads.
    static bool isWriteTemporaryName(const std::string& fileName);
    /// Whether a file name is a temporary name made from `marker` and six letters or digits that make it unique:
    /// after the name of its target when `afterTarget`, else alone.
    static bool isTemporaryName(const std::string& fileName, const std::string& marker, bool afterTarget);
    bool writeStringToFile(const std::string& text, const std::string& fullPath) const;
    bool appendDataToFile(const Bytes& data, const std::string& fullPath) const;
    bool appendStringToFile(const std::string& text, const std::string& fullPath) const;
    bool renameFile(const std::string& oldFullPath, const std::string& newFullPath) const;
    /// Renames `oldName` to `name` inside the folder `path`.
    bool renameFile(const std::string& path, const std::string& oldName, const std::string& name) const;
    bool removeFile(const std::string& fullPath) const;
    /// Creates the folder and any missing parents; true when it exists afterwards.
    bool createDirectory(const std::string& dirPath) const;
    /// Removes the folder and everything below it. Links are removed, never followed.
    bool removeDirectory(const std::string& dirPath) const;
    /// The entries of a folder as full paths, folders ending in '/', in name order; empty when unreadable.
    std::vector<std::string> listFiles(const std::string& dirPath) const;

private:
    FileUtils();

    std::string resolveUnderSearchPaths(const std::string& filename) const;
    std::vector<std::string> searchOrder() const;
    std::string asFolder(const std::string& path) const;

    mutable std::mutex _mutex;
    std::string _bundleRoot;
    std::string _writablePath;
    std::vector<std::string> _searchPaths;  // as given
    PathRedirect _redirect;
    ReadFilter _readFilter;
    bool _popupNotify = true;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
};

}  // namespace engine
