/// The attribution controller: which sources to ask, how an answer becomes a record, and which record counts.
#include "sdk/AdSource/AdSourceUtils.h"

#include "adWorth/AdWorthLogSender.h"
#include "adWorth/AdWorthUtils.h"
#include "analytics/KelGoogleAnalytics.h"
#include "sdk/AdSource/AdMobEvents.h"
#include "sdk/AdSource/AdSourceData.h"
#include "sdk/AdSource/AdSourceNetStates.h"
#include "sdk/AdSource/AdSourceParse.h"
#include "sdk/AdSource/AdSourcePlatformUtils.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundFile.h"
#include "userStats/VorlundRetained.h"

namespace adsource {

namespace {

AdSourceData* data() {
    return AdSourceData::getInstance();
}

AdSourceNetStates* slots() {
    return AdSourceNetStates::getInstance();
}

// What names each source in the logs; the texts are sent, so they must stay.
constexpr const char* kApiFacebook = "facebook_api";
constexpr const char* kApiReferrer = "google_ref_api";
constexpr const char* kApiBroadcast = "broadcast";
constexpr const char* kApiGoogleS2S = "google_s2s_api";

// Has two roles: the channel given to a deep-link record, and the text that makes referrerRecord
// look for deep-link fields in a store referrer.
constexpr const char* kFacebookChannel = "facebook";
constexpr const char* kNoDeepLink = "null";
/// The app-conversion request stops for the run after this many results.
constexpr int kMaxGoogleS2SResults = 3;

}  // namespace

AdSourceUtils* AdSourceUtils::getInstance() {
    static AdSourceUtils* instance = new AdSourceUtils;  // kept for the whole run
    return instance;
}

// The store must hand back a record even when nothing was saved, because the getters and
// _isNeedUpdateSource read through _currentSource without a null check; a from type of NONE is
// what stands for no source.
AdSourceUtils::AdSourceUtils() : _currentSource(data()->getMaxPrioritySource()) {}

// Compares the first version code of the install with the configured start: with a start of 120,
// an install begun at 119 stays out and one begun at 120 is in. requestAllSource and
// receiveAdSource both test it, so an answer that arrives unasked is dropped as well.
bool AdSourceUtils::isGateOpen() {
    return VorlundFile::getInstance()->getFirstVersionCode() >=
           VorlundAppConfig::getInstance()->getAdSourceStartAppVersion();
}

// Can be called repeatedly. For the deep link and the store referrer, the finished flag holds back
// a source that has answered and the slot decides whether a request may go out now. The two
// server-to-server calls make the same two tests themselves. The broadcast has neither flag nor
// slot and is asked for on each pass through the gate.
void AdSourceUtils::requestAllSource() {
    if (!isGateOpen()) return;
    if (!data()->isSourceRequestFinished(FACEBOOK_API) && slots()->isNetNeedSend(NET_FACEBOOK_API)) {
        // Set before the Java call, so an answer delivered during that call would end as done and
        // not be overwritten with sending.
        slots()->onNetStateChanged(NET_FACEBOOK_API, NET_STATE_SENDING);
        AdSourcePlatformUtils::callFacebookApi();
    }
    if (VorlundAppConfig::getInstance()->isRequestGoogleS2S()) callGoogleS2SAPI();
    callS2SApi();
    if (!data()->isSourceRequestFinished(GOOGLE_REFERRER) && slots()->isNetNeedSend(NET_GOOGLE_REFERRER_API)) {
        slots()->onNetStateChanged(NET_GOOGLE_REFERRER_API, NET_STATE_SENDING);
        AdSourcePlatformUtils::callGoogleReferrerApi();
    }
    AdSourcePlatformUtils::requestGoogleReferrerBroadcast();
}

void AdSourceUtils::receiveAdSource(const std::string& api, AdSource* record) {
    if (!isGateOpen()) return;
    // Holds a reference until the method ends, so the record stays alive through the calls below
    // even if it does not become current.
    engine::RefPtr<AdSource> kept(record);
    data()->saveAdSource(record);
    ad::AdWorthLogSender::getInstance()->onAdSourceGot(api, record->channel, record->subChannelFrom,
                                                       record->subChannelCreative, record->country, "", record->price);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onAdSourceGot(
        api, record->channel, record->subChannelFrom, record->subChannelCreative, record->country, record->price,
        record->campaignId, record->getProcessedFbDeeplink());
    // Has to run before ignoreS2SUser, which compares the priority of _currentSource and would
    // otherwise still see the previous source.
    if (_updateMaxPrioritySource(record)) {
        if (!record->country.empty()) ad::AdWorthUtils::getInstance()->refreshOnCountryChanged(record->country);
        AdSourcePlatformUtils::sendUserRetain();
    }
    // Runs also when the record did not become current: a server answer that loses to a better
    // source is what makes the server's channel known, and the ignore request needs that channel.
    ignoreS2SUser();
    data()->setLogSynched(false);
    // An upload in flight carries the snapshot of before this record; its acknowledgement must not count for it.
    if (slots()->getState(NET_LOGS) == NET_STATE_SENDING) logChangedWhileSending = true;
    VorlundRetained::getInstance()->resetSendDay();
    VorlundRetained::getInstance()->handSendRequest();
}

bool AdSourceUtils::_isNeedUpdateSource(const AdSource* candidate, const AdSource* current) {
    if (current->fromType == NONE) return true;
    // A tie keeps the current source: against a current priority of 2, a candidate of 2 is refused
    // and one of 3 is taken.
    return candidate->getPriority() > current->getPriority();
}

bool AdSourceUtils::_updateMaxPrioritySource(AdSource* record) {
    if (!_isNeedUpdateSource(record, _currentSource.get())) return false;
    // Memory and store change together, so the constructor of the next run starts from the same
    // source.
    _currentSource = record;
    data()->saveMaxPrioritySource(record);
    return true;
}

void AdSourceUtils::callGoogleS2SAPI() {
    if (googleS2SCallbackCount > kMaxGoogleS2SResults || !slots()->isNetNeedSend(NET_GOOGLE_S2S_API) ||
        data()->isSourceRequestFinished(GOOGLE_S2S_API))
        return;
    VorlundAppConfig* config = VorlundAppConfig::getInstance();
    const std::string token = config->getGoogleS2SDeviceToken();
    const std::string linkId = config->getGoogleS2SLinkId();
    slots()->onNetStateChanged(NET_GOOGLE_S2S_API, NET_STATE_SENDING);
    SendFirstOpenEvent(token, linkId, google_s2_sapi_callback);
}

void AdSourceUtils::googleS2SAPICallback(AdMobResponseEvent* result) {
    // Counted before the result type is looked at, so errors use up the run's allowance too;
    // otherwise a service that keeps failing could be asked without limit. The count is not stored
    // and starts at 0 in each run.
    ++googleS2SCallbackCount;
    switch (result->GetResultType()) {
        case S2SRESULT_NOT_ATTRIBUTED: data()->setSourceReuestFinished(GOOGLE_S2S_API); break;
        case S2SRESULT_ATTRIBUTED: {
            data()->setSourceReuestFinished(GOOGLE_S2S_API);
            AdSource* record = AdSource::create();
            record->init(GOOGLE_S2S_API, result->GetChannel(), result->GetSubchannel(), result->GetMaterial(),
                         result->GetCountry(), result->GetPrice(), "", "");
            receiveAdSource(kApiGoogleS2S, record);
            break;
        }
        default:
            // An error changes no flag: a later gathering asks again while results remain.
            break;
    }
    slots()->onNetStateChanged(NET_GOOGLE_S2S_API, NET_STATE_DONE);
}

void AdSourceUtils::platformCallback_onFacebookApiGot(const std::string& text) {
    slots()->onNetStateChanged(NET_FACEBOOK_API, NET_STATE_DONE);
    // Marked before the text is examined: an empty text or "null" is a valid answer meaning no
    // deep link, so it yields no record but still ends the asking.
    data()->setSourceReuestFinished(FACEBOOK_API);
    if (text.empty() || text == kNoDeepLink) return;
    std::string from, creative, country, campaignId, deepLink;
    float price = 0;
    parseFacebookApiReferrer(text, from, creative, country, price, campaignId, deepLink);
    AdSource* record = AdSource::create();
    record->init(FACEBOOK_API, kFacebookChannel, from, creative, country, price, campaignId, deepLink);
    receiveAdSource(kApiFacebook, record);
}

namespace {

/// A referrer record of from type 3, with the deep-link fields when the referrer is a Facebook one.
AdSource* referrerRecord(const std::string& channel, const std::string& text) {
    // For a channel other than "facebook" the parser is not run, and the record is built from
    // these empty texts and the price of 0.
    std::string from, creative, country, campaignId, deepLink;
    float price = 0;
    if (channel == kFacebookChannel)
        parseFacebookApiReferrer(text, from, creative, country, price, campaignId, deepLink);
    AdSource* record = AdSource::create();
    record->init(GOOGLE_REFERRER, channel, from, creative, country, price, campaignId, deepLink);
    return record;
}

}  // namespace

void AdSourceUtils::platformCallback_onGoogleReferrerApiGot(const std::string& text) {
    slots()->onNetStateChanged(NET_GOOGLE_REFERRER_API, NET_STATE_DONE);
    data()->setSourceReuestFinished(GOOGLE_REFERRER);
    receiveAdSource(kApiReferrer, referrerRecord(parseGoogleReferrerApi(text), text));
}

// Leaves the slot and the finished flag alone, so a broadcast does not count as the answer to the
// referrer request. Its record has the same from type as that answer; the api name is what tells
// them apart in the logs.
void AdSourceUtils::platformCallback_onGoogleReferrerBroadcastGot(const std::string& text) {
    receiveAdSource(kApiBroadcast, referrerRecord(parseGoogleReferrerBoradcast(text), text));
}

// Like the other text getters it returns a copy, which stays valid after a better source replaces
// _currentSource.
std::string AdSourceUtils::getCurrentChannel() {
    return _currentSource->channel;
}

std::string AdSourceUtils::getCountryCode() {
    return _currentSource->country;
}

std::string AdSourceUtils::getCurrentSubChannelFrom() {
    return _currentSource->subChannelFrom;
}

std::string AdSourceUtils::getCurrentSubChannelCreative() {
    return _currentSource->subChannelCreative;
}

// Reads the same field as getCountryCode.
std::string AdSourceUtils::getCurrentCountry() {
    return _currentSource->country;
}

float AdSourceUtils::getCurrentPrice() {
    return _currentSource->price;
}

}  // namespace adsource

// A plain function outside the namespace, because SendFirstOpenEvent takes a callback without an
// object; the controller is therefore found through getInstance.
void google_s2_sapi_callback(AdMobResponseEvent* result) {
    adsource::AdSourceUtils::getInstance()->googleS2SAPICallback(result);
}
