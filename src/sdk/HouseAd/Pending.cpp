/// Bodies that stand in until the house ads are built: the controllers keep the device id and the registered
/// interstitials, as the real ones do, but a placement holds no items, so no house ad is ever ready and the
/// presenter opens nothing.
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAd.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundInterstitialAd.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/VorlundFile.h"

// Keeps interstitials in a map by key and answers queries about them, while every item count is
// zero and every resource description is null. addAdInit creates a placement; isHasAd finds it
// through getVorlundInterstitialAd and asks for valid resources, which comes back null. The three
// request entry points store the device id in the one VorlundFile instance and send nothing.
VorlundAdController* VorlundAdController::getInstance() {
    static VorlundAdController instance;
    return &instance;
}

void VorlundAdController::firstRequestAdMap(std::string deviceId) {
    VorlundFile::getInstance()->setDeviceId(deviceId);
}

bool VorlundAdController::isHasAd(std::string key) {
    VorlundInterstitialAd* interstitial = getVorlundInterstitialAd(key);
    return interstitial != nullptr && !interstitial->getValidAdResData().is_null();
}

void VorlundAdController::addAdInit(const std::string& key, const std::string& placementId) {
    // A key registered twice keeps its first placement, so pointers already handed out for it stay
    // valid.
    if (_interstitials.count(key) != 0) return;
    _interstitials.emplace(key, std::make_unique<VorlundInterstitialAd>(placementId));
}

VorlundInterstitialAd* VorlundAdController::getVorlundInterstitialAd(const std::string& key) {
    auto found = _interstitials.find(key);
    // An unknown key borrows the placement of "0": with "0" and "3" registered, "7" yields that of
    // "0". The result is null only when "0" is missing too.
    if (found == _interstitials.end()) found = _interstitials.find("0");
    return found == _interstitials.end() ? nullptr : found->second.get();
}

VorlundAd::VorlundAd(std::string placementId) : _placementId(std::move(placementId)) {}

int VorlundAd::getAdMaxNum() const {
    return 0;
}

pz::Json VorlundAd::getAdResData(int) {
    return nullptr;
}

void VorlundAd::closeAd() {}

VorlundInterstitialAd::VorlundInterstitialAd(std::string placementId) : VorlundAd(std::move(placementId)) {}

pz::Json VorlundInterstitialAd::getValidAdResData() {
    // Each item gets at most one try: three items and a current index of 2 would give the order 2,
    // 0, 1. A count of 0 skips the loop, so the modulo below never divides by zero.
    for (int tries = 0; tries < getAdMaxNum(); ++tries) {
        pz::Json resources = getAdResData(_curShowAdIndex);
        if (!resources.is_null()) return resources;
        _curShowAdIndex = (_curShowAdIndex + 1) % getAdMaxNum();
    }
    return nullptr;
}

void VorlundInterstitialAd::closeAd() {
    // The check keeps the modulo away from a count of 0; the index then stays where it is.
    if (getAdMaxNum() > 0) _curShowAdIndex = (_curShowAdIndex + 1) % getAdMaxNum();
}

KelAdLayerController* KelAdLayerController::getInstance() {
    static KelAdLayerController instance;
    return &instance;
}

void KelAdLayerController::openInterstitialAdLayer(VorlundAdType, VorlundAd*, int, ad::AdAdapterVorlund*) {}

VorlundIconAdController* VorlundIconAdController::getInstance() {
    static VorlundIconAdController instance;
    return &instance;
}

void VorlundIconAdController::firstRequestAd(std::string deviceId) {
    VorlundFile::getInstance()->setDeviceId(deviceId);
}

VorlundTableViewAdController* VorlundTableViewAdController::getInstance() {
    static VorlundTableViewAdController instance;
    return &instance;
}

void VorlundTableViewAdController::firstRequestAd(std::string deviceId) {
    VorlundFile::getInstance()->setDeviceId(deviceId);
}

void VorlundTableViewAdController::init(const std::string&) {}

void KelAdLayerController::openCallbackAdLayer(const std::string&) {}
