/// One house-ad placement: its id, its advertised items and the resources of each, with the show and click
/// records it sends.
#pragma once

#include <string>

#include "util/Json.h"

class VorlundAd {
public:
    explicit VorlundAd(std::string placementId);
    virtual ~VorlundAd() = default;

    const std::string& getAdPlacementId() const { return _placementId; }
    /// How many items the placement holds.
    int getAdMaxNum() const;
    /// The resource description of an item, or null JSON when the item has no usable resources.
    pz::Json getAdResData(int index);
    /// The full-screen ad of this placement closed.
    virtual void closeAd();

private:
    std::string _placementId;
};
