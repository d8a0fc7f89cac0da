/// The ad facade as the start-up reaches it.
#pragma once

#include <string>

namespace ad {

class AdUtils {
public:
    static AdUtils* shared();
    /// Names the interstitial page shown on return from the background.
    void setOnResumePage(const std::string& page);
};

}  // namespace ad
