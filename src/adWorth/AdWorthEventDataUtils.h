/// The numbers the value events decide on: play seconds, hours since the first launch, ad show counts, the user
/// worth levels (fixed once at the 19th interstitial), unsent worth per worth key, play-time stamps per time key,
/// the unsent purchase value, the last level start and the built-in worth thresholds per country.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace ad {

/// 64-bit FNV-1a of a text's bytes, each taken as a signed char; the value events switch on it.
constexpr uint64_t hash_(const char* text) {
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (; *text != '\0'; ++text) {
        hash ^= static_cast<uint64_t>(static_cast<int64_t>(static_cast<signed char>(*text)));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

/// Decimal text of an int, as the value events write it.
std::string to_string_event(int value);

class AdWorthEventDataUtils : public engine::Ref {
public:
    // Stored keys; the spelling must stay (two of them end in U+201D).
    static constexpr const char* kFirstDayFlagKey = "isHaveEventRecordForFirstDay20Mins";
    static constexpr const char* kWorthLevel1Key = "ud_key_adShowInter_total5";
    static constexpr const char* kWorthLevel2Key = "ud_key_adShowInter_totalx3\u201d";
    static constexpr const char* kWorthLevel3Key = "ud_key_adShowInter_totalx8\u201d";
    static constexpr const char* kPurchaseKey = "AdWorthEventDataUtils_Purchase_increase_value";
    static constexpr const char* kUnsentWorthKeyPrefix = "adwdu_213_oldTotal";
    static constexpr const char* kTimeStampKeyPrefix = "oldInGameTotalTimeName";
    static constexpr int kFirstDayLimitSeconds = 1200;
    static constexpr int kWorthLevelShowCount = 19;
    static constexpr int kReached = 2;

    static AdWorthEventDataUtils* getInstance();
    void init();

    void updateCommonValue();
    void checkUserFirstLoginDayPlayTime();
    void countAdshowNumForEvent();
    bool isUserWorthEqualTo(int level) const;
    void addUserOldTotalAdWorthNum(float ecpm);
    float unsendWorth(int worthKey);
    bool isIntervalWorthSendable(int worthKey, float amount);
    void updateIntervalWorthSendable(int worthKey, float amount);
    void updataUnsendWorth(int worthKey);
    void updataUnsendWorth(int worthKey, float value);
    void initialLastRecordWorth(int worthKey);
    int getLastTimeStamp(int timeKey);
    void updateTimeStamp(int timeKey, int value);
    void initialLastRecordTime(int timeKey);
    float getCountryWorth(const std::string& country) const;
    int updatetLastStartLevelTimeStampSeconds();
    bool checkUserRetuenAfterHours(int hours) const;
    void updatePurchaseIncreaseValue(float amount);
    void clearPurchaseIncreaseAfterEventSend();
    bool isSendFirebaseCommonEvents() const;
    bool isSend48H5DaysLoginEvents() const;

    // Older event system, kept for players of an older version; nothing else calls these.
    void setOldSystemStateData();
    int getOldDataHandle5DayLoginOver30minNum();
    int getOldData7DayLoginNum();
    void setOldData7DayPlayTimeOver50min();

    static std::string _getUserDefaultKeyByIntKey(int key);
    void _copyWorthKeyToNewKeyWorkOnlyOnce(int from, int to);

    int totalPlaySeconds() const { return _totalPlaySeconds; }
    int hoursSinceFirstLaunch() const { return _hoursSinceFirstLaunch; }
    int interstitialShows() const { return _interstitialShows; }
    int videoShows() const { return _videoShows; }
    const std::string& developerToken() const { return _developerToken; }
    const std::string& linkId() const { return _linkId; }
    int firstDayFlag() const { return _firstDayFlag; }
    int firstDayLimit() const { return _firstDayLimit; }
    int defaultInterval() const { return _defaultInterval; }
    int lastLevelStart() const { return _lastLevelStart; }
    float unsentPurchaseValue() const { return _purchaseValue; }

private:
    AdWorthEventDataUtils();

    int _totalPlaySeconds = 0;
    int _hoursSinceFirstLaunch = 0;
    int _interstitialShows = 0;
    int _videoShows = 0;
    std::string _developerToken;
    std::string _linkId;
    int _firstDayFlag = 0;
    int _firstDayLimit = kFirstDayLimitSeconds;
    int _defaultInterval = kFirstDayLimitSeconds;
    int _worthLevel[3] = {0, 0, 0};
    // Older event system: over-day state, first-run check, 5-day days, 5-day last 30-min day, 5-day play,
    // 5-day today-over, 7-day day index, 7-day days.
    int _oldOverDay = -2;
    int _old5DayLast30 = -1;
    int _old5DayDays = 0;
    int _old5DayPlay = 0;
    int _old5DayTodayOver = 0;
    int _old7DayIndex = -1;
    int _old7DayDays = 0;
    int _old7DayStart = 0;
    int _lastLevelStart = 0;
    float _purchaseValue = 0;
    std::map<int, int> _timeStamps;
    std::map<int, float> _unsentWorth;
    std::map<std::string, float> _countryThresholds;
};

}  // namespace ad
