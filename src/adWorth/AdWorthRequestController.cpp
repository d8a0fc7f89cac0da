/// Floor prices from the tracking server at level starts, written into the eCPM table and kept in a record.
#include "adWorth/AdWorthRequestController.h"

#include "ad/AdPool.h"
#include "ad/AdTypes.h"
#include "adWorth/AdWorthUtils.h"
#include "app/BuildSettings.h"
#include "effects/UrlEncodeHelper.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/Base64.h"
#include "engine/io/UserDefault.h"
#include "engine/net/HttpClient.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundPlatform.h"

namespace ad {

namespace {

constexpr const char* kFloorPath = "/tandrel/getsmaatoecpm.php";
constexpr const char* kRequestPlatform = "smaato";
// Pools whose ads are set back to kUnusedEcpm before the per-ad floors are applied.
constexpr const char* kMarkedPools[] = {"smaato", "pangle"};
// Stands for a price the reply does not give. It is negative, so the sign checks in the setters
// drop it, while a real floor of 0 still passes.
constexpr float kMissing = -999.0f;

// A number sent as text, such as "1.5", is not converted and yields the fallback.
float numberOr(const pz::Json& value, float fallback) {
    return value.is_number() ? static_cast<float>(value.number_value()) : fallback;
}

int64_t nowSeconds() {
    return engine::Clock::instance().nowSeconds();
}

}  // namespace

// Loads the floors recorded earlier into _floors only; the eCPM table is not written from them
// here.
AdWorthRequestController::AdWorthRequestController() {
    readAdEcpmMap();
}

AdWorthRequestController* AdWorthRequestController::getInstance() {
    static AdWorthRequestController* instance = new AdWorthRequestController;  // kept for the whole run
    return instance;
}

// Level and time are noted before the request goes out, so a failed request also counts towards
// the gap and the level step.
void AdWorthRequestController::onLevelStart(int level) {
    if (!isCanRequest(level)) return;
    _lastRequestLevel = level;
    _lastRequestTime = nowSeconds();
    sendRequestForEcpm(kRequestPlatform);
}

// The country is required because it goes into the request address. The time gap must be exceeded,
// not just reached, while a level step equal to kMinLevelStep is enough. A last level of 0 or
// below skips the step test.
bool AdWorthRequestController::isCanRequest(int level) const {
    if (nowSeconds() - _lastRequestTime <= kMinRequestGapSeconds) return false;
    if (AdWorthUtils::getInstance()->getCountry().empty()) return false;
    // Widened to 64 bits so that the subtraction cannot overflow.
    return _lastRequestLevel <= 0 || static_cast<int64_t>(level) - _lastRequestLevel >= kMinLevelStep;
}

void AdWorthRequestController::sendRequestForEcpm(const std::string& platform) {
    // The country may come from outside (a deep link, the lookup's reply): encoded, it cannot add parameters.
    const std::string url =
        BuildSettings::current().serverAddress("tracking") + kFloorPath +
        "?country=" + UrlEncodeHelper::url_encode(AdWorthUtils::getInstance()->getCountry()) +
        "&packagename=" + UrlEncodeHelper::url_encode(VorlundPlatform::getInstance()->getPackageName());
    engine::log("smaato banner ecpm http : %s", url.c_str());
    auto* request = engine::net::HttpRequest::create();
    request->setRequestType(engine::net::HttpRequest::Type::GET);
    request->setUrl(url);
    // Address and platform are captured by value because the reply can arrive after this method
    // has returned. The singleton lives for the whole run, so fetching it then is fine.
    request->setResponseCallback([url, platform](engine::net::HttpClient*, engine::net::HttpResponse* response) {
        if (!response || !response->isSucceed() || response->getResponseCode() != 200) {
            VorlundTool::AdLog("AdWorthRequestController:HTTP smaato banner get error : %s", url.c_str());
            return;
        }
        getInstance()->_onReply(platform, response->getResponseDataString());
    });
    engine::net::HttpClient::getInstance()->send(request);
}

// The body is base64 around a JSON object. A body that decodes to nothing resets the marked pools,
// and the method then ends at the object check.
void AdWorthRequestController::_onReply(const std::string& platform, const std::string& body) {
    const std::string decoded = base64DecodeOnly(body);
    VorlundTool::AdLog("AdWorthRequestController:HTTP smaato banner get return : %s", decoded.c_str());
    if (decoded.empty()) _checkPlatformAdIsExist();
    std::string error;
    const pz::Json answer = pz::Json::parse(decoded, error);
    if (!error.empty() || !answer.is_object()) return;
    setDataFromServer(platform, numberOr(answer["banner"], kMissing), numberOr(answer["inter"], kMissing),
                      numberOr(answer["video"], kMissing));
    // Must follow setDataFromServer: _parseAdFloor clears _floors and resets the marked pools, so
    // when "floor_prices" is present the per-ad table replaces the three platform prices.
    if (answer.object_items().count("floor_prices")) _parseAdFloor(answer["floor_prices"]);
}

// Takes one price per ad kind and skips negative ones. For "smaato" with banner 0.8, inter -999
// and video 0, _floors gets "smaato_banner" = 0.8 and "smaato_video" = 0, and the interstitial
// keeps its former price.
void AdWorthRequestController::setDataFromServer(const std::string& platform, float banner, float inter, float video) {
    const struct {
        const char* suffix;
        int kind;
        float value;
    } kinds[] = {{"_banner", kAdShowTypeBanner, banner},
                 {"_inter", kAdShowTypeInterstitial, inter},
                 {"_video", kAdShowTypeVideo, video}};
    for (const auto& kind : kinds) {
        if (kind.value < 0) continue;
        _floors[platform + kind.suffix] = kind.value;
        setEcpmDataByID(allPoolItems(kind.kind), platform, kind.value);
    }
    saveAdEcpmMap();
}

// Only the first item of the named pool is considered. If its adKey is empty nothing is set, and
// later items of that pool are not tried.
void AdWorthRequestController::setEcpmDataByID(const PoolItems& items, const std::string& poolName, float ecpm) {
    for (const auto& item : items) {
        if (!item || item->poolName != poolName) continue;
        if (!item->adKey.empty()) AdWorthUtils::getInstance()->setEcpmForAdKey(item->adKey, ecpm);
        return;
    }
}

// The reset comes first so that the listed prices overwrite it; ads of the marked pools that the
// table leaves out stay at kUnusedEcpm. A value that is not an object still causes the reset and
// saves an empty record.
void AdWorthRequestController::_parseAdFloor(const pz::Json& floors) {
    _checkPlatformAdIsExist();
    if (floors.is_object()) {
        for (const char* kind : {"banners", "inters", "videos"}) {
            const pz::Json& table = floors[kind];
            if (!table.is_object()) continue;
            for (const auto& [adKey, value] : table.object_items()) {
                // An entry that is not a number becomes kMissing, which both setters below ignore,
                // so one bad entry does not stop the rest.
                const float floor = numberOr(value, kMissing);
                _setAdEcpmMapValue(adKey, floor);
                _setEcpmDataByID(adKey, floor);
            }
        }
    }
    saveAdEcpmMap();
}

// Despite its name this checks nothing for the caller: it sets every keyed ad of the marked pools,
// in all three kinds, to kUnusedEcpm and forgets the recorded floors.
void AdWorthRequestController::_checkPlatformAdIsExist() {
    for (const int kind : {kAdShowTypeBanner, kAdShowTypeInterstitial, kAdShowTypeVideo}) {
        for (const auto& item : allPoolItems(kind)) {
            if (!item || item->adKey.empty()) continue;
            for (const char* pool : kMarkedPools) {
                if (item->poolName == pool) AdWorthUtils::getInstance()->setEcpmForAdKey(item->adKey, kUnusedEcpm);
            }
        }
    }
    // Empties the record in memory only; _parseAdFloor saves it after refilling.
    _floors.clear();
}

void AdWorthRequestController::_setAdEcpmMapValue(const std::string& key, float value) {
    if (value >= 0) _floors[key] = value;
}

void AdWorthRequestController::_setEcpmDataByID(const std::string& adKey, float value) {
    if (!adKey.empty() && value >= 0) AdWorthUtils::getInstance()->setEcpmForAdKey(adKey, value);
}

// Stores all floors as one JSON object. Platform keys such as "smaato_banner" and plain ad keys
// share it, so they must not collide.
void AdWorthRequestController::saveAdEcpmMap() {
    engine::UserDefault::getInstance()->setStringForKey(kFloorRecordKey, pz::Json(_floors).dump());
}

// A record that is absent or cannot be parsed leaves _floors empty.
void AdWorthRequestController::readAdEcpmMap() {
    _floors.clear();
    std::string error;
    const pz::Json stored =
        pz::Json::parse(engine::UserDefault::getInstance()->getStringForKey(kFloorRecordKey, ""), error);
    if (!error.empty() || !stored.is_object()) return;
    for (const auto& [key, value] : stored.object_items())
        _floors[key] = static_cast<float>(value.number_value());
}

// Returns an empty text both for empty input and for a failed decode; _onReply treats the two
// alike.
std::string AdWorthRequestController::base64DecodeOnly(const std::string& text) {
    if (text.empty()) return {};
    engine::Bytes bytes;
    if (!engine::base64::decode(text, bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

}  // namespace ad
