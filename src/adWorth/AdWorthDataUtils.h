/// The persisted ad-worth totals: the sum of the eCPMs of every ad shown since install and the number of shows,
/// in all and per ad key. One show updates all four stored values.
#pragma once

#include <map>
#include <string>

#include "engine/core/Ref.h"

namespace ad {

class AdWorthDataUtils : public engine::Ref {
public:
    // Stored keys; the spelling must stay.
    static constexpr const char* kWorthMapKey = "adwdu_213_adType";
    static constexpr const char* kTotalWorthKey = "adwdu_213_total";
    static constexpr const char* kShowMapKey = "adwdu_213_adType_adShow";
    static constexpr const char* kTotalShowKey = "adwdu_213_total_adShow";

    /// The singleton; the first call loads the stored totals.
    static AdWorthDataUtils* getInstance();

    float getUserTotalAdWorth() const { return _totalWorth; }
    int getUserTotalAdShow() const { return _totalShows; }
    /// Per-key values; a key never shown reads 0 and is remembered with 0.
    float getUserTotalAdWorthForAdKey(const std::string& adKey);
    int getUserTotalAdShowForKey(const std::string& adKey);
    /// One show of an ad key valued at the eCPM.
    void addUserTotalAdWorthForAdType(const std::string& adKey, float ecpm);
    void _readLocalData();

private:
    AdWorthDataUtils() = default;

    float _totalWorth = 0;
    int _totalShows = 0;
    std::map<std::string, float> _worthByKey;
    std::map<std::string, int> _showsByKey;
};

}  // namespace ad
