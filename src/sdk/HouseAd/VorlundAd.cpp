/// A house-ad placement's items: loading them from the store, the placement request and its answer, and the
/// names derived from a package URL.
#include "sdk/HouseAd/VorlundAd.h"

#include <utility>

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/Scheduler.h"
#include "engine/io/FileUtils.h"
#include "sdk/HouseAd/VorlundAdController.h"
#include "sdk/NetAct.h"
#include "sdk/Tool/VorlundTool.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundNet.h"
#include "sdk/VorlundPlatform.h"

#include "analytics/KelGoogleAnalytics.h"

namespace {

// Holds a placement's item list in memory and mirrors it in VorlundFile: the constructor reads the
// stored list, an accepted gateway answer replaces it, and saveItems writes it back.
// requestAdArray sends a scrambled payload whose answer comes to onRequestAnswer, which decrypts
// and filters the offers, stores the list and starts the downloads. Changes that can wait go
// through saveItemsSoon, whose timer and background listener both end in saveItems.
constexpr int kRequestRetries = 1;
constexpr int kRetryDelaySeconds = 5;
constexpr int kSdkVersion = 2;
constexpr int kMinutesPerDay = 1440;
constexpr const char* kSaveTimer = "VorlundAd_saveItems";
constexpr const char* kBackgroundEvent = "appEnterBackground";

// Text that fails to parse becomes null JSON, so callers test for bad text and a literal null in
// one check.
pz::Json parseJson(const std::string& text) {
    std::string error;
    pz::Json parsed = pz::Json::parse(text, error);
    return error.empty() ? parsed : pz::Json();
}

// Exactly three texts make an item. field and setResource read positions 0 to 2 without looking at
// the size, so nothing else may enter the list.
bool isItem(const pz::Json& item) {
    if (!item.is_array() || item.array_items().size() != 3) return false;
    for (const pz::Json& element : item.array_items())
        if (!element.is_string()) return false;
    return true;
}

}  // namespace

// Starts from the list stored last under this id, so items can be there before a request is
// answered. The body reads the member because the parameter has been moved from.
VorlundAd::VorlundAd(std::string placementId) : _placementId(std::move(placementId)) {
    const pz::Json stored = parseJson(VorlundFile::getInstance()->getAdDataArrayString(_placementId));
    if (!stored.is_array()) return;
    // The store only ever holds lists this class wrote; anything else in it is dropped rather than trusted.
    for (const pz::Json& item : stored.array_items())
        if (isItem(item)) _items.push_back(item);
}

// The folder is appended without a separator, so this relies on the writable path ending in one.
std::string VorlundAd::rootPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + kFolder;
}

bool VorlundAd::isAcceptedFolderName(const std::string& name) {
    // The name is appended to rootPath(). An empty name or "." would mean the house-ad folder
    // itself, and ".." its parent, so an existence test on them could pass without any package
    // being unpacked.
    if (name.empty() || name == "." || name == ".." || name == kStagingFolder) return false;
    return name.find('\0') == std::string::npos && name.find('/') == std::string::npos &&
           name.find('\\') == std::string::npos;
}

// The result is not checked here; onRequestAnswer passes it through isAcceptedFolderName before
// building a path from it.
std::string VorlundAd::folderNameForUrl(const std::string& url) {
    return VorlundTool::getFileNameNoSuffix(VorlundTool::getFileNameForPath(url));
}

std::string VorlundAd::field(int index, Field which) const {
    if (!isValidIndex(index)) return {};
    return _items[index][static_cast<size_t>(which)].string_value();
}

std::string VorlundAd::getProductId(int index) const {
    return field(index, kProductId);
}

// Rebuilds the whole item to change its third text. Unlike field, it does not check the index, so
// the caller must pass a valid one.
void VorlundAd::setResource(int index, const std::string& value) {
    _items[index] = pz::Json(pz::Json::array{_items[index][0], _items[index][1], pz::Json(value)});
}

// The waiting timer and listener capture this placement and must be gone before its members are.
VorlundAd::~VorlundAd() {
    cancelPendingSave();
}

void VorlundAd::saveItems() {
    // Whatever is waiting would only write the same list again, so it is dropped before the write.
    // This also clears the mark that lets saveItemsSoon arm a new timer.
    cancelPendingSave();
    VorlundFile::getInstance()->setAdDataArrayString(_placementId, pz::Json(_items).dump());
}

void VorlundAd::saveItemsSoon() {
    // A set scheduler means a store is already waiting. Calls at 0, 0.2 and 0.4 seconds therefore
    // share one write at about 0.5 seconds, which takes the list as it is then.
    if (_saveScheduler) return;
    engine::Director* director = engine::Director::getInstance();
    _saveScheduler = director->getScheduler();
    _saveScheduler->scheduleOnce([this](float) { saveItems(); }, this, kSaveDelaySeconds, kSaveTimer);
    _backgroundListener = director->getEventDispatcher()->addCustomEventListener(
        kBackgroundEvent, [this](engine::EventCustom*) { saveItems(); });
}

// With nothing waiting, both checks fail and the call changes nothing, so saveItems and the
// destructor can call it unconditionally.
void VorlundAd::cancelPendingSave() {
    // A director that went took its timers and listeners with it; nothing is asked of a new one.
    if (engine::Scheduler* scheduler = _saveScheduler.get()) scheduler->unschedule(kSaveTimer, this);
    _saveScheduler = nullptr;
    if (_backgroundListener && _backgroundListener->isRegistered())
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(_backgroundListener.get());
    _backgroundListener = nullptr;
}

int VorlundAd::launchDay() {
    // Days count from 1: minutes 0 to 1439 give day 1, 1440 gives day 2, and 4000 gives 4000 /
    // 1440 + 1 = 3.
    const int day = VorlundTool::getInstance()->getIntervalMinForFirstLaunch() / kMinutesPerDay + 1;
    VorlundTool::AdLog("VorlundAdMin_getRequestAdUrl:%d", day);
    return day;
}

void VorlundAd::requestAdArray(const std::string& deviceId) {
    _deviceId = deviceId;
    const std::string screen = VorlundPlatform::getInstance()->getScreenOrientation();
    const std::string data = getRequestAdUrl(_placementId, screen, deviceId);
    // Placements live to the end of the process, so the plain pointer outlives every answer.
    VorlundNet::getInstance()->sendHttp(
        NET_ACT_HOUSE_AD_PLACEMENT, data, [this](const std::string& answer) { onRequestAnswer(answer); },
        kRequestRetries, kRetryDelaySeconds);
}

std::string VorlundAd::getRequestAdUrl(const std::string& placementId, const std::string& screen,
                                       const std::string& deviceId) {
    const int day = launchDay();
    pz::Json::array installed;
    for (const std::string& package : VorlundAdController::getInstance()->getInstalledAdArray())
        installed.emplace_back(package);
    const pz::Json request = pz::Json::object{
        {"placementId", placementId},
        {"screen", screen},
        {"adPList", installed},
        {"country", VorlundPlatform::getInstance()->getCountryCode()},
        {"lan", VorlundTool::getCurrentLanguageCode()},
        {"DeviceID", deviceId},
        {"sdkVersion", kSdkVersion},
        {"launchDay", day},
        {"maxLevel", VorlundFile::getInstance()->getMaxLevel()},
    };
    const std::string text = request.dump();
    VorlundTool::AdLog("VorlundAd_requestAdData:%s", text.c_str());
    std::string scrambled = VorlundTool::getInstance()->encrypt(text);
    VorlundTool::AdLog("VorlundAd_requestAdUrl:%s", scrambled.c_str());
    return scrambled;
}

void VorlundAd::onRequestAnswer(const std::string& answer) {
    VorlundTool::AdLog("VorlundAd_requestAdUrlCallback:%s", answer.c_str());
    // An early return leaves only this lambda, so the store, the log and the download start after
    // it run for failed answers too.
    [&] {
        const pz::Json body = parseJson(answer);
        if (body.is_null()) return VorlundTool::AdLog("VorlundAd_发送失败1");
        if (!body["status"].is_number() || body["status"].number_value() != 1)
            return VorlundTool::AdLog("VorlundAd_发送失败2");
        // Answers refused above keep the old list. From here on it is gone: an accepted answer
        // without readable offers leaves the list empty, and that is what gets stored.
        _items.clear();
        if (!body["data"].is_string()) return VorlundTool::AdLog("VorlundAd_没有广告");
        const std::string plain = VorlundTool::getInstance()->decrypt(body["data"].string_value());
        VorlundTool::AdLog("VorlundAd_requestAdUrlCallback:%s", plain.c_str());
        const pz::Json offers = parseJson(plain);
        if (offers.is_null()) return VorlundTool::AdLog("VorlundAd_没有广告2");
        // Every received product joins the package set, installed or not, in one pass over the stored set.
        std::vector<std::string> productIds;
        productIds.reserve(offers.array_items().size());
        for (const pz::Json& offer : offers.array_items())
            productIds.push_back(offer["productId"].string_value());
        VorlundFile::getInstance()->addAdPackages(productIds);
        std::vector<pz::Json> items;
        std::string ids;
        for (const pz::Json& offer : offers.array_items()) {
            const std::string& productId = offer["productId"].string_value();
            // An installed product is left out of the items, but it has already joined the package
            // set above.
            if (VorlundPlatform::getInstance()->isInstalledApp(productId)) {
                VorlundTool::AdLog("VorlundAd_已安装productId:%s", productId.c_str());
                continue;
            }
            const std::string url = offer["Path"].string_value();
            const std::string folder = folderNameForUrl(url);
            // The name is checked first, so a refused one is never looked up on disk.
            const bool exists =
                isAcceptedFolderName(folder) && engine::FileUtils::getInstance()->isDirectoryExist(rootPath() + folder);
            const std::string adsId = offer["adsId"].string_value();
            const pz::Json item = pz::Json::array{productId, adsId, exists ? folder : url};
            // Each product adds its id once here though it is listed twice: ids 7 and 9 give
            // ",7,9" for four items.
            ids += "," + adsId;
            // Each product is listed twice in a row; the rotation of the interstitials depends on it.
            items.push_back(item);
            items.push_back(item);
        }
        _items = std::move(items);
        kelAnalytics::KelGoogleAnalytics::getInstance()->onGetInternalAdConfig(_placementId, ids);
    }();
    // Runs after every answer and also takes over a store still waiting from an earlier change.
    saveItems();
    VorlundTool::AdLog("VorlundAd_mAdDataArray:%s", pz::Json(_items).dump().c_str());
    startDownloadTask();
}

std::string VorlundAd::getAdPlacementIdByMapIndex(int index) const {
    return isValidIndex(index) ? field(index, kAdsId) : "0";
}

std::string VorlundAd::getAdPlacementIdSavedAll() const {
    if (_items.empty()) return "0";
    std::string ids;
    // Walks the items, not the products, so the doubled entries of ids 7 and 9 give ",7,7,9,9".
    for (int index = 0; index < getAdMaxNum(); ++index)
        ids += "," + field(index, kAdsId);
    return ids;
}

void VorlundAd::closeAd() {}
