/// What one ad show books: its value in the totals, the value events and the ads network's revenue, the
/// analytics ad-show event, a won Facebook bid's encrypted price for the log server, and a test event.
#include <string>

#include "ad/AdAdapter.h"
#include "ad/AdAdapterFactory.h"
#include "ad/AdBidder.h"
#include "ad/AdTypes.h"
#include "ad/AdUtils.h"
#include "ad/AdUtilsInterstitial.h"
#include "ad/AdUtilsVideo.h"
#include "adWorth/AdPoolQueries.h"
#include "adWorth/AdWorthDataUtils.h"
#include "adWorth/AdWorthStatistic.h"
#include "adWorth/AdWorthUtils.h"
#include "analytics/KelGoogleAnalytics.h"
#include "app/BuildSettings.h"
#include "engine/core/Clock.h"
#include "engine/net/HttpClient.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"

namespace ad {

namespace {

constexpr const char* kLogServer = "adlog";
constexpr const char* kLogPort = "8981";
constexpr const char* kLogPath = "/favr.log";
constexpr const char* kFirebaseTestSwitch = "isSendGoogleAROTestFirebaseEvent";

/// The log server's address with its port: the setting's own port, else 8981.
std::string logServerAddress() {
    std::string address = BuildSettings::current().serverAddress(kLogServer);
    // An empty setting stays empty and gets no port.
    if (address.empty()) return address;
    const size_t scheme = address.find("://");
    // The 3 skips "://", so the colon of the scheme is not mistaken for the start of a port.
    const size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t hostEnd = address.find('/', hostStart);
    if (hostEnd == std::string::npos) hostEnd = address.size();
    std::string host = address.substr(hostStart, hostEnd - hostStart);
    // A bracketed IPv6 host holds colons of its own.
    const size_t bracket = host.rfind(']');
    // The search for a colon starts at the closing bracket if there is one. "[a:b]" therefore has
    // no port and gets 8981, while "[a:b]:90" keeps its own.
    const bool hasPort = host.find(':', bracket == std::string::npos ? 0 : bracket) != std::string::npos;
    // Cuts the path together with its slash, since the caller appends a path that starts with one:
    // "host/x" becomes "host:8981".
    address.erase(hostEnd);
    return hasPort ? address : address + ":" + kLogPort;
}

// Gives an empty string when the controller for the kind does not exist, so a missing page name
// differs from the "Unknown" of an unlisted key.
std::string currentPage(int showType) {
    AdUtils* facade = AdUtils::shared();
    if (showType == kAdShowTypeInterstitial && facade->getInterstitialController())
        return facade->getInterstitialController()->getCurrentShowingPageName();
    if (showType == kAdShowTypeVideo && facade->getVideoController())
        return facade->getVideoController()->getCurrentShowingPageName();
    return {};
}

}  // namespace

void AdWorthUtils::hasDisplayPlacement(const std::string& adKey, int adType, const std::string& adTypeName) {
    // A unit marked unusable (-999) after it had loaded may still show; its mark is no value.
    float ecpm = getEcpmForAdKey(adKey);
    if (ecpm < 0) ecpm = 0;
    // Books the value after negative marks were raised to 0, so a marked unit cannot lower the
    // totals. The analytics and the test event below use the same figure.
    AdWorthDataUtils::getInstance()->addUserTotalAdWorthForAdType(adKey, ecpm);
    // For a key without a bidder this is the key itself.
    const std::string lessKey = getAdKeyPriceLessThanBidder(adKey);
    const std::string timing = getAdShowTimingString(adKey);
    std::string fbPrice;
    // Only Facebook bidders supply an encrypted price. For other units fbPrice stays empty, and
    // the ad-show event is still sent with it.
    if (AdBidder* bidder = bidderOf(adKey); bidder && isAdTypeFacebookAd(bidderAdType(bidder))) {
        fbPrice = bidder->getEncryptCPM();
        if (!fbPrice.empty()) _sendFacebookEncrptedCPMToKelServer(fbPrice);
    }
    auto* analytics = kelAnalytics::KelGoogleAnalytics::getInstance();
    analytics->onAdShow(adKey, ecpm, adType, adTypeName, lessKey, timing, fbPrice);
    analytics->setPrice(ecpm);
    _sendFirebaseGoogleAROTestEvent(adKey, adType, timing, ecpm);
}

std::string AdWorthUtils::getAdShowTimingString(const std::string& adKey) {
    // House ads are included here, so they get a timing like other listed units.
    int kind = AdWorthStatistic::getInstance()->adInterstitialAdWorthType(adKey, false);
    // A key missing from the ad-key table comes back as 999. It may still be a bidder's, so the
    // kind is then derived from the bidder's ad type.
    if (kind != kAdShowTypeBanner && kind != kAdShowTypeInterstitial && kind != kAdShowTypeVideo) {
        AdBidder* bidder = bidderOf(adKey);
        kind = bidder ? getAdShowTypeByAdType(bidderAdType(bidder)) : kAdShowTypeUnknown;
    }
    switch (kind) {
        // Banners are not tied to a page lookup, so they get a fixed word; the two full-screen
        // kinds ask their controller.
        case kAdShowTypeBanner: return "banner";
        case kAdShowTypeInterstitial:
        case kAdShowTypeVideo: return currentPage(kind);
        default: return "Unknown";
    }
}

// Sends one JSON record per won bid. The reply is ignored, so a failed post is neither noticed nor
// repeated here.
void AdWorthUtils::_sendFacebookEncrptedCPMToKelServer(const std::string& price) {
    const pz::Json record = pz::Json::object{
        {"cpm", price},
        {"local_time", static_cast<int>(engine::Clock::instance().nowSeconds())},
        {"pkg", VorlundPlatform::getInstance()->getPackageName()},
        {"uuid", VorlundFile::getInstance()->getRandomUUID()},
    };
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::POST);
    request->setUrl(logServerAddress() + kLogPath);
    request->setHeaders({"Content-Type: application/json"});
    request->setRequestData(record.dump());
    request->setResponseCallback([](engine::net::HttpClient*, engine::net::HttpResponse*) {});
    engine::net::HttpClient::getInstance()->send(request);
}

void AdWorthUtils::_sendFirebaseGoogleAROTestEvent(const std::string& adKey, int adType, const std::string& timing,
                                                   float ecpm) {
    // Checked first, so with the switch off no adapter is looked up.
    if (!VorlundAppConfig::getInstance()->isTestOpen(kFirebaseTestSwitch)) return;
    AdAdapter* unit = AdAdapterFactory::getInstance()->getAdapter(adKey);
    // A key without an adapter still sends the event, with an empty platform.
    const std::string platform = unit ? unit->getPlatform() : std::string();
    // The show type follows from the ad type the caller passed, whereas the timing was worked out
    // from the ad key.
    const std::string showType = getAdshowTypeString(getAdShowTypeByAdType(adType));
    VorlundPlatform::getInstance()->sendFirebaseOnAdShowEvent(platform, showType, timing, ecpm);
}

}  // namespace ad
