/// What the ad value code reads from the ad mediation: the pool items of a kind and the bidder of an ad key.
/// The mediation may not be configured; every query then answers empty.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Ref.h"

namespace ad {

class AdBidder;
class AdPoolItem;

using PoolItems = std::vector<engine::RefPtr<AdPoolItem>>;

/// All pool items of a kind (0 banner, 1 interstitial, 2 video), pool by pool; empty for other kinds.
PoolItems allPoolItems(int showType);
/// The bidder of an ad key, or null.
AdBidder* bidderOf(const std::string& adKey);
/// The AdType code of a bidder's unit; 999 without one.
int bidderAdType(const AdBidder* bidder);

}  // namespace ad
