/// The code tables of the ad layer. Each predicate is its own fixed set: several disagree with the kind on
/// purpose (105 is an interstitial the interstitial set leaves out, 309 and 402 are left out of theirs).
#include "ad/AdTypes.h"

#include <algorithm>
#include <initializer_list>

namespace ad {
namespace {

// Exact matches only, with no ranges: a new code belongs to no set until it is added to each list
// that should know it.
bool isOneOf(AdType type, std::initializer_list<AdType> codes) {
    return std::find(codes.begin(), codes.end(), type) != codes.end();
}

}  // namespace

AdShowType getAdShowTypeByAdType(AdType type) {
    // 206 and 500 count as interstitials although their hundreds digit differs, so the kind cannot
    // be computed from the digit. An unlisted code such as 106 ends as unknown.
    if (isOneOf(type, {100, 101, 102, 103, 104, 105, 107, 109, 110, 111, 112, 206, 500})) {
        return kAdShowTypeInterstitial;
    }
    if (isOneOf(type, {300, 301, 304, 305, 306, 307, 308, 309, 310, 311})) return kAdShowTypeVideo;
    if (isOneOf(type, {400, 401, 402, 403, 405, 406, 407, 408})) return kAdShowTypeBanner;
    return kAdShowTypeUnknown;
}

bool isAdTypeBannerAd(AdType type) {
    return isOneOf(type, {400, 401, 403, 405, 406, 407, 408});
}

// Also without 109, 110 and 500, which `getAdShowTypeByAdType` does count as interstitials. 112 is
// in, although it bids.
bool isAdTypeIntersitialAd(AdType type) {
    return isOneOf(type, {100, 101, 102, 103, 104, 107, 111, 112, 206});
}

bool isAdTypeVideoAd(AdType type) {
    return isOneOf(type, {300, 301, 304, 305, 306, 307, 308, 310, 311});
}

bool isAdTypeFacebookAd(AdType type) {
    return isOneOf(type, {101, 109, 301, 309, 401, 403});
}

bool isAdTypeAdmobAd(AdType type) {
    return isOneOf(type, {100, 300, 400, 500});
}

bool isAdTypePangleAd(AdType type) {
    return isOneOf(type, {111, 112, 310, 311, 407, 408});
}

bool isAdBidder(AdType type) {
    return isOneOf(type, {109, 110, 112, 309, 311, 402, 403, 408});
}

int getAdPlatform(AdType type) {
    // Spelled out instead of calling `isAdTypeAdmobAd`, whose set includes 500: the app-open code
    // has to fall through to 999. Codes such as 104, 107 and 406 match no line here and end there
    // too.
    if (isOneOf(type, {100, 300, 400})) return kAdPlatformAdmob;
    if (isAdTypeFacebookAd(type)) return kAdPlatformFacebook;
    if (isOneOf(type, {105, 305})) return kAdPlatformUnity;
    if (type == kAdTypeSmaatoBanner) return kAdPlatformSmaato;
    if (isAdTypePangleAd(type)) return kAdPlatformPangle;
    return kAdPlatformUnknown;
}

std::string getAdshowTypeString(AdShowType showType) {
    switch (showType) {
        case kAdShowTypeBanner: return "banner";
        case kAdShowTypeInterstitial: return "interstitial";
        case kAdShowTypeVideo: return "Video";
        // Catches 999 and any other number, so a log line always gets a text.
        default: return "unknown";
    }
}

std::string getAdshowTypeStringForAdType(AdType type) {
    return getAdshowTypeString(getAdShowTypeByAdType(type));
}

}  // namespace ad
