/// The device identifier that the statistics records carry: the SDK's device id, cached in the settings
/// store the first time it is known, and kept for the rest of the install.
#pragma once

#include <string>

#include "engine/core/Ref.h"

class DeviceIdUtils : public engine::Ref {
public:
    /// The identifier, possibly empty while the Java layer has delivered none.
    static std::string getDeviceId();

    /// Settings-store key of the cached identifier; the spelling must stay.
    static constexpr const char* kStoreKey = "diu_did_21038";
};
