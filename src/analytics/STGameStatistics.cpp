/// The per-game statistics store: two results per game number in one JSON entry of the settings store, and the
/// average of games 8 to 17 for the user statistics.
#include "analytics/STGameStatistics.h"

#include <cstdlib>
#include <new>

#include "userStats/GTUser.h"

namespace {

constexpr const char* kVersionKey = "v";
constexpr const char* kFirstKey = "a0";
constexpr const char* kSecondKey = "a1";
/// The average runs over games 8 to 17: indexes 7 to 16.
constexpr size_t kFirstAveragedIndex = 7;
constexpr size_t kAveragedGames = 10;
constexpr int kAverageCustomInt = 3;

}  // namespace

STGameStatistics* STGameStatistics::getInstance() {
    static STGameStatistics* instance = new (std::nothrow) STGameStatistics();
    return instance;
}

STGameStatistics::STGameStatistics() {
    setMainDataKey(kMainDataKey, false);
    readUserData();
}

void STGameStatistics::readUserData() {
    if (getIntegerForKey(kVersionKey, 0) < _version) setIntegerForKey(kVersionKey, _version);
    getIntArrayForKey(kFirstKey, _a0);
    getIntArrayForKey(kSecondKey, _a1);
    // Both arrays are written together; a shorter second array would be written past its end.
    if (_a1.size() < _a0.size()) _a1.resize(_a0.size(), 0);
}

void STGameStatistics::gameFinish(int game, int first, int second, int, int) {
    if (_a0.size() > kMaxGames) return;
    const int index = game - 1;
    if (index < 0 || static_cast<size_t>(index) >= _a0.size()) {
        _a0.push_back(first);
        _a1.push_back(second);
    } else {
        _a0[index] = first;
        _a1[index] = second;
    }
    updateUseDic();
    saveUserData();
}

void STGameStatistics::gameFail(int game, int first, int second, int third, int fourth) {
    gameFinish(game, first, second, third, fourth);
}

int STGameStatistics::averageOfGames8To17() const {
    if (_a0.size() <= kFirstAveragedIndex) return 0;
    const size_t end = std::min(_a0.size(), kFirstAveragedIndex + kAveragedGames);
    long long sum = 0;
    for (size_t i = kFirstAveragedIndex; i < end; ++i)
        sum += _a0[i];
    return static_cast<int>(sum / static_cast<long long>(end - kFirstAveragedIndex));
}

void STGameStatistics::updateUseDic() {
    gtuser2::GTUser::getInstance()->customInt(kAverageCustomInt, averageOfGames8To17());
}

void STGameStatistics::saveUserData() {
    setIntArrayForKey(kFirstKey, _a0);
    setIntArrayForKey(kSecondKey, _a1);
    flush();
}

void STGameStatistics::setMap_Int_IntArrForKey(const std::string& key, const std::map<int, std::vector<int>>& values) {
    std::map<std::string, pz::Json> object;
    for (const auto& [number, items] : values)
        object[std::to_string(number)] = pz::Json(items);
    setMapForKey(key, object);
}

void STGameStatistics::getMap_Int_IntArrForKey(const std::string& key, std::map<int, std::vector<int>>& values) {
    std::map<std::string, pz::Json> object;
    getMapForKey(key, object);
    for (const auto& [name, value] : object) {
        std::vector<int> items;
        for (const pz::Json& item : value.array_items())
            if (item.is_number()) items.push_back(item.int_value());
        values[std::atoi(name.c_str())] = items;
    }
}
