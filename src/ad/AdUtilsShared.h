/// Steps that the three show controllers share: the pools' auction-failure bookkeeping of a show, the level's
/// ad-click count and the valid-click test.
#pragma once

#include "ad/AdPage.h"
#include "ad/AdUtilsReader.h"
#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

class AdAuction;
class AdPreloader;

/// What a full-screen controller reads from its kind's configuration and builds on it.
struct AdKindParts {
    AdPageMap& pages;
    AdPoolItemList& itemList;
    AdPoolItemRefs& items;
    AdPoolMap& pools;
    AdBidderList& bidders;
    engine::RefPtr<AdAuction>& auction;
    engine::RefPtr<AdPreloader>& preloader;
};

/// Reads the kind's pools, strategies, bidders and pages afresh, builds its auction and preloader, and starts the
/// first preload of every pool.
void setUpKind(AdShowType kind, const pz::Json& config, AdKindParts parts);

/// Named start timer of the last ad click.
inline constexpr const char* kAdClickedTimer = "StatisticsAdClickedTimeSec";
/// A close this many seconds or less after the click does not make the click valid.
inline constexpr int kValidClickSeconds = 4;

/// Every pool counts one more lost auction; the pool of a shown waterfall unit starts again from 0.
void countPoolShow(const AdPoolMap& pools, const AdBiddable& shown);
/// One more ad click for the current level.
void countLevelAdClick();
/// More than four seconds lie between the last click and now.
bool isValidClick();

}  // namespace ad
