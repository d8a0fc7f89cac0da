/// The persisted ad-worth totals, in all and per ad key.
#include "adWorth/AdWorthDataUtils.h"

#include "adWorth/AdWorthEventDataUtils.h"
#include "adWorth/UnityEventManager.h"
#include "engine/io/UserDefault.h"
#include "util/Json.h"

namespace ad {

namespace {

// Keeps sums of ad worth and counts of shows, per ad key and in all, and writes them to the user
// defaults as they change. The first getInstance call loads the stored values; after that the
// members lead and each add stores them again. The two maps are saved as JSON text, the totals as
// plain numbers under their own keys.
engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

/// The members of a stored JSON object; empty when the text does not parse to one.
pz::Json::object readStoredObject(const char* key) {
    std::string error;
    const pz::Json json = pz::Json::parse(store()->getStringForKey(key, "{}"), error);
    // Unreadable text counts as an empty map; the overall totals are unaffected, since they are
    // not derived from the maps.
    if (!error.empty() || !json.is_object()) return {};
    return json.object_items();
}

}  // namespace

AdWorthDataUtils* AdWorthDataUtils::getInstance() {
    static AdWorthDataUtils* instance = [] {
        auto* totals = new AdWorthDataUtils;  // kept for the whole run
        totals->_readLocalData();
        return totals;
    }();
    return instance;
}

float AdWorthDataUtils::getUserTotalAdWorthForAdKey(const std::string& adKey) {
    // Reading an unknown key inserts it with 0, and the next add then stores that entry too.
    return _worthByKey[adKey];
}

int AdWorthDataUtils::getUserTotalAdShowForKey(const std::string& adKey) {
    return _showsByKey[adKey];
}

// Each call counts as one show: adding 1.5 and then 2.5 for a new key leaves it with a worth of 4
// and two shows.
void AdWorthDataUtils::addUserTotalAdWorthForAdType(const std::string& adKey, float ecpm) {
    _worthByKey[adKey] += ecpm;
    store()->setStringForKey(kWorthMapKey, pz::Json(_worthByKey).dump());
    _totalWorth += ecpm;
    store()->setFloatForKey(kTotalWorthKey, _totalWorth);
    AdWorthEventDataUtils::getInstance()->addUserOldTotalAdWorthNum(ecpm);
    UnityEventManager::GetUnityEventManager()->UnityPurchaseEventCountEcpm(ecpm);
    _showsByKey[adKey] += 1;
    store()->setStringForKey(kShowMapKey, pz::Json(_showsByKey).dump());
    _totalShows += 1;
    store()->setIntegerForKey(kTotalShowKey, _totalShows);
    AdWorthEventDataUtils::getInstance()->countAdshowNumForEvent();
}

void AdWorthDataUtils::_readLocalData() {
    for (const auto& [key, value] : readStoredObject(kWorthMapKey))
        _worthByKey[key] = static_cast<float>(value.number_value());
    _totalWorth = store()->getFloatForKey(kTotalWorthKey, 0);
    for (const auto& [key, value] : readStoredObject(kShowMapKey))
        _showsByKey[key] = value.int_value();
    _totalShows = store()->getIntegerForKey(kTotalShowKey, 0);
}

}  // namespace ad
