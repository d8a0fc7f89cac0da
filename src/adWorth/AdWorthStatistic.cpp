/// Sums of shows and worth over selections of the ad-key table, read from the per-key totals.
#include "adWorth/AdWorthStatistic.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ad/AdUtilsReader.h"
#include "adWorth/AdWorthDataUtils.h"

namespace ad {

// The header only declares this type, so code including the header never needs the layout of the
// ad-key table. The struct must be complete wherever a unique_ptr to it is destroyed, which ties
// the destructor to this file.
struct AdWorthStatistic::Table {
    AdIdInfoMap entries;
};

namespace {

// This is also the number of rows in kBands, so the two must change together. Keys ranked below 20
// belong to no band.
constexpr int kMaxRanked = 20;
constexpr int kShowCounterBase = 10000;
constexpr int kWorthCounterBase = 20000;
constexpr double kWorthScale = 1000.0;

/// Ranks (1 = highest priority) of the bands 2, 1 and 0, for 1 to 20 ranked keys: {first, last}; {0, -1} is empty.
struct Band {
    // Ranks count from 1 and both ends are included, so {3, 4} covers two keys.
    int first;
    int last;
};
// A first rank of 0 fails the "rank >= 1" test in filterLevel, so the loop body never runs for an
// empty band.
constexpr Band kNone{0, -1};
// The rows follow no formula; the table is the data.
constexpr Band kBands[kMaxRanked][3] = {
    {kNone, {1, 1}, kNone},      {kNone, {1, 1}, {2, 2}},     {{1, 1}, {2, 2}, {3, 3}},    {{1, 1}, {2, 2}, {3, 4}},
    {{1, 2}, {3, 4}, {5, 5}},    {{1, 2}, {3, 4}, {5, 6}},    {{1, 2}, {3, 4}, {5, 7}},    {{1, 3}, {4, 5}, {6, 8}},
    {{1, 2}, {3, 5}, {6, 9}},    {{1, 2}, {3, 6}, {7, 10}},   {{1, 3}, {4, 7}, {8, 11}},   {{1, 4}, {5, 8}, {9, 12}},
    {{1, 4}, {5, 8}, {9, 13}},   {{1, 5}, {6, 9}, {10, 14}},  {{1, 5}, {6, 10}, {11, 15}}, {{1, 5}, {6, 10}, {11, 16}},
    {{1, 5}, {6, 11}, {12, 17}}, {{1, 6}, {7, 12}, {13, 18}}, {{1, 6}, {7, 12}, {13, 19}}, {{1, 6}, {7, 13}, {14, 20}},
};

AdIdInfoMap filterKind(const AdIdInfoMap& table, int showType) {
    AdIdInfoMap out;
    for (const auto& [key, info] : table)
        if (info.showType == showType) out.emplace(key, info);
    return out;
}

// The show type must match and the ad type must differ from 206. The level bands rest on this
// selection, so house ads neither take a rank nor shift the other keys.
AdIdInfoMap filterKindExceptHouse(const AdIdInfoMap& table, int showType) {
    AdIdInfoMap out;
    for (const auto& [key, info] : table)
        if (info.showType == showType && info.adType != AdWorthStatistic::kHouseAdType) out.emplace(key, info);
    return out;
}

// The pool name must match exactly, case included. It takes any table, so it can be chained after
// filterKind to select by both.
AdIdInfoMap filterPlatform(const AdIdInfoMap& table, const std::string& platform) {
    AdIdInfoMap out;
    for (const auto& [key, info] : table)
        if (info.poolName == platform) out.emplace(key, info);
    return out;
}

/// The entries of a kind, without house ads, whose priority rank lies in the worth level's band.
AdIdInfoMap filterLevel(const AdIdInfoMap& table, int showType, int level) {
    AdIdInfoMap out;
    // Besides answering unknown levels with nothing, this keeps the column index "2 - level" below
    // within 0 to 2.
    if (level < 0 || level > 2) return out;
    const AdIdInfoMap candidates = filterKindExceptHouse(table, showType);
    std::vector<std::pair<std::string, int>> ranked;
    for (const auto& [key, info] : candidates)
        ranked.emplace_back(key, info.priority);
    // Stable, so that keys of equal priority keep ad-key order.
    std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    // With 25 keys the row for 20 applies, and ranks 21 to 25 fall into no band.
    const int count = std::min(static_cast<int>(ranked.size()), kMaxRanked);
    // Without this return the row index would be -1.
    if (count == 0) return out;
    // Rows are indexed by key count and columns run from level 2 down to level 0. With 7 keys and
    // level 1 this reads kBands[6][1], which is {3, 4}: the third and fourth highest priorities.
    const Band band = kBands[count - 1][2 - level];
    // No band ends beyond the key count of its row, so "rank - 1" stays inside the ranked list. A
    // changed row must keep to that.
    for (int rank = band.first; rank >= 1 && rank <= band.last; ++rank) {
        const std::string& key = ranked[rank - 1].first;
        out.emplace(key, candidates.at(key));
    }
    return out;
}

int sumShows(const AdIdInfoMap& table) {
    // The sum is unsigned because overflow is defined there, while a signed overflow would be
    // undefined.
    uint32_t sum = 0;  // wraps, as the stored counts are added without limit
    for (const auto& entry : table)
        sum += static_cast<uint32_t>(AdWorthDataUtils::getInstance()->getUserTotalAdShowForKey(entry.first));
    return static_cast<int>(sum);
}

float sumWorth(const AdIdInfoMap& table) {
    float sum = 0.0f;
    for (const auto& entry : table)
        sum += AdWorthDataUtils::getInstance()->getUserTotalAdWorthForAdKey(entry.first);
    return sum;
}

// Returns the key of the highest priority, or an empty string for an empty table. The comparison
// is strict, so among equal priorities the first one met stays.
std::string maxPriorityKey(const AdIdInfoMap& table) {
    std::string best;
    int bestPriority = INT_MIN;
    for (const auto& [key, info] : table) {
        if (info.priority > bestPriority) {
            best = info.adKey;
            bestPriority = info.priority;
        }
    }
    return best;
}

// Part of the counter id built in statisticMap. Pools not named here get 0, so their ids differ by
// kind and priority alone.
int platformOffset(const std::string& platform) {
    if (platform == "admob") return 1000;
    // The house ad shares the offset of "facebook".
    if (platform == "facebook" || platform == "vorlund") return 2000;
    return 0;
}

int kindOffset(int showType) {
    switch (showType) {
        case 0: return 100;
        case 1: return 200;
        case 2: return 300;
        default: return 0;
    }
}

/// A value computed wide, held to the int range.
int clampToInt(double value) {
    // NaN has to be caught first: it fails both comparisons below and would reach the cast, which
    // is undefined for it.
    if (std::isnan(value)) return 0;
    if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
    // The cast cuts towards zero, so 12.9 becomes 12.
    return static_cast<int>(value);
}

}  // namespace

// The table exists from construction on, and the methods rely on that by using _table without a
// null check.
AdWorthStatistic::AdWorthStatistic() : _table(std::make_unique<Table>()) {}

AdWorthStatistic::~AdWorthStatistic() = default;

// The lambda runs once, on the first call, so init() cannot clear a table that was filled later
// through this instance.
AdWorthStatistic* AdWorthStatistic::getInstance() {
    static AdWorthStatistic* instance = [] {
        auto* statistic = new AdWorthStatistic;  // kept for the whole run
        statistic->init();
        return statistic;
    }();
    return instance;
}

// Empties the table. Since initWithAdJson only adds, this call has to come first when a new
// configuration should replace the old one.
void AdWorthStatistic::init() {
    _table->entries.clear();
}

void AdWorthStatistic::initWithAdJson(const std::map<std::string, pz::Json>& adJson) {
    AdUtilsReader* reader = AdUtilsReader::create(pz::Json(pz::Json::object(adJson.begin(), adJson.end())));
    // Without a reader the table stays as it was.
    if (reader) reader->readMapAdIdAdIdInfo(_table->entries);
}

size_t AdWorthStatistic::tableSize() const {
    return _table->entries.size();
}

// Asks the totals directly, without the ad-key table, so unlike the filtered sums it does not
// depend on initWithAdJson having run.
int AdWorthStatistic::adShow_All() {
    return AdWorthDataUtils::getInstance()->getUserTotalAdShow();
}

float AdWorthStatistic::adWorth_All() {
    return AdWorthDataUtils::getInstance()->getUserTotalAdWorth();
}

int AdWorthStatistic::adShow(int showType) {
    return sumShows(filterKind(_table->entries, showType));
}

float AdWorthStatistic::adWorth(int showType) {
    return sumWorth(filterKind(_table->entries, showType));
}

int AdWorthStatistic::adShowExceptVorlund(int showType) {
    return sumShows(filterKindExceptHouse(_table->entries, showType));
}

int AdWorthStatistic::adShow(const std::string& platform) {
    return sumShows(filterPlatform(_table->entries, platform));
}

float AdWorthStatistic::adWorth(const std::string& platform) {
    return sumWorth(filterPlatform(_table->entries, platform));
}

int AdWorthStatistic::adShow(int showType, const std::string& platform) {
    return sumShows(filterPlatform(filterKind(_table->entries, showType), platform));
}

float AdWorthStatistic::adWorth(int showType, const std::string& platform) {
    return sumWorth(filterPlatform(filterKind(_table->entries, showType), platform));
}

// Picks one unit, the highest priority of this kind and network, and reads its count. When nothing
// matches, the lookup is made with an empty key.
int AdWorthStatistic::adShow_Max(int showType, const std::string& platform) {
    const std::string key = maxPriorityKey(filterPlatform(filterKind(_table->entries, showType), platform));
    return AdWorthDataUtils::getInstance()->getUserTotalAdShowForKey(key);
}

// Selects by the same rule as adShow_Max, so for equal arguments both describe the same unit.
float AdWorthStatistic::adWorth_Max(int showType, const std::string& platform) {
    const std::string key = maxPriorityKey(filterPlatform(filterKind(_table->entries, showType), platform));
    return AdWorthDataUtils::getInstance()->getUserTotalAdWorthForAdKey(key);
}

int AdWorthStatistic::adInterstitialShowNum(int level) {
    return sumShows(filterLevel(_table->entries, 1, level));
}

// 0 means the lowest band but also a key in no band: unlisted, a house ad, another kind, or ranked
// below 20. With two interstitial keys the higher gets 1 and the lower 0; level 2 first occurs
// with three keys.
int AdWorthStatistic::adInterstitialAdWorthLevel(const std::string& adKey) {
    if (filterLevel(_table->entries, 1, 1).count(adKey)) return 1;
    if (filterLevel(_table->entries, 1, 2).count(adKey)) return 2;
    return 0;
}

int AdWorthStatistic::adInterstitialAdWorthType(const std::string& adKey, bool exceptVorlund) {
    // Interstitial first, then banner, then video.
    for (const int kind : {1, 0, 2}) {
        const AdIdInfoMap entries =
            exceptVorlund ? filterKindExceptHouse(_table->entries, kind) : filterKind(_table->entries, kind);
        if (entries.count(adKey)) return kind;
    }
    return kUnknown;
}

int AdWorthStatistic::getAdTypeByAdKey(const std::string& adKey) {
    const auto found = _table->entries.find(adKey);
    return found == _table->entries.end() ? kUnknown : found->second.adType;
}

// Builds each id from priority, network and kind. An "admob" interstitial of priority 7 has the
// code 7 + 1000 + 200 = 1207, so its shows go under 11207 and its worth under 21207.
std::map<int, int> AdWorthStatistic::statisticMap() {
    std::map<int, int> counters;
    AdWorthDataUtils* totals = AdWorthDataUtils::getInstance();
    for (const auto& [key, info] : _table->entries) {
        // Wide sums: a configured priority near the int limits must not overflow the counter id.
        const int64_t code =
            static_cast<int64_t>(info.priority) + platformOffset(info.poolName) + kindOffset(info.showType);
        const int showId = clampToInt(static_cast<double>(code + kShowCounterBase));
        const int worthId = clampToInt(static_cast<double>(code + kWorthCounterBase));
        // This assigns and does not add: when two keys share a code, the one visited later sets
        // the value.
        counters[showId] = totals->getUserTotalAdShowForKey(key);
        const float scaled = totals->getUserTotalAdWorthForAdKey(key) * static_cast<float>(kWorthScale);
        // The scaled worth loses its fraction here, so a worth of 1.2345 is reported as 1234.
        counters[worthId] = clampToInt(static_cast<double>(scaled));
    }
    return counters;
}

}  // namespace ad
