/// The player's country for ad value and the eCPM table of that country: chosen from the install source and the
/// stored lookups, loaded from the stored server table or the built-in asset, merged with the server's answer.
#include "adWorth/AdWorthUtils.h"

#include <cfloat>

#include "ad/AdBidder.h"
#include "ad/AdPool.h"
#include "ad/AdTypes.h"
#include "adWorth/AdPoolQueries.h"
#include "adWorth/AdWorthLogSender.h"
#include "analytics/KelGoogleAnalytics.h"
#include "app/BuildSettings.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "sdk/AdSource/AdSourceUtils.h"
#include "sdk/VorlundAppConfig.h"
#include "sdk/VorlundPlatform.h"

namespace ad {

namespace {

constexpr const char* kCountryPath = "/adsaccount/www/getCountry.php";
constexpr const char* kEcpmPath = "/tandrel/getecpm.php";
constexpr size_t kMaxCountryLength = 3;

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// The members of a JSON text's top-level object; empty when it does not parse or is no object.
AdWorthUtils::JsonMap parseObject(const std::string& text) {
    std::string error;
    const pz::Json json = pz::Json::parse(text, error);
    // Broken text and valid JSON of another type, such as an array, give the same empty result, so
    // callers need to test only for empty.
    if (!error.empty() || !json.is_object()) return {};
    return json.object_items();
}

/// A GET whose handler hears the body of a 200 answer only.
void getBody(const std::string& url, std::function<void(const std::string&)> onBody) {
    // Failed requests and other status codes are dropped without a call, so the caller's state
    // stays as it was and nothing is retried here.
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::GET);
    request->setUrl(url);
    request->setResponseCallback(
        [onBody = std::move(onBody)](engine::net::HttpClient*, engine::net::HttpResponse* response) {
            if (response && response->isSucceed() && response->getResponseCode() == 200)
                onBody(response->getResponseDataString());
        });
    engine::net::HttpClient::getInstance()->send(request);
}

}  // namespace

AdWorthUtils* AdWorthUtils::getInstance() {
    // A plain pointer is used because a static initialised together with its load would be
    // re-entered when a service called from _init() asks for the instance, and that is undefined.
    // Such a nested call gets the object with its tables still incomplete.
    static AdWorthUtils* instance = nullptr;
    if (!instance) {
        // Set before the load, which may reach services that ask for this one.
        instance = new AdWorthUtils;  // kept for the whole run
        instance->_init();
    }
    return instance;
}

float AdWorthUtils::getEcpmForAdKey(const std::string& adKey) {
    // A bidder's own price wins even when the table holds an entry for its key.
    if (AdBidder* bidder = bidderOf(adKey)) return bidder->getStatisticPrice();
    if (const auto found = _ecpm.find(adKey); found != _ecpm.end()) return found->second;
    // Only the text up to the first underscore is dropped: "a_b_c" is looked up as "b_c", not as
    // "c".
    if (const size_t cut = adKey.find('_'); cut != std::string::npos) {
        if (const auto found = _ecpm.find(adKey.substr(cut + 1)); found != _ecpm.end()) return found->second;
    }
    return 0;
}

float AdWorthUtils::getBidderDefaultEcpm(const std::string& adKey) {
    if (!bidderOf(adKey)) return 0;
    const auto found = _bidderDefault.find(adKey);
    return found == _bidderDefault.end() ? 0 : found->second;
}

void AdWorthUtils::setEcpmForAdKey(const std::string& adKey, float ecpm) {
    _ecpm[adKey] = ecpm;
    _storeTable();
}

// Writes the whole table under the key that _readFromServerSaved reads, so a single changed entry
// also survives a restart and takes precedence over the built-in asset.
void AdWorthUtils::_storeTable() {
    store()->setStringForKey(kServerTableKey, pz::Json(_ecpm).dump());
}

std::string AdWorthUtils::getAdKeyPriceLessThanBidder(const std::string& adKey) {
    AdBidder* bidder = bidderOf(adKey);
    if (!bidder) return adKey;
    const float price = bidder->getPrice();
    int kind;
    // The bidder's type decides which pool is searched, so a bid is compared only with units of
    // its own kind. Types not listed get their own key back.
    switch (bidderAdType(bidder)) {
        case kAdTypeFacebookInterstitialBidder:
        case kAdTypeCriteoInterstitialBidder: kind = kAdShowTypeInterstitial; break;
        case kAdTypeFacebookVideoBidder: kind = kAdShowTypeVideo; break;
        case kAdTypeFacebookBannerBidder: kind = kAdShowTypeBanner; break;
        default: return adKey;
    }
    // Holds the smallest positive gap so far. For a bid of 5.0 against units at 3.0, 5.0 and 4.2
    // the gaps are 2.0, 0 and 0.8, so the unit at 4.2 wins.
    float best = FLT_MAX;
    std::string result = adKey;
    for (const auto& item : allPoolItems(kind)) {
        if (!item) continue;
        const std::string& key = item->adKey;
        auto found = _ecpm.find(key);
        // The same fallback as in getEcpmForAdKey, except that a unit without any value is skipped
        // and not counted as 0.
        if (found == _ecpm.end()) {
            const size_t cut = key.find('_');
            if (cut == std::string::npos) continue;
            found = _ecpm.find(key.substr(cut + 1));
            if (found == _ecpm.end()) continue;
        }
        const float diff = price - found->second;
        // Both tests are strict: a unit priced exactly at the bid does not count, and of two equal
        // prices the first one stays.
        if (diff > 0 && diff < best) {
            result = key;
            best = diff;
        }
    }
    return result;
}

// The country is read again from the stored sources, so a caller with a new country must store it
// before calling.
void AdWorthUtils::refreshOnCountryChanged(const std::string&) {
    _init();
}

// The country has to come first, because the built-in table and the bidder defaults are both
// picked by it. While it is unknown the tables are left alone.
void AdWorthUtils::_init() {
    if (!VorlundAppConfig::getInstance()->isUseAdSdk()) return;
    _readCountry();
    if (_country.empty()) return;
    JsonMap table = _readFromServerSaved();
    const JsonMap whole = _readWholeConfigFromApp();
    // The built-in table is only a substitute for an empty stored one; the two are not mixed here.
    if (table.empty()) table = _readFromApp(whole);
    _parseJsonObject(table);
    // The version check also records the current version, so it must run just once per load. After
    // an update, the asset adds the keys that the stored table lacks.
    if (_isAppVersonUpdate()) _compareWithBuiltInData(_readFromApp(whole));
    _parseBidderDefaultEcpm(whole);
}

void AdWorthUtils::_readCountry() {
    const std::string sources[] = {
        adsource::AdSourceUtils::getInstance()->getCountryCode(),
        store()->getStringForKey(kIpCountryKey, ""),
        store()->getStringForKey(kCountryKey2, ""),
        store()->getStringForKey(kCountryKey3, ""),
    };
    // The first non-empty source decides. Passing over one that equals the current country would let a later
    // source flip the country back and forth at every refresh.
    bool onlyEmptyOrCurrent = true;
    // Looks at all sources, including those after the deciding one. If the first is "US" as now
    // but a later one says "DE", the country stays "US" and no lookup is sent.
    for (const std::string& source : sources) {
        if (!source.empty() && source != _country) onlyEmptyOrCurrent = false;
    }
    for (const std::string& source : sources) {
        if (source.empty()) continue;
        // On the first load _country is empty, so the first source with a value counts as a
        // change.
        if (source != _country) {
            _onCountryReallyChanged(source);
            return;
        }
        break;
    }
    // Asking more often would make the lookup's reply and the refresh loop for ever.
    if (onlyEmptyOrCurrent) _getCountryFromIp1();
}

// _country must be set before the request, since readEcpmFromServer builds its query from it and
// does nothing while it is empty.
void AdWorthUtils::_onCountryReallyChanged(const std::string& country) {
    _country = country;
    AdWorthLogSender::getInstance()->onAdWorthCountryGot(country);
    kelAnalytics::KelGoogleAnalytics::getInstance()->onAdWorthCountryGot(country);
    readEcpmFromServer();
}

void AdWorthUtils::_getCountryFromIp1() {
    const std::string host = BuildSettings::current().serverAddress("account");
    getBody(host + kCountryPath, [](const std::string& body) {
        // A body longer than three characters is not taken as a country code, so a text page
        // answered with status 200 is not stored.
        if (body.empty() || body.size() > kMaxCountryLength) return;
        // Stored before the refresh, because the refresh finds the country only by reading this
        // key.
        store()->setStringForKey(kIpCountryKey, body);
        AdWorthUtils* self = getInstance();
        if (body != self->_country) self->refreshOnCountryChanged(body);
    });
}

// Asking changes the answer: the current version is stored, so a second call returns false. With
// nothing stored, -1 makes the first start count as an update; 120 stored against 121 does too,
// while an equal or lower version does not.
bool AdWorthUtils::_isAppVersonUpdate() {
    const int stored = store()->getIntegerForKey(kLastVersionKey, -1);
    const int current = VorlundPlatform::getInstance()->getAppVersion();
    store()->setIntegerForKey(kLastVersionKey, current);
    store()->flush();
    return stored < current;
}

AdWorthUtils::JsonMap AdWorthUtils::_readFromServerSaved() {
    return parseObject(store()->getStringForKey(kServerTableKey, "{}"));
}

AdWorthUtils::JsonMap AdWorthUtils::_readWholeConfigFromApp() {
    return parseObject(engine::FileUtils::getInstance()->getStringFromFile(kAssetName));
}

// Picks the current country's object under "countries". A missing section or country gives an
// empty map, which leaves the table without built-in prices.
AdWorthUtils::JsonMap AdWorthUtils::_readFromApp(const JsonMap& whole) {
    const auto countries = whole.find("countries");
    if (countries == whole.end() || !countries->second.is_object()) return {};
    const pz::Json& table = countries->second[_country];
    return table.is_object() ? table.object_items() : JsonMap{};
}

// Replaces the whole table, so it has to run before _compareWithBuiltInData, whose additions it
// would erase.
void AdWorthUtils::_parseJsonObject(const JsonMap& map) {
    _ecpm.clear();
    for (const auto& [key, value] : map)
        _ecpm[key] = static_cast<float>(value.number_value());
}

// emplace leaves existing keys alone: a stored 1.5 stays against a built-in 2.0, and only missing
// keys are added.
void AdWorthUtils::_compareWithBuiltInData(const JsonMap& builtIn) {
    for (const auto& [key, value] : builtIn)
        _ecpm.emplace(key, static_cast<float>(value.number_value()));
}

void AdWorthUtils::_parseBidderDefaultEcpm(const JsonMap& whole) {
    // Cleared before the early returns, so a country without defaults does not keep those of the
    // previous one.
    _bidderDefault.clear();
    const auto defaults = whole.find("bidder_default");
    if (defaults == whole.end() || !defaults->second.is_object()) return;
    const pz::Json& table = defaults->second[_country];
    if (!table.is_object()) return;
    for (const auto& [key, value] : table.object_items())
        _bidderDefault[key] = static_cast<float>(value.number_value());
}

void AdWorthUtils::readEcpmFromServer() {
    if (_country.empty()) return;
    // Country and package name come from outside (a deep link, the lookup's reply): encoded, they cannot add
    // parameters or lines to the query.
    const std::string url = BuildSettings::current().serverAddress("tracking") + kEcpmPath + "?packagename=" +
                            UrlEncodeHelper::url_encode(VorlundPlatform::getInstance()->getPackageName()) +
                            "&country=" + UrlEncodeHelper::url_encode(_country);
    // The handler holds no pointer to this object and asks for the singleton when the reply
    // arrives.
    getBody(url, [](const std::string& body) { getInstance()->_onEcpmReply(body); });
}

// Server values win and old keys missing from the reply stay. With {"a":{"k1":1},"b":{"k1":2}} and
// a table of k1 = 5, k2 = 3, the result is k1 = 2 and k2 = 3.
void AdWorthUtils::_onEcpmReply(const std::string& body) {
    std::string error;
    const pz::Json reply = pz::Json::parse(body, error);
    // A reply that does not parse changes neither the table in memory nor the stored one.
    if (!error.empty()) return;
    Table merged;
    if (reply.is_object()) {
        // Members in ascending name order, so a key under several of them keeps the last one's value.
        for (const auto& member : reply.object_items()) {
            // Plain members such as numbers or strings beside the tables are passed over.
            if (!member.second.is_object()) continue;
            for (const auto& [key, value] : member.second.object_items())
                merged[key] = static_cast<float>(value.number_value());
        }
    }
    // emplace adds only keys that the reply did not bring, so old values never replace new ones.
    for (const auto& [key, value] : _ecpm)
        merged.emplace(key, value);
    if (merged.empty()) return;
    // The table must be written out before the move below, which takes the contents of merged.
    store()->setStringForKey(kServerTableKey, pz::Json(merged).dump());
    _ecpm = std::move(merged);
}

}  // namespace ad
