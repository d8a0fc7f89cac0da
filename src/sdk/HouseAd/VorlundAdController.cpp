/// The registry of house interstitials and their requests.
#include "sdk/HouseAd/VorlundAdController.h"

#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace {
// Every lookup falls back to this key.
constexpr const char* kFallbackKey = "0";
}  // namespace

// Built on the first call and kept until the process ends, along with the interstitials it owns.
// The answer callback in requestAdArray holds a plain pointer to its placement and depends on
// that.
VorlundAdController* VorlundAdController::getInstance() {
    static VorlundAdController instance;
    return &instance;
}

void VorlundAdController::init(const std::map<std::string, std::string>& placements) {
    VorlundTool::AdLog("VorlundAdController_deviceId:%s", VorlundFile::getInstance()->getDeviceId().c_str());
    for (const auto& [key, placementId] : placements)
        addAdInit(key, placementId);
}

void VorlundAdController::addAdInit(const std::string& key, const std::string& placementId) {
    // A known key keeps its placement and sends no second request, even if the new placement id
    // differs.
    if (_interstitials.count(key) != 0) return;
    auto& interstitial = _interstitials[key] = std::make_unique<VorlundInterstitialAd>(placementId);
    const std::string deviceId = VorlundFile::getInstance()->getDeviceId();
    // Without a device id the placement is only registered; firstRequestAdMap asks for it once an
    // id arrives.
    if (!deviceId.empty()) interstitial->requestAdArray(deviceId);
}

void VorlundAdController::firstRequestAdMap(const std::string& deviceId) {
    VorlundTool::AdLog("vorlundTest_firstRequestAdMap:%s", deviceId.c_str());
    // An empty id is not stored, so one known from before stays in place.
    if (deviceId.empty()) return;
    VorlundFile::getInstance()->setDeviceId(deviceId);
    requestAdMap();
}

void VorlundAdController::requestAdMap() {
    const std::string deviceId = VorlundFile::getInstance()->getDeviceId();
    if (deviceId.empty()) return;
    // Asks for every placement again, including those addAdInit has already asked for.
    for (auto& entry : _interstitials)
        entry.second->requestAdArray(deviceId);
}

VorlundInterstitialAd* VorlundAdController::getVorlundInterstitialAd(const std::string& key) {
    auto found = _interstitials.find(key);
    if (found == _interstitials.end()) found = _interstitials.find(kFallbackKey);
    return found == _interstitials.end() ? nullptr : found->second.get();
}

// Null stands both for no placement and for no showable item, which lets isHasAd decide with one
// check.
pz::Json VorlundAdController::getValidAdResData(const std::string& key) {
    VorlundInterstitialAd* interstitial = getVorlundInterstitialAd(key);
    return interstitial ? interstitial->getValidAdResData() : pz::Json();
}

bool VorlundAdController::isHasAd(const std::string& key) {
    return !getValidAdResData(key).is_null();
}

// Show, click and close use the same lookup, so an unregistered key acts on the fallback placement
// in all three.
void VorlundAdController::showAdForPosition(const std::string& key) {
    if (VorlundInterstitialAd* interstitial = getVorlundInterstitialAd(key)) interstitial->showAd();
}

void VorlundAdController::clickAdForPosition(const std::string& key) {
    if (VorlundInterstitialAd* interstitial = getVorlundInterstitialAd(key)) interstitial->clickAd();
}

void VorlundAdController::closeAdForPosition(const std::string& key) {
    if (VorlundInterstitialAd* interstitial = getVorlundInterstitialAd(key)) interstitial->closeAd();
}

std::vector<std::string> VorlundAdController::getInstalledAdArray() {
    std::vector<std::string> installed;
    std::string error;
    const pz::Json packages = pz::Json::parse(VorlundFile::getInstance()->getAdPackageSet(), error);
    // An unreadable set yields an empty list, and the placement request then goes out naming no
    // installed packages.
    if (!error.empty() || !packages.is_array()) return installed;
    for (const pz::Json& package : packages.array_items()) {
        const std::string& name = package.string_value();
        // The set also holds products that were merely offered. With a, b and c stored and only b
        // installed, the result is just b.
        if (VorlundPlatform::getInstance()->isInstalledApp(name)) installed.push_back(name);
    }
    return installed;
}
