/// The house interstitial layers, opened by the key the SDK's callback names.
#pragma once

#include <string>

class KelAdLayerController {
public:
    static KelAdLayerController* getInstance();
    /// Opens the house interstitial registered under the key when it has a showable item.
    void openCallbackAdLayer(const std::string& key);
};
