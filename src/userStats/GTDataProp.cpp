/// Prop and purchase records: their fields, their JSON form and their running indexes.
#include "userStats/GTDataProp.h"

#include "engine/io/UserDefault.h"
#include "sdk/VorlundFile.h"
#include "sdk/VorlundPlatform.h"
#include "sdk/VorlundUserData.h"
#include "userStats/DeviceIdUtils.h"
#include "util/PzStr.h"

namespace gtuser2 {

void GTDataEvent::initCommon(int pltidValue, const std::vector<int>& relatedIndexes, int custom1, int custom2,
                             int levelValue, int dayIndexValue, int playSeconds, int firstLogin,
                             const char* autoIndexKey) {
    pltid = pltidValue;
    related = relatedIndexes;
    customInt1 = custom1;
    customInt2 = custom2;
    level = levelValue;
    dayIndex = dayIndexValue;
    playMinutes = static_cast<int>(playSeconds / 60.0);
    firstLoginTime = firstLogin;
    maxLevel = VorlundUserData::getInstance()->getMaxLevel();
    timeZoneHour = VorlundPlatform::getInstance()->getLocalTimeZoneHour();
    time = getTime();
    autoIndex = _newAutoIndex(autoIndexKey);
}

void GTDataEvent::readCommon(const pz::Json& json) {
    pltid = json["pltid"].int_value();
    customInt1 = json["ci1"].int_value();
    customInt2 = json["ci2"].int_value();
    firstLoginTime = json["flt"].int_value();
    level = json["lsl"].int_value();
    maxLevel = json["cml"].int_value();
    dayIndex = json["cdi"].int_value();
    playMinutes = json["ptm"].int_value();
    timeZoneHour = json["lth"].int_value();
    time = json["pt"].int_value();
    autoIndex = json["ai"].int_value();
    related.clear();
    for (const pz::Json& item : json["gais"].array_items())
        related.push_back(item.int_value());
}

std::map<std::string, pz::Json> GTDataEvent::commonJson() const {
    return {
        {"pltid", pltid},
        {"ci1", customInt1},
        {"ci2", customInt2},
        {"flt", firstLoginTime},
        {"lsl", level},
        {"cml", maxLevel},
        {"cdi", dayIndex},
        {"ptm", playMinutes},
        {"lth", timeZoneHour},
        {"pt", time},
        {"ai", autoIndex},
        {"gais", related},
        {"deviceId", DeviceIdUtils::getDeviceId()},
        {"randomUUID", VorlundFile::getInstance()->getRandomUUID()},
    };
}

int GTDataEvent::_newAutoIndex(const char* key) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    const int next = store->getIntegerForKey(key, 0) + 1;
    store->setIntegerForKey(key, next);
    return next;
}

// ---- Prop records ----

GTDataProp* GTDataProp::create(int pltid, int propId, int count, const std::vector<int>& related, int customInt1,
                               int customInt2, int level, int dayIndex, int playSeconds, int firstLoginTime) {
    auto* record = new GTDataProp();
    record->init(pltid, propId, count, related, customInt1, customInt2, level, dayIndex, playSeconds, firstLoginTime);
    record->autorelease();
    return record;
}

GTDataProp* GTDataProp::create(const std::string& json) {
    auto* record = new GTDataProp();
    if (!record->init(json)) {
        record->release();
        return nullptr;
    }
    record->autorelease();
    return record;
}

bool GTDataProp::init(int pltidValue, int propIdValue, int count, const std::vector<int>& relatedIndexes, int custom1,
                      int custom2, int levelValue, int dayIndexValue, int playSeconds, int firstLogin) {
    propId = propIdValue;
    propCount = count;
    initCommon(pltidValue, relatedIndexes, custom1, custom2, levelValue, dayIndexValue, playSeconds, firstLogin,
               kAutoIndexKey);
    return true;
}

bool GTDataProp::init(const std::string& text) {
    std::string error;
    const pz::Json json = pz::Json::parse(text, error);
    if (!error.empty()) return false;
    readCommon(json);
    propId = json["pid"].int_value();
    propCount = json["pc"].int_value();
    return true;
}

std::map<std::string, pz::Json> GTDataProp::toJson() const {
    std::map<std::string, pz::Json> members = commonJson();
    members.emplace("pid", propId);
    members.emplace("pc", propCount);
    return members;
}

// ---- Purchase records ----

GTDataPurchase* GTDataPurchase::create(int pltid, int productId, float price, const std::vector<int>& related,
                                       int customInt1, int customInt2, int level, int dayIndex, int playSeconds,
                                       int firstLoginTime) {
    auto* record = new GTDataPurchase();
    record->init(pltid, productId, price, related, customInt1, customInt2, level, dayIndex, playSeconds,
                 firstLoginTime);
    record->autorelease();
    return record;
}

GTDataPurchase* GTDataPurchase::create(const std::string& json) {
    auto* record = new GTDataPurchase();
    if (!record->init(json)) {
        record->release();
        return nullptr;
    }
    record->autorelease();
    return record;
}

bool GTDataPurchase::init(int pltidValue, int productIdValue, float priceValue, const std::vector<int>& relatedIndexes,
                          int custom1, int custom2, int levelValue, int dayIndexValue, int playSeconds,
                          int firstLogin) {
    productId = productIdValue;
    price = priceValue;
    initCommon(pltidValue, relatedIndexes, custom1, custom2, levelValue, dayIndexValue, playSeconds, firstLogin,
               kAutoIndexKey);
    return true;
}

bool GTDataPurchase::init(const std::string& text) {
    std::string error;
    const pz::Json json = pz::Json::parse(text, error);
    if (!error.empty()) return false;
    readCommon(json);
    productId = json["pid"].int_value();
    price = static_cast<float>(json["pm"].number_value());
    return true;
}

std::map<std::string, pz::Json> GTDataPurchase::toJson() const {
    std::map<std::string, pz::Json> members = commonJson();
    members.emplace("pid", productId);
    members.emplace("pm", price);
    return members;
}

}  // namespace gtuser2
