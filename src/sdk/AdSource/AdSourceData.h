/// The install-source store: in the engine's settings store, the last record of every source kind, the record
/// that currently counts, one finished flag per source kind, the ignore request's acknowledgement and the
/// attribution log with its synchronised flag.
#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "sdk/AdSource/AdSource.h"

namespace adsource {

class AdSourceData : public engine::Ref {
public:
    // Stored keys; the spelling must stay.
    static constexpr const char* kSourceStem = "asd213_b1";
    static constexpr const char* kMaxPriorityKey = "asd213_z1";
    static constexpr const char* kFinishedStem = "asd213_c1";
    static constexpr const char* kIgnoreSentKey = "asd213_a1";
    static constexpr const char* kLogKey = "adsource_logs2";
    static constexpr const char* kLogSynchedKey = "asd213_d1";

    /// A log at least this long takes no more entries.
    static constexpr size_t kLogLimit = 2000;
    /// An entry longer than this is cut.
    static constexpr size_t kEntryLimit = 500;

    static AdSourceData* getInstance();

    void saveAdSource(const AdSource* record);
    void saveMaxPrioritySource(const AdSource* record);
    /// A new record, never null: the stored one of that kind, or a fresh one (from type NONE).
    AdSource* getSource(AdSourceFromType fromType);
    AdSource* getMaxPrioritySource();

    std::string _key_isSourceReuestFinished(AdSourceFromType fromType);
    bool isSourceRequestFinished(AdSourceFromType fromType);
    void setSourceReuestFinished(AdSourceFromType fromType);

    bool isIgnoreS2SRequestSent();
    void onIgnoreS2SRequestSent();

    std::string getSourceLogString();
    bool isLogSynched();
    void setLogSynched(bool synched);
    /// Appends "@@_@@" and the entry unless the log is already full; an accepted entry makes the log due.
    void addAndSaveLog(const std::string& entry);
    /// The entry tag + "@_@" + message, cut to 499 bytes and "_cutted" when longer than 500.
    void addAndSaveLog(const std::string& tag, const std::string& message);

private:
    static std::string keyOf(const char* stem, AdSourceFromType fromType);
    static AdSource* readRecord(const std::string& key);
};

}  // namespace adsource
