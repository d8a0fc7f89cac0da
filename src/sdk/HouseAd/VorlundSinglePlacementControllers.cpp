/// The two controllers of a single house-ad placement: the game-over icon table and the map icon.
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"

namespace {

/// Creates a placement and requests it at once when a device id is stored.
std::unique_ptr<VorlundAd> createPlacement(const std::string& placementId, const char* logFormat) {
    const std::string deviceId = VorlundFile::getInstance()->getDeviceId();
    VorlundTool::AdLog(logFormat, deviceId.c_str());
    auto ad = std::make_unique<VorlundAd>(placementId);
    if (!deviceId.empty()) ad->requestAdArray(deviceId);
    return ad;
}

void requestWith(VorlundAd* ad, const std::string& deviceId) {
    if (!ad || deviceId.empty()) return;
    VorlundFile::getInstance()->setDeviceId(deviceId);
    ad->requestAdArray(deviceId);
}

}  // namespace

VorlundTableViewAdController* VorlundTableViewAdController::getInstance() {
    static VorlundTableViewAdController instance;
    return &instance;
}

void VorlundTableViewAdController::init(const std::string& placementId) {
    _ad = createPlacement(placementId, "VorlundTableViewAdController_deviceId:%s");
}

void VorlundTableViewAdController::firstRequestAd(const std::string& deviceId) {
    requestWith(_ad.get(), deviceId);
}

VorlundIconAdController* VorlundIconAdController::getInstance() {
    static VorlundIconAdController instance;
    return &instance;
}

void VorlundIconAdController::init(const std::string& placementId) {
    _iconIndex = -1;
    _ad = createPlacement(placementId, "VorlundIconAdController_deviceId:%s");
}

void VorlundIconAdController::firstRequestAd(const std::string& deviceId) {
    requestWith(_ad.get(), deviceId);
}

IconStbiPathData VorlundIconAdController::getNextIconPath() {
    IconStbiPathData result;
    if (!_ad) return result;
    for (int tries = 0; tries < _ad->getAdMaxNum(); ++tries) {
        ++_iconIndex;
        if (_iconIndex >= _ad->getAdMaxNum()) _iconIndex = 0;
        result = _ad->getIconStbiPath(_iconIndex);
        if (result.index != -1) return result;
    }
    return result;
}

pz::Json VorlundIconAdController::getAdResData() {
    return _ad ? _ad->getAdResData(_iconIndex) : pz::Json();
}

void VorlundIconAdController::showAd() {
    if (_ad) _ad->showAd(_iconIndex);
}

void VorlundIconAdController::clickAd() {
    if (_ad) _ad->clickAd(_iconIndex);
}
