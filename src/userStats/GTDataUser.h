/// The lifetime half of the user statistics record: totals, custom values, props, purchases, the device and
/// app facts of this run, and the table of 730 day records with their submit counts. It is saved as one JSON
/// text under a fixed settings key and read back at start-up.
#pragma once

#include <array>
#include <map>
#include <string>

#include "engine/core/Ref.h"
#include "userStats/GTDataDay.h"

namespace gtuser2 {

class GTDataUser : public engine::Ref {
public:
    /// Day indexes 0 .. kDayCount - 1 exist.
    static constexpr int kDayCount = 730;
    /// The saved record's settings key; the spelling must stay.
    static constexpr const char* kStoreKey = "user_data_gt_214_201";

    /// A new record, autoreleased; `init` has not run.
    static GTDataUser* create();

    /// Takes this run's facts, clears the totals and reads the saved record.
    bool init();
    void loadAllLocalData();
    /// The saved JSON text.
    std::string toJsonString();
    std::string getPropsString() const;
    /// Refreshes the ad-value counters, then gives the dictionary's text.
    std::string getCustomIntsString();
    void _fillCustomIntDicWithAdWorthDatas();

    /// The day record of a slot, null when the slot is empty or out of range.
    GTDataDay* day(int index) const;
    void setDay(int index, GTDataDay* record);

    int firstLoginTime = 0;
    std::string deviceId;
    std::string randomUUID;
    std::string language;
    std::string packageName;
    int firstAppVersion = 0;
    std::string deviceName;
    std::string screen;
    std::string osVersion;
    int currentDayIndex = 0;
    int maxLevel = 0;
    int userGroup = 0;
    int appVersion = 0;
    int totalPlaySeconds = 0;
    int totalUseCount = 0;
    int totalAdShow = 0;
    std::array<int, 5> customInts{};  ///< custom ints 1 to 5
    std::string dbg;
    int firstPayLevel = 0;
    float paySum = 0;
    int payCount = 0;
    int gemCount = 0;
    int gemsCost = 0;
    std::map<int, int> props;
    std::map<int, int> customIntDic;
    std::array<int, kDayCount> submitCounts{};

private:
    GTDataUser() = default;
    ~GTDataUser() override;
    void startNewRecord();
    bool readSavedRecord(const std::string& text);

    std::array<GTDataDay*, kDayCount> _days{};  // one reference each
    size_t _lastTextSize = 0;
};

}  // namespace gtuser2
