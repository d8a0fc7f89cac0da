/// Two integer results per game number (say a score and a time) in a persistent JSON key/value store; after
/// every recorded game the average of the first result over games 8 to 17 goes into custom int 3 of the user
/// statistics. It also stores and reads maps of int to int arrays in the same store.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "util/GB_UserDefault.h"

class STGameStatistics : public GB_UserDefault {
public:
    static constexpr const char* kMainDataKey = "tbStatisticsUD";
    static constexpr int kDataVersion = 1;
    /// Past this many games, further games are not recorded.
    static constexpr size_t kMaxGames = 5000;

    static STGameStatistics* getInstance();

    /// Records the two results of a game number, then updates the average and saves. The last two are unused.
    void gameFinish(int game, int first, int second, int, int);
    /// The same as gameFinish.
    void gameFail(int game, int first, int second, int, int);

    void readUserData();
    void saveUserData();
    /// The average of the first results of games 8 to 17, handed to the user statistics.
    void updateUseDic();

    void setMap_Int_IntArrForKey(const std::string& key, const std::map<int, std::vector<int>>& values);
    void getMap_Int_IntArrForKey(const std::string& key, std::map<int, std::vector<int>>& values);

    const std::vector<int>& firstResults() const { return _a0; }
    const std::vector<int>& secondResults() const { return _a1; }
    /// The average that updateUseDic hands on.
    int averageOfGames8To17() const;

private:
    STGameStatistics();

    int _version = kDataVersion;
    std::vector<int> _a0;
    std::vector<int> _a1;
};
