/// The statistics device identifier.
#include "userStats/DeviceIdUtils.h"

#include "engine/io/UserDefault.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

std::string DeviceIdUtils::getDeviceId() {
    auto* store = engine::UserDefault::getInstance();
    std::string cached = store->getStringForKey(kStoreKey);
    if (!cached.empty()) return cached;
    std::string id = VorlundFile::getInstance()->getDeviceId();
    if (id.empty()) return "";
    // An id of the random user id's length is not the device's own: ask the platform each time.
    if (id.size() == static_cast<size_t>(VorlundFile::kRandomUUIDLength))
        return VorlundPlatform::getInstance()->getLocalSharedDeviceId();
    store->setStringForKey(kStoreKey, id);
    return id;
}
