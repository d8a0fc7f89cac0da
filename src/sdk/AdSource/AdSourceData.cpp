/// The install-source store over the engine's settings store.
#include "sdk/AdSource/AdSourceData.h"

#include "engine/io/UserDefault.h"
#include "util/PzStr.h"

namespace adsource {

namespace {

engine::UserDefault* store() {
    return engine::UserDefault::getInstance();
}

// Default for a key that was never stored: it parses without error to an empty object, which
// leaves the record fresh.
constexpr const char* kEmptyRecord = "{}";
constexpr const char* kLogSeparator = "@@_@@";
constexpr const char* kTagSeparator = "@_@";
constexpr const char* kCutMark = "_cutted";

}  // namespace

AdSourceData* AdSourceData::getInstance() {
    static AdSourceData* instance = new AdSourceData;  // kept for the whole run
    return instance;
}

// The enum's number becomes part of the key: kSourceStem with GOOGLE_REFERRER gives "asd213_b1_3".
// Renumbering the enum would detach the stored entries.
std::string AdSourceData::keyOf(const char* stem, AdSourceFromType fromType) {
    return format("%s_%d", stem, static_cast<int>(fromType));
}

// One slot per source kind, so a new record replaces the earlier one of that kind.
void AdSourceData::saveAdSource(const AdSource* record) {
    store()->setStringForKey(keyOf(kSourceStem, record->fromType), record->toJson().dump());
}

// Overwrites without comparing priorities; the caller has to decide beforehand that this record
// wins.
void AdSourceData::saveMaxPrioritySource(const AdSource* record) {
    store()->setStringForKey(kMaxPriorityKey, record->toJson().dump());
}

// Text that does not parse or is not an object is passed over, so the caller gets the fresh record
// instead of an error. The record is autoreleased by create().
AdSource* AdSourceData::readRecord(const std::string& key) {
    AdSource* record = AdSource::create();
    std::string error;
    const pz::Json stored = pz::Json::parse(store()->getStringForKey(key, kEmptyRecord), error);
    if (error.empty() && stored.is_object()) record->initWithJsonObject(stored.object_items());
    return record;
}

AdSource* AdSourceData::getSource(AdSourceFromType fromType) {
    return readRecord(keyOf(kSourceStem, fromType));
}

AdSource* AdSourceData::getMaxPrioritySource() {
    return readRecord(kMaxPriorityKey);
}

std::string AdSourceData::_key_isSourceReuestFinished(AdSourceFromType fromType) {
    return keyOf(kFinishedStem, fromType);
}

bool AdSourceData::isSourceRequestFinished(AdSourceFromType fromType) {
    return store()->getBoolForKey(_key_isSourceReuestFinished(fromType), false);
}

void AdSourceData::setSourceReuestFinished(AdSourceFromType fromType) {
    store()->setBoolForKey(_key_isSourceReuestFinished(fromType), true);
}

bool AdSourceData::isIgnoreS2SRequestSent() {
    return store()->getBoolForKey(kIgnoreSentKey, false);
}

void AdSourceData::onIgnoreS2SRequestSent() {
    store()->setBoolForKey(kIgnoreSentKey, true);
}

std::string AdSourceData::getSourceLogString() {
    return store()->getStringForKey(kLogKey, "");
}

// Defaults to true, so a store without any log has nothing due.
bool AdSourceData::isLogSynched() {
    return store()->getBoolForKey(kLogSynchedKey, true);
}

void AdSourceData::setLogSynched(bool synched) {
    store()->setBoolForKey(kLogSynchedKey, synched);
}

// A log of 1999 bytes still takes an entry, one of 2000 does not. The separator goes before each
// entry, so the log also begins with one. This overload does not shorten the entry.
void AdSourceData::addAndSaveLog(const std::string& entry) {
    std::string log = getSourceLogString();
    // The check comes before the append, so the last accepted entry may carry the log past the limit.
    if (log.size() >= kLogLimit) return;
    log += kLogSeparator;
    log += entry;
    store()->setStringForKey(kLogKey, log);
    // Reached only for an accepted entry; a refused one leaves the flag as it was.
    setLogSynched(false);
}

void AdSourceData::addAndSaveLog(const std::string& tag, const std::string& message) {
    std::string entry = tag + kTagSeparator + message;
    // An entry of 500 bytes stays whole; one of 501 becomes 499 bytes plus the 7 of the mark, 506
    // in all.
    if (entry.size() > kEntryLimit) entry = entry.substr(0, kEntryLimit - 1) + kCutMark;
    addAndSaveLog(entry);
}

}  // namespace adsource
