/// The packed-asset map. Some resources ship under other names and enciphered; the map "bin/Data/mainData",
/// itself enciphered with the package name as key, lists the stored name of each logical name ("path") and which
/// stored files are enciphered ("decode"). Once built it is only read, also from the background texture loader,
/// so every operation keeps its working state local. The key hides assets from casual view; it is no secret.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "util/Json.h"

class BigFile : public engine::Ref {
public:
    /// The map's name among the resources.
    static constexpr const char* kMapFile = "bin/Data/mainData";

    /// The singleton, built on first use with the data cache off.
    static BigFile* getInstance();
    /// Whether the file layer consults the map; false until the singleton is built.
    static bool isInited() { return s_inited; }
    /// Unhooks and drops the singleton, so that the next getInstance reads the map again.
    static void destroyInstance();

    explicit BigFile(bool dataCacheOn);
    ~BigFile() override;

    bool isEnabled() const { return _isEnabled; }
    const std::string& getRootPath() const { return _rootPath; }
    const std::string& getConfFilePath() const { return _confFilePath; }
    const std::string& getPackName() const { return _packName; }

    /// Whether the file at this full path must be deciphered after reading.
    bool needDecode(const std::string& fullPath) const;
    /// Rewrites a (folder, file) pair under the bundle's root to the stored location when the map lists it.
    void targetFileNameFromDirAndFile(std::string& dir, std::string& file) const;
    /// Deciphers (or enciphers) in place with the package name; an empty key leaves the bytes alone.
    void rc4_crypt(uint8_t* bytes, size_t length) const;
    /// The cipher itself, for the packer's tests: the map's departures from the standard are kept.
    static void crypt(const std::string& key, uint8_t* bytes, size_t length);

    void saveDataToCache(const std::string& path, const uint8_t* bytes, size_t length);
    /// Null when the cache is off or misses.
    const uint8_t* getDataFromCache(const std::string& path, size_t& length) const;
    void clearDataCache();

private:
    void setupPackName();
    void setupConfFileRoot();
    void loadMap();
    void installHooks();
    /// The bundle-relative part of a full path, or false when the path lies outside the bundle.
    bool bundleRelative(const std::string& fullPath, std::string& relative) const;
    static std::string _getAndroidPackageName();
    static std::string _getIOSAppId() { return ""; }

    static BigFile* s_sharedBigFile;
    static bool s_inited;

    bool _isEnabled = false;
    std::string _rootPath;
    std::string _confFilePath;
    std::string _packName;
    pz::Json _confJson;
    pz::Json _pathJson;
    pz::Json _decodeJson;
    bool _isConfLoaded = false;
    bool _isDataCacheOn = false;
    std::string _bundleRoot;
    std::map<std::string, std::vector<uint8_t>> _dataCache;
};
