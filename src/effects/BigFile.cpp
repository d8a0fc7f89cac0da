/// The packed-asset map: read once at launch, then consulted by the file layer's hooks on every look-up and
/// whole-file read, from any thread.
#include "effects/BigFile.h"

#include <array>
#include <numeric>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

BigFile* BigFile::s_sharedBigFile = nullptr;
bool BigFile::s_inited = false;

namespace {
constexpr size_t kStateSize = 256;
}  // namespace

BigFile* BigFile::getInstance() {
    if (!s_sharedBigFile) {
        s_sharedBigFile = new BigFile(false);
        s_inited = true;
        s_sharedBigFile->installHooks();
    }
    return s_sharedBigFile;
}

void BigFile::destroyInstance() {
    if (!s_sharedBigFile) return;
    auto* files = engine::FileUtils::getInstance();
    files->setPathRedirect(nullptr);
    files->setReadFilter(nullptr);
    files->purgeCachedEntries();
    s_inited = false;
    std::exchange(s_sharedBigFile, nullptr)->release();
}

BigFile::BigFile(bool dataCacheOn) : _isDataCacheOn(dataCacheOn) {
    _bundleRoot = engine::FileUtils::getInstance()->getBundleRoot();
    setupConfFileRoot();
    setupPackName();
    if (_isEnabled && _packName.empty()) {
        engine::log("the packed-asset map is off: the package name is empty");
        _isEnabled = false;
    }
    if (_isEnabled) loadMap();
}

BigFile::~BigFile() = default;

void BigFile::setupConfFileRoot() {
    _confFilePath = engine::FileUtils::getInstance()->fullPathForFilename(kMapFile);
    _isEnabled = !_confFilePath.empty();
    if (!_isEnabled) return;
    const size_t at = _confFilePath.find(kMapFile);
    if (_confFilePath.size() > std::char_traits<char>::length(kMapFile) && at != std::string::npos) {
        _rootPath = _confFilePath.substr(0, at);
    }
}

void BigFile::setupPackName() {
    _packName = _getAndroidPackageName();
}

std::string BigFile::_getAndroidPackageName() {
    return engine::Application::instance().getPackageName();
}

void BigFile::loadMap() {
    engine::Bytes bytes = engine::FileUtils::getInstance()->getDataFromFile(_confFilePath);
    rc4_crypt(bytes.data(), bytes.size());
    std::string error;
    _confJson = pz::Json::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), error);
    if (error.empty()) {
        _pathJson = _confJson["path"];
        _decodeJson = _confJson["decode"];
    } else {
        engine::log("the packed-asset map does not parse: %s", error.c_str());
    }
    _isConfLoaded = true;
}

void BigFile::installHooks() {
    if (!_isEnabled) return;
    auto* files = engine::FileUtils::getInstance();
    files->setPathRedirect([this](std::string& dir, std::string& file) { targetFileNameFromDirAndFile(dir, file); });
    files->setReadFilter([this](const std::string& fullPath, engine::Bytes& bytes) {
        if (!needDecode(fullPath)) return;
        rc4_crypt(bytes.data(), bytes.size());
        saveDataToCache(fullPath, bytes.data(), bytes.size());
    });
    // Names resolved before the map existed must be looked up again through it.
    files->purgeCachedEntries();
}

bool BigFile::bundleRelative(const std::string& fullPath, std::string& relative) const {
    if (_bundleRoot.empty() || fullPath.compare(0, _bundleRoot.size(), _bundleRoot) != 0) return false;
    relative = fullPath.substr(_bundleRoot.size());
    return true;
}

bool BigFile::needDecode(const std::string& fullPath) const {
    if (!_isEnabled) return false;
    if (!_rootPath.empty() && fullPath.compare(0, _rootPath.size(), _rootPath) != 0) return false;
    const pz::Json& entry = _decodeJson[fullPath.substr(_rootPath.size())];
    return !entry.is_null();
}

void BigFile::targetFileNameFromDirAndFile(std::string& dir, std::string& file) const {
    if (!_isEnabled || !_isConfLoaded || !s_inited) return;
    std::string key;
    if (!bundleRelative(dir + file, key)) return;
    const pz::Json& entry = _pathJson[key];
    if (entry.is_null()) return;
    const std::string stored = _bundleRoot + entry["fileName"].string_value();
    const size_t slash = stored.rfind('/');
    dir = stored.substr(0, slash + 1);
    file = stored.substr(slash + 1);
}

void BigFile::rc4_crypt(uint8_t* bytes, size_t length) const {
    crypt(_packName, bytes, length);
}

void BigFile::crypt(const std::string& key, uint8_t* bytes, size_t length) {
    if (key.empty()) return;
    std::array<uint8_t, kStateSize> state;
    std::iota(state.begin(), state.end(), 0);
    size_t j = 0;
    for (size_t i = 0; i < kStateSize; ++i) {
        j = (j + state[i] + static_cast<uint8_t>(key[i % key.size()])) % kStateSize;
        std::swap(state[i], state[j]);
    }
    // The stored files depend on both departures from the published cipher: the keystream index starts at 0,
    // and j carries over from the key schedule.
    for (size_t p = 0; p < length; ++p) {
        const size_t i = p % kStateSize;
        j = (j + state[i]) % kStateSize;
        std::swap(state[i], state[j]);
        bytes[p] ^= state[(state[i] + state[j]) % kStateSize];
    }
}

void BigFile::saveDataToCache(const std::string& path, const uint8_t* bytes, size_t length) {
    if (!_isDataCacheOn) return;
    _dataCache[path.substr(path.rfind('/') + 1)] = std::vector<uint8_t>(bytes, bytes + length);
}

const uint8_t* BigFile::getDataFromCache(const std::string& path, size_t& length) const {
    if (!_isDataCacheOn) return nullptr;
    const auto found = _dataCache.find(path.substr(path.rfind('/') + 1));
    if (found == _dataCache.end()) return nullptr;
    length = found->second.size();
    return found->second.data();
}

void BigFile::clearDataCache() {
    if (_isDataCacheOn) _dataCache.clear();
}
