/// Bodies that stand in until the SDK's start-up is built: init keeps the delegate and starts nothing.
#include "sdk/VorlundSdk.h"

namespace {

VorlundDelegate* g_delegate = nullptr;

}  // namespace

VorlundSdk* VorlundSdk::getInstance() {
    static VorlundSdk instance;
    return &instance;
}

void VorlundSdk::init(VorlundDelegate* delegate, int, int) {
    g_delegate = delegate;
}

VorlundDelegate* VorlundSdk::getVorlundDelegate() {
    return g_delegate;
}

void VorlundSdk::setLogMode(bool) {}
void VorlundSdk::requestDeviceId() {}
void VorlundSdk::applicationDidEnterBackground() {}
void VorlundSdk::applicationWillEnterForeground() {}
