/// The vocabulary of the ad layer: the three ad kinds, the code of an ad unit by network, kind and role, the
/// fixed predicates over those codes and the kind names that logs and statistics use.
#pragma once

#include <cstdint>
#include <string>

namespace ad {

/// The ad kind.
using AdShowType = int32_t;
inline constexpr AdShowType kAdShowTypeBanner = 0;
inline constexpr AdShowType kAdShowTypeInterstitial = 1;
inline constexpr AdShowType kAdShowTypeVideo = 2;
/// No kind; also the configuration reader's mode for the whole configuration.
inline constexpr AdShowType kAdShowTypeUnknown = 999;

/// The code of one ad unit: the hundreds digit tells the kind, the rest the network and whether it bids.
using AdType = int32_t;
inline constexpr AdType kAdTypeAdmobInterstitial = 100;
inline constexpr AdType kAdTypeFacebookInterstitial = 101;
inline constexpr AdType kAdTypeVungleInterstitial = 104;
inline constexpr AdType kAdTypeUnityInterstitial = 105;
inline constexpr AdType kAdTypeIronSourceInterstitial = 107;
inline constexpr AdType kAdTypeFacebookInterstitialBidder = 109;
inline constexpr AdType kAdTypeCriteoInterstitialBidder = 110;
inline constexpr AdType kAdTypePangleInterstitial = 111;
inline constexpr AdType kAdTypePangleInterstitialBidder = 112;
/// The maker's own house ad, whatever kind it serves.
inline constexpr AdType kAdTypeVorlund = 206;
inline constexpr AdType kAdTypeAdmobVideo = 300;
inline constexpr AdType kAdTypeFacebookVideo = 301;
inline constexpr AdType kAdTypeUnityVideo = 305;
inline constexpr AdType kAdTypeIronSourceVideo = 307;
inline constexpr AdType kAdTypeFacebookVideoBidder = 309;
inline constexpr AdType kAdTypePangleVideo = 310;
inline constexpr AdType kAdTypePangleVideoBidder = 311;
inline constexpr AdType kAdTypeAdmobBanner = 400;
inline constexpr AdType kAdTypeFacebookBanner = 401;
inline constexpr AdType kAdTypeCriteoBannerBidder = 402;
inline constexpr AdType kAdTypeFacebookBannerBidder = 403;
inline constexpr AdType kAdTypeSmaatoBanner = 405;
inline constexpr AdType kAdTypeApplovinBanner = 406;
inline constexpr AdType kAdTypePangleBanner = 407;
inline constexpr AdType kAdTypePangleBannerBidder = 408;
inline constexpr AdType kAdTypeAdmobAppOpen = 500;
/// No code: an unknown network, or a kind the network does not serve.
inline constexpr AdType kAdTypeUnknown = 999;

/// Network numbers of `getAdPlatform` and of the configuration's "platform_ids".
inline constexpr int kAdPlatformAdmob = 0;
inline constexpr int kAdPlatformFacebook = 1;
inline constexpr int kAdPlatformUnity = 5;
inline constexpr int kAdPlatformSmaato = 11;
inline constexpr int kAdPlatformPangle = 12;
inline constexpr int kAdPlatformUnknown = 999;

/// The kind of a code; 999 for codes it does not know.
AdShowType getAdShowTypeByAdType(AdType type);

// Each predicate is a fixed set of codes, not a computation from the kind, so some disagree with it on purpose.
bool isAdTypeBannerAd(AdType type);
bool isAdTypeIntersitialAd(AdType type);
bool isAdTypeVideoAd(AdType type);
bool isAdTypeFacebookAd(AdType type);
bool isAdTypeAdmobAd(AdType type);
bool isAdTypePangleAd(AdType type);
bool isAdBidder(AdType type);

/// The network number of a code; 999 for the house ad, the app-open ad and every unknown code.
int getAdPlatform(AdType type);

/// "banner", "interstitial", "Video" or "unknown".
std::string getAdshowTypeString(AdShowType showType);
/// The kind text of a code's kind. A separate name, since both kinds are plain ints.
std::string getAdshowTypeStringForAdType(AdType type);

}  // namespace ad
