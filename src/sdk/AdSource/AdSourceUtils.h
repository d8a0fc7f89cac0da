/// Install attribution: the highest-priority install source found so far, and the requests that look for
/// sources that have not answered yet.
#pragma once

#include "engine/core/Ref.h"

namespace adsource {

class AdSourceUtils : public engine::Ref {
public:
    /// The process-wide record, created on first use with the stored highest-priority source.
    static AdSourceUtils* getInstance();

    /// Asks every source that has not answered yet; the answers arrive later through their own callbacks.
    void requestAllSource();
};

}  // namespace adsource
