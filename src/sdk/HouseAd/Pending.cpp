/// Bodies that stand in until the house ads are built: the controllers keep the device id, as the real ones do,
/// and hold no placement, so no house ad is ever ready.
#include "sdk/HouseAd/KelAdLayerController.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/HouseAd/VorlundIconAdController.h"
#include "sdk/HouseAd/VorlundTableViewAdController.h"
#include "sdk/VorlundFile.h"

VorlundAdController* VorlundAdController::getInstance() {
    static VorlundAdController instance;
    return &instance;
}

void VorlundAdController::firstRequestAdMap(std::string deviceId) {
    VorlundFile::getInstance()->setDeviceId(deviceId);
}

bool VorlundAdController::isHasAd(std::string) {
    return false;
}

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

KelAdLayerController* KelAdLayerController::getInstance() {
    static KelAdLayerController instance;
    return &instance;
}

void KelAdLayerController::openCallbackAdLayer(const std::string&) {}
