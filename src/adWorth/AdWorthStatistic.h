/// Questions about the ads shown so far: shows and worth by kind, by network, by both, for the highest-priority
/// unit, and for the priority bands ("worth levels") of a kind. It keeps no counts of its own: it holds the
/// ad-key table of the ad configuration and asks the per-key totals for each selected key.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "util/Json.h"

namespace ad {

/// Priority bands of a kind's units: 0 the lowest priorities, 1 the middle, 2 the highest.
enum AdWorthLevel { AdWorthLevel_0 = 0, AdWorthLevel_1 = 1, AdWorthLevel_2 = 2 };

class AdWorthStatistic : public engine::Ref {
public:
    /// The maker's own house ad.
    static constexpr int kHouseAdType = 206;
    static constexpr int kUnknown = 999;

    static AdWorthStatistic* getInstance();
    void init();

    /// Adds the units of the "ad" configuration object to the table; keys already present stay.
    void initWithAdJson(const std::map<std::string, pz::Json>& adJson);

    int adShow_All();
    float adWorth_All();
    int adShow(int showType);
    float adWorth(int showType);
    int adShowExceptVorlund(int showType);
    int adShow(const std::string& platform);
    float adWorth(const std::string& platform);
    int adShow(int showType, const std::string& platform);
    float adWorth(int showType, const std::string& platform);
    int adShow_Max(int showType, const std::string& platform);
    float adWorth_Max(int showType, const std::string& platform);
    int adInterstitialShowNum(int level);
    int adInterstitialAdWorthLevel(const std::string& adKey);
    /// 1 interstitial, 0 banner, 2 video, 999 not listed; with the flag, house ads count as not listed.
    int adInterstitialAdWorthType(const std::string& adKey, bool exceptVorlund);
    int getAdTypeByAdKey(const std::string& adKey);
    /// Counter id to value: shows under code + 10000, worth x 1000 under code + 20000.
    std::map<int, int> statisticMap();

    /// Number of keys in the ad-key table.
    size_t tableSize() const;

    ~AdWorthStatistic() override;

    struct Table;

private:
    AdWorthStatistic();
    std::unique_ptr<Table> _table;
};

}  // namespace ad
