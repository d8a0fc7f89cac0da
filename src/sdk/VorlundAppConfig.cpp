/// Reading "app.txt" and the install-source version that is decided once per installation.
#include "sdk/VorlundAppConfig.h"

// Only UTF-8 text is read, so the wide-character converter is not needed.
#define SI_NO_CONVERSION
// The packaged header keeps its template bodies behind this switch.
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "sdk/VorlundPlatform.h"

namespace {

constexpr int kUnknownVersion = -1;
constexpr int kDefaultEvent3Minutes = 20;
constexpr float kDefaultBannerRefresh = 50;
constexpr size_t kLongestRefreshValue = 63;

// Sections and keys of "app.txt"; the spellings must stay.
constexpr const char* kGlobalSection = "";
constexpr const char* kStartVersionKey = "adSourceStartAppVersion";
constexpr const char* kAdSection = "ad";
constexpr const char* kEventSection = "event_config";
constexpr const char* kS2SSection = "gs2s";
constexpr const char* kTestSection = "is_test_open";
constexpr const char* kAdIdSection = "adidx8x16";
constexpr const char* kBannerRefreshSection = "banner_refresh_time";

/// A decimal number that takes up the whole text, after leading blanks.
bool readDecimal(const char* text, float& value) {
    while (*text == ' ' || *text == '\t')
        ++text;
    // strtof also reads hexadecimal, "inf" and "nan"; only plain decimals count.
    if (*text == '\0' || std::strspn(text, "0123456789+-.eE") != std::strlen(text)) return false;
    char* end = nullptr;
    const float number = std::strtof(text, &end);
    if (end == text || *end != '\0' || !std::isfinite(number)) return false;
    value = number;
    return true;
}

}  // namespace

struct VorlundAppConfig::Document {
    // Case-insensitive names, one value per key, no multi-line values, UTF-8 mode off.
    CSimpleIniA ini{false, false, false};
};

VorlundAppConfig* VorlundAppConfig::getInstance() {
    static VorlundAppConfig* instance = [] {
        auto* config = new VorlundAppConfig();
        config->init();
        return config;
    }();
    return instance;
}

VorlundAppConfig::VorlundAppConfig() : _document(std::make_unique<Document>()) {}

VorlundAppConfig::~VorlundAppConfig() = default;

void VorlundAppConfig::init() {
    const std::string text = engine::FileUtils::getInstance()->getStringFromFile(kAssetName);
    // A missing, empty or unreadable asset leaves the document empty, so every getter gives its default.
    if (!text.empty() && _document->ini.LoadData(text.data(), text.size()) < 0) _document->ini.Reset();
}

bool VorlundAppConfig::getBool(const char* section, const char* key, bool defaultValue) const {
    return _document->ini.GetBoolValue(section, key, defaultValue);
}

std::string VorlundAppConfig::getText(const char* section, const char* key) const {
    const char* value = _document->ini.GetValue(section, key, "");
    return value ? value : "";
}

int VorlundAppConfig::getAdSourceStartAppVersion() {
    if (_adSourceFirstSaveVersion != kUnknownVersion) return _adSourceFirstSaveVersion;
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int stored = store->getIntegerForKey(kFirstSaveVersionKey, kUnknownVersion);
    if (stored != kUnknownVersion) {
        _adSourceFirstSaveVersion = stored;
        return stored;
    }
    int version = static_cast<int>(_document->ini.GetLongValue(kGlobalSection, kStartVersionKey, kUnknownVersion));
    if (version == kUnknownVersion) version = VorlundPlatform::getInstance()->getAppVersion();
    store->setIntegerForKey(kFirstSaveVersionKey, version);
    store->flush();
    _adSourceFirstSaveVersion = version;
    return version;
}

int VorlundAppConfig::getAdSourceStartUseEventAppVersion() {
    return getAdSourceStartAppVersion();
}

bool VorlundAppConfig::isUseAdSdk() {
    return getBool(kAdSection, "isUseAdSdk", true);
}

bool VorlundAppConfig::isRequestGoogleS2S() {
    return getBool(kS2SSection, "isRequestGoogleS2S", false);
}

std::string VorlundAppConfig::getGoogleS2SDeviceToken() {
    if (_googleS2SToken.empty()) _googleS2SToken = getText(kS2SSection, "googleS2SToken");
    return _googleS2SToken;
}

std::string VorlundAppConfig::getGoogleS2SLinkId() {
    if (_googleS2SLinkId.empty()) _googleS2SLinkId = getText(kS2SSection, "googleS2SLinkId");
    return _googleS2SLinkId;
}

int VorlundAppConfig::getEventConfig_InGameTimeIntervalForEvent3_Minute() {
    return static_cast<int>(
        _document->ini.GetLongValue(kEventSection, "kInGameTimeIntervalForEvent3", kDefaultEvent3Minutes));
}

bool VorlundAppConfig::isEventOpen(const std::string& key) {
    return getBool(kEventSection, key.c_str(), false);
}

bool VorlundAppConfig::isSet0_TotalAdWorth3() {
    return getBool(kEventSection, "is_set0_TotalAdWorth3", true);
}

bool VorlundAppConfig::isTestOpen(const std::string& key) {
    return getBool(kTestSection, key.c_str(), false);
}

int VorlundAppConfig::getTestInt(const std::string& key) {
    return static_cast<int>(_document->ini.GetLongValue(kTestSection, key.c_str(), 0));
}

std::string VorlundAppConfig::getTestString(const std::string& key) {
    return getText(kTestSection, key.c_str());
}

bool VorlundAppConfig::isSectionOpenBool(const std::string& section, const std::string& key) {
    return getBool(section.c_str(), key.c_str(), false);
}

std::string VorlundAppConfig::getADIDx8x16() {
    return getText(kAdIdSection, "adIDStr");
}

float VorlundAppConfig::getBannerRefreshTime(const std::string& name) const {
    const char* value = _document->ini.GetValue(kBannerRefreshSection, name.c_str(), nullptr);
    float seconds = kDefaultBannerRefresh;
    if (!value || std::strlen(value) > kLongestRefreshValue || !readDecimal(value, seconds))
        return kDefaultBannerRefresh;
    return seconds;
}
