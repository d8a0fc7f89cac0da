/// Install attribution: the highest-priority install source found so far, and the requests that look for
/// sources that have not answered yet.
#pragma once

#include <string>

#include "engine/core/Ref.h"

namespace adsource {

class AdSourceUtils : public engine::Ref {
public:
    /// The process-wide record, created on first use with the stored highest-priority source.
    static AdSourceUtils* getInstance();

    /// Asks every source that has not answered yet; the answers arrive later through their own callbacks.
    void requestAllSource();

    /// The channel of the current install source ("unityads" for the ads network's installs); empty when none.
    std::string getCurrentChannel();
    /// The country of the current install source; empty when none.
    std::string getCountryCode();
    // The rest of the current install source, as the statistics uploads carry it; empty texts and 0 when none.
    std::string getCurrentSubChannelFrom();
    std::string getCurrentSubChannelCreative();
    std::string getCurrentCountry();
    float getCurrentPrice();
};

}  // namespace adsource
